// Today's review over every deck: "Start review" in the default mode, or
// "Session options" for the mode picker.
import { Play, SlidersHorizontal } from "lucide-react";
import { openSessionOptions, startReview } from "../start";

export function ReviewLauncher() {
  return (
    <div className="review-launcher">
      <button type="button" className="btn btn-primary btn-lg" onClick={startReview}>
        <Play size={16} aria-hidden="true" />
        Start review
      </button>
      <button type="button" className="btn btn-ghost btn-lg" onClick={openSessionOptions}>
        <SlidersHorizontal size={16} aria-hidden="true" />
        Session options
      </button>
    </div>
  );
}
