// Date-sensitive: the test script also runs this folder under TZ=Pacific/Auckland
// and TZ=America/Los_Angeles, so instants are written in local time.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { testCard } from "../cards/test-cards";
import { createReminderScheduler, type ReminderPlatform } from "./scheduler";
import { dueCardTotal, reminderNotification } from "./texts";
import { ensureNotificationPermission } from "./permission";

/** A permission check the test answers when it likes. */
class PermissionChecks {
  private waiting: ((granted: boolean) => void)[] = [];
  readonly ask = () => new Promise<boolean>((resolve) => this.waiting.push(resolve));
  get open(): number {
    return this.waiting.length;
  }
  answer(index: number, granted: boolean): void {
    this.waiting[index]!(granted);
  }
}

function setup(fields: Partial<ReminderPlatform<ReturnType<typeof setTimeout>>> = {}) {
  const notes: string[] = [];
  const errors: unknown[] = [];
  let due = 3;
  const platform: ReminderPlatform<ReturnType<typeof setTimeout>> = {
    now: () => new Date(),
    setTimer: (callback, ms) => setTimeout(callback, ms),
    clearTimer: (handle) => clearTimeout(handle),
    ensurePermission: async () => true,
    dueCount: () => due,
    notify: (title, body) => void notes.push(`${title} | ${body} @ ${new Date().toString()}`),
    logError: (message, error) => void errors.push([message, error]),
    ...fields,
  };
  return { scheduler: createReminderScheduler(platform), notes, errors, setDue: (n: number) => (due = n) };
}

/** Lets the permission check's promises settle. */
const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2024, 4, 10, 7, 59, 30));
});

afterEach(() => {
  vi.useRealTimers();
});

describe("reminder scheduler", () => {
  it("fires at the chosen time, then again on the next day only", async () => {
    const { scheduler, notes } = setup();
    await scheduler.schedule("08:00");
    expect(scheduler.pendingAt()).toEqual(new Date(2024, 4, 10, 8));

    await vi.advanceTimersByTimeAsync(29_999);
    expect(notes).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(notes).toEqual([`Time to review | You have 3 cards due today. Keep your streak going! @ ${new Date(2024, 4, 10, 8).toString()}`]);
    expect(scheduler.pendingAt()).toEqual(new Date(2024, 4, 11, 8));
    expect(vi.getTimerCount()).toBe(1);
  });

  it("sends nothing twice on one date when the timer runs early", async () => {
    const { scheduler, notes } = setup({ setTimer: (callback, ms) => setTimeout(callback, Math.max(0, ms - 50)) });
    await scheduler.schedule("08:00");
    await vi.advanceTimersByTimeAsync(30_000);
    expect(notes).toHaveLength(1);
    expect(scheduler.pendingAt()).toEqual(new Date(2024, 4, 11, 8));
  });

  it("keeps one timer when switched off during the permission check", async () => {
    const checks = new PermissionChecks();
    const denied = vi.fn();
    const { scheduler } = setup({ ensurePermission: checks.ask });
    const scheduling = scheduler.schedule("08:00", denied);
    scheduler.cancel();
    checks.answer(0, true);
    await scheduling;
    expect([vi.getTimerCount(), scheduler.pendingAt(), denied.mock.calls.length]).toEqual([0, null, 0]);
  });

  it.each([
    ["in order", [0, 1]],
    ["the later first", [1, 0]],
  ])("leaves only the later time's timer when two changes overlap, answered %s", async (_, order) => {
    const checks = new PermissionChecks();
    const { scheduler, notes } = setup({ ensurePermission: checks.ask });
    vi.setSystemTime(new Date(2024, 4, 10, 12));
    const first = scheduler.schedule("13:00");
    const second = scheduler.schedule("21:30");
    for (const index of order) checks.answer(index, true);
    await Promise.all([first, second]);
    expect([vi.getTimerCount(), scheduler.pendingAt()]).toEqual([1, new Date(2024, 4, 10, 21, 30)]);
    await vi.advanceTimersByTimeAsync(24 * 3_600_000);
    expect(notes).toHaveLength(1);
  });

  it("leaves exactly one reminder after switching off and on again", async () => {
    const { scheduler } = setup();
    await scheduler.schedule("08:00");
    scheduler.cancel();
    expect(vi.getTimerCount()).toBe(0);
    await scheduler.schedule("08:00");
    await scheduler.schedule("08:00");
    expect(vi.getTimerCount()).toBe(1);
  });

  it("moves a changed time to the same day, unless that day's reminder was already sent", async () => {
    const { scheduler, notes } = setup();
    vi.setSystemTime(new Date(2024, 4, 10, 12));
    await scheduler.schedule("21:30");
    expect(scheduler.pendingAt()).toEqual(new Date(2024, 4, 10, 21, 30));

    await vi.advanceTimersByTimeAsync(9.5 * 3_600_000);
    expect(notes).toHaveLength(1);
    await scheduler.schedule("23:00");
    expect(scheduler.pendingAt()).toEqual(new Date(2024, 4, 11, 23));
  });

  it("calls back on a refused permission and arms nothing", async () => {
    const denied = vi.fn();
    const { scheduler } = setup({ ensurePermission: async () => false });
    await scheduler.schedule("08:00", denied);
    expect([denied.mock.calls.length, vi.getTimerCount()]).toEqual([1, 0]);

    const failing = setup({ ensurePermission: () => Promise.reject(new Error("no service")) });
    await failing.scheduler.schedule("08:00", denied);
    expect([denied.mock.calls.length, vi.getTimerCount()]).toEqual([2, 0]);
  });

  it("logs a failed notification and still schedules the next day", async () => {
    for (const notify of [() => { throw new Error("gone"); }, () => Promise.reject(new Error("gone"))]) {
      const { scheduler, errors } = setup({ notify });
      vi.setSystemTime(new Date(2024, 4, 10, 7, 59, 30));
      await scheduler.schedule("08:00");
      await vi.advanceTimersByTimeAsync(30_000);
      expect(errors).toEqual([["[notifications] send failed:", new Error("gone")]]);
      expect(scheduler.pendingAt()).toEqual(new Date(2024, 4, 11, 8));
      scheduler.cancel();
    }
  });

  it("checks the permission again before the next day's timer", async () => {
    let allowed = true;
    const { scheduler, notes } = setup({ ensurePermission: async () => allowed });
    await scheduler.schedule("08:00");
    allowed = false;
    await vi.advanceTimersByTimeAsync(30_000);
    await settle();
    expect([notes.length, scheduler.pendingAt(), vi.getTimerCount()]).toEqual([1, null, 0]);
  });
});

describe("reminder texts", () => {
  it.each([
    [1, "You have 1 cards due today. Keep your streak going!"],
    [250, "You have 250 cards due today. Keep your streak going!"],
    [0, "Great work! You are all caught up. Check back tomorrow."],
  ])("%s due cards read %j", (count, body) => {
    expect(reminderNotification(count)).toEqual({ title: "Time to review", body });
  });

  it("counts every due card, beyond the study limits", () => {
    const decks = [
      { cards: [testCard(), testCard({ reps: 3, due: "2024-05-10" }), testCard({ reps: 3, due: "2024-05-11" })] },
      { cards: Array.from({ length: 600 }, () => testCard()) },
    ];
    expect(dueCardTotal(decks, "2024-05-10")).toBe(602);
    expect(dueCardTotal([], "2024-05-10")).toBe(0);
  });
});

describe("notification permission", () => {
  it.each([
    ["granted", null, null, true, 0],
    ["denied", null, "denied", false, 1],
    ["denied", null, "granted", true, 1],
    ["default", true, null, true, 0],
    ["default", false, "granted", true, 1],
    ["default", false, "default", false, 1],
    ["default", "fails", null, false, 0],
  ] as const)("web view %s, host %s, request %s: granted %s", async (current, host, answer, granted, requests) => {
    const request = vi.fn(async () => answer ?? "default");
    const result = await ensureNotificationPermission({
      current: () => current,
      queryHost: async () => {
        if (host === "fails") throw new Error("no plugin");
        return host === true;
      },
      request,
    });
    expect([result, request.mock.calls.length]).toEqual([granted, requests]);
  });
});
