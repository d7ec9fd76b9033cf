// The create screen's choices and the generation request made of them: the
// card count, the style, the target deck and its label, the attached PDF, and
// what the service's answer amounts to.
import { isIconName } from "../deck-icon";
import { DECK_NAME_MAX } from "../factories";
import type { Deck } from "../types";
import { readGeneratedCards, type GeneratedCard } from "./generated-cards";
import { GENERATION_MESSAGES } from "./texts";

export type GenerationStyle = "mixed" | "simple" | "fill-in-blank" | "quiz";

export const STYLE_CHOICES = [
  { value: "mixed", label: "Mixed", tip: "Kivora chooses the best type for each card" },
  { value: "simple", label: "Simple", tip: "Basic and reverse cards only" },
  { value: "fill-in-blank", label: "Fill in blank", tip: "Fill in the blank cloze cards only" },
  { value: "quiz", label: "Quiz", tip: "Multiple choice and true/false cards only" },
] as const satisfies readonly { value: GenerationStyle; label: string; tip: string }[];

export const isGenerationStyle = (value: unknown): value is GenerationStyle => STYLE_CHOICES.some((choice) => choice.value === value);

export type CountChoice = "10" | "20" | "auto" | "custom";

export const COUNT_CHOICES = [
  { value: "10", label: "10" },
  { value: "20", label: "20" },
  { value: "auto", label: "Auto" },
  { value: "custom", label: "Custom" },
] as const satisfies readonly { value: CountChoice; label: string }[];

export const CUSTOM_COUNT_RANGE = { min: 1, max: 100 } as const;
export const INITIAL_CUSTOM_COUNT = 20;

/** The number of cards asked for: "Auto" asks for 20; a custom number is kept within 1..100. */
export function countToSend(choice: CountChoice, custom: number): number {
  switch (choice) {
    case "10":
      return 10;
    case "20":
    case "auto":
      return 20;
    case "custom": {
      const whole = Number.isFinite(custom) ? Math.round(custom) : INITIAL_CUSTOM_COUNT;
      return Math.min(CUSTOM_COUNT_RANGE.max, Math.max(CUSTOM_COUNT_RANGE.min, whole));
    }
  }
}

/** The target drop-down's value for a new deck. */
export const NEW_DECK = "new";

/** The name of a deck made by "Add" when no name was typed. */
export const DEFAULT_GENERATED_DECK_NAME = "AI Generated";

/** The first deck, or a new deck when there is none. */
export const initialTarget = (decks: readonly Pick<Deck, "id">[]): string => decks[0]?.id ?? NEW_DECK;

/** Every deck, its emoji first unless that is an icon name, then "New deck...". */
export function targetOptions(decks: readonly Pick<Deck, "id" | "name" | "emoji">[]): { value: string; label: string }[] {
  return [
    ...decks.map((deck) => ({ value: deck.id, label: isIconName(deck.emoji) || !deck.emoji ? deck.name : `${deck.emoji} ${deck.name}` })),
    { value: NEW_DECK, label: "New deck..." },
  ];
}

/** A typed deck name trimmed and cut to the longest a deck name may be. */
export const boundedDeckName = (name: string): string => [...name.trim()].slice(0, DECK_NAME_MAX).join("");

/**
 * The target deck's name, sent with the request and shown on the add button:
 * the typed new-deck name or the name a new deck gets without one, else the
 * chosen deck's name, or "deck" when it is gone.
 */
export function deckLabel(target: string, newDeckName: string, decks: readonly Pick<Deck, "id" | "name">[]): string {
  if (target === NEW_DECK) return boundedDeckName(newDeckName) || DEFAULT_GENERATED_DECK_NAME;
  return decks.find((deck) => deck.id === target)?.name ?? "deck";
}

export interface AttachedPdf {
  name: string;
  /** The whole file in base64, no data-URL prefix. */
  data: string;
}

export const PDF_MAX_BYTES = 10 * 1024 * 1024;

export const pdfTooLarge = (size: number): boolean => size > PDF_MAX_BYTES;

/** The base64 data of a data URL: everything after the first comma. */
export const dataUrlPayload = (dataUrl: string): string => dataUrl.slice(dataUrl.indexOf(",") + 1);

export interface GenerationChoices {
  notes: string;
  pdf: AttachedPdf | null;
  style: GenerationStyle;
  countChoice: CountChoice;
  customCount: number;
  target: string;
  newDeckName: string;
}

/** The body of the generation request. The notes are trimmed; a PDF is sent instead of notes. */
export interface GenerationRequestBody {
  notes?: string;
  pdf?: string;
  style: GenerationStyle;
  count: number;
  deckName: string;
  deckId?: string;
}

export function generationRequest(choices: GenerationChoices, decks: readonly Pick<Deck, "id" | "name">[]): GenerationRequestBody {
  const body: GenerationRequestBody = {
    style: choices.style,
    count: countToSend(choices.countChoice, choices.customCount),
    deckName: deckLabel(choices.target, choices.newDeckName, decks),
  };
  const notes = choices.notes.trim();
  if (choices.pdf) body.pdf = choices.pdf.data;
  else if (notes) body.notes = notes;
  if (choices.target !== NEW_DECK) body.deckId = choices.target;
  return body;
}

/** Why nothing can be sent yet, or null when the request can go. */
export function generationBlocker(signedIn: boolean, choices: Pick<GenerationChoices, "notes" | "pdf">): string | null {
  if (!signedIn) return GENERATION_MESSAGES.signInFirst;
  if (!choices.pdf && !choices.notes.trim()) return GENERATION_MESSAGES.addSource;
  return null;
}

/** The service's answer as the interface reads it. */
export interface GenerationReply {
  ok: boolean;
  status: number;
  /** The body's `cards`, unchecked. */
  cards?: unknown;
  error?: string;
}

export type GenerationOutcome = { ok: true; cards: GeneratedCard[] } | { ok: false; message: string };

/** Success with the valid cards received, or the message the error panel shows. */
export function generationOutcome(reply: GenerationReply): GenerationOutcome {
  if (!reply.ok) return { ok: false, message: reply.error || `Request failed (${reply.status})` };
  const cards = readGeneratedCards(reply.cards);
  return cards.length > 0 ? { ok: true, cards } : { ok: false, message: GENERATION_MESSAGES.noCards };
}

/** The error panel's text for a request that could not complete. */
export function failureMessage(error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === "string" ? error : "";
  return message || GENERATION_MESSAGES.failed;
}
