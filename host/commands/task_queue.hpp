#pragma once
// A fixed set of worker threads draining one FIFO queue. With one worker it is a
// serial executor: tasks run one at a time, in the order they were posted.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kivora {

class TaskQueue {
public:
    explicit TaskQueue(unsigned workers);
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;
    // Runs the tasks already posted, then joins the workers.
    ~TaskQueue();

    void post(std::function<void()> task);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::jthread> workers_;
};

}  // namespace kivora
