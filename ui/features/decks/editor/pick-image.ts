// The image picker of the image card's field, through the native host.
import { invoke } from "../../../platform/native";

/**
 * The chosen image as a data URL, or null when the dialog was cancelled, the
 * file could not be read or the host is out of reach; the editor then stays as it was.
 */
export async function pickImage(): Promise<string | null> {
  try {
    const result = await invoke<unknown>("pick_image");
    return typeof result === "string" && result.startsWith("data:image/") ? result : null;
  } catch (error) {
    console.warn("[editor] pick_image failed:", error);
    return null;
  }
}
