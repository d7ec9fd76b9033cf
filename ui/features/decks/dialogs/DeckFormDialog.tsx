// The dialog that creates a deck or edits one: name with its counter, subject,
// the icon grid, the colour swatches and the description. Enter in the name or
// the subject submits; Escape or a click on the backdrop closes without saving.
import "./deck-dialogs.css";
import { useId, useState, type FormEvent, type KeyboardEvent } from "react";
import { AnimatePresence, motion } from "motion/react";
import { Dialog } from "../../../kit/Dialog";
import { DeckIcon, DeckIconGlyph } from "../../../kit/DeckIcon";
import { useReduceMotion } from "../../../kit/appearance";
import { INSTANT } from "../../../kit/motion";
import { DECK_ICONS, DEFAULT_DECK_ICON, DEFAULT_ICON_COLOUR, ICON_COLOURS } from "../../../model/defaults";
import { DECK_NAME_MAX } from "../../../model/factories";
import { cutDeckName, deckFormSubmittable, deckNameCounter, type DeckFormValues } from "../../../model/decks";
import { ChoiceGrid } from "./ChoiceGrid";

export const EMPTY_DECK_FORM: DeckFormValues = {
  name: "",
  subject: "",
  description: "",
  emoji: DEFAULT_DECK_ICON,
  iconColor: DEFAULT_ICON_COLOUR,
};

export interface DeckFormDialogProps {
  mode: "create" | "edit";
  initial: DeckFormValues;
  /** Called with the values on a submit with a name; the caller saves and closes. */
  onSubmit(values: DeckFormValues): void;
  onClose(): void;
  /** Whether a submit is possible beyond having a name (the deck screen's dialog wants a change). */
  canSubmit?(values: DeckFormValues): boolean;
  /** Shows a "Delete deck" link that calls this. */
  onDelete?(): void;
}

const SPRING_POP = { type: "spring", stiffness: 520, damping: 26 } as const;

export function DeckFormDialog({ mode, initial, onSubmit, onClose, canSubmit, onDelete }: DeckFormDialogProps) {
  const [values, setValues] = useState<DeckFormValues>(initial);
  const reduce = useReduceMotion();
  const id = useId();

  const set = <K extends keyof DeckFormValues>(key: K, value: DeckFormValues[K]) => setValues((current) => ({ ...current, [key]: value }));
  const submittable = deckFormSubmittable(values) && (canSubmit?.(values) ?? true);
  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    if (submittable) onSubmit(values);
  };
  // Enter submits from the one-line fields only; the description takes line breaks.
  const submitOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter" || event.nativeEvent.isComposing) return;
    event.preventDefault();
    submit();
  };

  const eyebrow = mode === "create" ? "New deck" : "Edit deck";
  const title = mode === "create" ? "Create a deck" : "Edit deck";
  const atLimit = [...values.name].length >= DECK_NAME_MAX;

  return (
    <Dialog label={eyebrow} onClose={onClose} className="deck-form-dialog">
      <form className="deck-form" onSubmit={submit} noValidate>
        <header className="deck-form-header">
          <AnimatePresence mode="popLayout" initial={false}>
            <motion.span
              key={`${values.emoji}${values.iconColor}`}
              className="deck-form-preview"
              initial={{ scale: 0.7, opacity: 0 }}
              animate={{ scale: 1, opacity: 1 }}
              exit={{ scale: 0.7, opacity: 0 }}
              transition={reduce ? INSTANT : SPRING_POP}
            >
              <DeckIcon emoji={values.emoji} iconColor={values.iconColor} size={46} />
            </motion.span>
          </AnimatePresence>
          <div>
            <p className="deck-eyebrow">{eyebrow}</p>
            <h2 className="dialog-title">{title}</h2>
          </div>
        </header>

        <div className="deck-form-body">
          <div className="deck-form-column">
            <div className="deck-field">
              <div className="deck-field-top">
                <label className="deck-field-label" htmlFor={`${id}-name`}>
                  Deck name
                </label>
                <span className="deck-counter" data-full={atLimit} aria-live="polite">
                  {deckNameCounter(values.name)}
                </span>
              </div>
              <input
                id={`${id}-name`}
                className="deck-input"
                placeholder="e.g. Renal Physiology"
                value={values.name}
                onChange={(event) => set("name", cutDeckName(event.target.value))}
                onKeyDown={submitOnEnter}
                autoComplete="off"
                autoFocus
              />
            </div>

            <div className="deck-field">
              <div className="deck-field-top">
                <label className="deck-field-label" htmlFor={`${id}-subject`}>
                  Subject
                </label>
                <span className="deck-field-hint" id={`${id}-subject-hint`}>
                  Used to group and filter decks.
                </span>
              </div>
              <input
                id={`${id}-subject`}
                className="deck-input"
                placeholder="e.g. Physiology"
                value={values.subject}
                aria-describedby={`${id}-subject-hint`}
                onChange={(event) => set("subject", event.target.value)}
                onKeyDown={submitOnEnter}
                autoComplete="off"
              />
            </div>

            <div className="deck-field">
              <div className="deck-field-top">
                <label className="deck-field-label" htmlFor={`${id}-description`}>
                  Description
                </label>
                <span className="deck-field-hint" id={`${id}-description-hint`}>
                  Optional - shown on the deck page.
                </span>
              </div>
              <textarea
                id={`${id}-description`}
                className="deck-input deck-textarea"
                placeholder="What does this deck cover?"
                rows={3}
                value={values.description}
                aria-describedby={`${id}-description-hint`}
                onChange={(event) => set("description", event.target.value)}
              />
            </div>
          </div>
          <div className="deck-form-column">
            <div className="deck-field">
              <span className="deck-field-label">Icon</span>
              <ChoiceGrid
                label="Icon"
                choices={DECK_ICONS}
                value={values.emoji}
                onChange={(emoji) => set("emoji", emoji)}
                columns={8}
                className="deck-icon-grid"
                nameOf={(name) => name}
              >
                {(name) => <DeckIconGlyph name={name} size={18} />}
              </ChoiceGrid>
            </div>

            <div className="deck-field">
              <span className="deck-field-label">Colour</span>
              <ChoiceGrid
                label="Colour"
                choices={ICON_COLOURS}
                value={values.iconColor}
                onChange={(colour) => set("iconColor", colour)}
                columns={10}
                className="deck-colour-row"
                nameOf={(colour) => colour}
              >
                {(colour) => <span className="deck-swatch" style={{ background: colour }} />}
              </ChoiceGrid>
            </div>
          </div>
        </div>

        <footer className="dialog-footer deck-form-footer">
          {onDelete && (
            <button type="button" className="deck-link deck-link-danger" onClick={onDelete}>
              Delete deck
            </button>
          )}
          <button type="button" className="btn btn-ghost" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="btn btn-primary" disabled={!submittable}>
            {mode === "create" ? "Create deck" : "Save changes"}
          </button>
        </footer>
      </form>
    </Dialog>
  );
}
