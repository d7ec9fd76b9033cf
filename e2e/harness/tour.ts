// What the screenshot tours share: pauses for motion to end, and closing the app
// with the page's errors shown, whatever the tour did.
import type { App } from "./app";

export const pause = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

/** Runs `tour` on `app`, then prints the page's errors and closes the app. */
export async function touring(app: App, tour: () => Promise<void>): Promise<void> {
  try {
    await tour();
  } finally {
    const errors = app.errors();
    if (errors.length) console.log(errors.join("\n"));
    await app.close();
  }
}
