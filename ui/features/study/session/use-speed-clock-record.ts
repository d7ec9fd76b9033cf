// The speed clock's record: the seconds left on the card on screen, written to
// local storage when the window closes or reloads so that a resumed session
// continues that card's countdown instead of starting it afresh.
import { useEffect, useMemo, useRef } from "react";
import { LOCAL_KEYS, readLocal, writeLocal } from "../../../platform/local-storage";
import { parseTimerRecord, timerRecord } from "../../../model/study/resume";

export interface SpeedClockRecord {
  /** The seconds the card on screen starts from: a resumed count before the first answer, else the full time. */
  startSeconds(answeredBefore: boolean): number;
  /** The view reports every tick here. */
  report(seconds: number): void;
  /** The next countdown starts from the full time. */
  reset(): void;
}

export function useSpeedClockRecord(active: boolean, fullSeconds: number): SpeedClockRecord {
  // Read once, when the screen opens: a record written by an earlier run of this session.
  const resumed = useRef<number | null>(parseTimerRecord(readLocal(LOCAL_KEYS.sessionTimer), fullSeconds));
  const left = useRef<number>(resumed.current ?? fullSeconds);
  const full = useRef(fullSeconds);
  full.current = fullSeconds;

  useEffect(() => {
    if (!active) return;
    const write = () => writeLocal(LOCAL_KEYS.sessionTimer, timerRecord(left.current, Date.now()));
    window.addEventListener("beforeunload", write);
    window.addEventListener("pagehide", write);
    return () => {
      window.removeEventListener("beforeunload", write);
      window.removeEventListener("pagehide", write);
    };
  }, [active]);

  return useMemo(
    () => ({
      startSeconds: (answeredBefore) => (!answeredBefore && resumed.current !== null ? resumed.current : full.current),
      report: (seconds) => {
        left.current = seconds;
      },
      reset: () => {
        resumed.current = null;
        left.current = full.current;
      },
    }),
    [],
  );
}
