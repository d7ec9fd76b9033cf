/*
 * Returns the version text that the KIVORA_VERSION macro fixes at build time.
 */
#include "version.hpp"

namespace kivora {

const char* kivoraVersion() { return KIVORA_VERSION; }

}  // namespace kivora
