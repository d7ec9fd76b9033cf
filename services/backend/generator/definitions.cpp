/*
 * Splits one sentence into subject, linking verb and predicate, and returns nothing when the parts
 * do not look like a definition or a naming. findDefinition cuts the sentence at the earliest verb
 * of a fixed table, then puts both halves through word lists that turn away pronouns, clauses,
 * hedges and passives. What remains is returned as views into the caller's sentence, so that text
 * must outlive the match. Word lists ignore ASCII case, while the verb table matches its exact
 * spelling.
 */
#include "backend/generator/definitions.hpp"

#include <array>

#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

namespace {

// Both flags false marks plain "is" and "are", which prove little by themselves: they are also
// tested for a passive, and need a class word after them to count as strong.
struct Verb {
    std::string_view words;  // with the spaces around them
    bool defining;
    bool naming;
};

// Longer forms first, so that " is called " wins over " is ".
constexpr std::array<Verb, 16> kVerbs = {{
    {" is defined as ", true, false},
    {" are defined as ", true, false},
    {" is known as ", false, true},
    {" are known as ", false, true},
    {" is called ", false, true},
    {" are called ", false, true},
    {" is termed ", false, true},
    {" are termed ", false, true},
    {" refers to ", true, false},
    {" refer to ", true, false},
    {" stands for ", true, false},
    {" means ", true, false},
    {" mean ", true, false},
    {" is ", false, false},
    {" are ", false, false},
    {" describes ", true, false},
}};

// Only `word` is lower-cased, so the listed words must be written in lower case to match.
bool oneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    const std::string lower = lowerAscii(word);
    for (std::string_view w : words) {
        if (lower == w) return true;
    }
    return false;
}

// Subjects that point elsewhere ("It is ...", "This means ...") or open a clause ("If ...").
bool pointingWord(std::string_view word) {
    return oneOf(word,
                 {"it",       "this",    "that",      "these", "those", "there",   "here",  "he",   "she",   "they",
                  "we",       "you",     "i",         "what",  "which", "who",     "where", "when", "why",   "how",
                  "each",     "every",   "some",      "any",   "one",   "another", "such",  "its",  "their", "his",
                  "her",      "our",     "my",        "your",  "both",  "all",     "most",  "many", "much",  "few",
                  "also",     "however", "therefore", "thus",  "but",   "and",     "or",    "so",   "if",    "because",
                  "although", "while",   "since",     "as",    "then",  "other",   "same"});
}

// Words that show the subject to be a clause and not a name: "The reason that cells divide is ..."
// is refused at "that".
bool clauseWord(std::string_view word) {
    return oneOf(word, {"that", "which", "who", "whose", "because", "if", "when", "while", "although", "since", "where",
                        "whether", "not", "also", "only", "is", "are", "was", "were"});
}

// Participles that make "is" a passive ("is made", "are found"), not a definition.
bool participle(std::string_view word) {
    const std::string lower = lowerAscii(word);
    // The length test lets "red" through, which ends in "ed" but is no participle.
    if (lower.size() > 3 && lower.ends_with("ed")) return true;
    return oneOf(lower,
                 {"made",   "known",  "found", "given",   "taken",  "seen",    "done",  "built", "written", "held",
                  "kept",   "shown",  "born",  "thought", "caught", "brought", "sent",  "spent", "left",    "lost",
                  "paid",   "put",    "said",  "set",     "told",   "won",     "drawn", "grown", "thrown",  "chosen",
                  "broken", "spoken", "eaten", "fallen",  "hidden", "driven",  "risen", "split", "cut"});
}

// Openings that qualify the subject instead of saying what it is: "Osmosis is often a slow
// process" stops at "often".
bool hedgeWord(std::string_view word) {
    return oneOf(word, {"not",    "also",     "often",    "usually",   "always", "sometimes", "never",     "then",
                        "now",    "very",     "so",       "too",       "only",   "still",     "being",     "just",
                        "likely", "unlikely", "about",    "due",       "able",   "important", "essential", "used",
                        "true",   "false",    "possible", "necessary", "because"});
}

std::string_view withoutArticle(std::string_view text) {
    for (std::string_view article : {"a ", "an ", "the ", "A ", "An ", "The "}) {
        // The size test keeps a text that is nothing but an article from becoming empty.
        if (text.starts_with(article) && text.size() > article.size()) return text.substr(article.size());
    }
    return text;
}

// "Adenosine triphosphate (ATP)" learns as "Adenosine triphosphate".
std::string_view withoutBracket(std::string_view text) {
    const std::size_t open = text.find(" (");
    return open == std::string_view::npos ? text : trimView(text.substr(0, open));
}

}  // namespace

// Offsets in the result count from the start of `sentence` as passed, before trimming. In "The
// heart is a muscular organ." the verb is found at 9, the predicate starts at 9 + 4 = 13, and the
// term "heart" stands at 4.
std::optional<DefinitionMatch> findDefinition(std::string_view sentence) {
    std::string_view s = trimView(sentence);
    // back() needs a character to read, so the empty test stands first.
    if (s.empty() || s.back() == '?' || s.find("{{") != std::string_view::npos) return std::nullopt;
    while (!s.empty() && (s.back() == '.' || s.back() == '!' || s.back() == ';')) s.remove_suffix(1);

    std::size_t best = std::string_view::npos;
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs) {
        const std::size_t at = s.find(v.words);
        // Strictly less keeps the earlier table entry when two start at the same place, which is
        // what makes the order of kVerbs count.
        if (at < best) best = at, verb = &v;
    }
    if (!verb || best == 0) return std::nullopt;

    std::string_view subject = trimView(s.substr(0, best));
    // "X, in this context, means ...": an aside before the verb leaves no plain subject.
    if (subject.ends_with(',')) return std::nullopt;
    // An opening clause "In biology, a cell is ..." leaves the part after its comma.
    if (const std::size_t comma = subject.rfind(", "); comma != std::string_view::npos)
        subject = trimView(subject.substr(comma + 2));
    // A naming may describe its subject with a clause: "The enzyme that copies DNA is called DNA polymerase".
    const auto subjectWords = splitWords(subject);
    const std::size_t longest = verb->naming ? 9 : 6;
    // The empty test also makes subjectWords[0] below valid to read.
    if (subjectWords.empty() || subjectWords.size() > longest || subject.size() > 80) return std::nullopt;
    if (pointingWord(subjectWords[0])) return std::nullopt;
    for (std::string_view word : subjectWords) {
        // Even a naming is excused only the relative words; "because" or "if" in the subject ends
        // the match for every verb.
        if (clauseWord(word) && !(verb->naming && oneOf(word, {"that", "which", "who", "whose"}))) return std::nullopt;
    }
    if (subject.find_first_of(";:\"") != std::string_view::npos) return std::nullopt;

    const std::size_t predicateAt = best + verb->words.size();
    const std::string_view predicate = trimView(s.substr(predicateAt));
    const auto predicateWords = splitWords(predicate);
    // A name can be a single word, but a definition needs at least two. Either way an empty
    // predicate stops here, before predicateWords[0] is read.
    if (predicateWords.size() < (verb->naming ? 1 : 2)) return std::nullopt;
    if (hedgeWord(predicateWords[0])) return std::nullopt;
    const bool plainIs = !verb->defining && !verb->naming;
    // "Glass is made from sand" is refused here; after a defining verb the same word is allowed.
    if (plainIs && participle(predicateWords[0])) return std::nullopt;

    const std::string_view verbWords = trimView(verb->words);
    // Trimming may have moved the front of `s`; adding this turns an offset in `s` into one in
    // `sentence`.
    const std::size_t base = static_cast<std::size_t>(s.data() - sentence.data());
    const std::size_t subjectAt = base + static_cast<std::size_t>(subject.data() - s.data());
    DefinitionMatch match{
        .subject = subject,
        .verb = verbWords,
        .predicate = predicate,
        .predicateAt = base + static_cast<std::size_t>(predicate.data() - s.data()),
        .term = {},
        .termAt = 0,
        .naming = verb->naming,
        .strong = verb->defining || (plainIs && oneOf(predicateWords[0], {"a", "an", "the", "one", "any", "another"})),
    };
    if (verb->naming) {
        // The name is short: "a pride", not a clause.
        if (predicateWords.size() > 5) return std::nullopt;
        // A naming is learnt by its name, so the term comes from the predicate: "A group of lions
        // is called a pride" has its predicate at 27 and "pride" at 29.
        match.term = withoutArticle(withoutBracket(predicate));
        match.termAt = match.predicateAt + static_cast<std::size_t>(match.term.data() - predicate.data());
    } else {
        match.term = withoutArticle(withoutBracket(subject));
        // "In biology, a cell is the unit of life" has its subject at 12 and, past the article,
        // its term at 14.
        match.termAt = subjectAt + static_cast<std::size_t>(match.term.data() - subject.data());
    }
    // The answer of a fact has to stand on word boundaries, so a term cut from inside a longer
    // word is dropped.
    if (match.term.empty() || !onWordBoundaries(sentence, match.termAt, match.termAt + match.term.size()))
        return std::nullopt;
    return match;
}

}  // namespace kivora::services::generator
