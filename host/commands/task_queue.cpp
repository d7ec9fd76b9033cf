/*
 * Workers share one queue under a mutex and sleep until a task or the stop flag appears.
 */
#include "task_queue.hpp"

namespace kivora {

TaskQueue::TaskQueue(unsigned workers) {
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

TaskQueue::~TaskQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Destroying the jthreads joins them, while the queue they use still exists.
    workers_.clear();
}

void TaskQueue::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void TaskQueue::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Stopping alone does not end a worker; it leaves once the queue is empty.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs unlocked, so tasks can post others.
        task();
    }
}

}  // namespace kivora
