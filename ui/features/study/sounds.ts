// The study sounds: short synthesised tones, no audio files. One audio context
// serves them all; it is made on the first sound, so none exists while sound
// effects are off, and any failure leaves the study silent.
import type { GradeId } from "../../model/study/grades";

interface Tone {
  wave: OscillatorType;
  frequency: number;
  seconds: number;
  peak: number;
  /** Seconds from the request to the tone's start. */
  delay: number;
}

const tone = (wave: OscillatorType, frequency: number, seconds: number, peak: number, delay = 0): Tone => ({
  wave,
  frequency,
  seconds,
  peak,
  delay,
});

const FLIP: Tone[] = [tone("sine", 900, 0.05, 0.12)];

const GRADE_TONES: Record<GradeId, Tone[]> = {
  again: [tone("triangle", 160, 0.18, 0.22), tone("sine", 120, 0.14, 0.1, 0.02)],
  hard: [tone("sine", 380, 0.09, 0.18)],
  good: [tone("sine", 600, 0.1, 0.2)],
  easy: [tone("sine", 880, 0.12, 0.2), tone("sine", 1320, 0.1, 0.14, 0.08)],
};

let context: AudioContext | null = null;

function audioContext(): AudioContext {
  context ??= new AudioContext();
  // The platform suspends a context made before the page was used, or left idle.
  if (context.state === "suspended") context.resume().catch(() => undefined);
  return context;
}

function playTone(audio: AudioContext, { wave, frequency, seconds, peak, delay }: Tone): void {
  const start = audio.currentTime + delay;
  const oscillator = audio.createOscillator();
  const gain = audio.createGain();
  oscillator.type = wave;
  oscillator.frequency.value = frequency;
  gain.gain.setValueAtTime(0, start);
  gain.gain.linearRampToValueAtTime(peak, start + 0.005);
  gain.gain.exponentialRampToValueAtTime(0.001, start + seconds);
  oscillator.connect(gain).connect(audio.destination);
  oscillator.start(start);
  oscillator.stop(start + seconds + 0.01);
}

function play(tones: Tone[]): void {
  try {
    const audio = audioContext();
    for (const item of tones) playTone(audio, item);
  } catch {
    // No audio device, or audio refused: study goes on in silence.
  }
}

/** The tick of a card turning to its back. */
export function playFlipSound(): void {
  play(FLIP);
}

/** The tone of a grade button. */
export function playGradeSound(grade: GradeId): void {
  play(GRADE_TONES[grade]);
}
