/*
 * Wraps one POSIX semaphore that starts at zero, so wait blocks until a post; the destructor posts
 * once before destroying it.
 */
#include "core-utils/CoreUtils/TaskHandle.h"

#include "core-utils/CoreUtils/Semaphore.h"

namespace scandor {

TaskHandle::TaskHandle() {
    Semaphore::init(semaphore_, 0);
}

TaskHandle::~TaskHandle() {
    Semaphore::post(semaphore_);
    Semaphore::destroy(semaphore_);
}

void TaskHandle::post() {
    Semaphore::post(semaphore_);
}

void TaskHandle::wait() {
    Semaphore::wait(semaphore_);
}

} // namespace scandor
