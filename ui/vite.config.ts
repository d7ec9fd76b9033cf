import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";

const here = fileURLToPath(new URL(".", import.meta.url));

// The entry document and static files live in assets/; the build lands in dist/,
// which the native host embeds into its executable.
export default defineConfig({
  root: `${here}assets`,
  publicDir: `${here}assets/public`,
  base: "/",
  plugins: [react()],
  build: {
    outDir: `${here}dist`,
    emptyOutDir: true,
    target: "es2022",
    assetsInlineLimit: 0,
  },
  test: {
    root: here,
    include: ["{app,platform,model,store,kit,features}/**/*.test.{ts,tsx}"],
    environment: "node",
  },
});
