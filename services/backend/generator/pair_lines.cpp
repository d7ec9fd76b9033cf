/*
 * Splits a line of notes into a short term and its meaning, or gives nothing. A term in bold is
 * tried first, then the earliest plain separator; both ways end at acceptableTerm, which turns
 * away labels, clauses and terms that start or end oddly. The views in the result point into the
 * caller's line and the offsets count from its start, so a PairLine lasts no longer than that
 * text.
 */
#include "backend/generator/pair_lines.hpp"

#include <array>

#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

namespace {

// Labels that head a line without being a term of the subject.
bool labelTerm(std::string_view term) {
    static constexpr std::array<std::string_view, 24> labels = {
        "note",    "notes",     "example", "examples", "e.g",     "eg",       "tip",    "tips",
        "warning", "important", "summary", "see also", "source",  "sources",  "answer", "question",
        "q",       "a",         "todo",    "homework", "reading", "remember", "hint",   "key point"};
    const std::string lower = lowerAscii(term);
    for (std::string_view label : labels) {
        if (lower == label) return true;
    }
    // The space that ends each prefix matters: "Step 3" is a label, while "Stepwise regression"
    // can still be a term.
    for (std::string_view prefix : {"chapter ", "section ", "step ", "lecture ", "week ", "lesson ", "part ", "unit ",
                                    "module ", "figure ", "table "}) {
        if (lower.starts_with(prefix)) return true;
    }
    return false;
}

// A clause ("The answer is") or a phrase left open ("the parts of") is no term.
bool clauseWords(std::string_view term) {
    static constexpr std::array<std::string_view, 20> verbs = {
        "is", "are",  "was", "were", "be", "has", "have", "had", "will", "can",
        "do", "does", "did", "we",   "i",  "you", "they", "it",  "this", "following"};
    const auto words = splitWords(term);
    // Whole words are compared, so "Island" passes although it begins with "is".
    for (std::string_view word : words) {
        const std::string lower = lowerAscii(word);
        for (std::string_view verb : verbs) {
            if (lower == verb) return true;
        }
    }
    // back() needs at least one word; acceptableTerm has already refused an empty term, and it is
    // handed trimmed text.
    const std::string last = lowerAscii(words.back());
    return last == "the" || last == "of" || last == "a" || last == "an" || last == "and" || last == "to";
}

bool acceptableTerm(std::string_view term) {
    // The empty test comes first because clauseWords, term[0] and term.back() all need a
    // character. The limit of 60 counts bytes, so accented letters use it up faster.
    if (term.empty() || term.size() > 60 || wordCount(term) > 5 || labelTerm(term) || clauseWords(term)) return false;
    const char first = term[0];
    // A byte of 0x80 or more belongs to a non-ASCII character and is let through, so "Émile" can
    // be a term while "(x" or "#tag" can not.
    if (!isUpperAscii(first) && !isLowerAscii(first) && !isDigit(first) && static_cast<unsigned char>(first) < 0x80)
        return false;
    const char last = term.back();
    if (last == '.' || last == '!' || last == '?' || last == ',' || last == ';') return false;
    return term.find("http") == std::string_view::npos && term.find(": ") == std::string_view::npos;
}

std::string_view stripEmphasis(std::string_view term) {
    // Double marks are tried before single ones, so "**ATP**" becomes "ATP" and not "*ATP*". The
    // size test makes sure something stands between the marks.
    for (std::string_view mark : {"**", "__", "*", "_", "`"}) {
        if (term.size() > 2 * mark.size() && term.starts_with(mark) && term.ends_with(mark))
            return trimView(term.substr(mark.size(), term.size() - 2 * mark.size()));
    }
    return term;
}

}  // namespace

std::optional<PairLine> splitPairLine(std::string_view line) {
    const std::string_view t = trimView(line);
    // "**Term:** meaning" keeps its colon inside the emphasis.
    for (std::string_view mark : {"**", "__"}) {
        if (!t.starts_with(mark)) continue;
        const std::size_t close = t.find(mark, mark.size());
        // Without a closing mark the line is handled like plain text by the separator search
        // below.
        if (close == std::string_view::npos) break;
        std::string_view term = trimView(t.substr(mark.size(), close - mark.size()));
        std::string_view rest = trimView(t.substr(close + mark.size()));
        if (term.ends_with(':'))
            term = trimView(term.substr(0, term.size() - 1));
        else if (rest.starts_with(':') || rest.starts_with('-'))
            rest = trimView(rest.substr(1));
        else if (rest.starts_with("\xE2\x80\x93") || rest.starts_with("\xE2\x80\x94"))
            rest = trimView(rest.substr(3));
        else
            break;
        // Once the bold form has matched, a bad term or an empty meaning settles the line; the
        // separators below are not tried.
        if (!acceptableTerm(term) || rest.empty()) return std::nullopt;
        return PairLine{term, static_cast<std::size_t>(term.data() - line.data()), rest,
                        static_cast<std::size_t>(rest.data() - line.data())};
    }
    std::size_t best = std::string_view::npos;
    std::size_t width = 0;
    // The hyphen and en dash need spaces around them, so "well-known" and "1914–1918" stay whole.
    // Only the em dash also splits without spaces.
    for (std::string_view separator : {": ", " - ", " \xE2\x80\x93 ", " \xE2\x80\x94 ", "\xE2\x80\x94"}) {
        const std::size_t at = t.find(separator);
        // The earliest separator wins: "Osmosis: water - salt" splits at the colon. In "Mitosis —
        // division" the spaced dash is found at 7 and the bare one at 8, so the width is 5 bytes.
        // A failed find gives npos, which is never below best.
        if (at < best) best = at, width = separator.size();
    }
    if (best == std::string_view::npos || best == 0) return std::nullopt;
    const std::string_view term = stripEmphasis(trimView(t.substr(0, best)));
    const std::string_view meaning = trimView(t.substr(best + width));
    if (!acceptableTerm(term) || meaning.empty() || meaning.ends_with(':')) return std::nullopt;
    // Subtracting the pointers is valid because trimming and stripping return views into the same
    // characters as line.
    return PairLine{term, static_cast<std::size_t>(term.data() - line.data()), meaning,
                    static_cast<std::size_t>(meaning.data() - line.data())};
}

}  // namespace kivora::services::generator
