// The fields both card editors share: the seven type buttons, the fields of
// the chosen type with their placeholders, and the tags. The editor that holds
// the values decides what a type change does (keep or carry the content).
import { useEffect, useRef, type ReactNode } from "react";
import { ImagePlus } from "lucide-react";
import {
  CARD_TYPES,
  CODE_LANGUAGES,
  MC_LETTERS,
  editorTypeLabel,
  type CardEditorValues,
  type McOptions,
} from "../../../model/cards";
import type { CardType } from "../../../model/types";
import { pickImage } from "./pick-image";
import { TagInput } from "./TagInput";
import "./editor.css";

export type EditorVariant = "panel" | "dialog";

export interface CardFieldsProps {
  /** Prefix of the fields' element ids, unique on the page. */
  idPrefix: string;
  variant: EditorVariant;
  values: CardEditorValues;
  /** Changes some fields; applied to the editor's latest values (the image arrives later). */
  onPatch(patch: Partial<CardEditorValues>): void;
  onType(type: CardType): void;
  /** Put the keyboard focus into the first text field when the editor opens and when the type changes. */
  focusFirstField?: boolean;
}

/** A labelled field; without `id` the label names a group of controls that carry their own names. */
function Field({ id, label, hint, children }: { id?: string; label: string; hint?: ReactNode; children: ReactNode }) {
  return (
    <div className="editor-field">
      <div className="editor-label-row">
        {id ? (
          <label className="editor-label" htmlFor={id}>
            {label}
          </label>
        ) : (
          <span className="editor-label">{label}</span>
        )}
        {hint && <span className="editor-hint">{hint}</span>}
      </div>
      {children}
    </div>
  );
}

function ChoiceGroup<T extends string | boolean>({
  name,
  label,
  choices,
  value,
  onChange,
}: {
  name: string;
  label: string;
  choices: { value: T; label: string }[];
  value: T;
  onChange(value: T): void;
}) {
  return (
    <fieldset className="editor-field editor-choices">
      <legend className="editor-label">{label}</legend>
      <div className="choice-chips">
        {choices.map((choice) => (
          <label key={String(choice.value)} className="choice-chip" data-checked={choice.value === value}>
            <input type="radio" name={name} checked={choice.value === value} onChange={() => onChange(choice.value)} />
            <span>{choice.label}</span>
          </label>
        ))}
      </div>
    </fieldset>
  );
}

export function CardFields({ idPrefix, variant, values, onPatch, onType, focusFirstField = false }: CardFieldsProps) {
  const fieldsRef = useRef<HTMLDivElement>(null);
  const id = (name: string) => `${idPrefix}-${name}`;

  useEffect(() => {
    if (!focusFirstField || values.type === "image") return;
    fieldsRef.current?.querySelector<HTMLElement>("textarea, input[type=text], input:not([type])")?.focus();
  }, [focusFirstField, values.type]);

  const text = (name: keyof CardEditorValues, placeholder: string, rows = 3, className = "") => (
    <textarea
      id={id(name)}
      className={`editor-input editor-textarea ${className}`}
      rows={rows}
      placeholder={placeholder}
      value={values[name] as string}
      onChange={(event) => onPatch({ [name]: event.target.value })}
    />
  );
  const line = (name: keyof CardEditorValues, placeholder: string) => (
    <input
      id={id(name)}
      type="text"
      className="editor-input"
      placeholder={placeholder}
      value={values[name] as string}
      onChange={(event) => onPatch({ [name]: event.target.value })}
    />
  );

  const chooseImage = async () => {
    const image = await pickImage();
    if (image !== null) onPatch({ image });
  };

  let fields: ReactNode;
  switch (values.type) {
    case "basic":
    case "reverse":
      fields = (
        <>
          <Field id={id("front")} label="Front">
            {text("front", "Front of card")}
          </Field>
          <Field id={id("back")} label="Back">
            {text("back", values.type === "reverse" ? "Back of card (shown as question during study)" : "Back of card")}
          </Field>
        </>
      );
      break;
    case "cloze":
      fields = (
        <Field
          id={id("text")}
          label="Text"
          hint={
            <>
              {variant === "panel" ? "- wrap blanks in " : "wrap blanks in "}
              <code>{"{{double braces}}"}</code>
            </>
          }
        >
          {text("text", "The capital of France is {{Paris}}", 4)}
        </Field>
      );
      break;
    case "mc":
      fields = (
        <>
          <Field id={id("question")} label="Question">
            {text("question", "What is...?", 2)}
          </Field>
          <div className="editor-options">
            {MC_LETTERS.map((letter, index) => (
              <Field key={letter} id={id(`option-${letter}`)} label={`Option ${letter}`}>
                <input
                  id={id(`option-${letter}`)}
                  type="text"
                  className="editor-input"
                  placeholder={`Option ${letter}`}
                  value={values.options[index]}
                  onChange={(event) => {
                    const options = [...values.options] as McOptions;
                    options[index] = event.target.value;
                    onPatch({ options });
                  }}
                />
              </Field>
            ))}
          </div>
          <ChoiceGroup
            name={id("correct")}
            label="Correct answer"
            choices={MC_LETTERS.map((letter) => ({ value: letter, label: letter }))}
            value={values.correctAnswer}
            onChange={(correctAnswer) => onPatch({ correctAnswer })}
          />
        </>
      );
      break;
    case "tf":
      fields = (
        <>
          <Field id={id("statement")} label="Statement">
            {text("statement", "The sun revolves around the Earth", 2)}
          </Field>
          <ChoiceGroup
            name={id("answer")}
            label="Answer"
            choices={[
              { value: true, label: "True" },
              { value: false, label: "False" },
            ]}
            value={values.tfAnswer}
            onChange={(tfAnswer) => onPatch({ tfAnswer })}
          />
        </>
      );
      break;
    case "code":
      fields = (
        <>
          <Field id={id("language")} label="Language">
            <select
              id={id("language")}
              className="editor-input editor-select"
              aria-label="Code language"
              value={values.language}
              onChange={(event) => onPatch({ language: event.target.value })}
            >
              {!CODE_LANGUAGES.includes(values.language as (typeof CODE_LANGUAGES)[number]) && <option value={values.language}>{values.language}</option>}
              {CODE_LANGUAGES.map((language) => (
                <option key={language} value={language}>
                  {language}
                </option>
              ))}
            </select>
          </Field>
          <Field id={id("code")} label="Code">
            {text("code", "// your code here", 6, "editor-code")}
          </Field>
          <Field id={id("explanation")} label="Explanation">
            {text("explanation", "What does this code do?", 2)}
          </Field>
        </>
      );
      break;
    case "image":
      fields = (
        <>
          <Field label="Image">
            {values.image ? (
              <div className="editor-image">
                <img src={values.image} alt="" />
                <button type="button" className="editor-image-remove" aria-label="Remove image" title="Remove image" onClick={() => onPatch({ image: null })}>
                  ✕
                </button>
              </div>
            ) : (
              <button type="button" className="editor-image-choose" onClick={() => void chooseImage()}>
                <ImagePlus size={18} aria-hidden="true" />
                {variant === "panel" ? "Choose Image" : "Choose image"}
              </button>
            )}
          </Field>
          <Field id={id("caption")} label="Answer / Caption">
            {line("caption", "What does this image show?")}
          </Field>
        </>
      );
      break;
  }

  return (
    <div className="editor-fields" ref={fieldsRef}>
      <div className="editor-types" role="radiogroup" aria-label="Card type">
        {CARD_TYPES.map((type) => (
          <button
            key={type}
            type="button"
            role="radio"
            aria-checked={values.type === type}
            className="editor-type"
            onClick={() => onType(type)}
          >
            {editorTypeLabel(type)}
          </button>
        ))}
      </div>
      {fields}
      <Field id={id("tags")} label="Tags">
        <TagInput id={id("tags")} tags={values.tags} onChange={(tags) => onPatch({ tags })} />
      </Field>
    </div>
  );
}
