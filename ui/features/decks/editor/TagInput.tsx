// The tags of a card as chips, with the field that adds them: Enter or ","
// adds the typed tag, Backspace in the empty field removes the last one.
import { useState } from "react";
import { X } from "lucide-react";
import { addTag, removeLastTag } from "../../../model/cards";

export interface TagInputProps {
  id: string;
  tags: readonly string[];
  onChange(tags: string[]): void;
}

export function TagInput({ id, tags, onChange }: TagInputProps) {
  const [input, setInput] = useState("");
  return (
    <div className="tag-input">
      {tags.map((tag) => (
        <span key={tag} className="tag-chip">
          #{tag}
          <button type="button" className="tag-chip-remove" aria-label={`Remove tag ${tag}`} onClick={() => onChange(tags.filter((t) => t !== tag))}>
            <X size={12} aria-hidden="true" />
          </button>
        </span>
      ))}
      <input
        id={id}
        className="tag-input-field"
        value={input}
        placeholder="Add tag, press Enter"
        autoComplete="off"
        onChange={(event) => setInput(event.target.value)}
        onKeyDown={(event) => {
          if ((event.key === "Enter" || event.key === ",") && input.trim() !== "") {
            event.preventDefault();
            const next = addTag(tags, input);
            if (next.length !== tags.length) onChange(next);
            setInput("");
          } else if (event.key === "Backspace" && input === "" && tags.length > 0) {
            onChange(removeLastTag(tags));
          }
        }}
      />
    </div>
  );
}
