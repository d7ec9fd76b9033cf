// The side rail: logo, the main destinations, and at its foot the profile's
// avatar — all from the registry.
import { Logo } from "../kit/Logo";
import { useTheme } from "../kit/appearance";
import { useAppStore } from "../store/store";
import { isRailButtonCurrent, railDestinations, type RailDestination } from "./rail";
import { REGISTRY } from "./registry";

const { main, foot } = railDestinations(REGISTRY);

function RailButtonOf({ destination, className, iconSize }: { destination: RailDestination; className: string; iconSize: number }) {
  const screen = useAppStore((s) => s.screen);
  const navigateTo = useAppStore((s) => s.navigateTo);
  const current = isRailButtonCurrent(destination, screen);
  const { label, icon: Icon } = destination.rail;
  return (
    <button
      type="button"
      className={className}
      aria-label={label}
      aria-current={current ? "page" : undefined}
      data-current={current}
      data-tooltip={label}
      onClick={() => navigateTo(destination.screen)}
    >
      <Icon size={iconSize} strokeWidth={1.9} aria-hidden="true" />
    </button>
  );
}

export function SideRail() {
  const theme = useTheme();
  return (
    <nav className="rail" aria-label="Main navigation">
      <div className="rail-logo">
        <Logo theme={theme} size={36} />
      </div>
      <div className="rail-items">
        {main.map((destination) => (
          <RailButtonOf key={destination.screen} destination={destination} className="rail-item" iconSize={21} />
        ))}
      </div>
      <div className="rail-spacer" />
      {foot.map((destination) => (
        <RailButtonOf key={destination.screen} destination={destination} className="rail-avatar" iconSize={36} />
      ))}
    </nav>
  );
}

/** The rail's replacement after it failed to draw: a faint logo and a way to reload. */
export function BareRail() {
  const theme = useTheme();
  return (
    <nav className="rail rail-bare" aria-label="Main navigation">
      <div className="rail-logo rail-logo-faint">
        <Logo theme={theme} size={36} />
      </div>
      <div className="rail-spacer" />
      <button type="button" className="rail-reload" onClick={() => window.location.reload()}>
        Reload
      </button>
    </nav>
  );
}
