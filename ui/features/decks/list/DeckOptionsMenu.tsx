// The "Deck options" menu of a row or tile: "Edit deck", "Duplicate deck",
// "Merge deck" and "Delete deck". It opens under its button (above it when the
// window has no room below), takes the focus, moves with the arrow keys, and
// closes on Escape, Tab, a click outside or a choice.
import { useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { AnimatePresence, motion } from "motion/react";
import { Copy, Ellipsis, Merge, Pencil, Trash2, type LucideIcon } from "lucide-react";
import { useReduceMotion } from "../../../kit/appearance";
import { INSTANT } from "../../../kit/motion";
import "../menu.css";

export type DeckMenuAction = "edit" | "duplicate" | "merge" | "delete";

const ENTRIES: readonly { action: DeckMenuAction; label: string; icon: LucideIcon; danger?: boolean }[] = [
  { action: "edit", label: "Edit deck", icon: Pencil },
  { action: "duplicate", label: "Duplicate deck", icon: Copy },
  { action: "merge", label: "Merge deck", icon: Merge },
  { action: "delete", label: "Delete deck", icon: Trash2, danger: true },
];

const MENU_IN = { duration: 0.14, ease: [0.22, 1, 0.36, 1] } as const;

export function DeckOptionsMenu({ deckName, onAction }: { deckName: string; onAction(action: DeckMenuAction): void }) {
  const [open, setOpen] = useState(false);
  const triggerRef = useRef<HTMLButtonElement>(null);

  const close = (refocus: boolean) => {
    setOpen(false);
    if (refocus) triggerRef.current?.focus();
  };

  return (
    <>
      <button
        ref={triggerRef}
        type="button"
        className="icon-button deck-options-button"
        title="Deck options"
        aria-label={`Options for ${deckName}`}
        aria-haspopup="menu"
        aria-expanded={open}
        data-open={open}
        onClick={(event) => {
          event.stopPropagation();
          setOpen((was) => !was);
        }}
      >
        <Ellipsis size={18} aria-hidden="true" />
      </button>
      {triggerRef.current &&
        createPortal(
          <AnimatePresence>
            {open && (
              <OptionsMenu
                anchor={triggerRef.current}
                label={`Options for ${deckName}`}
                onChoose={(action) => {
                  // The focus goes back to the button first, so a dialog the choice opens returns it there.
                  close(true);
                  onAction(action);
                }}
                onClose={close}
              />
            )}
          </AnimatePresence>,
          triggerRef.current.closest(".kivora-app") ?? document.body,
        )}
    </>
  );
}

interface OptionsMenuProps {
  anchor: HTMLElement;
  label: string;
  onChoose(action: DeckMenuAction): void;
  onClose(refocus: boolean): void;
}

const GAP = 6;
const MARGIN = 8;

function OptionsMenu({ anchor, label, onChoose, onClose }: OptionsMenuProps) {
  const menuRef = useRef<HTMLDivElement>(null);
  const reduce = useReduceMotion();
  const [place, setPlace] = useState<{ top: number; right: number; above: boolean } | null>(null);

  // Placed under the button, or above it when the window has no room below; it follows the button when the page scrolls.
  useLayoutEffect(() => {
    const place = () => {
      const menu = menuRef.current;
      if (!menu) return;
      const rect = anchor.getBoundingClientRect();
      const height = menu.offsetHeight;
      const above = rect.bottom + GAP + height > window.innerHeight - MARGIN && rect.top - GAP - height >= MARGIN;
      setPlace({ top: above ? rect.top - GAP - height : rect.bottom + GAP, right: Math.max(MARGIN, window.innerWidth - rect.right), above });
    };
    place();
    menuRef.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus({ preventScroll: true });
    window.addEventListener("scroll", place, true);
    window.addEventListener("resize", place);
    return () => {
      window.removeEventListener("scroll", place, true);
      window.removeEventListener("resize", place);
    };
  }, [anchor]);

  useLayoutEffect(() => {
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!menuRef.current?.contains(target) && !anchor.contains(target)) onClose(false);
    };
    document.addEventListener("pointerdown", onPointerDown, true);
    return () => document.removeEventListener("pointerdown", onPointerDown, true);
  }, [anchor, onClose]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const items = [...(menuRef.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? [])];
    const at = items.indexOf(document.activeElement as HTMLElement);
    const last = items.length - 1;
    const next = { ArrowDown: at >= last ? 0 : at + 1, ArrowUp: at <= 0 ? last : at - 1, Home: 0, End: last }[event.key];
    if (next !== undefined) {
      event.preventDefault();
      items[next]?.focus();
    } else if (event.key === "Escape") {
      event.preventDefault();
      onClose(true);
    } else if (event.key === "Tab") {
      event.preventDefault();
      onClose(true);
    }
  };

  return (
    <motion.div
      ref={menuRef}
      role="menu"
      aria-label={label}
      className="deck-menu"
      style={{ top: place?.top ?? -9999, right: place?.right ?? 0, transformOrigin: place?.above ? "bottom right" : "top right" }}
      initial={{ opacity: 0, scale: 0.96, y: place?.above ? 4 : -4 }}
      animate={{ opacity: 1, scale: 1, y: 0 }}
      exit={{ opacity: 0, scale: 0.97 }}
      transition={reduce ? INSTANT : MENU_IN}
      onKeyDown={onKeyDown}
      // The menu lives in a portal, but React still bubbles its events to the row that opens decks.
      onClick={(event) => event.stopPropagation()}
    >
      {ENTRIES.map(({ action, label: text, icon: Icon, danger }) => (
        <button key={action} type="button" role="menuitem" tabIndex={-1} className="deck-menu-item" data-danger={danger ?? false} onClick={() => onChoose(action)}>
          <Icon size={15} aria-hidden="true" />
          {text}
        </button>
      ))}
    </motion.div>
  );
}
