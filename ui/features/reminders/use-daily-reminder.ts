// The application's part in the daily reminder: armed once when the document is
// first loaded with the reminder on, and stopped whenever the loaded document
// has it off (switched off, or the document replaced after deleting the account).
import { useEffect, useRef } from "react";
import { settingsShown } from "../../model/settings";
import { useAppStore } from "../../store/store";
import { cancelReminder, scheduleReminder } from "./reminders";

export function useDailyReminder(): void {
  const loaded = useAppStore((s) => s.isDataLoaded);
  const on = useAppStore((s) => s.appData?.settings.notifications === true);
  const armed = useRef(false);

  useEffect(() => {
    if (!loaded || armed.current) return;
    armed.current = true;
    const settings = settingsShown(useAppStore.getState().appData?.settings);
    if (settings.notifications) void scheduleReminder(settings.notificationTime);
  }, [loaded]);

  useEffect(() => {
    if (loaded && !on) cancelReminder();
  }, [loaded, on]);
}
