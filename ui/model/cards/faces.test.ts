import { describe, expect, it } from "vitest";
import { testCard } from "./test-cards";
import { CLOZE_ANSWER_STYLE, CLOZE_BLANK_STYLE, IMAGE_FACE_STYLE, IMAGE_STYLE, cardFaceHtml, type CardSide } from "./faces";
import { CODE_SPAN_STYLE, renderMiniMarkdown, renderPlainTextWithMath, renderRichText } from "./markdown";
import { escapeHtml } from "./html";
import type { Card } from "../types";

const code = (inner: string) => `<code style="${CODE_SPAN_STYLE}">${inner}</code>`;
const BLANK = `<span style="${CLOZE_BLANK_STYLE}"></span>`;
const answer = (inner: string) => `<span style="${CLOZE_ANSWER_STYLE}">${inner}</span>`;
const image = (src: string) => `<div style="${IMAGE_FACE_STYLE}"><img src="${src}" style="${IMAGE_STYLE}"></div>`;

describe("escapeHtml", () => {
  it("escapes the ampersand first, then angle brackets and double quotes, and leaves single quotes", () => {
    expect(escapeHtml(`&lt; <b class="x">'it'</b>`)).toBe("&amp;lt; &lt;b class=&quot;x&quot;&gt;'it'&lt;/b&gt;");
  });
});

describe("mini-markdown", () => {
  it.each([
    ["a < b & c", "a &lt; b &amp; c"],
    ["`<div>` tag", `${code("&lt;div&gt;")} tag`],
    ["`multi\nline`", code("multi<br>line")],
    ["`a*b*c`", code("a<em>b</em>c")],
    ["``", "``"],
    ["**bold** and *it*", "<strong>bold</strong> and <em>it</em>"],
    ["**a** **b**", "<strong>a</strong> <strong>b</strong>"],
    ["**not\nbold**", "**not<br>bold**"],
    ["*a\nb*", "*a<br>b*"],
    ["2 * 3 * 4", "2 <em> 3 </em> 4"],
    ["line one\nline two\n", "line one<br>line two<br>"],
    ['say "hi"', "say &quot;hi&quot;"],
  ])("renders %j", (text, html) => {
    expect(renderMiniMarkdown(text)).toBe(html);
  });

  it("reads an absent text as empty", () => {
    expect(renderMiniMarkdown(undefined)).toBe("");
  });
});

const KATEX = /^<span class="katex">[\s\S]*<\/span>$/;
const DISPLAY = /^<span class="katex-display">[\s\S]*<\/span>$/;

describe("math", () => {
  it("typesets inline and display formulas", () => {
    expect(renderMiniMarkdown(String.raw`\(x^2\)`)).toMatch(KATEX);
    expect(renderMiniMarkdown(String.raw`\[\int_0^1 x\,dx\]`)).toMatch(DISPLAY);
    // One-line places set display formulas inline.
    expect(renderRichText(String.raw`\[\int_0^1 x\,dx\]`, { inlineDisplay: true })).toMatch(KATEX);
  });

  it("keeps markdown characters inside a formula away from the markdown passes", () => {
    const tick = "`";
    const html = renderMiniMarkdown(String.raw`**Area** \(a*b*c\) and \(\text{${tick}x${tick}}\)`);
    expect(html.startsWith("<strong>Area</strong> <span class=\"katex\">")).toBe(true);
    expect(html).not.toContain("<em>");
    expect(html).not.toContain("<code");
    expect(html).toContain('<annotation encoding="application/x-tex">a*b*c</annotation>');
  });

  it("places formulas inside the markup around them", () => {
    const tick = "`";
    const html = renderMiniMarkdown(String.raw`*area \(r^2\)* and ${tick}\(n\)${tick}${"\n"}\[y\]`);
    expect(html).toMatch(/^<em>area <span class="katex">[\s\S]*<\/span><\/em> and <code style="[^"]*"><span class="katex">[\s\S]*<\/code><br><span class="katex-display">/);
  });

  it.each([
    ["a lone dollar", "costs $5", "costs $5"],
    ["dollar pairs", "$x$ and $$y$$", "$x$ and $$y$$"],
    ["an unclosed opener", String.raw`\(x + 1`, String.raw`\(x + 1`],
    ["a closer alone", String.raw`x\)`, String.raw`x\)`],
    ["malformed math, shown as written and escaped", String.raw`\(\frac{<b>\)`, String.raw`\(\frac{&lt;b&gt;\)`],
    ["an unknown command", String.raw`\[\nosuchcommand\]`, String.raw`\[\nosuchcommand\]`],
    ["placeholder characters typed by the user", "a\uE0000\uE001b", "a0b"],
  ])("leaves %s as text", (_case, text, html) => {
    expect(renderMiniMarkdown(text)).toBe(html);
  });

  it("escapes the text around formulas in plain-text rendering without applying markdown", () => {
    const html = renderPlainTextWithMath(String.raw`*a* < \(b\)`);
    expect(html).toMatch(/^\*a\* &lt; <span class="katex">/);
  });
});

const face = (fields: Partial<Card>, side: CardSide) => cardFaceHtml(testCard(fields), side);

describe("card faces", () => {
  it.each<[string, Partial<Card>, string, string]>([
    ["basic", { type: "basic", front: "**Q**", back: "A\nB" }, "<strong>Q</strong>", "A<br>B"],
    ["basic without a type", { type: undefined, front: "Q", back: "A" }, "Q", "A"],
    ["reverse", { type: "reverse", front: "Hund", back: "dog" }, "dog", "Hund"],
    ["mc", { type: "mc", front: "Which?", back: "Paris", question: "Which?" }, "Which?", "Which?"],
    ["tf", { type: "tf", front: "Sky is *blue*", back: "True" }, "Sky is <em>blue</em>", "Sky is <em>blue</em>"],
    ["code", { type: "code", front: "a < b", back: "compares" }, "a &lt; b", "a &lt; b"],
    ["literal text on every face", { type: "basic", front: "a < b & c", back: "a < b & c" }, "a &lt; b &amp; c", "a &lt; b &amp; c"],
  ])("%s", (_case, fields, front, back) => {
    expect(face(fields, "front")).toBe(front);
    expect(face(fields, "back")).toBe(back);
  });

  it.each<[string, string, string, string]>([
    ["a numbered marker", "I like {{c12::cats}}", `I like ${BLANK}`, `I like ${answer("cats")}`],
    ["two markers", "{{a}} and {{b}}", `${BLANK} and ${BLANK}`, `${answer("a")} and ${answer("b")}`],
    ["a marker in bold", "**{{x}}** y", `<strong>${BLANK}</strong> y`, `<strong>${answer("x")}</strong> y`],
    ["an answer in italics", "{{*x*}}", BLANK, answer("<em>x</em>")],
    ["an escaped answer", "{{a<b}}", BLANK, answer("a&lt;b")],
    ["a hint kept in the answer", "{{c1::Paris::capital}}", BLANK, answer("Paris::capital")],
    ["an answer over two lines", "{{a\nb}}", BLANK, answer("a<br>b")],
  ])("cloze: %s", (_case, text, front, back) => {
    expect(face({ type: "cloze", text, front: text }, "front")).toBe(front);
    expect(face({ type: "cloze", text, front: text }, "back")).toBe(back);
  });

  it("cloze: falls back to front when the card has no text", () => {
    expect(face({ type: "cloze", front: "{{x}}" }, "back")).toBe(answer("x"));
  });

  it("cloze: a formula with a marker inside shows a gap on the front and the answer highlighted on the back", () => {
    const card = { type: "cloze" as const, text: String.raw`Solve \(x = {{c1::42}}\)` };
    const front = face(card, "front");
    expect(front).toMatch(/^Solve <span class="katex">/);
    expect(front).not.toContain("42");
    const back = face(card, "back");
    expect(back).toContain(`<span class="enclosing" style="${CLOZE_ANSWER_STYLE}"><span class="mord">42</span>`);
  });

  it("trusts a formula's own style command only on a cloze back face, even for the same formula", () => {
    const styled = String.raw`\(\htmlStyle{${CLOZE_ANSWER_STYLE}}{x}\)`;
    const enclosing = `<span class="enclosing" style="${CLOZE_ANSWER_STYLE}">`;
    expect(face({ type: "cloze", text: styled }, "back")).toContain(enclosing);
    expect(face({ type: "basic", front: styled }, "front")).not.toContain(enclosing);
    expect(face({ type: "basic", front: String.raw`\(\htmlStyle{color:red}{x}\)` }, "front")).not.toContain('style="color:red');
  });

  it("cloze: a formula holding a marker's closing braces stays whole", () => {
    const text = String.raw`{{c1::\(\frac{1}{b^{2}}\)}} is it`;
    const front = face({ type: "cloze", text }, "front");
    expect(front).toBe(`${BLANK} is it`);
    expect(face({ type: "cloze", text }, "back")).toMatch(/^<span style="color:var\(--accent-strong\);font-weight:600"><span class="katex">[\s\S]*<\/span><\/span> is it$/);
  });

  it("cloze: malformed math holding a marker still hides the answer on the front", () => {
    const text = String.raw`\(\frac{ {{c1::secret}}\)`;
    expect(face({ type: "cloze", text }, "front")).toBe(String.raw`\(\frac{ ` + BLANK + String.raw`\)`);
    expect(face({ type: "cloze", text }, "back")).toBe(String.raw`\(\frac{ ` + answer("secret") + String.raw`\)`);
  });

  it("code: backslash-parenthesis pairs in source code stay text", () => {
    expect(face({ type: "code", front: String.raw`re.compile(r"\(\d+\)")` }, "front")).toBe(String.raw`re.compile(r&quot;\(\d+\)&quot;)`);
  });

  it("math shows on the faces of every other type", () => {
    const math = String.raw`\(e^{i\pi}\)`;
    for (const fields of [
      { type: "basic", front: math, back: math },
      { type: "reverse", front: math, back: math },
      { type: "mc", front: math },
      { type: "tf", front: math },
      { type: "image", back: math, imageUrl: "data:image/png;base64,AA" },
    ] as Partial<Card>[]) {
      expect(face(fields, "back")).toMatch(KATEX);
    }
    expect(face({ type: "basic", front: math }, "front")).toMatch(KATEX);
  });

  it.each<[string, Partial<Card>, string]>([
    ["imageUrl first", { imageUrl: "data:image/png;base64,AAA", imageData: "data:image/gif;base64,BBB" }, image("data:image/png;base64,AAA")],
    ["imageData without imageUrl", { imageData: "data:image/gif;base64,BBB" }, image("data:image/gif;base64,BBB")],
    ["an upper-case data address", { imageUrl: "DATA:IMAGE/PNG;base64,AAA" }, image("DATA:IMAGE/PNG;base64,AAA")],
    ["a rooted path", { imageUrl: "/img/a.png" }, image("/img/a.png")],
    ["a relative path", { imageUrl: "./a.png" }, image("./a.png")],
    ["an https address, escaped", { imageUrl: 'HTTPS://x.test/a.png?"onerror="x' }, image("HTTPS://x.test/a.png?&quot;onerror=&quot;x")],
    ["a file address", { imageUrl: "file:///etc/a.png" }, ""],
    ["a plain http address", { imageUrl: "http://x.test/a.png" }, ""],
    ["a script address", { imageUrl: "javascript:alert(1)" }, ""],
    ["a data address of another kind", { imageUrl: "data:text/html;base64,AAA" }, ""],
    ["no image", {}, ""],
  ])("image front: %s", (_case, fields, html) => {
    expect(face({ type: "image", back: "A *cell*", ...fields }, "front")).toBe(html);
    expect(face({ type: "image", back: "A *cell*", ...fields }, "back")).toBe("A <em>cell</em>");
  });
});
