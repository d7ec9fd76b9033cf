/*
 * Turns a generation request into cards on this machine, or into a failure. The request's text is
 * cut into blocks, the blocks give facts, and the ranked facts are planned into cards; the
 * distractors are built from those same facts.
 */
#include "backend/generator/offline_generator.hpp"

#include "backend/generator/card_plan.hpp"
#include "backend/generator/distractors.hpp"
#include "backend/generator/fact_finder.hpp"
#include "backend/generator/fact_ranking.hpp"
#include "backend/generator/note_blocks.hpp"

namespace kivora::services {

using nlohmann::json;

json generateOfflineCards(std::string_view notes, std::string_view style, std::size_t count) {
    using namespace generator;
    const std::vector<Fact> facts = findFacts(readBlocks(notes));
    const Distractors distractors(facts);
    return planCards(rankFacts(facts, notes), cardStyle(style), count, distractors);
}

OfflineGenerator::OfflineGenerator(PdfReader readPdf) : readPdf_(std::move(readPdf)) {}

std::expected<json, CardGenerator::Failure> OfflineGenerator::generate(const json& request) {
    const auto text = generationText(request, readPdf_);
    if (!text) return std::unexpected(text.error());
    json cards = generateOfflineCards(*text, request.value("style", "mixed"), request.value("count", 10u));
    // empty() holds for a null value as well as for an empty array, so either one becomes a 422.
    if (cards.empty()) return std::unexpected(Failure{422, std::string(kNothingUsable)});
    return cards;
}

}  // namespace kivora::services
