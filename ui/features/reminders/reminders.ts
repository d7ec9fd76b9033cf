// The one daily reminder of the running interface, wired to the real clock, the
// web view's notifications and the current document.
import { createReminderScheduler, dueCardTotal, ensureNotificationPermission, type ReminderScheduler } from "../../model/reminders";
import {
  hostAllowsNotifications,
  notificationPermission,
  requestNotificationPermission,
  showNotification,
} from "../../platform/notifications";
import { useAppStore } from "../../store/store";

let scheduler: ReminderScheduler | null = null;

function reminders(): ReminderScheduler {
  scheduler ??= createReminderScheduler<ReturnType<typeof setTimeout>>({
    now: () => new Date(),
    setTimer: (callback, delayMs) => setTimeout(callback, delayMs),
    clearTimer: (handle) => clearTimeout(handle),
    ensurePermission: () =>
      ensureNotificationPermission({
        current: notificationPermission,
        queryHost: hostAllowsNotifications,
        request: requestNotificationPermission,
      }),
    dueCount: () => dueCardTotal(useAppStore.getState().appData?.decks ?? []),
    notify: showNotification,
  });
  return scheduler;
}

/**
 * Replaces any pending reminder with one at the next `time` ("HH:MM"), asking for
 * the permission first; `onDenied` runs when it is refused.
 */
export function scheduleReminder(time: string, onDenied?: () => void): Promise<void> {
  return reminders().schedule(time, onDenied);
}

/** Stops the pending reminder, if any. */
export function cancelReminder(): void {
  reminders().cancel();
}

/** When the pending reminder fires, or null. */
export function pendingReminderAt(): Date | null {
  return reminders().pendingAt();
}
