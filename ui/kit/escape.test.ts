// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { closeOnEscape } from "./escape";

const stops: (() => void)[] = [];

afterEach(() => {
  stops.splice(0).forEach((stop) => stop());
  document.body.replaceChildren();
});

/** A dialog element appended to `parent`, registered, with a spy as its close. */
function openDialog(parent: Element = document.body) {
  const element = parent.appendChild(document.createElement("div"));
  const close = vi.fn();
  stops.push(closeOnEscape({ element: () => element, close }));
  return { element, close };
}

const press = (key: string) => window.dispatchEvent(new KeyboardEvent("keydown", { key, cancelable: true }));

describe("Escape and open dialogs", () => {
  it("closes only the dialog drawn last in the document, whatever the order of opening", () => {
    const screen = document.body.appendChild(document.createElement("main"));
    const overlays = document.body.appendChild(document.createElement("div"));
    const palette = openDialog(overlays);
    const confirm = openDialog(screen);
    const shortcuts = openDialog();
    overlays.before(shortcuts.element); // drawn before the overlays' layer

    press("Escape");
    expect(palette.close).toHaveBeenCalledTimes(1);
    expect(confirm.close).not.toHaveBeenCalled();
    expect(shortcuts.close).not.toHaveBeenCalled();
  });

  it("passes over dialogs no longer in the document and those that ended", () => {
    const first = openDialog();
    const detached = openDialog();
    const ended = openDialog();
    detached.element.remove();
    stops.pop()!();

    press("Escape");
    expect(first.close).toHaveBeenCalledTimes(1);
    expect(detached.close).not.toHaveBeenCalled();
    expect(ended.close).not.toHaveBeenCalled();
  });

  it("keeps the key's default action and ignores other keys", () => {
    const dialog = openDialog();
    expect(press("Enter")).toBe(true);
    expect(dialog.close).not.toHaveBeenCalled();
    expect(press("Escape")).toBe(true);
    expect(dialog.close).toHaveBeenCalledTimes(1);
  });
});
