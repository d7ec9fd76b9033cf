// The study controls the home screen places: the resume notice and today's review.
import "./launch.css";
export { ResumeNotice } from "./ResumeNotice";
export { ReviewLauncher } from "./ReviewLauncher";
