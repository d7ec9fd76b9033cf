// The generation service's mark in its own colours; a drawn sparkle stands in if the image is missing.
import { useState } from "react";
import { Sparkles } from "lucide-react";

export function AiMark({ size, className }: { size: number; className?: string }) {
  const [failed, setFailed] = useState(false);
  if (failed) return <Sparkles className={className} size={size} strokeWidth={1.8} aria-hidden="true" />;
  return (
    <img
      className={className}
      src="/ai-logo.png"
      width={size}
      height={size}
      alt=""
      draggable={false}
      onError={() => setFailed(true)}
    />
  );
}
