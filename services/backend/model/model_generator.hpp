// Makes cards by asking the configured chat-completions model. Its failures are reported as they are;
// the offline generator never stands in for it.
#pragma once

#include <nlohmann/json.hpp>

#include "backend/generation_source.hpp"
#include "backend/model/model_settings.hpp"
#include "services.hpp"

namespace kivora::services {

class ModelGenerator : public CardGenerator {
public:
    ModelGenerator(ModelSettings settings, PdfReader readPdf);
    std::expected<nlohmann::json, Failure> generate(const nlohmann::json& request) override;

private:
    ModelSettings settings_;
    PdfReader readPdf_;
};

}  // namespace kivora::services
