// Mounts the daily reminder on the application's store for the life of the root.
import { useEffect } from "react";
import { useAppStore } from "../../store/store";
import { followReminderSetting } from "./follow-setting";
import { cancelReminder, scheduleReminder } from "./reminders";

export function useDailyReminder(): void {
  useEffect(() => followReminderSetting(useAppStore, { schedule: (time) => scheduleReminder(time), cancel: cancelReminder }), []);
}
