// Work the root starts once when it is first shown: the listeners for account
// changes and for deep links, and a request to load the data file.
import { accountClient } from "../features/account/client";
import { useAppStore } from "../store/store";
import { rootIntegrations } from "./integrations";
import { listen } from "../platform/native";

/** Starts the listeners and the load; returns the function that removes the listeners. */
export function startRoot(): () => void {
  const stops: (() => void)[] = [];
  const { setUser, loadData } = useAppStore.getState();

  try {
    const { data } = accountClient().auth.onAuthStateChange((_event, session) => {
      setUser(session?.user ?? null);
    });
    stops.push(() => data.subscription.unsubscribe());
  } catch (error) {
    console.warn("[account] listener not installed:", error);
  }

  stops.push(
    listen("deep-link", (payload) => {
      if (typeof payload === "string" && payload !== "") rootIntegrations.handleDeepLink(payload);
    }),
  );

  loadData().catch(() => undefined);
  return () => stops.forEach((stop) => stop());
}
