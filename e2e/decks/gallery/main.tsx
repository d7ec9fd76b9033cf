// A page that shows the "Edit card" dialog alone, over the application's
// backdrop, for screenshots: the study screen that opens it is built elsewhere.
// ?theme=light|dark&card=basic|mc|image
import { createRoot } from "react-dom/client";
import "../../../ui/kit/styles/index.css";
import { EditCardDialog } from "../../../ui/features/decks/editor";
import type { Card, Deck } from "../../../ui/model/types";
import { DEMO_CARDS } from "./cards";

const params = new URLSearchParams(location.search);
const theme = params.get("theme") === "light" ? "light" : "dark";
document.documentElement.dataset.theme = theme;
const card = DEMO_CARDS[params.get("card") ?? "basic"] ?? DEMO_CARDS.basic!;
const deck = (id: string, name: string): Deck => ({ id, name, emoji: "brain", iconColor: "#38bdf8", colour: "#f0f0f0", cards: [], createdAt: "", streak: 0 });
const decks: Deck[] = [deck("renal", "Renal Physiology"), deck("cardio", "Cardiology"), deck("pharm", "Pharmacology")];

createRoot(document.getElementById("root")!).render(
  <div className="kivora-app" data-theme={theme}>
    <div className="app-backdrop" aria-hidden="true" />
    <EditCardDialog
      card={card as Card}
      deckId="renal"
      decks={decks}
      onSave={(fields) => console.log("save", JSON.stringify(fields))}
      onCancel={() => console.log("cancel")}
      onMove={(target) => console.log("move", target)}
    />
  </div>,
);
