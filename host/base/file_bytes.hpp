#pragma once
// Reading a whole file into memory.

#include <filesystem>
#include <string>

#include "outcome.hpp"

namespace kivora {

// The file's bytes, or the operating system's description of what went wrong
// (for example "No such file or directory").
Outcome<std::string> readFileBytes(const std::filesystem::path& path);

// Everything from the current position of the open file `fd` to its end, read
// into room prepared from the file's size; failures as above.
Outcome<std::string> readRemainingBytes(int fd);

}  // namespace kivora
