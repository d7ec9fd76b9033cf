// A small floating panel (a menu, the filter) anchored to the button that
// opened it. It is drawn above the page at a fixed place, so scrolling lists
// never clip it, and closes on Escape, on a click outside and when its anchor
// scrolls away.
import { useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from "react";
import { createPortal } from "react-dom";
import { useEscape } from "./use-escape";
import "./deck.css";
import "../menu.css";

export interface PopoverProps {
  anchor: RefObject<HTMLElement | null>;
  onClose(): void;
  /** Which edge of the anchor the panel lines up with. */
  align?: "start" | "end";
  className?: string;
  label: string;
  role?: "menu" | "dialog";
  children: ReactNode;
}

const GAP = 6;
const MARGIN = 8;

export function Popover({ anchor, onClose, align = "end", className, label, role = "menu", children }: PopoverProps) {
  const panel = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ top: number; left: number } | null>(null);
  useEscape(onClose);

  useLayoutEffect(() => {
    const trigger = anchor.current?.getBoundingClientRect();
    const box = panel.current?.getBoundingClientRect();
    if (!trigger || !box) return;
    let left = align === "end" ? trigger.right - box.width : trigger.left;
    left = Math.min(Math.max(MARGIN, left), window.innerWidth - box.width - MARGIN);
    let top = trigger.bottom + GAP;
    if (top + box.height > window.innerHeight - MARGIN) top = Math.max(MARGIN, trigger.top - GAP - box.height);
    setPlace({ top, left });
    if (role === "menu") panel.current?.querySelector<HTMLElement>("[role=menuitem]")?.focus({ preventScroll: true });
  }, [anchor, align, role]);

  useLayoutEffect(() => {
    const onPointer = (event: MouseEvent) => {
      const target = event.target as Node;
      if (panel.current?.contains(target) || anchor.current?.contains(target)) return;
      onClose();
    };
    // Only a scroll that moves the anchor leaves the panel adrift.
    const onScroll = (event: Event) => {
      const scrolled = event.target;
      if (scrolled instanceof Node && anchor.current && scrolled.contains(anchor.current)) onClose();
    };
    document.addEventListener("mousedown", onPointer);
    window.addEventListener("scroll", onScroll, true);
    window.addEventListener("resize", onClose);
    return () => {
      document.removeEventListener("mousedown", onPointer);
      window.removeEventListener("scroll", onScroll, true);
      window.removeEventListener("resize", onClose);
    };
  }, [anchor, onClose]);

  const host = document.querySelector(".kivora-app") ?? document.body;
  return createPortal(
    <div
      ref={panel}
      role={role}
      aria-label={label}
      className={`deck-popover ${className ?? ""}`}
      style={place ? { top: place.top, left: place.left } : { top: 0, left: 0, visibility: "hidden" }}
    >
      {children}
    </div>,
    host,
  );
}

export interface MenuItem {
  label: string;
  icon?: ReactNode;
  danger?: boolean;
  onSelect(): void;
}

/** A popover of menu entries; choosing one closes it. */
export function Menu({ items, onClose, ...rest }: Omit<PopoverProps, "children" | "role"> & { items: MenuItem[] }) {
  return (
    <Popover {...rest} onClose={onClose} role="menu" className="deck-menu">
      {items.map((item) => (
        <button
          key={item.label}
          type="button"
          role="menuitem"
          className={`deck-menu-item ${item.danger ? "deck-menu-danger" : ""}`}
          onClick={() => {
            onClose();
            item.onSelect();
          }}
        >
          {item.icon}
          <span>{item.label}</span>
        </button>
      ))}
    </Popover>
  );
}
