// Makes cards from the notes' own structure, on this machine, with no model: the default generator.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backend/generation_source.hpp"
#include "services.hpp"

namespace kivora::services {

// The sentence answered when the notes hold nothing a card can be made from.
inline constexpr std::string_view kNothingUsable =
    "No cards could be made from this text. Kivora works best with study notes that define terms "
    "(\"Term: definition\" or \"X is ...\"), list points under headings, or give dates, figures and names.";

// The cards for `notes` in `style` ("mixed", "simple", "fill-in-blank", "quiz"), at most `count`; the same
// notes and options always give the same cards.
nlohmann::json generateOfflineCards(std::string_view notes, std::string_view style, std::size_t count);

class OfflineGenerator : public CardGenerator {
public:
    explicit OfflineGenerator(PdfReader readPdf);
    std::expected<nlohmann::json, Failure> generate(const nlohmann::json& request) override;

private:
    PdfReader readPdf_;
};

}  // namespace kivora::services
