#pragma once
// The process-wide worker pool: POSIX threads fed from a fixed ring of task
// slots, synchronised with POSIX semaphores only.
//
// Users acquire the pool with a thread count and release it when done; a pool
// exists while at least one user holds it and only when a user asked for two
// or more threads. Work queued through runAll also runs without a pool,
// inline on the calling thread.

#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "core-utils/CoreUtils/TaskHandle.h"
#include "core-utils/CoreUtils/ThreadPoolTask.h"

namespace scandor {

class ThreadPool {
public:
    // Ring slots; one always stays free, so at most kCapacity - 1 tasks wait.
    static constexpr int32_t kCapacity = 100000;

    // Process-wide state, made on first use. Only the global lock is torn
    // down at process exit; a pool still held then is left running.
    struct SharedState {
        SharedState();
        ~SharedState();
        SharedState(const SharedState&) = delete;
        SharedState& operator=(const SharedState&) = delete;

        sem_t globalLock;
        // Read without the lock by runAll and the pool's users.
        std::atomic<ThreadPool*> pool{nullptr};
        int32_t userCount = 0; // guarded by globalLock
    };

    static SharedState& sharedState();

    // Counts one more user; makes the pool when threads >= 2 and there is none
    // (an existing pool keeps its thread count).
    static void acquire(int threads);
    // Counts one user less; the last release stops and deletes the pool. Must
    // not race with runAll or enqueue on the pool being released.
    static void release();
    // Runs the tasks and returns once all have run: on the pool when there is
    // one, else inline in vector order. The tasks stay the caller's.
    static void runAll(const std::vector<ThreadPoolTask*>& tasks);

    // The current pool, or null.
    static ThreadPool* instance();
    // Users holding the pool (read under the global lock).
    static int32_t userCount();

    // Queues a task. Null for a null task or once shutdown has begun. On a
    // full queue the caller waits until the workers have emptied it. The
    // caller waits on the handle, then deletes it.
    TaskHandle* enqueue(ThreadPoolTask* task);

    // Worker threads that really run.
    int32_t threadCount() const { return threadCount_; }
    // Whether a producer is waiting for the queue to empty (diagnostics and tests).
    bool isProducerWaiting() const;

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

private:
    // Made by acquire and deleted by the last release only.
    explicit ThreadPool(int threads);
    // Stops the workers; tasks still queued do not run, their handles are posted.
    virtual ~ThreadPool();
    static void* workerLoop(void* context);
    void work();

    int32_t threadCount_ = 0;
    const int32_t capacity_ = kCapacity;
    pthread_t* threads_ = nullptr;
    int32_t writeIndex_ = 0;
    int32_t readIndex_ = 0;
    ThreadPoolTask** taskSlots_ = nullptr;
    TaskHandle** handleSlots_ = nullptr;
    mutable sem_t lock_;
    sem_t tasksAvailable_;
    bool producerWaiting_ = false;
    sem_t spaceAvailable_;
    // Set once by the destructor; workers read it without the lock.
    std::atomic<bool> shuttingDown_{false};
    ThreadPool** threadContext_ = nullptr;
};

} // namespace scandor
