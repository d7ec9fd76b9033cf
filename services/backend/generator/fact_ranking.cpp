/*
 * Orders the candidate facts from most to least worth a card and drops those that are too long or
 * repeat a term. Scores are first adjusted for use in the notes and for length, then sorted, so
 * that the best fact of each term survives. A growing deduction per section and a second sort
 * spread the choice over the notes. Last, facts that share a source with a better one move to the
 * back.
 */
#include "backend/generator/fact_ranking.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "backend/card_normaliser.hpp"
#include "backend/generation_source.hpp"
#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

namespace {

// Events, numbers and key-term sentences are left out, so two events of the same year can both
// stay.
bool definesTerm(FactKind kind) {
    return kind == FactKind::Glossary || kind == FactKind::Definition || kind == FactKind::Naming ||
           kind == FactKind::Acronym || kind == FactKind::QuestionAnswer;
}

// Whether a fact fits on a card at all.
bool fits(const Fact& fact) {
    if (fact.kind == FactKind::Code) return codePointCount(fact.text) <= kMaxCodeLength;
    return codePointCount(fact.text) <= kMaxCardTextLength && codePointCount(fact.cue) <= kMaxCardTextLength &&
           codePointCount(fact.answer) <= kMaxOptionLength;
}

// Whole-word uses of lower-case `term` in the lower-cased notes, counted up to 8.
std::size_t uses(std::string_view lowerNotes, std::string_view term) {
    std::size_t count = 0;
    if (term.empty()) return count;
    for (std::size_t at = lowerNotes.find(term); at != std::string_view::npos && count < 8;
         at = lowerNotes.find(term, at + 1)) {
        if (onWordBoundaries(lowerNotes, at, at + term.size())) ++count;
    }
    return count;
}

}  // namespace

std::vector<Fact> rankFacts(std::vector<Fact> facts, std::string_view notes) {
    // Comes first, so that a fact too long for a card cannot claim its term and push out one that
    // fits.
    std::erase_if(facts, [](const Fact& fact) { return !fits(fact); });
    const std::string lowerNotes = lowerAscii(notes);
    std::map<std::string, std::size_t> useCounts;
    for (Fact& fact : facts) {
        if (fact.kind != FactKind::Code && fact.kind != FactKind::Number && fact.kind != FactKind::List) {
            const std::string key = lowerAscii(fact.answer);
            auto [it, added] = useCounts.try_emplace(key, 0);
            if (added) it->second = uses(lowerNotes, key);
            // A term used once gains nothing, three uses add 1, and five or more add the full 2.
            // The cast comes before the subtraction, so a count of 0 gives -0.5 and does not wrap.
            fact.score += std::min(2.0, 0.5 * (static_cast<double>(it->second) - 1));
        }
        const std::size_t length = std::max(fact.text.size(), fact.cue.size());
        if (fact.kind != FactKind::Code && length > 300) fact.score -= length > 600 ? 3 : 1.5;
    }

    std::ranges::stable_sort(facts, [](const Fact& a, const Fact& b) {
        return a.score != b.score ? a.score > b.score : a.position < b.position;
    });

    // One fact per term.
    std::set<std::string> learnt;
    // Relies on the sort above: the first fact to insert a key has the highest score for it.
    std::erase_if(facts, [&](const Fact& fact) {
        if (!definesTerm(fact.kind)) return false;
        return !learnt.insert(termKey(fact.answer)).second;
    });

    // Every section has its turn: each further fact of a section weighs a little less.
    std::map<std::size_t, int> taken;
    // The count is raised after use, so three facts of one section scored 8 become 8, 7.25 and
    // 6.5.
    for (Fact& fact : facts) fact.score -= 0.75 * taken[fact.section]++;
    std::ranges::stable_sort(facts, [](const Fact& a, const Fact& b) {
        return a.score != b.score ? a.score > b.score : a.position < b.position;
    });

    // A sentence's first fact, then its others.
    std::set<std::size_t> seen;
    std::vector<Fact> first;
    std::vector<Fact> later;
    for (Fact& fact : facts) (seen.insert(fact.source).second ? first : later).push_back(std::move(fact));
    first.insert(first.end(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
    return first;
}

}  // namespace kivora::services::generator
