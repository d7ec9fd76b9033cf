/*
 * Turns the blocks of the notes into candidate facts, each with a starting score. A first pass
 * sends each block to the reader for its kind, collecting facts, terms worth learning and every
 * prose sentence. Lists are then read from runs of items, and last come the sentences that mention
 * a known term, which need the terms of the whole text. Facts taken from one sentence share a
 * source number, so that ranking can tell them apart from facts found elsewhere.
 */
#include "backend/generator/fact_finder.hpp"

#include <algorithm>
#include <set>

#include "backend/generator/acronyms.hpp"
#include "backend/generator/definitions.hpp"
#include "backend/generator/inline_lists.hpp"
#include "backend/generator/key_terms.hpp"
#include "backend/generator/numbers.hpp"
#include "backend/generator/pair_lines.hpp"
#include "backend/generator/sentences.hpp"

namespace kivora::services::generator {

namespace {

constexpr std::size_t kShortestSentence = 4;   // words
constexpr std::size_t kLongestSentence = 400;  // bytes; longer ones make poor cards

// Owns its text because sentences are read twice: once for their own facts, and again in keyTerms
// when all terms are known.
struct Sentence {
    std::string text;
    std::size_t section;
    std::size_t position;
    std::size_t source;
    bool defines = false;  // it gave a definition, naming or abbreviation of its own
};

// Trims again after each colon, so "Stages : :" comes out as "Stages".
std::string_view withoutColon(std::string_view text) {
    text = trimView(text);
    while (text.ends_with(':')) text = trimView(text.substr(0, text.size() - 1));
    return text;
}

// In an introduction of several sentences the last one stands next to the code or list, so it is
// the one used.
std::string_view lastSentence(std::string_view run) {
    const auto sentences = splitSentences(run);
    return sentences.empty() ? run : sentences.back().text;
}

// A sentence that states something: not a question, not a lead-in ending in a colon, of a readable length,
// and free of braces that would read as cloze markers.
bool statement(std::string_view s) {
    return s.size() <= kLongestSentence && wordCount(s) >= kShortestSentence && !s.ends_with('?') &&
           !s.ends_with(':') && s.find("{{") == std::string_view::npos && s.find("}}") == std::string_view::npos;
}

bool questionLine(std::string_view text) { return text.starts_with("Q:") || text.starts_with("Question:"); }

// A bare "A:" gives an empty view and not nullopt; questionAnswer has to refuse it separately.
std::optional<std::string_view> answerLine(std::string_view text) {
    for (std::string_view label : {"A:", "Answer:"}) {
        if (text.starts_with(label)) return trimView(text.substr(label.size()));
    }
    return std::nullopt;
}

// Good for one run: run() moves the facts out, and the terms, sentences and source counter are not
// reset.
class Finder {
public:
    explicit Finder(const std::vector<Block>& blocks) : blocks_(blocks) {}

    std::vector<Fact> run() {
        // Indexes of answer blocks already used by the question before them, so that an answer is
        // not read again as prose.
        std::set<std::size_t> consumed;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            if (consumed.contains(i)) continue;
            const Block& block = blocks_[i];
            switch (block.kind) {
                // A heading gives no fact itself; code and listFact look back at it for an
                // explanation or a lead.
                case BlockKind::Heading: break;
                case BlockKind::Code: code(i); break;
                // The result is ignored: a row that is not a pair gives nothing, as it is no prose
                // to fall back on.
                case BlockKind::Row: pairLine(block, block.text); break;
                case BlockKind::Item:
                case BlockKind::Paragraph:
                    // Questions are tried before pairs because "Q: ..." also has the shape of
                    // "Term: definition".
                    if (questionAnswer(i)) {
                        consumed.insert(i + 1);
                        break;
                    }
                    if (singleLine(block) && pairLine(block, block.text)) break;
                    prose(block);
                    break;
            }
        }
        lists();
        // Must follow the loop above, which fills terms_ and sentences_; run earlier, it would
        // miss terms defined further down.
        keyTerms();
        // Being stable, it leaves facts at the same position in the order they were found.
        std::ranges::stable_sort(facts_, {}, &Fact::position);
        return std::move(facts_);
    }

private:
    // Pairs are read from items, rows and one-line runs, never from inside flowing prose.
    static bool singleLine(const Block& block) {
        // An item counts as one line however many sentences it holds; a paragraph must be a single
        // sentence.
        return block.kind == BlockKind::Item || splitSentences(block.text).size() == 1;
    }

    // False means that nothing was recorded, so the caller is free to read the block as prose.
    bool pairLine(const Block& block, std::string_view line) {
        const auto pair = splitPairLine(line);
        if (!pair) return false;
        Fact fact{.kind = FactKind::Glossary,
                  .text = std::string(line),
                  .answer = std::string(pair->term),
                  .answerAt = pair->termAt,
                  .cue = std::string(pair->meaning),
                  .cueAt = pair->meaningAt,
                  .pool = "term",
                  .section = block.section,
                  .position = block.position,
                  .source = ++sources_,
                  .score = 9};
        // A date on the left makes an event: "1914 – the war begins" asks for the date, draws on
        // the pool for dates, and stays out of terms_ so that the date is not sought as a key
        // term.
        if (const auto pool = datePool(pair->term)) {
            fact.kind = FactKind::Event;
            fact.pool = *pool;
            fact.score = 8;
        } else {
            terms_.push_back(fact.answer);
        }
        facts_.push_back(std::move(fact));
        return true;
    }

    // True means that block i + 1 was used as the answer and must be skipped by the caller.
    bool questionAnswer(std::size_t i) {
        const Block& block = blocks_[i];
        if (!questionLine(block.text) || i + 1 >= blocks_.size()) return false;
        const Block& next = blocks_[i + 1];
        if (next.kind != BlockKind::Paragraph && next.kind != BlockKind::Item) return false;
        const auto answer = answerLine(next.text);
        if (!answer || answer->empty()) return false;
        // questionLine has made sure of a colon, so "Q: What is DNA?" gives "What is DNA?".
        const std::string_view question = trimView(block.text.substr(block.text.find(':') + 1));
        if (question.empty()) return false;
        // With no pool this answer neither receives wrong answers nor serves as one, and answerAt
        // stays kNowhere because the answer is not in `text`.
        facts_.push_back({.kind = FactKind::QuestionAnswer,
                          .text = block.text,
                          .answer = std::string(*answer),
                          .cue = std::string(question),
                          .section = block.section,
                          .position = block.position,
                          .source = ++sources_,
                          .score = 9});
        return true;
    }

    void code(std::size_t i) {
        const Block& block = blocks_[i];
        std::string_view code = block.text;
        while (code.ends_with('\n')) code.remove_suffix(1);
        // Looks at a trimmed view only for the test; the indentation of the first line stays in
        // the fact.
        if (trimView(code).empty()) return;
        // The sentence that introduces the code explains it; else the heading it stands under.
        std::string_view explanation;
        // The paragraph must share the section, or text from before a heading would explain code
        // under it.
        if (i > 0 && blocks_[i - 1].kind == BlockKind::Paragraph && blocks_[i - 1].section == block.section)
            explanation = withoutColon(lastSentence(blocks_[i - 1].text));
        else if (block.section != kNowhere)
            explanation = blocks_[block.section].text;
        // One word, such as a heading "Examples", explains too little. This also covers an empty
        // explanation, and a paragraph that fails here does not fall back on the heading.
        if (wordCount(explanation) < 2) return;
        facts_.push_back({.kind = FactKind::Code,
                          .text = std::string(code),
                          .answer = std::string(code),
                          .cue = std::string(explanation),
                          .language = block.language,
                          .section = block.section,
                          .position = block.position,
                          .source = ++sources_,
                          .score = 7});
    }

    void prose(const Block& block) {
        for (const SentenceSpan& span : splitSentences(block.text)) {
            // The span's offset is added to the block's position, so the sentence is placed in the
            // notes and not in its block.
            Sentence sentence{std::string(span.text), block.section, block.position + span.offset, ++sources_};
            if (statement(span.text)) sentenceFacts(sentence);
            // Has to come after sentenceFacts, which may set `defines` on the sentence before it
            // is moved away. Sentences that are no statement are kept too, as keyTerms hands every
            // text to its finder.
            sentences_.push_back(std::move(sentence));
        }
    }

    // Copies the whole sentence into `text`, so offsets found in the sentence hold in the fact
    // unchanged.
    Fact sentenceFact(FactKind kind, const Sentence& sentence, double score) const {
        return Fact{.kind = kind,
                    .text = sentence.text,
                    .section = sentence.section,
                    .position = sentence.position,
                    .source = sentence.source,
                    .score = score};
    }

    // One sentence can give several facts: any number of abbreviations, and at most one definition
    // or naming, one list and one number.
    void sentenceFacts(Sentence& sentence) {
        const std::string_view s = sentence.text;
        for (const AcronymMatch& match : findAcronyms(s)) {
            Fact fact = sentenceFact(FactKind::Acronym, sentence, 8);
            fact.answer = std::string(match.shortForm);
            fact.answerAt = match.shortAt;
            fact.cue = std::string(match.longForm);
            fact.cueAt = match.longAt;
            fact.pool = "acronym";
            facts_.push_back(std::move(fact));
            // Keeps keyTerms from making a second, weaker card of this sentence.
            sentence.defines = true;
        }
        if (const auto match = findDefinition(s)) {
            Fact fact = sentenceFact(match->naming ? FactKind::Naming : FactKind::Definition, sentence,
                                     match->naming   ? 7
                                     : match->strong ? 8
                                                     : 4);
            fact.answer = std::string(match->term);
            fact.answerAt = match->termAt;
            fact.cue = std::string(match->predicate);
            fact.cueAt = match->predicateAt;
            fact.subject = std::string(match->subject);
            fact.verb = std::string(match->verb);
            fact.pool = "term";
            // A weak match such as "The sky is blue today" still makes a fact, scored 4, but "sky"
            // does not become a known term and the sentence stays open to keyTerms.
            if (match->strong || match->naming) {
                terms_.push_back(fact.answer);
                sentence.defines = true;
            }
            facts_.push_back(std::move(fact));
        }
        if (const auto list = findInlineList(s)) {
            Fact fact = sentenceFact(FactKind::List, sentence, 6);
            fact.cue = std::string(list->lead);
            for (std::string_view item : list->items) fact.items.emplace_back(item);
            // Hashing the sentence blanks the same item each time the same notes are read. The
            // remainder needs at least one item in the list.
            const std::string_view chosen = list->items[stableHash(s) % list->items.size()];
            fact.answer = std::string(chosen);
            // The items are views into `s`, so the distance between the pointers is the offset in
            // the sentence.
            fact.answerAt = static_cast<std::size_t>(chosen.data() - s.data());
            fact.cueAt = list->listAt;  // where the items start, for the answer side
            fact.subject = std::string(list->list);
            facts_.push_back(std::move(fact));
        }
        const auto numbers = numberTokens(s);
        // Of equal weights the first in the sentence wins.
        const auto best = std::ranges::max_element(numbers, {}, &NumberToken::weight);
        // The end test comes first because a sentence without numbers has no best token to read.
        if (best != numbers.end() && best->weight >= 1) {
            // A weight of 2 scores 5, and each further point adds a half.
            Fact fact = sentenceFact(FactKind::Number, sentence, 4 + 0.5 * best->weight);
            fact.answer = std::string(s.substr(best->begin, best->end - best->begin));
            fact.answerAt = best->begin;
            fact.pool = best->pool;
            facts_.push_back(std::move(fact));
        }
    }

    // A run of items under a lead-in ("The stages are:") or straight under a heading.
    void lists() {
        std::size_t i = 0;
        while (i < blocks_.size()) {
            if (blocks_[i].kind != BlockKind::Item) {
                ++i;
                continue;
            }
            // The first item decides which list is read. In a run with list numbers 1, 1, 2, 1 the
            // members are the three items of list 1.
            const std::size_t list = blocks_[i].list;
            std::vector<std::size_t> members;
            std::size_t j = i;
            while (j < blocks_.size() && blocks_[j].kind == BlockKind::Item) {
                if (blocks_[j].list == list) members.push_back(j);
                ++j;
            }
            listFact(i, members);
            // Jumps past the whole run, so items of another list inside it do not start a list of
            // their own.
            i = j;
        }
    }

    void listFact(std::size_t first, const std::vector<std::size_t>& members) {
        // With `first` at 0 there is no block before the list to lead it, and blocks_[first - 1]
        // would be out of range.
        if (members.size() < 2 || members.size() > 10 || first == 0) return;
        const Block& before = blocks_[first - 1];
        std::string_view lead;
        // A paragraph leads only when it ends in a colon; other prose above the items may have
        // nothing to do with them.
        if (before.kind == BlockKind::Paragraph && before.endsWithColon)
            lead = withoutColon(lastSentence(before.text));
        else if (before.kind == BlockKind::Heading)
            lead = before.text;
        if (lead.empty()) return;

        // Items that are pairs ("Osmosis: ...") are cards of their own; a list of their terms teaches little.
        std::vector<std::string> items;
        // A single pair or overlong item gives up the whole list, since leaving it out would teach
        // an incomplete one.
        for (std::size_t member : members) {
            const std::string& text = blocks_[member].text;
            if (splitPairLine(text) || wordCount(text) > 8 || text.size() > 80) return;
            items.emplace_back(trimView(text));
        }
        // Takes the position of the lead, so the fact sorts where the list is introduced.
        Fact fact{.kind = FactKind::List,
                  .cue = std::string(lead),
                  .items = items,
                  .section = blocks_[first].section,
                  .position = before.position,
                  .source = ++sources_,
                  .score = 6};
        // The frame of a blank: "Stages of mitosis: prophase, metaphase, anaphase, telophase".
        fact.text = fact.cue + ": ";
        const std::size_t chosen = stableHash(fact.cue) % items.size();
        // Here cueAt marks where the items start, not the cue. "Stages of mitosis" has 17 bytes,
        // so the items start at 19, and after "prophase, " the answer "metaphase" stands at 29.
        fact.cueAt = fact.text.size();
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k > 0) fact.text += ", ";
            // Noted after the separator and before the item is added, when the length of the text
            // is exactly where the item will begin.
            if (k == chosen) fact.answerAt = fact.text.size();
            fact.text += items[k];
        }
        fact.answer = items[chosen];
        fact.subject = fact.text.substr(fact.cueAt);
        facts_.push_back(std::move(fact));
    }

    // Sentences that define nothing still teach when they turn on a known term or a name.
    void keyTerms() {
        // These views point into sentences_, which must not grow or change while the finder is in
        // use.
        std::vector<std::string_view> texts;
        texts.reserve(sentences_.size());
        for (const Sentence& sentence : sentences_) texts.push_back(sentence.text);
        const KeyTermFinder finder(terms_, texts);
        for (const Sentence& sentence : sentences_) {
            const std::string_view s = sentence.text;
            // Asks for six words where statement() asks for four: with the term blanked, a short
            // sentence leaves too few clues.
            if (sentence.defines || !statement(s) || wordCount(s) < 6) continue;
            const auto key = finder.find(s);
            if (!key) continue;
            // A defined term scores above a name, and a name above the other pools, but none beats
            // a strong definition at 8.
            Fact fact = sentenceFact(FactKind::KeyTerm, sentence,
                                     key->pool == "term"   ? 4
                                     : key->pool == "name" ? 3.5
                                                           : 2.5);
            fact.answer = std::string(key->term);
            fact.answerAt = key->at;
            fact.pool = key->pool;
            facts_.push_back(std::move(fact));
        }
    }

    // A reference, so the caller's blocks must outlive the Finder.
    const std::vector<Block>& blocks_;
    std::vector<Fact> facts_;
    std::vector<Sentence> sentences_;
    // Answers of glossary pairs, namings and strong definitions, in the order found; repeats are
    // not removed here.
    std::vector<std::string> terms_;
    // Raised before use, so numbers start at 1 and the default source 0 of a Fact is not given
    // out.
    std::size_t sources_ = 0;
};

}  // namespace

// The Finder lives only for this call, and the facts own their strings, so the blocks may go
// afterwards.
std::vector<Fact> findFacts(const std::vector<Block>& blocks) { return Finder(blocks).run(); }

}  // namespace kivora::services::generator
