/*
 * Chooses by `model.enabled()` alone, when called: either generator receives the PDF reader by
 * move, and only the model one also gets the settings.
 */
#include "backend/default_generator.hpp"

#include "backend/generator/offline_generator.hpp"
#include "backend/model/model_generator.hpp"

namespace kivora::services {

std::shared_ptr<CardGenerator> defaultCardGenerator(const ModelSettings& model, PdfReader readPdf) {
    if (model.enabled()) return std::make_shared<ModelGenerator>(model, std::move(readPdf));
    return std::make_shared<OfflineGenerator>(std::move(readPdf));
}

}  // namespace kivora::services
