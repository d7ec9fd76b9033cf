#pragma once
// Reading a whole file into memory.

#include <filesystem>
#include <string>

#include "outcome.hpp"

namespace kivora::anki {

// The file's bytes, or the operating system's description of what went wrong
// (for example "No such file or directory").
Outcome<std::string> readFileBytes(const std::filesystem::path& path);

}  // namespace kivora::anki
