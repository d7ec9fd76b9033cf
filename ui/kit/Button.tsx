// The kit's buttons: the text button in its variants and two sizes, the link
// that acts like a button, and the square icon button.
import type { ButtonHTMLAttributes } from "react";

export type ButtonVariant = "primary" | "ghost" | "quiet" | "outline" | "raised" | "danger" | "danger-soft";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant: ButtonVariant;
  /** "md" in the frame's panels and dialogs; "lg" in forms and the account's panels. */
  size?: "md" | "lg";
  /** Fills the width of its container. */
  wide?: boolean;
}

const classes = (...names: (string | false | undefined)[]) => names.filter(Boolean).join(" ");

export function Button({ variant, size = "md", wide = false, className, type = "button", ...rest }: ButtonProps) {
  return <button {...rest} type={type} className={classes("btn", `btn-${variant}`, size === "lg" && "btn-lg", wide && "btn-wide", className)} />;
}

export function LinkButton({ className, type = "button", ...rest }: ButtonHTMLAttributes<HTMLButtonElement>) {
  return <button {...rest} type={type} className={classes("link-button", className)} />;
}

export interface IconButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  /** The accessible name, also shown as the tooltip when `titled`. */
  label: string;
  titled?: boolean;
  size?: "md" | "sm";
}

export function IconButton({ label, titled = false, size = "md", className, type = "button", ...rest }: IconButtonProps) {
  return (
    <button
      {...rest}
      type={type}
      aria-label={label}
      title={titled ? label : undefined}
      className={classes("icon-button", size === "sm" && "icon-button-sm", className)}
    />
  );
}
