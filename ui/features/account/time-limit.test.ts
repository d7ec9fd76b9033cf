import { afterEach, describe, expect, it, vi } from "vitest";
import { isTimeout, withTimeLimit } from "./time-limit";

afterEach(() => vi.useRealTimers());

describe("time limit", () => {
  it("fails with timeout when the timer wins and ignores the late result", async () => {
    vi.useFakeTimers();
    let finish!: (value: string) => void;
    const work = new Promise<string>((resolve) => (finish = resolve));
    const raced = withTimeLimit(work, 15_000);
    const outcome = raced.then(
      () => "resolved",
      (error: unknown) => (isTimeout(error) ? "timeout" : "other"),
    );
    await vi.advanceTimersByTimeAsync(15_000);
    finish("late");
    expect(await outcome).toBe("timeout");
  });

  it("passes the call's own result or failure through", async () => {
    await expect(withTimeLimit(Promise.resolve(7), 1000)).resolves.toBe(7);
    const failure = withTimeLimit(Promise.reject(new Error("boom")), 1000);
    await expect(failure).rejects.toThrow("boom");
    expect(isTimeout(new Error("boom"))).toBe(false);
  });
});
