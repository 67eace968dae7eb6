#pragma once

#include <semaphore.h>

namespace scandor {

// Completion signal of one queued task. The pool posts it once when the task
// has run (or, for a task that never runs, when the pool shuts down); the
// caller waits on it and then deletes the handle.
class TaskHandle {
public:
    TaskHandle();
    // Posts once more, so a handle deleted while nobody waits never blocks anyone, then destroys the semaphore.
    virtual ~TaskHandle();
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;

    void post();
    void wait();

private:
    sem_t semaphore_;
};

} // namespace scandor
