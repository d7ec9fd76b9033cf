// Addresses of the terms and privacy pages, opened in the default browser.
import { invoke } from "../../platform/native";
import { runtimeConfig } from "../../platform/runtime-config";

const DEFAULT_TERMS_URL = "https://kivora.app/terms";
const DEFAULT_PRIVACY_URL = "https://kivora.app/privacy";

export function termsUrl(): string {
  return runtimeConfig()?.termsUrl || DEFAULT_TERMS_URL;
}

export function privacyUrl(): string {
  return runtimeConfig()?.privacyUrl || DEFAULT_PRIVACY_URL;
}

/** Opens an address with the system's default handler; false when the host could not. */
export async function openExternal(url: string): Promise<boolean> {
  try {
    const result = await invoke<unknown>("open_external", { url });
    return result !== false && !(result && typeof result === "object" && "error" in result);
  } catch (error) {
    console.warn("[account] open_external failed:", error);
    return false;
  }
}
