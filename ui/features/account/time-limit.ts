// Remote calls raced against a timer, and the web view's idea of being online.

export const TIMEOUT = "timeout";

/** Settles with `work`, or fails with the reason "timeout" once `ms` pass first.
 *  The work is not cancelled; whatever it yields later is dropped here. */
export function withTimeLimit<T>(work: PromiseLike<T>, ms: number): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(TIMEOUT)), ms);
  });
  return Promise.race([Promise.resolve(work), limit]).finally(() => clearTimeout(timer));
}

export function isTimeout(error: unknown): boolean {
  return error instanceof Error && error.message === TIMEOUT;
}

export function isOnline(): boolean {
  return typeof navigator === "undefined" || navigator.onLine !== false;
}
