#pragma once
// Replacing the running process with a fresh start of the (new) executable:
// same process id, same arguments, same standard streams. Every other
// descriptor is closed by the exec, so the new process finds its sockets and
// ports free.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kivora::updater {

// Marks every descriptor from 3 up close-on-exec.
void closeDescriptorsOnExec();

// Ends the child processes still running (the old web view's helpers, which
// would quit anyway once the exec closes their connections) and collects them:
// the new program would not know them, and they would stay as zombies for as
// long as it runs. Asks politely first; what outlives `grace` is killed.
void endChildProcesses(std::chrono::milliseconds grace);

// Executes `executable` as `argv0` with `arguments`, the environment of the
// process plus `extraEnvironment`. Returns only when that fails, with the reason.
std::string executeInPlace(const std::filesystem::path& executable, const std::string& argv0,
                           const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& extraEnvironment = {});

}  // namespace kivora::updater
