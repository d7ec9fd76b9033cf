// "Today's review": the size of today's session over every deck, where its
// cards come from, how long it takes and whether the study limits cap it, with
// the study feature's two ways to begin.
import { ReviewLauncher } from "../study";
import {
  CAPPED_TOOLTIP,
  TODAYS_REVIEW_HEADING,
  TODAYS_REVIEW_UNIT,
  type TodaysReview as ReviewFigures,
} from "../../model/stats";

export function TodaysReview({ review }: { review: ReviewFigures }) {
  return (
    <section className="home-panel home-review" aria-labelledby="home-review-heading">
      <div className="home-review-figures">
        <h2 id="home-review-heading" className="home-eyebrow">
          {TODAYS_REVIEW_HEADING}
        </h2>
        <p className="home-review-count">
          <span className="home-review-number" data-testid="review-count">
            {review.count}
          </span>
          <span className="home-review-unit">{TODAYS_REVIEW_UNIT}</span>
        </p>
        <p className="home-review-line">
          <span>{review.mixedFrom}</span>
          {review.estimate && <span>{review.estimate}</span>}
          {review.capped && (
            <span className="home-review-capped" title={CAPPED_TOOLTIP}>
              {review.capped}
            </span>
          )}
        </p>
      </div>
      <ReviewLauncher />
    </section>
  );
}
