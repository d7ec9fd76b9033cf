// A titled panel of the settings screen whose rows are split by thin dividers,
// and one row: its label, the hint below it, and its control at the right.
import type { ReactNode } from "react";

export function SettingsSection({ title, delayMs, children }: { title: string; delayMs: number; children: ReactNode }) {
  return (
    <section className="settings-section" aria-label={title} style={{ animationDelay: `${delayMs}ms` }}>
      <h2 className="settings-section-title">{title}</h2>
      <div className="settings-panel">{children}</div>
    </section>
  );
}

export function SettingsRow({ label, hint, children }: { label: string; hint?: string; children: ReactNode }) {
  return (
    <div className="settings-row">
      <div className="settings-row-text">
        <div className="settings-row-label">{label}</div>
        {hint ? <div className="settings-row-hint">{hint}</div> : null}
      </div>
      <div className="settings-row-control">{children}</div>
    </div>
  );
}
