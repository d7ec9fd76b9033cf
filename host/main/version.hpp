#pragma once
// The version this executable reports and compares updates with. It is the one
// thing that differs between the application and the newer build the updater's
// end-to-end tests install, so it lives in a translation unit of its own.

namespace kivora {

const char* kivoraVersion();

}  // namespace kivora
