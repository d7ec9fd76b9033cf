// The main area of a screen that later work fills in: its title and a calm
// empty state, so navigation can be exercised end to end meanwhile.
import type { LucideIcon } from "lucide-react";

export interface PlaceholderProps {
  title: string;
  subtitle: string;
  icon: LucideIcon;
}

export function ScreenPlaceholder({ title, subtitle, icon: Icon }: PlaceholderProps) {
  return (
    <div className="page">
      <header className="page-header">
        <h1 className="page-title">{title}</h1>
        <p className="page-subtitle">{subtitle}</p>
      </header>
      <section className="placeholder-panel">
        <div className="placeholder-icon" aria-hidden="true">
          <Icon size={26} strokeWidth={1.8} />
        </div>
        <p className="placeholder-text">{title} is on its way.</p>
        <p className="placeholder-hint">
          Press <kbd className="keycap">Ctrl</kbd> <kbd className="keycap">K</kbd> to jump anywhere.
        </p>
      </section>
    </div>
  );
}

/** Makes a screen component that shows the placeholder. */
export function placeholderScreen(props: PlaceholderProps) {
  const Screen = () => <ScreenPlaceholder {...props} />;
  Screen.displayName = `${props.title.replace(/\W/g, "")}Placeholder`;
  return Screen;
}
