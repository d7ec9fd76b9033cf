// The position among the steps: one dot each, the current one wider and solid.
export function StepDots({ count, current }: { count: number; current: number }) {
  return (
    <div className="onboarding-dots" role="img" aria-label={`Step ${current + 1} of ${count}`}>
      {Array.from({ length: count }, (_, index) => (
        <span key={index} className="onboarding-dot" data-current={index === current} />
      ))}
    </div>
  );
}
