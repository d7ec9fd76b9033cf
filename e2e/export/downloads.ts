// The files an app downloads: in Chromium through Playwright's download event,
// in the window from the folder the host saves into (KIVORA_DOWNLOAD_DIR).
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Download } from "playwright-core";
import type { App } from "../harness/app";

export interface DownloadedFile {
  name: string;
  text: string;
}

/** A fresh folder for the window's downloads; pass it to the host as KIVORA_DOWNLOAD_DIR. */
export const makeDownloadDir = (): string => mkdtempSync(join(tmpdir(), "kivora-downloads-"));

async function until<T>(what: string, probe: () => T | undefined, timeoutMs = 10_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = probe();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((wait) => setTimeout(wait, 50));
  }
}

export class Downloads {
  private readonly seen: Download[] = [];

  constructor(
    private readonly app: App,
    /** The window's downloads folder. */
    private readonly folder: string,
  ) {
    app.page?.on("download", (download) => this.seen.push(download));
  }

  /** Downloads Chromium saw since the last `during`. */
  get started(): number {
    return this.seen.length;
  }

  /**
   * Runs `action`, waits for `toast` (the interface shows it once every file
   * is written) and returns the `count` files downloaded meanwhile, by name.
   */
  async during(action: () => Promise<void>, toast: string, count: number): Promise<DownloadedFile[]> {
    this.seen.length = 0;
    await action();
    await this.app.waitForToast(toast);
    const files = this.app.page ? await this.fromChromium(count) : await this.fromFolder(count);
    return files.sort((a, b) => a.name.localeCompare(b.name));
  }

  private async fromChromium(count: number): Promise<DownloadedFile[]> {
    const downloads = await until(`${count} downloads`, () => (this.seen.length >= count ? [...this.seen] : undefined));
    if (downloads.length !== count) throw new Error(`expected ${count} downloads, got ${downloads.length}`);
    return Promise.all(
      downloads.map(async (download) => {
        const path = await download.path();
        return { name: download.suggestedFilename(), text: await readFile(path, "utf8") };
      }),
    );
  }

  /** The written files, taken out of the folder so that the next export finds its names free. */
  private async fromFolder(count: number): Promise<DownloadedFile[]> {
    const names = await until(`${count} files in ${this.folder}`, () => {
      const found = readdirSync(this.folder);
      return found.length >= count ? found : undefined;
    });
    if (names.length !== count) throw new Error(`expected ${count} files, found ${names.join(", ")}`);
    return names.map((name) => {
      const path = join(this.folder, name);
      const text = readFileSync(path, "utf8");
      rmSync(path);
      return { name, text };
    });
  }
}
