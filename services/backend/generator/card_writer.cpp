/*
 * Turns one fact into the JSON of one card type, or into nothing if the fact cannot support it.
 * writeCard hands over to a writer per type, which decides by the fact's kind whether to use its
 * cue and answer directly, build a question from subject and verb, or edit the fact's sentence.
 * Edits rest on stored offsets, which are checked against the text first. Distractors supply the
 * wrong options of multiple choice and the swapped term of a false statement. Nothing is kept
 * between calls.
 */
#include "backend/generator/card_writer.hpp"

#include "backend/code_language.hpp"
#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

using nlohmann::json;

namespace {

constexpr std::string_view kBlank = "_____";

// Trims again after each mark, so "body. ;" ends up as "body"; question and exclamation marks
// stay.
std::string withoutClosingStop(std::string_view text) {
    text = trimView(text);
    while (text.ends_with('.') || text.ends_with(';') || text.ends_with(':'))
        text = trimView(text.substr(0, text.size() - 1));
    return std::string(text);
}

// "The heart" reads "the heart" inside a question; names keep their capitals.
std::string inQuestion(std::string_view subject) {
    for (std::string_view article : {"The ", "A ", "An "}) {
        if (subject.starts_with(article)) return lowerAscii(article) + std::string(subject.substr(article.size()));
    }
    return std::string(subject);
}

// The prefix test also covers longer verbs such as "are defined as".
bool plural(std::string_view verb) { return verb.starts_with("are") || verb == "refer to" || verb == "mean"; }

// `at + length` must not exceed the text's size, or substr throws; the callers check their offsets
// beforehand.
std::string replaced(std::string_view text, std::size_t at, std::size_t length, std::string_view with) {
    return std::string(text.substr(0, at)) + std::string(with) + std::string(text.substr(at + length));
}

// The offset must be set, fit the text and point at the answer as whole words. The bounds test
// comes before substr, which throws for a start past the end.
bool hasAnswerInText(const Fact& fact) {
    return fact.answerAt != kNowhere && fact.answerAt + fact.answer.size() <= fact.text.size() &&
           std::string_view(fact.text).substr(fact.answerAt, fact.answer.size()) == fact.answer &&
           onWordBoundaries(fact.text, fact.answerAt, fact.answerAt + fact.answer.size());
}

std::string blanked(const Fact& fact) { return replaced(fact.text, fact.answerAt, fact.answer.size(), kBlank); }

// The question a definition answers: "What is the heart?", "What does entropy refer to?".
std::string definitionQuestion(const Fact& fact) {
    const std::string subject = inQuestion(fact.subject);
    const std::string_view verb = fact.verb;
    const std::string auxiliary = plural(verb) ? "do" : "does";
    if (verb == "refers to" || verb == "refer to") return "What " + auxiliary + " " + subject + " refer to?";
    if (verb == "means" || verb == "mean") return "What " + auxiliary + " " + subject + " mean?";
    if (verb == "stands for") return "What does " + subject + " stand for?";
    if (verb == "describes") return "What does " + subject + " describe?";
    // The verb's first word moves to the front: "is defined as" with "Entropy" gives "How is
    // Entropy defined?".
    if (verb.ends_with("defined as"))
        return "How " + std::string(verb.substr(0, verb.find(' '))) + " " + subject + " defined?";
    return "What " + std::string(verb) + " " + subject + "?";
}

// "What is a group of lions called?"
std::string namingQuestion(const Fact& fact) {
    const std::string_view verb = fact.verb;  // "is called", "are known as", "is termed"
    // Relies on a verb of at least two words, split around the subject: "are known as" with "The
    // cells" gives "What are the cells known as?".
    const std::size_t space = verb.find(' ');
    return "What " + std::string(verb.substr(0, space)) + " " + inQuestion(fact.subject) + " " +
           std::string(verb.substr(space + 1)) + "?";
}

std::optional<json> basic(const Fact& fact) {
    std::string front;
    std::string back;
    // The fields change sides with the kind: a glossary or acronym asks about `answer` and shows
    // `cue`, while a question-answer pair or an event asks with `cue` and shows `answer`.
    switch (fact.kind) {
        case FactKind::Glossary: front = fact.answer, back = fact.cue; break;
        case FactKind::Definition: front = definitionQuestion(fact), back = withoutClosingStop(fact.cue); break;
        case FactKind::Naming: front = namingQuestion(fact), back = withoutClosingStop(fact.cue); break;
        case FactKind::QuestionAnswer: front = fact.cue, back = fact.answer; break;
        case FactKind::Acronym: front = "What does " + fact.answer + " stand for?", back = fact.cue; break;
        case FactKind::Event: front = fact.cue, back = fact.answer; break;
        case FactKind::List:
            // A cue that is not a question gets a space and an ellipsis, written as its UTF-8
            // bytes, to show that the list goes on.
            front = fact.cue + (fact.cue.ends_with("?") ? "" : " \xE2\x80\xA6"), back = fact.subject;
            break;
        case FactKind::Number:
        case FactKind::KeyTerm:
            // These kinds have no question of their own, so without a usable offset there is
            // nothing to blank and no card.
            if (!hasAnswerInText(fact)) return std::nullopt;
            front = blanked(fact), back = fact.answer;
            break;
        case FactKind::Code: return std::nullopt;
    }
    return json{{"type", "basic"}, {"front", front}, {"back", back}};
}

// Shown back first: the learner sees the meaning and recalls the term.
std::optional<json> reverse(const Fact& fact) {
    switch (fact.kind) {
        case FactKind::Glossary:
        case FactKind::Acronym:
        case FactKind::Event: return json{{"type", "reverse"}, {"front", fact.answer}, {"back", fact.cue}};
        case FactKind::Definition:
            return json{{"type", "reverse"}, {"front", fact.subject}, {"back", withoutClosingStop(fact.cue)}};
        default: return std::nullopt;
    }
}

std::optional<json> cloze(const Fact& fact) {
    if (fact.kind == FactKind::Code || fact.kind == FactKind::QuestionAnswer) return std::nullopt;
    // An abbreviation hides its long form: the short one would give it away letter by letter.
    std::size_t at = fact.answerAt;
    std::string_view hidden = fact.answer;
    if (fact.kind == FactKind::Acronym) at = fact.cueAt, hidden = fact.cue;
    // Repeats the test of hasAnswerInText because the hidden span may be the cue instead of the
    // answer.
    if (at == kNowhere || at + hidden.size() > fact.text.size() ||
        std::string_view(fact.text).substr(at, hidden.size()) != hidden ||
        !onWordBoundaries(fact.text, at, at + hidden.size()))
        return std::nullopt;
    // Hiding "heart" in "The heart pumps blood." gives "The {{c1::heart}} pumps blood.".
    return json{{"type", "cloze"},
                {"text", replaced(fact.text, at, hidden.size(), "{{c1::" + std::string(hidden) + "}}")}};
}

std::optional<json> multipleChoice(const Fact& fact, const Distractors& distractors) {
    std::string question;
    switch (fact.kind) {
        case FactKind::Glossary: question = "Which term matches this description? " + fact.cue; break;
        case FactKind::Acronym: question = "Which abbreviation stands for " + fact.cue + "?"; break;
        case FactKind::Event: question = "When did this happen? " + fact.cue; break;
        case FactKind::Definition:
        case FactKind::Naming:
        case FactKind::Number:
        case FactKind::KeyTerm:
            if (!hasAnswerInText(fact)) return std::nullopt;
            question = blanked(fact);
            break;
        default: return std::nullopt;
    }
    const auto wrong = distractors.pick(fact, 3, question);
    // The loop below takes exactly three wrong options, so with fewer there is no card.
    if (wrong.size() < 3) return std::nullopt;
    // The right option's place comes from the question, so it is spread over A-D yet fixed for the same notes.
    const std::size_t right = stableHash(question) % 4;
    std::vector<std::string> options;
    // `w` advances only when a wrong option is placed: with `right` at 2 the order is wrong[0],
    // wrong[1], the answer, wrong[2].
    for (std::size_t i = 0, w = 0; i < 4; ++i)
        options.push_back(i == right ? fact.answer : matchLeadingCase(wrong[w++], fact.answer));
    // `answer` is the zero-based index of the right option, not its text.
    return json{{"type", "mc"}, {"question", question}, {"options", options}, {"answer", right}};
}

std::optional<json> trueFalse(const Fact& fact, const Distractors& distractors, bool falseStatement) {
    std::string statement;
    std::size_t at = fact.answerAt;
    switch (fact.kind) {
        case FactKind::Glossary:
        case FactKind::Event:
        case FactKind::Definition:
        case FactKind::Naming:
        case FactKind::Number:
        case FactKind::KeyTerm:
            if (!hasAnswerInText(fact)) return std::nullopt;
            statement = fact.text;
            break;
        case FactKind::Acronym:
            statement = fact.answer + " stands for " + fact.cue + ".";
            // The sentence built here starts with the abbreviation, so a swap has to happen at 0
            // and not at the fact's own offset.
            at = 0;
            break;
        default: return std::nullopt;
    }
    if (falseStatement) {
        const auto other = distractors.pick(fact, 1, statement);
        // With no distractor the code falls through to the true statement even though a false one
        // was asked for. The caller has to read `answer` to learn which it got, as the planner's
        // take() does.
        if (!other.empty()) {
            const std::string swapped = matchLeadingCase(other[0], fact.answer);
            // Only the answer's span is exchanged, so "CPU stands for Central Processing Unit."
            // keeps its long form and gets another abbreviation in front.
            return json{
                {"type", "tf"}, {"statement", replaced(statement, at, fact.answer.size(), swapped)}, {"answer", false}};
        }
    }
    return json{{"type", "tf"}, {"statement", statement}, {"answer", true}};
}

// Here `answer` supplies the question and `cue` the code that answers it, the other way round from
// a question-answer fact.
std::optional<json> code(const Fact& fact) {
    if (fact.kind != FactKind::Code) return std::nullopt;
    return json{
        {"type", "code"}, {"question", fact.answer}, {"answer", fact.cue}, {"language", codeLanguage(fact.language)}};
}

}  // namespace

// An empty result is a normal outcome: the planner calls this to find out which types a fact can
// take. `falseStatement` affects true/false cards only.
std::optional<json> writeCard(const Fact& fact, CardType type, const Distractors& distractors, bool falseStatement) {
    switch (type) {
        case CardType::Basic: return basic(fact);
        case CardType::Reverse: return reverse(fact);
        case CardType::Cloze: return cloze(fact);
        case CardType::MultipleChoice: return multipleChoice(fact, distractors);
        case CardType::TrueFalse: return trueFalse(fact, distractors, falseStatement);
        case CardType::Code: return code(fact);
    }
    return std::nullopt;
}

}  // namespace kivora::services::generator
