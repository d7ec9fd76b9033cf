#pragma once
#include <string>
#include <vector>

namespace kivora {

// Runs Kivora with the command-line arguments (without the program name);
// returns the process exit status.
int runApplication(const std::string& executable, const std::vector<std::string>& arguments);

}  // namespace kivora
