// Screenshots of the deck screen, its editor, menus and dialogs in both themes
// at two window sizes, for looking at, not for comparing. Run with
//   node_modules/.bin/vitest run --config e2e/decks/vitest.screenshots.config.ts
// The pictures land in $KIVORA_SHOTS_DIR (default /tmp/kivora-deck-shots).
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { fileURLToPath } from "node:url";
import { createServer } from "vite";
import { it } from "vitest";
import { launchChromium } from "../harness/index";
import { demoDocument } from "./demo-deck";
import { openDeckInPage, openSignedInPage } from "./signed-in-page";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-deck-shots";
const SIZES = [
  { width: 1280, height: 820 },
  { width: 960, height: 640 },
];

async function settle(page: Page): Promise<void> {
  await page.waitForTimeout(350);
}

async function closeOverlays(page: Page): Promise<void> {
  for (let i = 0; i < 3; i++) {
    if ((await page.locator('[role="dialog"], .deck-popover').count()) === 0) return;
    await page.keyboard.press("Escape");
    await page.waitForTimeout(250);
  }
}

it("deck screen screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  for (const theme of ["dark", "light"] as const) {
    const session = await openSignedInPage({ data: demoDocument(theme) });
    const { page } = session;
    try {
      for (const size of SIZES) {
        await page.setViewportSize(size);
        const shot = async (name: string) => {
          await settle(page);
          await page.screenshot({ path: join(outDir, `${theme}-${size.width}-${name}.png`) });
        };
        await openDeckInPage(page, "Renal Physiology");
        await shot("preview");

        await page.getByRole("button", { name: "New card" }).click();
        await page.getByRole("radio", { name: "Multiple Choice" }).click();
        await page.getByLabel("Question").fill(String.raw`Which law gives \(J = -D\,\frac{dC}{dx}\)?`);
        await page.getByLabel("Option A").fill("Fick's law");
        await shot("editor-new-mc");
        await page.getByRole("button", { name: "Save" }).click();
        await shot("editor-error");
        await page.getByRole("button", { name: "Cancel" }).first().click();

        await page.locator(".card-row-main", { hasText: "The nephron" }).click();
        await page.getByRole("button", { name: "Edit", exact: true }).click();
        await shot("editor-image");
        await page.getByLabel("Answer / Caption").fill("The nephron, labelled");
        await page.locator(".card-row-main", { hasText: "Aldosterone" }).click();
        await shot("dialog-unsaved");
        await page.getByRole("button", { name: "Discard" }).click();
        await shot("preview-reverse");

        await page.locator(".card-row-main", { hasText: "Henderson" }).click();
        await shot("preview-display-math");

        await page.getByRole("button", { name: "Filter" }).click();
        await page.getByLabel("Cloze", { exact: true }).check();
        await page.getByLabel("Multiple Choice", { exact: true }).check();
        await shot("filter-popover");
        await closeOverlays(page);
        await shot("filter-chips");
        await page.getByRole("button", { name: "Clear all" }).click();

        await page.getByLabel("Search cards").fill("zzz no match");
        await shot("search-no-match");
        await page.getByRole("button", { name: "Clear search" }).first().click();

        await page.getByRole("button", { name: "More" }).click();
        await shot("menu-more");
        await page.getByRole("menuitem", { name: "Export" }).click();
        await shot("dialog-export");
        await closeOverlays(page);

        await page.locator(".card-row-main", { hasText: "medullary gradient" }).click();
        await page.locator('.card-row[data-current="true"] .card-row-menu').click();
        await shot("menu-row");
        await page.getByRole("menuitem", { name: "Move to deck" }).click();
        await shot("dialog-move-picker");
        await closeOverlays(page);

        await page.getByRole("button", { name: "Delete", exact: true }).click();
        await shot("dialog-delete-card");
        await closeOverlays(page);

        await page.getByRole("button", { name: "Select", exact: true }).click();
        await page.locator(".card-row-main", { hasText: "renin release" }).first().click();
        await page.locator(".card-row-main", { hasText: "potassium handling" }).first().click();
        await shot("select-mode");
        await page.locator(".selection-bar button", { hasText: "Tag" }).click();
        await shot("dialog-add-tag");
        await closeOverlays(page);
        await page.locator(".selection-bar button", { hasText: "Delete" }).click();
        await shot("dialog-delete-selection");
        await closeOverlays(page);
        await page.keyboard.press("Escape");

        await openDeckInPage(page, "Empty Deck");
        await shot("empty-deck");
        await page.getByRole("button", { name: "Add card" }).click();
        await shot("empty-deck-editor");
        await page.getByRole("button", { name: "Cancel" }).first().click();
      }
    } finally {
      await session.close();
    }
  }
});

it("edit card dialog screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  const server = await createServer({ configFile: fileURLToPath(new URL("./gallery/vite.config.ts", import.meta.url)), server: { port: 0 } });
  await server.listen();
  const address = server.resolvedUrls!.local[0]!;
  const browser = await launchChromium();
  try {
    for (const theme of ["dark", "light"] as const) {
      for (const size of SIZES) {
        const page = await (await browser.newContext({ viewport: size })).newPage();
        page.on("pageerror", (error) => console.error(`page error: ${error.message}`));
        const shot = async (name: string) => {
          await settle(page);
          await page.screenshot({ path: join(outDir, `${theme}-${size.width}-${name}.png`) });
        };
        for (const card of ["basic", "mc", "image"]) {
          await page.goto(`${address}?theme=${theme}&card=${card}`);
          await page.waitForSelector('[role="dialog"]');
          await shot(`edit-card-${card}`);
        }
        await page.goto(`${address}?theme=${theme}&card=basic`);
        await page.getByRole("radio", { name: "Multiple Choice" }).click();
        await page.getByRole("button", { name: "Save changes" }).click();
        await shot("edit-card-switched-to-mc");
        await page.getByRole("button", { name: "Move to deck" }).click();
        await shot("edit-card-move-picker");
        await page.close();
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
});
