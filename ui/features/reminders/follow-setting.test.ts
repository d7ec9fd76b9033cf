import { describe, expect, it } from "vitest";
import { freshAppData } from "../../model/defaults";
import type { Settings } from "../../model/types";
import { createAppStore } from "../../store/store";
import { followReminderSetting } from "./follow-setting";

function setUp() {
  const store = createAppStore({ call: async () => true, schedule: () => () => undefined, closing: null });
  const calls: string[] = [];
  const stop = followReminderSetting(store, {
    schedule: async (time) => void calls.push(`schedule ${time}`),
    cancel: () => void calls.push("cancel"),
  });
  const load = (settings: Partial<Settings>) => {
    const data = freshAppData();
    Object.assign(data.settings, settings);
    store.setState({ appData: data, isDataLoaded: true });
  };
  return { store, calls, stop, load };
}

describe("the reminder at start", () => {
  it("is scheduled once, when the document is first loaded with the reminder on, at its time or 08:00", () => {
    const { store, calls, load } = setUp();
    expect(calls).toEqual([]);
    load({ notifications: true, notificationTime: "" });
    expect(calls).toEqual(["schedule 08:00"]);
    // Later changes are the settings screen's to schedule.
    store.getState().updateSettings({ notificationTime: "21:30" });
    store.getState().updateSettings({ soundEffects: false });
    expect(calls).toEqual(["schedule 08:00"]);
  });

  it("is not scheduled for a document with the reminder off, and is stopped whenever the document turns it off", () => {
    const { store, calls, load, stop } = setUp();
    load({ notifications: false });
    expect(calls).toEqual([]);
    store.getState().updateSettings({ notifications: true });
    expect(calls).toEqual([]);
    store.getState().updateSettings({ notifications: false });
    expect(calls).toEqual(["cancel"]);
    // A fresh document after the account is deleted has the reminder off.
    store.getState().updateSettings({ notifications: true });
    store.getState().discardDocument();
    expect(calls).toEqual(["cancel", "cancel"]);
    stop();
    store.getState().updateSettings({ notifications: false });
    expect(calls).toEqual(["cancel", "cancel"]);
  });
});
