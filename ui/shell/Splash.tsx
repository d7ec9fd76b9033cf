// Shown while the interface boots: the logo of the current theme and a spinner.
export function Splash() {
  const theme = document.documentElement.getAttribute("data-theme") === "light" ? "light" : "dark";
  return (
    <div className="splash" data-testid="splash">
      <img src={theme === "light" ? "/logo.png" : "/logo-dark.png"} width={80} height={80} alt="Kivora" />
      <div className="splash-spinner" aria-label="Loading" />
    </div>
  );
}
