import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "../kit/styles/index.css";
import "./styles/frame.css";
import "./styles/palette.css";
import { App } from "./App";
import { boot } from "./boot";

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

void boot();
