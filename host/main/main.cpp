#include <string>
#include <vector>

#include "application.hpp"

int main(int argc, char** argv) {
    return kivora::runApplication(argv[0], std::vector<std::string>(argv + 1, argv + argc));
}
