import { describe, expect, it } from "vitest";
import type { ExportPlan } from "../../model/transfer";
import type { DownloadResult } from "../../platform/download";
import { deliverExport } from "./deliver";

const file = (name: string) => ({ text: `text of ${name}`, fileName: name, mime: "application/json" });
const PLAN: ExportPlan = { files: [file("a.kivora"), file("b.kivora"), file("c.kivora")], toast: "Exported 3 decks" };

/** Runs an export whose downloads answer in turn from `answers`, and records what happened in order. */
async function run(plan: ExportPlan, answers: (DownloadResult | Error)[]) {
  const events: string[] = [];
  await deliverExport(plan, {
    download: async (text, fileName) => {
      events.push(`download ${fileName}: ${text}`);
      const answer = answers.shift() ?? { ok: true };
      if (answer instanceof Error) throw answer;
      await Promise.resolve();
      events.push(`written ${fileName}`);
      return answer;
    },
    toast: (message) => events.push(`toast ${message}`),
  });
  return events;
}

describe("deliverExport", () => {
  it("writes every file in order and shows the message only after the last is written", async () => {
    expect(await run(PLAN, [])).toEqual([
      "download a.kivora: text of a.kivora",
      "written a.kivora",
      "download b.kivora: text of b.kivora",
      "written b.kivora",
      "download c.kivora: text of c.kivora",
      "written c.kivora",
      "toast Exported 3 decks",
    ]);
  });

  it.each([
    ["a failed download", { ok: false, error: "no space left on device" } as DownloadResult, "Export failed: no space left on device"],
    ["a download that threw", new Error("blob refused"), "Export failed: blob refused"],
  ])("stops at %s with an error instead of the success message", async (_, answer, message) => {
    const events = await run(PLAN, [{ ok: true }, answer]);
    expect(events.filter((event) => event.startsWith("download"))).toHaveLength(2);
    expect(events.at(-1)).toBe(`toast ${message}`);
    expect(events).not.toContain("toast Exported 3 decks");
  });

  it("shows the message of an export without files and downloads nothing", async () => {
    expect(await run({ files: [], toast: "No decks to export" }, [])).toEqual(["toast No decks to export"]);
  });
});
