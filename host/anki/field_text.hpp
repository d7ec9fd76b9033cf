#pragma once
// Turning the raw fields of an Anki note into the plain text of a card.

#include <string>
#include <string_view>

namespace kivora::anki {

// Drops every HTML tag (and any stray "<" or ">"), decodes the six common
// entities, and trims white space. `text` must be valid UTF-8.
std::string cleanFieldText(std::string_view text);

// Rewrites Anki cloze markers "{{c1::answer::hint}}" as "{{answer}}";
// anything that is not a complete marker is copied unchanged.
std::string convertAnkiCloze(std::string_view text);

// "cloze", "reverse" or "basic", judged from a note type's name.
std::string classifyNoteType(std::string_view name);

}  // namespace kivora::anki
