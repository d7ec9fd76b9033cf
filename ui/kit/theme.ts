// Applying a colour theme to the window, remembering it, and switching it with
// a circular reveal.
import type { Theme } from "../model/types";
import { LOCAL_KEYS, writeLocal } from "../platform/local-storage";

export const REVEAL_DURATION_MS = 850;
export const REVEAL_EASING = "cubic-bezier(0.32, 0, 0.24, 1)";
/** How long the fallback overlay lingers after the new theme is painted under it. */
const OVERLAY_CLEANUP_MS = 200;

export function normalizeTheme(value: unknown): Theme {
  return value === "light" ? "light" : "dark";
}

/** The theme a switch without reveal writes: light from dark or unset, dark otherwise. */
export function toggledTheme(current: string | null | undefined): Theme {
  return current === "dark" || current == null ? "light" : "dark";
}

function appContainers(): HTMLElement[] {
  return Array.from(document.querySelectorAll<HTMLElement>(".kivora-app"));
}

function setThemeAttribute(theme: Theme): void {
  document.documentElement.setAttribute("data-theme", theme);
  for (const app of appContainers()) app.setAttribute("data-theme", theme);
}

/**
 * Paints `theme` at once: sets the attribute on the root element and the app
 * container, remembers it for the next start, and turns transitions off for a
 * frame so colours switch instead of fading.
 */
export function applyTheme(theme: Theme): void {
  const apps = appContainers();
  for (const app of apps) app.classList.add("theme-switching");
  setThemeAttribute(theme);
  writeLocal(LOCAL_KEYS.theme, theme);
  for (const app of apps) void app.offsetWidth; // force the style change to land with transitions off
  requestAnimationFrame(() => {
    for (const app of apps) app.classList.remove("theme-switching");
  });
}

/** The radius that covers the window from (x, y), plus a margin so the circle's edge is never seen. */
export function revealRadius(x: number, y: number, width: number, height: number): number {
  return Math.hypot(Math.max(x, width - x), Math.max(y, height - y)) + 40;
}

export interface RevealRequest {
  /** Centre of the circle, in window coordinates. */
  x: number;
  y: number;
  target: Theme;
  /** Writes the setting (the store's updateSettings); called once the new theme is painted. */
  commit: (theme: Theme) => void;
}

type ViewTransitionDocument = Document & {
  startViewTransition?: (update: () => void) => { ready: Promise<void>; finished: Promise<void> };
};

/**
 * Grows a circle of the target theme over the window. Resolves when the
 * reveal is over (including its clean-up), so the caller can release its lock.
 */
export async function revealTheme({ x, y, target, commit }: RevealRequest): Promise<void> {
  const radius = revealRadius(x, y, window.innerWidth, window.innerHeight);
  const clip = [`circle(0px at ${x}px ${y}px)`, `circle(${radius}px at ${x}px ${y}px)`];
  const doc = document as ViewTransitionDocument;

  if (typeof doc.startViewTransition === "function") {
    try {
      const transition = doc.startViewTransition(() => {
        applyTheme(target);
        commit(target);
      });
      await transition.ready;
      await document.documentElement.animate(
        { clipPath: clip },
        { duration: REVEAL_DURATION_MS, easing: REVEAL_EASING, pseudoElement: "::view-transition-new(root)" },
      ).finished;
    } catch {
      // A skipped or failed transition still leaves the new theme applied below.
      if (document.documentElement.getAttribute("data-theme") !== target) {
        applyTheme(target);
        commit(target);
      }
    }
    return;
  }

  const fill = readThemeBackground(target);
  const overlay = document.createElement("div");
  overlay.className = "theme-reveal-overlay";
  overlay.style.background = fill;
  overlay.style.clipPath = clip[0]!;
  document.body.appendChild(overlay);
  try {
    await overlay.animate({ clipPath: clip }, { duration: REVEAL_DURATION_MS, easing: REVEAL_EASING, fill: "forwards" })
      .finished;
  } catch {
    // A cancelled animation still switches the theme.
  }
  applyTheme(target);
  commit(target);
  await new Promise((resolve) => setTimeout(resolve, OVERLAY_CLEANUP_MS));
  overlay.remove();
}

/** The window background of `theme`, read by applying it for a moment. */
function readThemeBackground(theme: Theme): string {
  const root = document.documentElement;
  const current = root.getAttribute("data-theme");
  root.setAttribute("data-theme", theme);
  const style = getComputedStyle(root);
  const fill = style.getPropertyValue("--bg-gradient").trim() || style.getPropertyValue("--bg-base").trim();
  if (current === null) root.removeAttribute("data-theme");
  else root.setAttribute("data-theme", current);
  return fill;
}
