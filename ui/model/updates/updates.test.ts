import { describe, expect, it } from "vitest";
import { nextDialogState, PROMPT, type UpdateDialogState } from "./dialog";
import { foldProgress, NO_PROGRESS, readProgressMessage, type ProgressMessage } from "./progress";
import { readCheckReply } from "./record";
import { downloadingText, errorText } from "./texts";

const started = (contentLength?: number): ProgressMessage => ({ event: "Started", data: contentLength === undefined ? {} : { contentLength } });
const chunk = (chunkLength: number): ProgressMessage => ({ event: "Progress", data: { chunkLength } });
const finished: ProgressMessage = { event: "Finished" };

/** The dialog's text after each message of one download. */
function textsAfter(messages: ProgressMessage[]): string[] {
  let progress = NO_PROGRESS;
  return messages.map((message) => downloadingText((progress = foldProgress(progress, message)).percent));
}

describe("download progress", () => {
  it.each([
    { name: "a known size", messages: [started(1_000_000), chunk(250_000), chunk(250_000), finished], texts: ["Downloading update…", "Downloading update — 25%", "Downloading update — 50%", "Downloading update — 100%"] },
    { name: "a missing size", messages: [started(), chunk(400), chunk(400), finished], texts: ["Downloading update…", "Downloading update…", "Downloading update…", "Downloading update — 100%"] },
    { name: "more bytes than announced", messages: [started(1000), chunk(900), chunk(900)], texts: ["Downloading update…", "Downloading update — 90%", "Downloading update — 100%"] },
    { name: "a size of 0", messages: [started(0), chunk(10)], texts: ["Downloading update…", "Downloading update…"] },
    { name: "rounding", messages: [started(3), chunk(1), chunk(1)], texts: ["Downloading update…", "Downloading update — 33%", "Downloading update — 67%"] },
    { name: "less than half a percent", messages: [started(1000), chunk(4)], texts: ["Downloading update…", "Downloading update…"] },
  ])("with $name", ({ messages, texts }) => {
    expect(textsAfter(messages)).toEqual(texts);
  });
});

describe("reading the host's messages", () => {
  it.each([
    [{ event: "Started", data: { contentLength: 42 } }, started(42)],
    [{ event: "Started", data: {} }, started()],
    [{ event: "Started" }, started()],
    [{ event: "Started", data: { contentLength: -1 } }, started()],
    [{ event: "Progress", data: { chunkLength: 7 } }, chunk(7)],
    [{ event: "Progress", data: { chunkLength: "7" } }, null],
    [{ event: "Progress" }, null],
    [{ event: "Finished" }, finished],
    [{ event: "Done" }, null],
    ["Finished", null],
    [null, null],
  ])("%j", (payload, message) => {
    expect(readProgressMessage(payload)).toEqual(message);
  });

  it.each([
    [null, { kind: "none" }],
    [{ error: "manifest unreachable" }, { kind: "failed", message: "manifest unreachable" }],
    [{ currentVersion: "0.9.7" }, { kind: "failed", message: "the updater's answer names no version" }],
    ["0.9.8", { kind: "failed", message: "the updater's answer was not understood" }],
    [
      { version: "0.9.8", currentVersion: "0.9.7", date: "2026-12-01", body: "Faster sync.", rawJson: { url: "u" } },
      { kind: "update", record: { version: "0.9.8", currentVersion: "0.9.7", date: "2026-12-01", body: "Faster sync.", rawJson: { url: "u" } } },
    ],
    [
      { version: "0.9.8", currentVersion: "0.9.7", body: "  " },
      { kind: "update", record: { version: "0.9.8", currentVersion: "0.9.7", date: null, body: null, rawJson: null } },
    ],
  ])("check reply %j", (reply, outcome) => {
    expect(readCheckReply(reply)).toEqual(outcome);
  });
});

describe("the dialog's states", () => {
  const run = (events: Parameters<typeof nextDialogState>[1][], from: UpdateDialogState = PROMPT) => events.reduce(nextDialogState, from);

  it("downloads from the prompt, fails into the error state and starts afresh on a second try", () => {
    const failed = run([{ type: "install" }, { type: "progress", message: started(100) }, { type: "progress", message: chunk(60) }, { type: "failed", message: "bad signature" }]);
    expect(failed).toEqual({ phase: "error", message: "bad signature" });
    expect(run([{ type: "install" }], failed)).toEqual({ phase: "downloading", progress: NO_PROGRESS });
  });

  it("ignores what does not belong to the state it is in", () => {
    const downloading = run([{ type: "install" }, { type: "progress", message: started(100) }, { type: "progress", message: chunk(30) }]);
    expect(run([{ type: "install" }], downloading)).toBe(downloading);
    expect(run([{ type: "progress", message: chunk(30) }])).toBe(PROMPT);
    expect(run([{ type: "failed", message: "late" }])).toBe(PROMPT);
    const error = run([{ type: "install" }, { type: "failed", message: null }]);
    expect(run([{ type: "progress", message: finished }], error)).toBe(error);
  });

  it("says something when the failure has no message", () => {
    expect(errorText(null)).toBe("Something went wrong installing the update.");
    expect(errorText("signature mismatch")).toBe("signature mismatch");
  });
});
