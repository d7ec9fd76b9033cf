// The dialog's state and the install it runs: follow the progress channel,
// download and install, then restart. Any failure ends in the error state.
import { useCallback, useEffect, useReducer, useRef } from "react";
import { failureMessage, nextDialogState, PROMPT, readProgressMessage, type UpdateDialogState } from "../../model/updates";
import type { Unlisten } from "../../platform/native";
import { useAppStore } from "../../store/store";
import { downloadAndInstallUpdate, onUpdaterProgress, reloadWhenRestarted, restartApp } from "../../platform/updater";

export function useUpdateInstall(): [UpdateDialogState, () => void] {
  const [state, dispatch] = useReducer(nextDialogState, PROMPT);
  const running = useRef(false);
  const stopListening = useRef<Unlisten | undefined>(undefined);
  useEffect(() => () => stopListening.current?.(), []);

  const install = useCallback(() => {
    if (running.current) return;
    running.current = true;
    dispatch({ type: "install" });
    stopListening.current?.();
    stopListening.current = onUpdaterProgress((payload) => {
      const message = readProgressMessage(payload);
      if (message) dispatch({ type: "progress", message });
    });
    void (async () => {
      try {
        await downloadAndInstallUpdate();
        // The last progress event may still be on its way: the download is done.
        dispatch({ type: "progress", message: { event: "Finished" } });
        // The host waits for the writes it has received; a change still waiting for
        // its frame in this page is sent first.
        await useAppStore.getState().settleSaves();
        await restartApp();
        await reloadWhenRestarted();
      } catch (error) {
        stopListening.current?.();
        stopListening.current = undefined;
        running.current = false;
        dispatch({ type: "failed", message: failureMessage(error) });
      }
    })();
  }, []);

  return [state, install];
}
