#pragma once
// Thin helpers over POSIX unnamed semaphores, the only synchronisation the
// worker pool uses.

#include <semaphore.h>

namespace scandor {

class Semaphore {
public:
    Semaphore() = delete;

    // Initialises a semaphore private to this process.
    static void init(sem_t& semaphore, unsigned value);
    // Waits until the count is above 0 and takes one; a signal does not end the wait.
    static void wait(sem_t& semaphore);
    static void post(sem_t& semaphore);
    static void destroy(sem_t& semaphore);
};

} // namespace scandor
