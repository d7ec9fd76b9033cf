import { describe, expect, it } from "vitest";
import { parseDelimitedText, parseTwoColumnRows, readTypedRows } from "./delimited-cards";
import { readDelimited } from "./delimited-read";

const NOW = new Date(2024, 4, 10, 15, 30);
const HEADER = "Type,Front,Back,ClozeText,MCOptions,MCCorrect,TFAnswer,CodeLang,ImageData,Tags,Interval,Ease,Reps,Correct,Due";
const typed = (...lines: string[]) => parseDelimitedText([HEADER, ...lines].join("\r\n"), NOW);

describe("parseDelimitedText, typed layout", () => {
  it("reads each type's members and starts every card new, whatever its progress columns say", () => {
    const found = typed(
      'basic,"a, b",back,,,,,,,x; y ;,12,2.10,4,3,2024-05-13',
      "mc,Q?,,,x|y|z|w,b",
      "tf,The sky is blue,,,,,false",
      "code,\"let a = 1\nlet b = 2\",two lets,,,,,,",
      "image,Image card,A cell,,,,,,\"data:image/png;base64,AA\"",
      "cloze,The {{sun}} is hot,",
    )!;
    const [basic, mc, tf, code, image, cloze] = found.rawCards!;
    expect(basic).toEqual({
      type: "basic", front: "a, b", back: "back", tags: ["x", "y"],
      createdAt: NOW.toISOString(), due: "2024-05-10", dueDate: NOW.getTime(), interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [],
    });
    expect(mc).toMatchObject({ type: "mc", question: "Q?", front: "Q?", options: ["x", "y", "z", "w"], correctAnswer: "B", correct: 1, back: "y" });
    expect(tf).toMatchObject({ type: "tf", statement: "The sky is blue", answer: false, back: "False" });
    expect(code).toMatchObject({ type: "code", front: "let a = 1\nlet b = 2", back: "two lets", language: "JavaScript" });
    expect(image).toMatchObject({ type: "image", front: "A cell", back: "A cell", imageData: "data:image/png;base64,AA", imageUrl: "data:image/png;base64,AA" });
    expect(cloze).toMatchObject({ type: "cloze", text: "The {{sun}} is hot", front: "The {{sun}} is hot", back: "" });
    expect(found.previews.map(({ front, back }) => [front, back])).toEqual([
      ["a, b", "back"], ["Q?", "y"], ["The sky is blue", "False"], ["let a = 1\nlet b = 2", "two lets"], ["A cell", "A cell"], ["The {{sun}} is hot", ""],
    ]);
  });

  it.each([
    ["TFAnswer wins", "tf,S,False,,,,true", true],
    ["Back when TFAnswer is empty", "tf,S,False", false],
    ["Back in any case", "tf,S, TRUE ", true],
    ["true when neither says", "tf,S,maybe", true],
  ])("true/false answer: %s", (_name, line, answer) => {
    expect(typed(line)!.rawCards![0]).toMatchObject({ answer, back: answer ? "True" : "False" });
  });

  it.each([
    ["letter outside A-D", "mc,Q?,,,a|b,E", { correctAnswer: "A", correct: 0, options: ["a", "b"] }],
    ["no options", "mc,Q?,,,,", { options: ["", "", "", ""], correctAnswer: "A" }],
  ])("multiple choice: %s", (_name, line, members) => {
    expect(typed(line)!.rawCards![0]).toMatchObject(members);
  });

  it("maps unknown types to basic, finds columns by name in any order, and skips rows without a front", () => {
    const text = "\uFEFF tags ,FRONT,Back,TYPE\r\nx,Q1,A1,Flashcard\r\n,,,\r\ny, ,A2,basic\r\nz,,A3,mc\r\n,Q4,,\r\n";
    const found = parseDelimitedText(text, NOW)!;
    expect(found.rawCards!.map((card) => [card.type, card.front, card.back, card.tags])).toEqual([
      ["basic", "Q1", "A1", ["x"]],
      ["basic", "Q4", "", []],
    ]);
  });

  it("keeps an image row with an image and no caption, and drops one with neither", () => {
    const found = typed("image,Image card,,,,,,,\"data:image/png;base64,AA\"", "image,Image card,", "image,My caption,")!;
    expect(found.rawCards!.map((card) => [card.front, card.imageData])).toEqual([["", "data:image/png;base64,AA"], ["My caption", undefined]]);
  });

  it("reads TSV by its tabs", () => {
    const found = parseDelimitedText("Type\tFront\tBack\nbasic\tx, y\tz", NOW)!;
    expect(found.previews).toEqual([{ front: "x, y", back: "z", tags: [] }]);
  });
});

describe("parseDelimitedText, two columns", () => {
  it.each([
    ["a single line gives nothing", "front,back", null],
    ["header words skip their row", "Question,Answer\nTerm,Definition\n2+2,4", [["2+2", "4"]]],
    ["quotes and surrounding space go", ' "a, b" , c \r\nd,"e ""f"""', [["a, b", "c"], ["d", 'e "f"']]],
    ["rows without both sides are skipped", "x,\n,y\nsolo\np,q", [["p", "q"]]],
    ["a semicolon is not a delimiter", "Term;Definition\nsun;star", null],
    ["blank rows do not count as lines", "\n\n a,b \n\n", null],
  ])("%s", (_name, text, pairs) => {
    const found = parseDelimitedText(text, NOW);
    if (pairs === null) expect(found).toBeNull();
    else {
      expect(found!.rawCards).toBeNull();
      expect(found!.previews).toEqual(pairs.map(([front, back]) => ({ front, back, tags: [] })));
    }
  });

  it("parseTwoColumnRows reads a tab file on its own", () => {
    expect(parseTwoColumnRows("front\tback\nsol\tsun")).toEqual([{ front: "sol", back: "sun", tags: [] }]);
  });
});

describe("readTypedRows", () => {
  it("reads rows already split, with the first as the header", () => {
    const rows = readDelimited("Front,Type\nQ,cloze", ",");
    expect(readTypedRows(rows, NOW).rawCards![0]).toMatchObject({ type: "cloze", text: "Q", front: "Q" });
  });
});
