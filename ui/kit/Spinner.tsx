import { LoaderCircle } from "lucide-react";

/** The small turning mark shown inside busy buttons and dialogs. */
export function Spinner({ size = 16 }: { size?: number }) {
  return <LoaderCircle className="spin-icon" size={size} aria-hidden="true" />;
}
