/*
 * Thin wrappers over POSIX semaphore calls. Every result code is ignored, except that wait retries
 * when a signal interrupts it.
 */
#include "core-utils/CoreUtils/Semaphore.h"

#include <cerrno>

namespace scandor {

void Semaphore::init(sem_t& semaphore, unsigned value) {
    sem_init(&semaphore, 0, value);
}

void Semaphore::wait(sem_t& semaphore) {
    // Only EINTR restarts the wait. Any other failure returns without a count having been taken.
    while (sem_wait(&semaphore) != 0 && errno == EINTR) {
    }
}

void Semaphore::post(sem_t& semaphore) {
    sem_post(&semaphore);
}

void Semaphore::destroy(sem_t& semaphore) {
    sem_destroy(&semaphore);
}

} // namespace scandor
