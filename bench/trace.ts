// Reading a Chromium trace: the renderer main thread's tasks in a span, summed
// as wall time and as CPU time, so that waiting (timers, frames) is not counted.

export interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  /** Thread (CPU) time, when the trace records it. */
  tdur?: number;
  pid: number;
  tid: number;
  args?: { name?: string; data?: { message?: string } };
}

export interface TaskTime {
  /** Wall time of the main thread's tasks in the span. */
  total: number;
  /** CPU time of those tasks: what the work costs, whatever else the machine runs. */
  cpu: number;
  /** The longest single task (wall time). */
  longest: number;
}

/** The console.timeStamp mark with this message, if the trace holds it. */
export function traceMark(events: readonly TraceEvent[], message: string): TraceEvent | undefined {
  return events.find((event) => event.name === "TimeStamp" && event.args?.data?.message === message);
}

/** Whether an event ran on the renderer main thread of process `pid`. */
export function onRendererMain(events: readonly TraceEvent[], pid: number): (event: TraceEvent) => boolean {
  const mainThreads = new Set(
    events
      .filter((event) => event.ph === "M" && event.name === "thread_name" && event.args?.name === "CrRendererMain")
      .map((event) => `${event.pid}:${event.tid}`),
  );
  return (event) => event.pid === pid && mainThreads.has(`${event.pid}:${event.tid}`);
}

/** The renderer main thread's tasks of process `pid` between two trace times (µs), in ms. */
export function mainThreadTime(events: readonly TraceEvent[], pid: number, fromTs: number, toTs: number): TaskTime {
  const onMain = onRendererMain(events, pid);
  let total = 0;
  let cpu = 0;
  let longest = 0;
  for (const event of events) {
    if (event.ph !== "X" || event.name !== "RunTask" || !onMain(event)) continue;
    const from = Math.max(event.ts, fromTs);
    const to = Math.min(event.ts + (event.dur ?? 0), toTs);
    if (to <= from) continue;
    total += to - from;
    // A task cut by a bound counts the share of its CPU time that falls inside.
    cpu += (event.tdur ?? event.dur ?? 0) * ((to - from) / Math.max(1, event.dur ?? 0));
    longest = Math.max(longest, to - from);
  }
  if (process.env.KIVORA_BENCH_BREAKDOWN) {
    const byName = new Map<string, number>();
    for (const event of events) {
      if (event.ph !== "X" || !onMain(event) || event.ts < fromTs || event.ts > toTs) continue;
      byName.set(event.name, (byName.get(event.name) ?? 0) + (event.dur ?? 0) / 1000);
    }
    console.log([...byName].sort((a, b) => b[1] - a[1]).slice(0, 12).map(([name, ms]) => `${name} ${ms.toFixed(1)}`).join(", "));
  }
  return { total: total / 1000, cpu: cpu / 1000, longest: longest / 1000 };
}

export const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
export const fmt = (ms: number) => `${ms.toFixed(1)} ms`;

/** Median and maximum of the CPU and the wall time of a series of spans. */
export function describeTimes(times: readonly TaskTime[]): string {
  const cpu = times.map((t) => t.cpu);
  const wall = times.map((t) => t.total);
  return `CPU median ${fmt(median(cpu))} (max ${fmt(Math.max(...cpu))}); wall median ${fmt(median(wall))} (max ${fmt(Math.max(...wall))})`;
}
