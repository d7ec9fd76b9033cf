#include "large_stack.hpp"

#include <pthread.h>

namespace kivora {

bool runOnLargeStack(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread;
    const bool started =
        pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
        pthread_create(
            &thread, &attributes,
            [](void* data) -> void* {
                (*static_cast<const std::function<void()>*>(data))();
                return nullptr;
            },
            const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attributes);
    if (started) pthread_join(thread, nullptr);
    return started;
}

}  // namespace kivora
