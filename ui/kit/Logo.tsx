// The product logo for the current theme. Falls back to a drawn mark when the
// image cannot be loaded, so the frame never shows a broken picture.
import { useState } from "react";
import type { Theme } from "../model/types";

export function logoFor(theme: Theme): string {
  return theme === "dark" ? "/logo-dark.png" : "/logo.png";
}

export function Logo({ theme, size, className }: { theme: Theme; size: number; className?: string }) {
  const src = logoFor(theme);
  const [failed, setFailed] = useState<string | null>(null);
  if (failed === src) {
    return (
      <span className={`logo-fallback ${className ?? ""}`} style={{ width: size, height: size, fontSize: Math.round(size * 0.5) }} aria-label="Kivora" role="img">
        K
      </span>
    );
  }
  return (
    <img
      className={className}
      src={src}
      width={size}
      height={size}
      alt="Kivora"
      draggable={false}
      onError={() => setFailed(src)}
    />
  );
}
