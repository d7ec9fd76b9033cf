// A deck's icon on its tinted tile: a named line icon, or an older deck's
// literal emoji text.
import {
  Anchor,
  Atom,
  BookOpen,
  Brain,
  Bug,
  Calculator,
  Camera,
  CircleDot,
  Clock,
  Code,
  Compass,
  Dna,
  Dumbbell,
  EighthNotes,
  Flag,
  FlaskConical,
  Globe,
  GraduationCap,
  Heart,
  Laptop,
  MapPin,
  Microscope,
  Activity,
  Palette,
  Pill,
  Rocket,
  Sparkles,
  Star,
  Target,
  Timer,
  Trophy,
  Zap,
  type LucideIcon,
} from "lucide-react";
import { iconTint, isIconName } from "../model/deck-icon";

const DECK_ICONS: Record<string, LucideIcon> = {
  brain: Brain,
  heart: Heart,
  pill: Pill,
  molecule: Dna,
  nerves: Activity,
  bug: Bug,
  cell: CircleDot,
  flask: FlaskConical,
  book: BookOpen,
  star: Star,
  zap: Zap,
  rocket: Rocket,
  trophy: Trophy,
  microscope: Microscope,
  globe: Globe,
  music: EighthNotes,
  calculator: Calculator,
  palette: Palette,
  dumbbell: Dumbbell,
  laptop: Laptop,
  graduation: GraduationCap,
  atom: Atom,
  mappin: MapPin,
  camera: Camera,
  compass: Compass,
  clock: Clock,
  code: Code,
  target: Target,
  flag: Flag,
  timer: Timer,
  anchor: Anchor,
  sparkles: Sparkles,
};

/** The line drawing of one of the deck icons, without its tile. */
export function DeckIconGlyph({ name, size }: { name: string; size: number }) {
  const Icon = DECK_ICONS[name] ?? Brain;
  return <Icon size={size} strokeWidth={2} aria-hidden="true" />;
}

export function DeckIcon({ emoji, iconColor, size }: { emoji: string; iconColor?: string; size: number }) {
  const tint = iconTint(iconColor);
  const Icon = isIconName(emoji) ? (DECK_ICONS[emoji] ?? Brain) : null;
  return (
    <span
      className="deck-icon"
      style={{
        width: size,
        height: size,
        borderRadius: Math.max(9, Math.round(size * 0.28)),
        color: tint.foreground,
        background: tint.background,
      }}
      aria-hidden="true"
    >
      {Icon ? <Icon size={Math.round(size * 0.55)} strokeWidth={2} /> : <span style={{ fontSize: Math.round(size * 0.55) }}>{emoji}</span>}
    </span>
  );
}
