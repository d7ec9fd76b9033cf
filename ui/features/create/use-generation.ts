// One generation request at a time: its phase, the cards it brought, the
// error it ended in, and its cancellation. Leaving the screen cancels it.
import { useCallback, useEffect, useRef, useState } from "react";
import { generateCards } from "../account";
import { failureMessage, generationOutcome, type GeneratedCard, type GenerationRequestBody } from "../../model/generation";

/** A generated card in the review list, with the key it keeps while others are discarded. */
export interface ListedCard {
  key: number;
  card: GeneratedCard;
}

export type GenerationPhase = "idle" | "generating" | "results" | "error";

/** How long after a success the history is read again, so the new row shows. */
const HISTORY_REREAD_MS = 1500;

export interface Generation {
  phase: GenerationPhase;
  error: string;
  cards: ListedCard[];
  setCards(update: (cards: ListedCard[]) => ListedCard[]): void;
  generate(body: GenerationRequestBody): void;
  cancel(): void;
  /** Back to "idle", the cards dropped. */
  reset(): void;
}

export function useGeneration(onSucceeded: () => void): Generation {
  const [phase, setPhase] = useState<GenerationPhase>("idle");
  const [error, setError] = useState("");
  const [cards, setCardList] = useState<ListedCard[]>([]);
  const request = useRef<AbortController | null>(null);
  const rereadTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const succeeded = useRef(onSucceeded);
  succeeded.current = onSucceeded;

  useEffect(
    () => () => {
      request.current?.abort();
      request.current = null;
      clearTimeout(rereadTimer.current);
    },
    [],
  );

  const generate = useCallback((body: GenerationRequestBody) => {
    if (request.current) return;
    const controller = new AbortController();
    request.current = controller;
    setPhase("generating");
    setError("");
    generateCards(body, controller.signal)
      .then((reply) => {
        if (controller.signal.aborted) return;
        const outcome = generationOutcome(reply);
        if (!outcome.ok) throw new Error(outcome.message);
        setCardList(outcome.cards.map((card, key) => ({ key, card })));
        setPhase("results");
        clearTimeout(rereadTimer.current);
        rereadTimer.current = setTimeout(() => succeeded.current(), HISTORY_REREAD_MS);
      })
      .catch((failure: unknown) => {
        if (controller.signal.aborted) return;
        setError(failureMessage(failure));
        setPhase("error");
      })
      .finally(() => {
        if (request.current === controller) request.current = null;
      });
  }, []);

  const cancel = useCallback(() => {
    const controller = request.current;
    if (!controller) return;
    request.current = null;
    controller.abort();
    setPhase("idle");
  }, []);

  const reset = useCallback(() => {
    setCardList([]);
    setPhase("idle");
  }, []);

  return { phase, error, cards, setCards: setCardList, generate, cancel, reset };
}
