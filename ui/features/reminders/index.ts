// The daily reminder: one timer for the next occurrence of the chosen time,
// scheduled at start and again from the settings.
export { cancelReminder, pendingReminderAt, scheduleReminder } from "./reminders";
export { useDailyReminder } from "./use-daily-reminder";
