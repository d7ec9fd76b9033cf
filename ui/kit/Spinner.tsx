import { LoaderCircle } from "lucide-react";

/** The small turning mark shown inside busy buttons. */
export function Spinner({ size = 16 }: { size?: number }) {
  return <LoaderCircle className="acc-spin" size={size} aria-hidden="true" />;
}
