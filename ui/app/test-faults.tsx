// End-to-end builds (vite --mode e2e) let a test make a part of the interface
// throw while drawing, to exercise the error guards: put screen ids (or "rail")
// into `window.__kivoraFailScreens`. In every other build the gate is never drawn.

declare global {
  interface Window {
    __kivoraFailScreens?: string[];
  }
}

export const TEST_FAULTS_ENABLED = import.meta.env.MODE === "e2e";

export function TestFaultGate({ name }: { name: string }) {
  if ((window.__kivoraFailScreens ?? []).includes(name)) throw new Error(`test fault in ${name}`);
  return null;
}
