// The side rail: logo, the six main destinations, and the profile avatar.
import { useState } from "react";
import { ChartColumn, House, Layers, Settings, Sparkles, Upload, type LucideIcon } from "lucide-react";
import { useAppStore } from "../store/store";
import { Avatar } from "../kit/Avatar";
import { Logo } from "../kit/Logo";
import { RAIL_ITEMS, isRailItemCurrent, type RailItem } from "./rail";
import { useTheme } from "../kit/appearance";

const RAIL_ICONS: Record<Exclude<RailItem["id"], "create">, LucideIcon> = {
  home: House,
  decks: Layers,
  stats: ChartColumn,
  import: Upload,
  settings: Settings,
};

/** The generation service's mark, in grey; a drawn sparkle stands in if the image is missing. */
function AiLogo() {
  const [failed, setFailed] = useState(false);
  if (failed) return <Sparkles size={21} strokeWidth={1.9} aria-hidden="true" />;
  return (
    <img
      className="rail-ai-logo"
      src="/ai-logo.png"
      width={22}
      height={22}
      alt=""
      draggable={false}
      onError={() => setFailed(true)}
    />
  );
}

function RailIcon({ id }: { id: RailItem["id"] }) {
  if (id === "create") return <AiLogo />;
  const Icon = RAIL_ICONS[id];
  return <Icon size={21} strokeWidth={1.9} aria-hidden="true" />;
}

export function SideRail() {
  const screen = useAppStore((s) => s.screen);
  const navigateTo = useAppStore((s) => s.navigateTo);
  const theme = useTheme();

  return (
    <nav className="rail" aria-label="Main navigation">
      <div className="rail-logo">
        <Logo theme={theme} size={36} />
      </div>
      <div className="rail-items">
        {RAIL_ITEMS.map((item) => {
          const current = isRailItemCurrent(item.id, screen);
          return (
            <button
              key={item.id}
              type="button"
              className="rail-item"
              aria-label={item.label}
              aria-current={current ? "page" : undefined}
              data-current={current}
              data-tooltip={item.label}
              onClick={() => navigateTo(item.screen)}
            >
              <RailIcon id={item.id} />
            </button>
          );
        })}
      </div>
      <div className="rail-spacer" />
      <button
        type="button"
        className="rail-avatar"
        aria-label="Profile"
        data-tooltip="Profile"
        aria-current={screen === "screen-profile" ? "page" : undefined}
        data-current={screen === "screen-profile"}
        onClick={() => navigateTo("screen-profile")}
      >
        <Avatar size={36} />
      </button>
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
