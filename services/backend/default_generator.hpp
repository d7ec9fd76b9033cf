// The generator the services use when the host names none: the configured model, else the offline one.
#pragma once

#include <memory>

#include "backend/generation_source.hpp"
#include "backend/model/model_settings.hpp"
#include "services.hpp"

namespace kivora::services {

std::shared_ptr<CardGenerator> defaultCardGenerator(const ModelSettings& model, PdfReader readPdf);

}  // namespace kivora::services
