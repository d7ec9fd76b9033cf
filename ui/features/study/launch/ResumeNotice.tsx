// "You have an unfinished session." with "Dismiss" and "Resume": shown when a
// session broken off earlier can be continued. The record is read once, when
// the notice appears.
import { useState } from "react";
import { History } from "lucide-react";
import { dismissResume, resumableSession, resumeSession } from "../start";

export function ResumeNotice() {
  const [record, setRecord] = useState(resumableSession);
  if (!record) return null;
  return (
    <div className="resume-notice" role="status">
      <History size={18} aria-hidden="true" className="resume-notice-icon" />
      <span className="resume-notice-text">You have an unfinished session.</span>
      <button
        type="button"
        className="btn btn-quiet"
        onClick={() => {
          dismissResume();
          setRecord(null);
        }}
      >
        Dismiss
      </button>
      <button type="button" className="btn btn-primary" onClick={() => resumeSession(record)}>
        Resume
      </button>
    </div>
  );
}
