// The account listeners the application root installs once: session changes
// keep `currentUser` in step, and kivora:// links complete browser sign-ins.
import { listen } from "../shell/native";
import { useAppStore } from "../store/store";
import { handleDeepLink } from "./deep-link";
import { onUserChange } from "./services";

/** The deep-link event carries the address as a string (or a list of them). */
function addressesOf(payload: unknown): string[] {
  if (typeof payload === "string") return [payload];
  if (Array.isArray(payload)) return payload.filter((item): item is string => typeof item === "string");
  return [];
}

export function installAccountListeners(): () => void {
  const stopUser = onUserChange((user) => useAppStore.getState().setUser(user));
  const stopLinks = listen("deep-link", (payload) => {
    for (const address of addressesOf(payload)) {
      if (address) void handleDeepLink(address);
    }
  });
  return () => {
    stopUser();
    stopLinks();
  };
}
