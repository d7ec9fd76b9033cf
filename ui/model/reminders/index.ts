// The daily reminder: when it is next due, what it says, and its one timer.
export * from "./next-occurrence";
export * from "./permission";
export * from "./scheduler";
export * from "./texts";
