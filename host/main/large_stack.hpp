#pragma once
#include <cstddef>
#include <functional>

namespace kivora {

// Runs `work` on a short-lived thread with the given stack size and waits for
// it. False when the thread could not be started.
bool runOnLargeStack(std::size_t stackBytes, const std::function<void()>& work);

}  // namespace kivora
