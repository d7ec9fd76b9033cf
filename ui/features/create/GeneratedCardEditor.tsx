// The inline editor of one generated card: the fields of its type on a copy,
// checked by the card editors' own rules on "Save". Escape cancels and
// Ctrl+Enter saves while the focus is inside.
import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { ChevronDown } from "lucide-react";
import { CODE_LANGUAGES, MC_LETTERS } from "../../model/cards";
import { codeLanguage, saveGeneratedCard, type GeneratedCard } from "../../model/generation";

export interface GeneratedCardEditorProps {
  card: GeneratedCard;
  onSave(card: GeneratedCard): void;
  onCancel(): void;
}

function Field({ id, label, children }: { id: string; label: string; children: ReactNode }) {
  return (
    <div className="gen-field">
      <label className="gen-field-label" htmlFor={id}>
        {label}
      </label>
      {children}
    </div>
  );
}

export function GeneratedCardEditor({ card, onSave, onCancel }: GeneratedCardEditorProps) {
  const id = useId();
  const [draft, setDraft] = useState<GeneratedCard>(() => (card.type === "code" ? { ...card, language: codeLanguage(card.language) } : card));
  const [error, setError] = useState("");
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    root.current?.querySelector<HTMLElement>("textarea, input[type=text]")?.focus({ preventScroll: true });
  }, []);

  const patch = (change: Partial<GeneratedCard>) => {
    setDraft((current) => ({ ...current, ...change }) as GeneratedCard);
    setError("");
  };

  const save = () => {
    const saved = saveGeneratedCard(draft);
    if (saved.ok) onSave(saved.card);
    else setError(saved.error);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onCancel();
    } else if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      save();
    }
  };

  const area = (name: string, label: string, value: string, onValue: (value: string) => void, options: { rows?: number; code?: boolean; placeholder?: string } = {}) => (
    <Field id={`${id}-${name}`} label={label}>
      <textarea
        id={`${id}-${name}`}
        className={`gen-input gen-textarea${options.code ? " gen-code-input" : ""}`}
        rows={options.rows ?? 2}
        placeholder={options.placeholder}
        spellCheck={!options.code}
        value={value}
        onChange={(event) => onValue(event.target.value)}
      />
    </Field>
  );

  let fields: ReactNode;
  switch (draft.type) {
    case "basic":
    case "reverse":
      fields = (
        <div className="gen-editor-pair">
          {area("front", "Front", draft.front, (front) => patch({ front }))}
          {area("back", "Back", draft.back, (back) => patch({ back }))}
        </div>
      );
      break;
    case "cloze":
      fields = area("text", "Text (use {{c1::word}} for blanks)", draft.text, (text) => patch({ text }), { rows: 3 });
      break;
    case "tf":
      fields = (
        <>
          {area("statement", "Statement", draft.statement, (statement) => patch({ statement }))}
          <fieldset className="gen-field gen-tf">
            <legend className="gen-field-label">Answer:</legend>
            <div className="choice-chips">
              {[true, false].map((value) => (
                <label key={String(value)} className="choice-chip" data-checked={draft.answer === value}>
                  <input type="radio" name={`${id}-tf`} checked={draft.answer === value} onChange={() => patch({ answer: value })} />
                  {value ? "True" : "False"}
                </label>
              ))}
            </div>
          </fieldset>
        </>
      );
      break;
    case "mc":
      fields = (
        <>
          {area("question", "Question", draft.question, (question) => patch({ question }))}
          <div className="gen-mc-options">
            {draft.options.map((option, index) => {
              const letter = MC_LETTERS[index] ?? String(index + 1);
              return (
                <div key={index} className="gen-mc-option" data-correct={draft.answer === index}>
                  <label className="gen-mc-letter" htmlFor={`${id}-option-${index}`}>
                    {letter}
                  </label>
                  <input
                    id={`${id}-option-${index}`}
                    type="text"
                    className="gen-input"
                    placeholder={`Option ${index + 1}`}
                    value={option}
                    onChange={(event) => patch({ options: draft.options.with(index, event.target.value) })}
                  />
                  <input
                    type="radio"
                    className="gen-mc-correct"
                    name={`${id}-correct`}
                    aria-label={`Option ${letter} is correct`}
                    title={`Option ${letter} is correct`}
                    checked={draft.answer === index}
                    onChange={() => patch({ answer: index })}
                  />
                </div>
              );
            })}
          </div>
        </>
      );
      break;
    case "code":
      fields = (
        <>
          {area("code", "Code", draft.question, (question) => patch({ question }), { rows: 5, code: true })}
          <div className="gen-editor-pair gen-editor-code-meta">
            {area("explanation", "Explanation", draft.answer, (answer) => patch({ answer }))}
            <Field id={`${id}-language`} label="Language">
              <div className="gen-select-wrap">
                <select id={`${id}-language`} className="gen-select" value={draft.language} onChange={(event) => patch({ language: event.target.value })}>
                  {CODE_LANGUAGES.map((language) => (
                    <option key={language} value={language}>
                      {language}
                    </option>
                  ))}
                </select>
                <ChevronDown className="gen-select-chevron" size={16} aria-hidden="true" />
              </div>
            </Field>
          </div>
        </>
      );
      break;
  }

  return (
    <div ref={root} className="gen-editor" onKeyDown={onKeyDown}>
      {fields}
      {error && (
        <p className="gen-editor-error" role="alert">
          {error}
        </p>
      )}
      <div className="gen-editor-actions">
        <button type="button" className="btn btn-quiet btn-small" onClick={onCancel}>
          Cancel
        </button>
        <button type="button" className="btn btn-primary btn-small" onClick={save}>
          Save
        </button>
      </div>
    </div>
  );
}
