// Calls to the backend API, authorised by the current account session.
import { runtimeConfig } from "../../platform/runtime-config";
import { getStoredSession } from "./services";

function backendAddress(path: string): string {
  const base = (runtimeConfig()?.backendUrl ?? "").replace(/\/+$/, "");
  return `${base}${path}`;
}

async function postJson(path: string, body: unknown, signal?: AbortSignal): Promise<Response> {
  const session = await getStoredSession();
  const headers: Record<string, string> = { "Content-Type": "application/json" };
  if (session?.access_token) headers.Authorization = `Bearer ${session.access_token}`;
  return fetch(backendAddress(path), { method: "POST", headers, body: JSON.stringify(body), signal });
}

/** Asks the backend to delete the account; true when it answered with success. */
export async function deleteAccountOnServer(userId: string): Promise<boolean> {
  const response = await postJson("/api/delete-account", { userId });
  return response.ok;
}

export type GenerationStyle = "mixed" | "simple" | "fill-in-blank" | "quiz";

export interface GenerationRequest {
  notes?: string;
  pdf?: string;
  style: GenerationStyle;
  count: number;
  deckName: string;
  deckId?: string;
}

export type GeneratedCard =
  | { type: "basic" | "reverse"; front: string; back: string }
  | { type: "cloze"; text: string }
  | { type: "tf"; statement: string; answer: boolean }
  | { type: "mc"; question: string; options: string[]; answer: number }
  | { type: "code"; question: string; answer: string; language: string };

export interface GenerationResponse {
  ok: boolean;
  status: number;
  cards?: GeneratedCard[];
  error?: string;
}

/** Sends a generation request; cancel it through `signal`. */
export async function generateCards(request: GenerationRequest, signal?: AbortSignal): Promise<GenerationResponse> {
  const body: GenerationRequest = { style: request.style, count: request.count, deckName: request.deckName };
  if (request.notes) body.notes = request.notes;
  if (request.pdf) body.pdf = request.pdf;
  if (request.deckId) body.deckId = request.deckId;
  const response = await postJson("/api/generate-cards", body, signal);
  let parsed: { cards?: unknown; error?: unknown } = {};
  try {
    parsed = (await response.json()) as typeof parsed;
  } catch {
    // A body that is not JSON leaves only the status to go by.
  }
  return {
    ok: response.ok,
    status: response.status,
    cards: Array.isArray(parsed.cards) ? (parsed.cards as GeneratedCard[]) : undefined,
    error: typeof parsed.error === "string" ? parsed.error : undefined,
  };
}
