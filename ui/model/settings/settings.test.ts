import { describe, expect, it } from "vitest";
import { DEFAULT_SETTINGS } from "../defaults";
import { settingsShown } from "./rows";
import { dataFilePath, reviewsLogged } from "./texts";

describe("settings screen", () => {
  it("shows defaults for missing or malformed keys and stored values otherwise", () => {
    expect(settingsShown(undefined)).toEqual({ ...DEFAULT_SETTINGS, hasCompletedOnboarding: undefined });
    expect(settingsShown({ notificationTime: "", theme: "sepia" as never, dailyGoal: "12" as never, flipStyle: "flip" as never }))
      .toMatchObject({ notificationTime: "08:00", theme: "dark", dailyGoal: 200, flipStyle: "vertical" });
    expect(settingsShown({ notificationTime: "21:30", theme: "light", newCardsPerDay: 0, soundEffects: false, defaultStudyMode: "speed" }))
      .toMatchObject({ notificationTime: "21:30", theme: "light", newCardsPerDay: 0, soundEffects: false, defaultStudyMode: "speed" });
  });

  it.each([
    ["/home/ada/.local/share/com.kivora.app", "/home/ada", "~/.local/share/com.kivora.app/kivora-data.json"],
    ["/home/ada/.local/share/com.kivora.app/", undefined, "/home/ada/.local/share/com.kivora.app/kivora-data.json"],
    ["/tmp/kivora-test", "/home/ada", "/tmp/kivora-test/kivora-data.json"],
    ["/home/adam/data", "/home/ada", "/home/adam/data/kivora-data.json"],
    ["", "/home/ada", "kivora-data.json"],
  ])("the data folder %j shows as %j", (dataDir, home, path) => {
    expect(dataFilePath(dataDir, home)).toBe(path);
  });

  it.each([[120, "FSRS-6 · 120 reviews logged"], [undefined, "FSRS-6 · 0 reviews logged"]])("%s reviews logged", (total, text) => {
    expect(reviewsLogged(total)).toBe(text);
  });
});
