// Work the root starts once when it is first shown: the listeners for account
// changes and for deep links, and a request to load the data file.
import { followSignInChanges, handleDeepLink } from "../features/account";
import { listen } from "../platform/native";
import { useAppStore } from "../store/store";

/** Starts the listeners and the load; returns the function that removes the listeners. */
export function startRoot(): () => void {
  const stops = [
    followSignInChanges(),
    listen("deep-link", (payload) => {
      if (typeof payload === "string" && payload !== "") void handleDeepLink(payload);
    }),
  ];
  useAppStore
    .getState()
    .loadData()
    .catch(() => undefined);
  return () => stops.forEach((stop) => stop());
}
