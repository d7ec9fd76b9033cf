// Window operations the root needs from the host: full screen for F11.
import { invoke } from "./native";

/** Switches the window between full screen and normal; failures are ignored. */
export async function toggleFullscreen(): Promise<void> {
  try {
    const isFullscreen = await invoke<boolean>("is_fullscreen");
    await invoke("set_fullscreen", { fullscreen: !isFullscreen });
  } catch {
    // No window to switch (browser mode) or the host refused: nothing to do.
  }
}
