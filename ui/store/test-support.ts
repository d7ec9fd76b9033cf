// Test doubles for the store's two outside dependencies: the native host's
// data file commands and the web view's local storage. A test file routes the
// bridge to the fake with
//   vi.mock("../platform/native", async () => (await import("./test-support")).fakeNative);
// and calls `installFakes` before each test.
import { vi } from "vitest";

/** A Storage backed by a Map. */
export class MapStorage implements Storage {
  private readonly items = new Map<string, string>();
  get length(): number {
    return this.items.size;
  }
  clear(): void {
    this.items.clear();
  }
  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }
  key(index: number): string | null {
    return [...this.items.keys()][index] ?? null;
  }
  removeItem(key: string): void {
    this.items.delete(key);
  }
  setItem(key: string, value: string): void {
    this.items.set(key, String(value));
  }
}

export interface HostCall {
  command: string;
  args: Record<string, unknown>;
}

/**
 * An in-memory host holding the data file and its backup as strings, with
 * the same answers the real data file service gives.
 */
export class FakeHost {
  file: string | null = null;
  backup: string | null = null;
  /** The automatic copies by name, for `restore_backup`. */
  copies = new Map<string, string>();
  /** Files moved aside by `set_aside_data_file` or a restore over a damaged file. */
  setAside: string[] = [];
  /** When set, `read_data` fails as for an unreadable file. */
  readError: string | null = null;
  /** When false, `write_data` reports failure (disk full, no rights). */
  writable = true;
  calls: HostCall[] = [];
  /** When true, replies wait for `release()` (effects still happen on arrival), as with a slow disk. */
  holdReplies = false;
  private held: Array<() => void> = [];

  count(command: string): number {
    return this.calls.filter((call) => call.command === command).length;
  }

  written(): unknown[] {
    return this.calls.filter((c) => c.command === "write_data").map((c) => JSON.parse(c.args.data as string));
  }

  /** Calls whose reply has not been released yet. */
  get unanswered(): number {
    return this.held.length;
  }

  /** Lets the oldest `count` held replies go, in arrival order. */
  release(count = this.held.length): void {
    for (const reply of this.held.splice(0, count)) reply();
  }

  /** Answers in arrival order, like the real host: the effect happens on arrival, the reply a turn later. */
  readonly invoke = vi.fn(async (command: string, args: Record<string, unknown> = {}): Promise<unknown> => {
    this.calls.push({ command, args });
    const outcome = this.perform(command, args);
    if (this.holdReplies) await new Promise<void>((resolve) => this.held.push(resolve));
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (outcome instanceof Error) throw outcome;
    return outcome;
  });

  /** What the host does with the data file it replaces: copy a document, move anything else aside. */
  private keepCurrent(): void {
    let readable = this.readError === null;
    if (readable && this.file !== null) {
      try {
        readable = typeof JSON.parse(this.file) === "object";
      } catch {
        readable = false;
      }
    }
    if (!readable) this.setAside.push(this.file ?? "(unreadable)");
    else if (this.file !== null) this.copies.set(`copy-${this.copies.size}`, this.file);
    this.file = null;
    this.readError = null;
  }

  private perform(command: string, args: Record<string, unknown>): unknown {
    switch (command) {
      case "read_data":
        return this.readError !== null ? new Error(this.readError) : this.file;
      case "write_data":
        if (!this.writable) return false;
        this.file = args.data as string;
        return true;
      case "delete_data":
        if (!this.writable) return false;
        this.file = null;
        return true;
      case "backup_pre_migration_data":
        if (this.backup !== null || !this.writable) return false;
        this.backup = args.data as string;
        return true;
      case "restore_backup": {
        const copy = this.copies.get(args.name as string);
        if (copy === undefined) return { error: "there is no backup called " + String(args.name) };
        this.keepCurrent();
        this.file = copy;
        return { restored: args.name };
      }
      case "set_aside_data_file":
        if (this.file === null && this.readError === null) return { error: "there is no data file" };
        this.keepCurrent();
        return { name: "kivora-data.corrupt-x.json" };
      default:
        return new Error(`unknown command ${command}`);
    }
  }
}

let activeHost: FakeHost | null = null;

/** The bridge module's `invoke`, answered by the host of the running test. */
export const fakeNative = {
  invoke: (command: string, args?: Record<string, unknown>) => activeHost!.invoke(command, args),
};

/** A fresh host behind the bridge and an empty local storage (undone by `vi.unstubAllGlobals`). */
export function installFakes(): { host: FakeHost; storage: MapStorage } {
  activeHost = new FakeHost();
  const storage = new MapStorage();
  vi.stubGlobal("localStorage", storage);
  return { host: activeHost, storage };
}
