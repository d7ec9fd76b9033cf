// Runtime configuration injected by the native host into the entry document.
export interface KivoraRuntimeConfig {
  version: string;
  platform: string;
  /** Account service base address (Supabase protocol). */
  accountServiceUrl: string;
  /** Publishable key sent as `apikey` to the account service. */
  accountServiceKey: string;
  /** Backend API base address (`/api/...` lives under it). */
  backendUrl: string;
  updateManifestUrl: string;
  termsUrl: string;
  privacyUrl: string;
  dataDir: string;
  /** The user's home folder, so paths below it can be shown with "~". */
  homeDir?: string;
  /** Present in browser mode only: the per-run token of the loopback bridge. */
  bridgeToken?: string;
  /** False in a window that cannot blur what lies below its glass surfaces. */
  backdropBlur?: boolean;
}

declare global {
  interface Window {
    __KIVORA__?: KivoraRuntimeConfig;
  }
}

export function runtimeConfig(): KivoraRuntimeConfig | undefined {
  return typeof window === "undefined" ? undefined : window.__KIVORA__;
}
