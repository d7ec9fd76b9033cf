import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import type { Card } from "../types";
import { canCheckTyped, checkTypedAnswer, typedPlaceholder } from "./answer-check";

const basic = (back: string) => testCard({ front: "Q", back });
const cloze = (text: string) => testCard({ type: "cloze", text, front: text, back: "" });

describe("typed answers", () => {
  it.each<[string, Card, string, boolean]>([
    ["case and outer spaces do not count", basic("Paris"), "  PARIS ", true],
    ["a shorter word is wrong", basic("Paris"), "pari", false],
    ["a blank answer is wrong", basic("Paris"), "   ", false],
    ["one of the back's parts", basic("colour, color"), "color", true],
    ["the other part", basic("colour, color"), "colour", true],
    ["the whole back", basic("colour, color"), "colour, color", true],
    ["parts split at semicolons and slashes", basic("TCP/IP; tcp-ip"), "tcp-ip", true],
    ["two parts of the back are not one of them", basic("red, green, blue"), "red, blue", false],
    ["the back as stored, marks and all", basic("**Paris**"), "**paris**", true],
    ["the back without its bold marks", basic("**Paris**"), "paris", true],
    ["the back without italics or a code span", basic("*la* `Tour`"), "la tour", true],
    ["a part inside bold marks", basic("**red, blue**"), "blue", true],
    ["an inner line break typed as a space", basic("New\nYork"), "new york", true],
    ["a reverse card asks for its front", testCard({ type: "reverse", front: "Hund", back: "dog" }), "hund", true],
    ["a reverse card does not take its prompt", testCard({ type: "reverse", front: "Hund", back: "dog" }), "dog", false],
    ["an image card takes its caption", testCard({ type: "image", front: "Eiffel Tower", back: "Eiffel Tower" }), "eiffel tower", true],
  ])("%s", (_case, card, typed, right) => {
    expect(checkTypedAnswer(card, typed)).toBe(right);
  });
});

describe("typed cloze answers", () => {
  const heart = cloze("The {{c1::heart}} pumps {{c2::blood}}");
  it.each<[string, Card, string, boolean]>([
    ["blanks in any order", heart, "blood, heart", true],
    ["split at a slash", heart, "heart/blood", true],
    ["spaces and semicolons", heart, "  Heart ;  BLOOD ", true],
    ["too few answers", heart, "heart", false],
    ["a blank answered twice and another left out", heart, "heart, heart", false],
    ["one answer too many", heart, "heart; blood; heart", false],
    ["empty parts are dropped", heart, "heart,, blood,", true],
    ["a single blank", cloze("{{Paris}}"), "paris", true],
    ["a single blank is not split", cloze("{{Paris}}"), "paris, france", false],
    ["a repeated blank needs both answers", cloze("{{a}} then {{b}} then {{a}}"), "a, b, a", true],
    ["a repeated blank answered once", cloze("{{a}} then {{b}} then {{a}}"), "a, b, b", false],
    ["a blank in bold marks", cloze("The {{c1::**heart**}} pumps {{c2::blood}}"), "blood, heart", true],
    ["a text with no blank", cloze("No blanks {{here"), "here", false],
  ])("%s", (_case, card, typed, right) => {
    expect(checkTypedAnswer(card, typed)).toBe(right);
  });
});

describe("cards a typed answer can answer", () => {
  it.each<[string, Card, boolean]>([
    ["a basic card with a back", basic("Paris"), true],
    ["a basic card with an empty back", basic("  "), false],
    ["an image card without a caption", testCard({ type: "image", front: "", back: "" }), false],
    ["a reverse card with an empty front", testCard({ type: "reverse", front: "", back: "dog" }), false],
    ["a cloze card with blanks", cloze("{{a}} and {{b}}"), true],
    ["a cloze card without a complete marker", cloze("Only {{ an opening"), false],
    ["a cloze card with an empty blank", cloze("{{a}} and {{c2:: }}"), false],
    ["a cloze card kept in front only", testCard({ type: "cloze", front: "{{x}}", back: "" }), true],
  ])("%s", (_case, card, answerable) => {
    expect(canCheckTyped(card)).toBe(answerable);
  });
});

describe("the answer field's placeholder", () => {
  it.each<[Card, string]>([
    [cloze("{{a}}, {{b}} and {{c}}"), "Type all 3 answers, separated by commas..."],
    [cloze("{{a}}"), "Type and press Enter..."],
    [basic("Paris"), "Type and press Enter..."],
  ])("%#", (card, placeholder) => {
    expect(typedPlaceholder(card)).toBe(placeholder);
  });
});
