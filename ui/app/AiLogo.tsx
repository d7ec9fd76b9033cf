// The generation service's mark, in grey; a drawn sparkle stands in if the image is missing.
import { useState } from "react";
import { Sparkles } from "lucide-react";

export function AiLogo() {
  const [failed, setFailed] = useState(false);
  if (failed) return <Sparkles size={21} strokeWidth={1.9} aria-hidden="true" />;
  return (
    <img
      className="rail-ai-logo"
      src="/ai-logo.png"
      width={22}
      height={22}
      alt=""
      draggable={false}
      onError={() => setFailed(true)}
    />
  );
}
