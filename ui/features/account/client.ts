// The one client of the account service. Its session lives in local storage
// under "kivora-auth"; sign-in through the browser uses PKCE, and sessions
// are never read from the page's own address (they arrive by deep link).
import { createClient, type SupabaseClient, type SupabaseClientOptions } from "@supabase/supabase-js";
import { runtimeConfig } from "../../platform/runtime-config";

export const AUTH_STORAGE_KEY = "kivora-auth";

export type AccountClient = SupabaseClient;
export type AccountClientOptions = SupabaseClientOptions<"public">;

export class AccountServiceNotConfigured extends Error {
  override name = "AccountServiceNotConfigured";
  constructor() {
    super("the account service address and key are not configured");
  }
}

function webStorage(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    return undefined;
  }
}

/**
 * Makes a client with the application's auth options. `extra` adds options of
 * the caller's own (tests under Node pass a WebSocket transport, for example);
 * the auth options stay as the application needs them.
 */
export function createAccountClient(url: string, key: string, extra: AccountClientOptions = {}): AccountClient {
  const storage = webStorage();
  return createClient(url, key, {
    ...extra,
    auth: {
      ...extra.auth,
      storageKey: AUTH_STORAGE_KEY,
      flowType: "pkce",
      autoRefreshToken: true,
      persistSession: true,
      detectSessionInUrl: false,
      ...(storage ? { storage } : {}),
    },
  });
}

let shared: AccountClient | null = null;

/** The application's client, made on first use from the runtime configuration. */
export function accountClient(): AccountClient {
  if (shared) return shared;
  const config = runtimeConfig();
  if (!config?.accountServiceUrl || !config.accountServiceKey) throw new AccountServiceNotConfigured();
  shared = createAccountClient(config.accountServiceUrl, config.accountServiceKey);
  return shared;
}

/** Replaces the shared client (tests hand in one bound to a local service; null forgets it). */
export function setAccountClient(client: AccountClient | null): void {
  shared = client;
}
