// The application's part in the daily reminder: armed once when the document is
// first loaded with the reminder on, and stopped whenever the loaded document
// has it off (switched off, or the document replaced after deleting the
// account). Changes from the settings screen schedule for themselves, with
// their own answer to a refused permission.
import { settingsShown } from "../../model/settings";
import type { AppStoreHook } from "../../store/store";

export interface ReminderControl {
  schedule(time: string): Promise<void>;
  cancel(): void;
}

/** Follows `store` until the returned function is called. */
export function followReminderSetting(store: AppStoreHook, reminders: ReminderControl): () => void {
  let armed = false;
  const follow = () => {
    const { isDataLoaded, appData } = store.getState();
    if (!isDataLoaded || !appData) return;
    const settings = settingsShown(appData.settings);
    if (!armed) {
      armed = true;
      if (settings.notifications) void reminders.schedule(settings.notificationTime);
    } else if (!settings.notifications) {
      reminders.cancel();
    }
  };
  follow();
  return store.subscribe((state, previous) => {
    if (state.isDataLoaded !== previous.isDataLoaded || state.appData?.settings !== previous.appData?.settings) follow();
  });
}
