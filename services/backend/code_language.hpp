// The code languages a code card may name.
#pragma once

#include <string>
#include <string_view>

namespace kivora::services {

// The language of the card editor's list that `name` means ("py" -> "Python"), or "Other".
std::string codeLanguage(std::string_view name);

}  // namespace kivora::services
