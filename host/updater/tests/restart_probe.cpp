// Run by the restart test. "first <word>" opens a descriptor without
// close-on-exec and replaces itself with "second <descriptor> <word>", which
// reports its process id, whether it inherited the descriptor, and its environment.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "self_restart.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == "first") {
        const int leaked = ::open("/dev/null", O_RDONLY);  // deliberately inheritable
        std::cout << "first pid=" << ::getpid() << std::endl;
        const std::string error =
            kivora::updater::executeInPlace(std::filesystem::read_symlink("/proc/self/exe"), argv[0],
                                            {"second", std::to_string(leaked), arguments[1]},
                                            {{"KIVORA_PROBE", "restarted"}});
        std::cout << "failed: " << error << std::endl;
        return 1;
    }
    if (arguments.size() != 3 || arguments[0] != "second") return 2;
    const char* marker = std::getenv("KIVORA_PROBE");
    std::cout << "second pid=" << ::getpid()
              << " inherited=" << (::fcntl(std::stoi(arguments[1]), F_GETFD) >= 0 ? "yes" : "no")
              << " word=" << arguments[2] << " env=" << (marker ? marker : "") << std::endl;
    return 0;
}
