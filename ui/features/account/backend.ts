// Calls to the backend API, authorised by the current account session.
import type { GenerationReply, GenerationRequestBody } from "../../model/generation";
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

/** Sends a generation request; cancel it through `signal`. A body that is not JSON rejects with the parser's message. */
export async function generateCards(request: GenerationRequestBody, signal?: AbortSignal): Promise<GenerationReply> {
  const body: GenerationRequestBody = { style: request.style, count: request.count, deckName: request.deckName };
  if (request.notes) body.notes = request.notes;
  if (request.pdf) body.pdf = request.pdf;
  if (request.deckId) body.deckId = request.deckId;
  const response = await postJson("/api/generate-cards", body, signal);
  const parsed = (await response.json()) as { cards?: unknown; error?: unknown } | null;
  return {
    ok: response.ok,
    status: response.status,
    cards: parsed?.cards,
    error: typeof parsed?.error === "string" ? parsed.error : undefined,
  };
}
