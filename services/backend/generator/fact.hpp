// One thing worth learning found in the notes, with the words it was found in.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

enum class FactKind {
    Glossary,        // "Term: definition", "Term — definition", a two-column table row
    Definition,      // "X is a Y", "X refers to Y", "X means Y"
    Naming,          // "X is called Y", "X is known as Y"
    QuestionAnswer,  // "Q: ..." followed by "A: ..."
    Acronym,         // "Long Name (LN)"
    Event,           // "1914 – the war begins"
    List,            // a lead ("The stages are:", a heading) and its items
    Number,          // a sentence resting on a year, a percentage, a quantity
    Code,            // fenced code and the sentence that introduces it
    KeyTerm,         // a sentence mentioning a defined term or a name
};

struct Fact {
    FactKind kind = FactKind::KeyTerm;
    std::string text{};                // the line or sentence as written: the frame of blanks and statements
    std::string answer{};              // what the learner recalls: term, name, date, number, item, code
    std::size_t answerAt = kNowhere;   // where `answer` stands in `text`, on word boundaries
    std::string cue{};                 // the other side: definition, long name, event, explanation, lead, question
    std::size_t cueAt = kNowhere;      // where `cue` stands in `text`
    std::string subject{};             // Definition, Naming: the subject as written ("The heart"); List: the items
                                       // as written ("igneous, sedimentary and metamorphic")
    std::string verb{};                // Definition and Naming: the linking words as written ("is", "refers to")
    std::vector<std::string> items{};  // List
    std::string pool{};                // which answers can stand in for this one ("term", "year", "number:km")
    std::string language{};            // Code: the fence's info word
    std::size_t section = kNowhere;    // index of the heading block it stands under
    std::size_t position = 0;          // byte offset in the notes
    std::size_t source = 0;            // number of the sentence or line it came from
    double score = 0;
};

}  // namespace kivora::services::generator
