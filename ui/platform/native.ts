// The bridge to the native host: `invoke` calls a named command, `listen`
// subscribes to host events. Two transports: the desktop web view's script
// message handler, and browser mode's loopback HTTP bridge.
import { runtimeConfig } from "./runtime-config";

export type EventHandler = (payload: unknown) => void;
export type Unlisten = () => void;

interface WebkitReplyHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, WebkitReplyHandler | undefined> };
    /** Called by the desktop host to deliver an event. */
    __kivoraEmit?: (event: string, payload: unknown) => void;
  }
}

const HANDLER_NAME = "kivora";
const listeners = new Map<string, Set<EventHandler>>();
let eventSource: EventSource | null = null;

function desktopHandler(): WebkitReplyHandler | undefined {
  if (typeof window === "undefined") return undefined;
  return window.webkit?.messageHandlers?.[HANDLER_NAME];
}

function bridgeToken(): string | undefined {
  return runtimeConfig()?.bridgeToken;
}

export function isNativeHost(): boolean {
  return desktopHandler() !== undefined || bridgeToken() !== undefined;
}

function dispatch(event: string, payload: unknown): void {
  for (const handler of [...(listeners.get(event) ?? [])]) {
    try {
      handler(payload);
    } catch (error) {
      console.error(`[native] listener for ${event} failed:`, error);
    }
  }
}

/** Calls a native command. Rejects when the command could not run. */
export async function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const desktop = desktopHandler();
  if (desktop) {
    const reply = (await desktop.postMessage(JSON.stringify({ command, args }))) as string;
    const parsed = JSON.parse(reply) as { ok?: T; error?: string };
    if ("error" in parsed && !("ok" in parsed)) throw new Error(parsed.error);
    return parsed.ok as T;
  }
  const token = bridgeToken();
  if (token !== undefined) {
    const response = await fetch(`/ipc/${encodeURIComponent(command)}`, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Kivora-Token": token },
      body: JSON.stringify(args),
    });
    const body = (await response.json()) as unknown;
    if (!response.ok) {
      const message = (body as { error?: unknown } | null)?.error;
      throw new Error(typeof message === "string" ? message : `command ${command} failed`);
    }
    return body as T;
  }
  throw new Error("not running inside the native host");
}

function ensureEventSource(): void {
  const token = bridgeToken();
  if (eventSource || token === undefined || typeof EventSource === "undefined") return;
  eventSource = new EventSource(`/events?token=${encodeURIComponent(token)}`);
  eventSource.onmessage = (message) => {
    try {
      const { event, payload } = JSON.parse(message.data as string) as { event: string; payload: unknown };
      dispatch(event, payload);
    } catch (error) {
      console.error("[native] malformed event:", error);
    }
  };
}

/** Subscribes to a host event; returns the function that unsubscribes. */
export function listen(event: string, handler: EventHandler): Unlisten {
  if (typeof window !== "undefined") {
    window.__kivoraEmit ??= dispatch;
    ensureEventSource();
  }
  let set = listeners.get(event);
  if (!set) listeners.set(event, (set = new Set()));
  set.add(handler);
  void invoke("events_ready", { event }).catch(() => undefined);
  return () => {
    set.delete(handler);
  };
}
