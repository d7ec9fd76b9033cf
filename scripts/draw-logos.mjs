#!/usr/bin/env node
// Draws Kivora's logo images into ui/assets/public: a tile with two stacked
// study cards, and a sparkle for card generation. Run once; the images are committed.
import { writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";
import { fileURLToPath } from "node:url";

const out = fileURLToPath(new URL("../ui/assets/public/", import.meta.url));
const violet = [124, 92, 252];
const pink = [247, 37, 133];

function crc32(bytes) {
  let c, crc = 0xffffffff;
  for (const b of bytes) {
    c = (crc ^ b) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function png(size, rgba) {
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([len, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;
    Buffer.from(rgba.buffer, y * size * 4, size * 4).copy(raw, y * (size * 4 + 1) + 1);
  }
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(raw, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// Shapes work in unit coordinates (0..1 across the image).
const roundedRect = (cx, cy, w, h, r, angle = 0) => (x, y) => {
  const s = Math.sin(-angle), c = Math.cos(-angle);
  const dx = (x - cx) * c - (y - cy) * s, dy = (x - cx) * s + (y - cy) * c;
  const qx = Math.abs(dx) - w / 2 + r, qy = Math.abs(dy) - h / 2 + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r <= 0;
};
const sparkle = (cx, cy, r) => (x, y) =>
  Math.abs((x - cx) / r) ** (2 / 3) + Math.abs((y - cy) / r) ** (2 / 3) <= 1;
const gradient = (x, y) => {
  const t = Math.min(1, Math.max(0, (x + y) / 2));
  return violet.map((v, i) => v + (pink[i] - v) * t);
};

// Layers are painted in order: [inside(x, y), colour(x, y) -> [r, g, b], alpha].
function render(size, layers) {
  const rgba = new Uint8Array(size * size * 4);
  const n = 4;
  for (let py = 0; py < size; py++)
    for (let px = 0; px < size; px++) {
      let acc = [0, 0, 0, 0];
      for (let sy = 0; sy < n; sy++)
        for (let sx = 0; sx < n; sx++) {
          const x = (px + (sx + 0.5) / n) / size, y = (py + (sy + 0.5) / n) / size;
          let col = [0, 0, 0], a = 0;
          for (const [inside, colour, alpha] of layers) {
            if (!inside(x, y)) continue;
            const c = colour(x, y);
            col = col.map((v, i) => c[i] * alpha + v * (1 - alpha));
            a = alpha + a * (1 - alpha);
          }
          acc = [acc[0] + col[0], acc[1] + col[1], acc[2] + col[2], acc[3] + a];
        }
      const samples = n * n, o = (py * size + px) * 4;
      const a = acc[3] / samples;
      // colours were premultiplied by coverage while accumulating
      for (let i = 0; i < 3; i++) rgba[o + i] = a > 0 ? Math.round(acc[i] / samples / a) : 0;
      rgba[o + 3] = Math.round(a * 255);
    }
  return rgba;
}

const tile = roundedRect(0.5, 0.5, 0.92, 0.92, 0.22);
const backCard = roundedRect(0.46, 0.47, 0.42, 0.54, 0.07, -0.22);
const frontCard = roundedRect(0.55, 0.53, 0.42, 0.54, 0.07, 0.1);
const cardSpark = sparkle(0.555, 0.525, 0.13);
const white = () => [255, 255, 255];
const paper = () => [245, 243, 255];

function mark(dark) {
  return dark
    ? [
        [tile, paper, 1],
        [backCard, gradient, 0.45],
        [frontCard, gradient, 1],
        [cardSpark, white, 1],
      ]
    : [
        [tile, gradient, 1],
        [backCard, white, 0.5],
        [frontCard, white, 1],
        [cardSpark, gradient, 1],
      ];
}

writeFileSync(`${out}logo.png`, png(256, render(256, mark(false))));
writeFileSync(`${out}logo-dark.png`, png(256, render(256, mark(true))));
writeFileSync(`${out}logo-mark.png`, png(256, render(256, mark(false))));
writeFileSync(
  `${out}ai-logo.png`,
  png(128, render(128, [
    [sparkle(0.42, 0.56, 0.36), gradient, 1],
    [sparkle(0.78, 0.22, 0.15), gradient, 1],
  ])),
);

const card = (cx, cy, deg, fill, opacity) =>
  `<rect x="${(cx - 0.21) * 256}" y="${(cy - 0.27) * 256}" width="${0.42 * 256}" height="${0.54 * 256}" rx="${0.07 * 256}" ` +
  `transform="rotate(${deg} ${cx * 256} ${cy * 256})" fill="${fill}" fill-opacity="${opacity}"/>`;
const sparklePath = (cx, cy, r) => {
  const p = [];
  for (let i = 0; i <= 64; i++) {
    const t = (i / 64) * 2 * Math.PI;
    p.push(`${(cx + r * Math.cos(t) ** 3) * 256},${(cy + r * Math.sin(t) ** 3) * 256}`.replace(/(\.\d{2})\d+/g, "$1"));
  }
  return `M${p.join("L")}Z`;
};
writeFileSync(
  `${out}logo.svg`,
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" width="256" height="256">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#7c5cfc"/><stop offset="1" stop-color="#f72585"/></linearGradient></defs>
  <rect x="10.24" y="10.24" width="235.52" height="235.52" rx="56.32" fill="url(#g)"/>
  ${card(0.46, 0.47, -12.6, "#ffffff", 0.5)}
  ${card(0.55, 0.53, 5.73, "#ffffff", 1)}
  <path d="${sparklePath(0.555, 0.525, 0.13)}" fill="url(#g)"/>
</svg>
`,
);
console.log("logos written to", out);
