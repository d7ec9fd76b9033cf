import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// Drives the official account client against a real kivora-services process.
export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  test: {
    include: ['*.test.ts'],
    environment: 'node',
    testTimeout: 30_000,
    hookTimeout: 30_000,
    fileParallelism: false,
  },
})
