export { VirtualList, type VirtualListProps } from "./VirtualList";
export { rowWindow, scrollToReveal, type RowWindow } from "./window";
