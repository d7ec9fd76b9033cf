// The study card that turns between its two faces: about its horizontal axis
// ("vertical"), about its vertical axis ("horizontal"), or by a short dip and
// spring ("bounce"). With reduced motion the faces swap at once.
import { useRef, useState, type ReactNode } from "react";
import { motion, type Transition } from "motion/react";
import type { CardSide } from "../../../model/cards";
import type { FlipStyle } from "../../../model/types";
import type { Timers } from "./hooks";

const TURN: Transition = { type: "spring", stiffness: 260, damping: 26 };
const DIP: Transition = { duration: 0.05, ease: "easeOut" };
const SPRING_BACK: Transition = { type: "spring", stiffness: 360, damping: 24 };
const DIP_MS = 50;

export interface Flip {
  side: CardSide;
  /** True during the bounce's dip, before the faces swap. */
  dipping: boolean;
  /** Turns the card over; returns the side that will be up, or null when the request is ignored. */
  turn(): CardSide | null;
}

/** The side of a flip card and its turns, with the bounce's dip timed on the view's timers. */
export function useFlip(style: FlipStyle, reduceMotion: boolean, timers: Timers): Flip {
  const [side, setSide] = useState<CardSide>("front");
  const [dipping, setDipping] = useState(false);
  const current = useRef<{ side: CardSide; dipping: boolean }>({ side: "front", dipping: false });
  return {
    side,
    dipping,
    turn() {
      if (current.current.dipping) return null;
      const next: CardSide = current.current.side === "front" ? "back" : "front";
      if (style === "bounce" && !reduceMotion) {
        current.current.dipping = true;
        setDipping(true);
        timers.after(DIP_MS, () => {
          current.current = { side: next, dipping: false };
          setSide(next);
          setDipping(false);
        });
      } else {
        current.current.side = next;
        setSide(next);
      }
      return next;
    },
  };
}

export interface FlipCardProps {
  side: CardSide;
  dipping: boolean;
  style: FlipStyle;
  reduceMotion: boolean;
  front: ReactNode;
  back: ReactNode;
  /** A click on the card; without it the card takes no clicks. */
  onClick?: () => void;
  className?: string;
}

export function FlipCard({ side, dipping, style, reduceMotion, front, back, onClick, className = "" }: FlipCardProps) {
  const clickable = onClick !== undefined;
  if (reduceMotion || style === "bounce") {
    return (
      <div className="study-card-stage">
        <motion.div
          className={`study-card ${clickable ? "is-clickable" : ""} ${className}`}
          data-side={side}
          initial={false}
          animate={reduceMotion ? undefined : dipping ? { scale: 0.97, y: -4 } : { scale: 1, y: 0 }}
          transition={dipping ? DIP : SPRING_BACK}
          onClick={onClick}
        >
          {side === "front" ? front : back}
        </motion.div>
      </div>
    );
  }

  const vertical = style !== "horizontal";
  const turned = side === "back";
  return (
    <div className="study-card-stage is-3d">
      <motion.div
        className={`study-card-turner ${clickable ? "is-clickable" : ""}`}
        data-side={side}
        initial={false}
        animate={vertical ? { rotateX: turned ? -180 : 0 } : { rotateY: turned ? 180 : 0 }}
        transition={TURN}
        onClick={onClick}
      >
        <div className={`study-card is-front ${className}`} data-away={turned} aria-hidden={turned}>
          {front}
        </div>
        <div
          className={`study-card is-back ${className}`}
          data-away={!turned}
          aria-hidden={!turned}
          style={{ transform: vertical ? "rotateX(180deg)" : "rotateY(180deg)" }}
        >
          {back}
        </div>
      </motion.div>
    </div>
  );
}
