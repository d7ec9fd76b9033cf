// The bridge to the native host: `invoke` calls a named command, `listen`
// subscribes to host events. Two transports: the desktop web view's script
// message handler, and browser mode's loopback HTTP bridge. Arguments and
// results are JSON, except the data file's document, which travels as itself,
// and a file's bytes (`invokeWithBytes`), which travel as the raw body of a
// POST to the page's own origin in both transports.
import { runtimeConfig } from "./runtime-config";

export type EventHandler = (payload: unknown) => void;
export type Unlisten = () => void;

/** What the page posts to the window's handler: JSON arguments, or a command's text argument as itself. */
interface DesktopMessage {
  command: string;
  args?: string;
  text?: string;
}

/** The window's answer: a JSON result, a text result as itself, or why the command could not run. */
interface DesktopReply {
  json?: string;
  text?: string;
  error?: string;
}

interface WebkitReplyHandler {
  postMessage(message: DesktopMessage): Promise<DesktopReply>;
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

/** Inside the desktop window (not browser mode). */
export function isDesktopWindow(): boolean {
  return desktopHandler() !== undefined;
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

/**
 * Commands whose document crosses the bridge as itself rather than as a JSON
 * string: the name of the argument that travels as the whole message. Results
 * say for themselves when they are text (the data file's document).
 */
const TEXT_ARGUMENTS: Readonly<Record<string, string>> = { write_data: "data", backup_pre_migration_data: "data" };

/** The text argument of a call that carries nothing else, or undefined. */
function textArgument(command: string, args: Record<string, unknown>): string | undefined {
  const name = TEXT_ARGUMENTS[command];
  if (name === undefined) return undefined;
  const keys = Object.keys(args);
  const value = args[name];
  return keys.length === 1 && keys[0] === name && typeof value === "string" ? value : undefined;
}

async function invokeDesktop(handler: WebkitReplyHandler, command: string, args: Record<string, unknown>): Promise<unknown> {
  const text = textArgument(command, args);
  const reply = await handler.postMessage(text === undefined ? { command, args: JSON.stringify(args) } : { command, text });
  if (typeof reply.text === "string") return reply.text;
  if (typeof reply.json === "string") return JSON.parse(reply.json) as unknown;
  throw new Error(reply.error ?? `command ${command} failed`);
}

async function invokeBrowserMode(token: string, command: string, args: Record<string, unknown>): Promise<unknown> {
  const text = textArgument(command, args);
  const response = await fetch(`/ipc/${encodeURIComponent(command)}`, {
    method: "POST",
    headers: {
      "Content-Type": text === undefined ? "application/json" : "text/plain;charset=UTF-8",
      "X-Kivora-Token": token,
    },
    body: text ?? JSON.stringify(args),
  });
  return readReply(command, response);
}

/** A bridge reply: the result (JSON, or a text result as itself), or the refusal's message thrown. */
async function readReply(command: string, response: Response): Promise<unknown> {
  if (!response.ok) {
    const body = (await response.json().catch(() => null)) as { error?: unknown } | null;
    throw new Error(typeof body?.error === "string" ? body.error : `command ${command} failed`);
  }
  const isText = (response.headers.get("Content-Type") ?? "").startsWith("text/plain");
  return isText ? await response.text() : ((await response.json()) as unknown);
}

/** Calls a native command. Rejects when the command could not run. */
export async function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const desktop = desktopHandler();
  if (desktop) return (await invokeDesktop(desktop, command, args)) as T;
  const token = bridgeToken();
  if (token !== undefined) return (await invokeBrowserMode(token, command, args)) as T;
  throw new Error("not running inside the native host");
}

/**
 * Calls a command that takes a file's bytes (its byte argument) besides named
 * JSON arguments. The window's message handler cannot carry bytes, so both
 * transports take them as the body of `POST /ipc/<command>` on the page's own
 * origin, the other arguments as JSON in the query. Rejects when the command
 * could not run.
 */
export async function invokeWithBytes<T = unknown>(
  command: string,
  bytes: Uint8Array<ArrayBuffer>,
  args: Record<string, unknown> = {},
): Promise<T> {
  const token = bridgeToken();
  if (!desktopHandler() && token === undefined) throw new Error("not running inside the native host");
  const headers: Record<string, string> = { "Content-Type": "application/octet-stream" };
  if (token !== undefined) headers["X-Kivora-Token"] = token;
  const query = Object.keys(args).length > 0 ? `?args=${encodeURIComponent(JSON.stringify(args))}` : "";
  const response = await fetch(`/ipc/${encodeURIComponent(command)}${query}`, {
    method: "POST",
    headers,
    body: bytes,
  });
  return (await readReply(command, response)) as T;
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
