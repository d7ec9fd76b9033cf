// Lint of the interface: TypeScript's recommended checks and the import rule
// between its folders (lint/layers.js).
import { fileURLToPath } from "node:url";
import tseslint from "typescript-eslint";
import layers from "./lint/layers.js";

const ui = fileURLToPath(new URL("./ui", import.meta.url));

/** Modules that bring React, the DOM or a service into code that must stay pure. */
const NOT_IN_MODEL = ["react", "react-dom", "react/*", "react-dom/*", "motion", "motion/*", "lucide-react", "zustand", "zustand/*", "@supabase/*"];
const DOM_GLOBALS = ["window", "document", "navigator", "location", "localStorage", "sessionStorage", "requestAnimationFrame", "HTMLElement", "Element", "Image", "FileReader"];

export default tseslint.config(
  { ignores: ["ui/dist/**"] },
  {
    files: ["ui/**/*.{ts,tsx}"],
    extends: [tseslint.configs.recommended],
    plugins: { kivora: layers },
    rules: {
      "kivora/layers": ["error", { root: ui }],
    },
  },
  {
    files: ["ui/model/**/*.ts"],
    rules: {
      "no-restricted-imports": ["error", { patterns: [{ group: NOT_IN_MODEL, message: "model is plain TypeScript: no React, no DOM, no services." }] }],
      "no-restricted-globals": ["error", ...DOM_GLOBALS.map((name) => ({ name, message: "model is plain TypeScript: no DOM." }))],
    },
  },
);
