/*
 * Walks the ranked facts and turns each, where it can, into one card of a type that suits the
 * style, until the count is reached. Planner keeps the tallies that steer the choice: cards per
 * type, true and false statements, and sentences and fronts already used. Mixed style plans twice,
 * first to learn how many cards the facts allow, then with a cap per type, and trims what is still
 * lopsided. The cards are finally sorted by the facts' position.
 */
#include "backend/generator/card_plan.hpp"

#include <algorithm>
#include <array>
#include <set>

#include "backend/generator/card_writer.hpp"
#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

using nlohmann::json;

namespace {

// Sizes the arrays that slot() indexes, so every CardType value must stay below it; a type added
// to the enum means raising it.
constexpr std::size_t kTypes = 6;

std::size_t slot(CardType type) { return static_cast<std::size_t>(type); }

// These are the same kinds the card writer's reverse() accepts; one added only here would offer a
// type that yields no card.
bool reversible(FactKind kind) {
    return kind == FactKind::Glossary || kind == FactKind::Definition || kind == FactKind::Acronym ||
           kind == FactKind::Event;
}

// The types a fact can take in a style, best first. `turn` alternates the order where a style has two types.
std::vector<CardType> preferences(CardStyle style, FactKind kind, std::size_t turn) {
    using enum CardType;
    switch (style) {
        case CardStyle::Simple:
            if (!reversible(kind)) return {Basic};
            return turn % 2 == 0 ? std::vector{Basic, Reverse} : std::vector{Reverse, Basic};
        case CardStyle::FillInBlank: return {Cloze};
        case CardStyle::Quiz:
            return turn % 2 == 0 ? std::vector{MultipleChoice, TrueFalse} : std::vector{TrueFalse, MultipleChoice};
        case CardStyle::Mixed: break;
    }
    // The order in each row matters: candidates() keeps the first three types that can be written,
    // so later entries come into play only when earlier ones are capped or fail.
    switch (kind) {
        case FactKind::Glossary: return {Basic, Reverse, MultipleChoice, Cloze, TrueFalse};
        case FactKind::Definition: return {Basic, Cloze, MultipleChoice, TrueFalse, Reverse};
        case FactKind::Naming: return {Cloze, Basic, MultipleChoice, TrueFalse};
        case FactKind::QuestionAnswer: return {Basic};
        case FactKind::Acronym: return {Basic, Reverse, MultipleChoice, TrueFalse, Cloze};
        case FactKind::Event: return {Basic, MultipleChoice, TrueFalse, Reverse, Cloze};
        case FactKind::List: return {Basic, Cloze};
        case FactKind::Number: return {Cloze, MultipleChoice, TrueFalse, Basic};
        case FactKind::Code: return {Code};
        case FactKind::KeyTerm: return {Cloze, MultipleChoice, TrueFalse, Basic};
    }
    return {};
}

// The front's member name depends on the type: "front" for basic and reverse, "text" for cloze,
// "statement" for true/false, "question" for multiple choice and code.
std::string frontKey(const json& card) {
    for (const char* name : {"front", "text", "statement", "question"}) {
        if (const auto it = card.find(name); it != card.end()) return termKey(it->get<std::string>());
    }
    return {};
}

// `fact` points into the ranked vector, which must stay in place until planCards has sorted by
// position.
struct Chosen {
    const Fact* fact;
    CardType type;
    json card;
};

// Serves for a single plan: the tallies are never reset and plan() moves the cards out, so
// planCards makes a new Planner for each run.
class Planner {
public:
    Planner(CardStyle style, std::size_t count, const Distractors& distractors)
        : style_(style), count_(count), distractors_(distractors) {}

    // `cap`: the most cards one type may have.
    std::vector<Chosen> plan(const std::vector<Fact>& ranked, std::size_t cap) {
        for (const Fact& fact : ranked) {
            if (chosen_.size() == count_) break;
            const auto types = candidates(fact, cap);
            // any_of stops at the first type that take() accepts, so a fact gives at most one
            // card.
            const bool taken = std::ranges::any_of(types, [&](CardType type) { return take(fact, type, false); });
            // A true statement when a false one was due, only if the fact can make nothing else.
            if (!taken && std::ranges::find(types, CardType::TrueFalse) != types.end())
                take(fact, CardType::TrueFalse, true);
        }
        return std::move(chosen_);
    }

private:
    std::vector<CardType> candidates(const Fact& fact, std::size_t cap) const {
        std::vector<CardType> types = preferences(style_, fact.kind, turn_);
        // Capped types go before the top three are picked, so the next type in the fact's order
        // can move up.
        std::erase_if(types, [&](CardType type) { return counts_[slot(type)] >= cap; });
        if (style_ != CardStyle::Mixed) return types;
        // Among the fact's three best types that it can take, the one used least so far.
        std::vector<CardType> usable;
        for (CardType type : types) {
            if (usable.size() == 3) break;
            if (writeCard(fact, type, distractors_, wantFalse())) usable.push_back(type);
        }
        // Stable, so equally used types keep the fact's own order: with Basic used twice and Cloze
        // and MultipleChoice once each, a definition tries Cloze, MultipleChoice, then Basic.
        std::ranges::stable_sort(usable, {}, [&](CardType type) { return counts_[slot(type)]; });
        return usable;
    }

    // A tie asks for a false statement, so at 0 and 0 a false one is due, and at one false and
    // none true a true one.
    bool wantFalse() const { return falseCount_ <= trueCount_; }

    bool take(const Fact& fact, CardType type, bool trueWhenFalseDue) {
        // One card per sentence: a second would give the first away, or state it once true and once false.
        if (sources_.contains(fact.source)) return false;
        auto card = writeCard(fact, type, distractors_, wantFalse());
        if (!card) return false;
        // The writer falls back to a true statement when it finds nothing to swap in. That is
        // refused here at first, so the fact's other types get their chance before plan() allows
        // it.
        if (type == CardType::TrueFalse && wantFalse() && (*card)["answer"].get<bool>() && !trueWhenFalseDue)
            return false;
        // The insertion doubles as the duplicate test. It comes after the other refusals, so a
        // rejected card does not reserve its front, and before the tallies, so a duplicate leaves
        // them unchanged.
        if (!fronts_.insert(frontKey(*card)).second) return false;
        sources_.insert(fact.source);
        if (type == CardType::TrueFalse) ((*card)["answer"].get<bool>() ? trueCount_ : falseCount_) += 1;
        ++counts_[slot(type)];
        // Advances per card and not per fact, so skipped facts do not upset the alternation of
        // types.
        ++turn_;
        chosen_.push_back({&fact, type, std::move(*card)});
        return true;
    }

    CardStyle style_;
    std::size_t count_;
    const Distractors& distractors_;
    std::vector<Chosen> chosen_;
    std::set<std::string> fronts_;
    std::set<std::size_t> sources_;
    std::array<std::size_t, kTypes> counts_{};
    std::size_t trueCount_ = 0;
    std::size_t falseCount_ = 0;
    std::size_t turn_ = 0;
};

// Drops the weakest cards of a type holding more than half, as long as another type remains.
void keepTypesWithinHalf(std::vector<Chosen>& chosen) {
    // Removing a card also shrinks the total, so everything is recounted on each pass: 4 and 2
    // become 3 and 2, then 2 and 2, where 2 * 2 no longer exceeds 4.
    while (true) {
        std::array<std::size_t, kTypes> counts{};
        for (const Chosen& c : chosen) ++counts[slot(c.type)];
        const auto present = std::ranges::count_if(counts, [](std::size_t n) { return n > 0; });
        const auto most = std::ranges::max_element(counts);
        if (present < 2 || *most * 2 <= chosen.size()) return;
        const auto over = static_cast<CardType>(most - counts.begin());
        // The cards are still in rank order here, so the last one of the type is its weakest. This
        // has to run before the sort by position.
        const auto last = std::find_if(chosen.rbegin(), chosen.rend(), [&](const Chosen& c) { return c.type == over; });
        // base() of a reverse iterator points one element further on, so next() is needed to erase
        // the found card itself.
        chosen.erase(std::next(last).base());
    }
}

}  // namespace

CardStyle cardStyle(std::string_view name) {
    if (name == "simple") return CardStyle::Simple;
    if (name == "fill-in-blank") return CardStyle::FillInBlank;
    if (name == "quiz") return CardStyle::Quiz;
    return CardStyle::Mixed;
}

json planCards(const std::vector<Fact>& ranked, CardStyle style, std::size_t count, const Distractors& distractors) {
    std::vector<Chosen> chosen;
    if (style == CardStyle::Mixed) {
        // How many cards the notes allow decides the share each type may have.
        const std::size_t possible = Planner(style, count, distractors).plan(ranked, count).size();
        // With 7 possible cards the cap is 3. The lower bound of 1 matters when only one card is
        // possible, as a cap of 0 would shut out every type.
        chosen = Planner(style, count, distractors).plan(ranked, std::max<std::size_t>(1, possible / 2));
        keepTypesWithinHalf(chosen);
    } else {
        chosen = Planner(style, count, distractors).plan(ranked, count);
    }
    // Stable, so facts with the same position keep their rank order.
    std::ranges::stable_sort(chosen, {}, [](const Chosen& c) { return c.fact->position; });
    json cards = json::array();
    for (Chosen& c : chosen) cards.push_back(std::move(c.card));
    return cards;
}

}  // namespace kivora::services::generator
