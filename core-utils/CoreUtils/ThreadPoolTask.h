#pragma once

namespace scandor {

// One unit of work for the worker pool. Tasks belong to whoever made them;
// the pool never deletes one.
class ThreadPoolTask {
public:
    virtual ~ThreadPoolTask();
    virtual void run() = 0;

protected:
    ThreadPoolTask() = default;
    ThreadPoolTask(const ThreadPoolTask&) = default;
    ThreadPoolTask& operator=(const ThreadPoolTask&) = default;
};

} // namespace scandor
