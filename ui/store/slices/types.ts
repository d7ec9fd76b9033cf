// The store's full shape, for slices that read or change another slice.
import type { StateCreator } from "zustand";
import type { AppStore } from "../store";

/** A slice of the one store: it sees the whole state and contributes `Slice`. */
export type SliceCreator<Slice> = StateCreator<AppStore, [["zustand/subscribeWithSelector", never]], [], Slice>;
