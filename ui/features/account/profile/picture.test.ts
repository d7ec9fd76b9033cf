import { describe, expect, it } from "vitest";
import { pictureSize } from "./picture";

describe("profile picture size", () => {
  it.each([
    [1000, 500, { width: 400, height: 200 }],
    [300, 200, { width: 300, height: 200 }],
    [500, 1000, { width: 200, height: 400 }],
    [401, 401, { width: 400, height: 400 }],
    [1001, 3, { width: 400, height: 1 }],
    [999, 333, { width: 400, height: 133 }],
  ])("%i by %i becomes %j", (w, h, expected) => {
    expect(pictureSize(w, h)).toEqual(expected);
  });

  it("refuses an image without size", () => {
    expect(pictureSize(0, 100)).toBeNull();
    expect(pictureSize(Number.NaN, 100)).toBeNull();
  });
});
