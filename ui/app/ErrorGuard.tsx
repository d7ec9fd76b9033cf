// Catches errors thrown while drawing its children and shows a replacement, so
// one failing part of the interface leaves the rest working.
import { Component, type ErrorInfo, type ReactNode } from "react";

export interface ErrorGuardProps {
  children: ReactNode;
  /** Drawn instead of the children after an error; `retry` draws them anew. */
  fallback: (retry: () => void) => ReactNode;
}

interface ErrorGuardState {
  failed: boolean;
  attempt: number;
}

export class ErrorGuard extends Component<ErrorGuardProps, ErrorGuardState> {
  override state: ErrorGuardState = { failed: false, attempt: 0 };

  static getDerivedStateFromError(): Partial<ErrorGuardState> {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    const message = error instanceof Error ? error.message : String(error);
    console.error("[ErrorBoundary] caught:", message, info.componentStack ?? "");
  }

  private readonly retry = () => this.setState((s) => ({ failed: false, attempt: s.attempt + 1 }));

  override render(): ReactNode {
    if (this.state.failed) return this.props.fallback(this.retry);
    // A new key on retry mounts the children afresh instead of reusing broken state.
    return <GuardedChildren key={this.state.attempt}>{this.props.children}</GuardedChildren>;
  }
}

function GuardedChildren({ children }: { children: ReactNode }) {
  return <>{children}</>;
}
