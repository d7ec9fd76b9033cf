#pragma once
// Runs work on the thread of the default GLib main context (the window thread).

#include <functional>
#include <future>

namespace kivora {

void runOnMainThread(std::function<void()> work);

// Runs `work` on the main thread and waits for its result. Never call it from
// the main thread itself.
template <typename T>
T callOnMainThread(std::function<T()> work) {
    std::promise<T> result;
    auto future = result.get_future();
    runOnMainThread([&] { result.set_value(work()); });
    return future.get();
}

}  // namespace kivora
