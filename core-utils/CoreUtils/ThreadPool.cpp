/*
 * Keeps one process-wide pool in a lazily made shared state, counted by acquire and release under
 * a global semaphore lock. runAll either runs tasks inline or queues each one and then waits on
 * its handle. The pool stores task and handle pairs in a ring guarded by lock_. tasksAvailable_
 * counts queued entries for the workers, and spaceAvailable_ wakes a producer that found the ring
 * full once the workers drain it. Shutdown sets shuttingDown_, wakes and joins the workers, then
 * posts every handle still queued.
 */
#include "core-utils/CoreUtils/ThreadPool.h"

#include <new>

#include "core-utils/CoreUtils/Semaphore.h"

namespace scandor {

ThreadPool::SharedState::SharedState() {
    Semaphore::init(globalLock, 1);
}

ThreadPool::SharedState::~SharedState() {
    Semaphore::destroy(globalLock);
}

ThreadPool::SharedState& ThreadPool::sharedState() {
    // A function-local static, so the first call constructs it once even when several threads call
    // at the same time.
    static SharedState state;
    return state;
}

void ThreadPool::acquire(int threads) {
    SharedState& state = sharedState();
    Semaphore::wait(state.globalLock);
    // Fewer than two threads never creates a pool, and an existing pool is never replaced.
    if (threads >= 2 && state.pool.load(std::memory_order_relaxed) == nullptr) {
        ThreadPool* pool = new (std::nothrow) ThreadPool(threads);
        // No thread could be started (or no memory): keep running work inline.
        if (pool != nullptr && pool->threadCount_ == 0) {
            delete pool;
            pool = nullptr;
        }
        // Release store pairs with the acquire load in instance(), so a thread that sees the
        // pointer also sees a fully built pool.
        state.pool.store(pool, std::memory_order_release);
    }
    ++state.userCount;
    Semaphore::post(state.globalLock);
}

void ThreadPool::release() {
    SharedState& state = sharedState();
    Semaphore::wait(state.globalLock);
    // Tests the old value: 2 becomes 1 and the pool stays, 1 tears the pool down. An unmatched
    // release at 0 also tears down and resets the count to 0 rather than leaving it at -1.
    if (state.userCount-- <= 1) {
        delete state.pool.load(std::memory_order_relaxed);
        state.pool.store(nullptr, std::memory_order_release);
        state.userCount = 0;
    }
    Semaphore::post(state.globalLock);
}

ThreadPool* ThreadPool::instance() {
    return sharedState().pool.load(std::memory_order_acquire);
}

int32_t ThreadPool::userCount() {
    SharedState& state = sharedState();
    Semaphore::wait(state.globalLock);
    int32_t count = state.userCount;
    Semaphore::post(state.globalLock);
    return count;
}

void ThreadPool::runAll(const std::vector<ThreadPoolTask*>& tasks) {
    ThreadPool* pool = instance();
    if (pool == nullptr) {
        for (ThreadPoolTask* task : tasks) {
            if (task != nullptr) task->run();
        }
        return;
    }
    std::vector<TaskHandle*> handles;
    handles.reserve(tasks.size());
    // All tasks are queued before any wait, so the workers run them concurrently.
    for (ThreadPoolTask* task : tasks) handles.push_back(pool->enqueue(task));
    for (TaskHandle* handle : handles) {
        // A null handle comes from a null task, shutdown or no memory, and there is nothing to
        // wait on for it.
        if (handle == nullptr) continue;
        handle->wait();
        delete handle;
    }
}

ThreadPool::ThreadPool(int threads) {
    Semaphore::init(lock_, 1);
    Semaphore::init(tasksAvailable_, 0);
    Semaphore::init(spaceAvailable_, 0);
    // Any failed allocation returns with threadCount_ still 0, which acquire treats as no pool.
    threads_ = new (std::nothrow) pthread_t[threads];
    taskSlots_ = new (std::nothrow) ThreadPoolTask*[capacity_]();
    handleSlots_ = new (std::nothrow) TaskHandle*[capacity_]();
    // Workers get this heap-held pointer to the pool as their pthread argument.
    threadContext_ = new (std::nothrow) ThreadPool*(this);
    if (threads_ == nullptr || taskSlots_ == nullptr || handleSlots_ == nullptr || threadContext_ == nullptr) return;
    // The count follows the threads that really started, so shutdown wakes and joins only those.
    for (int i = 0; i < threads; ++i) {
        if (pthread_create(&threads_[i], nullptr, &ThreadPool::workerLoop, threadContext_) != 0) break;
        ++threadCount_;
    }
}

ThreadPool::~ThreadPool() {
    // Under lock_, one tasksAvailable_ post per started thread wakes every worker to see the flag.
    // The single spaceAvailable_ post frees a producer blocked on a full ring, which then returns
    // null.
    Semaphore::wait(lock_);
    shuttingDown_.store(true);
    for (int32_t i = 0; i < threadCount_; ++i) Semaphore::post(tasksAvailable_);
    Semaphore::post(spaceAvailable_);
    Semaphore::post(lock_);
    // Joining comes before freeing the arrays, because the workers read them.
    for (int32_t i = 0; i < threadCount_; ++i) pthread_join(threads_[i], nullptr);
    // The workers are gone: whatever is still queued never runs, but its waiter must return.
    if (handleSlots_ != nullptr) {
        // Walks the unconsumed entries with wraparound, for example read 99998 and write 1 visit
        // slots 99998, 99999 and 0.
        for (int32_t i = readIndex_; i != writeIndex_; i = (i + 1) % capacity_) {
            if (handleSlots_[i] != nullptr) handleSlots_[i]->post();
        }
    }
    delete[] threads_;
    delete[] taskSlots_;
    delete[] handleSlots_;
    delete threadContext_;
    Semaphore::destroy(lock_);
    Semaphore::destroy(tasksAvailable_);
    Semaphore::destroy(spaceAvailable_);
}

bool ThreadPool::isProducerWaiting() const {
    Semaphore::wait(lock_);
    bool waiting = producerWaiting_;
    Semaphore::post(lock_);
    return waiting;
}

TaskHandle* ThreadPool::enqueue(ThreadPoolTask* task) {
    if (task == nullptr) return nullptr;
    Semaphore::wait(lock_);
    if (shuttingDown_.load()) {
        Semaphore::post(lock_);
        return nullptr;
    }
    // The ring is full when advancing writeIndex_ would reach readIndex_, which keeps read ==
    // write meaning empty.
    if ((writeIndex_ + 1) % capacity_ == readIndex_) {
        // Set under lock_ so the worker that empties the ring sees it.
        producerWaiting_ = true;
        Semaphore::post(lock_);
        // Posted only once the queue is empty (or at shutdown), so there is room afterwards.
        Semaphore::wait(spaceAvailable_);
        Semaphore::wait(lock_);
        if (shuttingDown_.load()) {
            Semaphore::post(lock_);
            return nullptr;
        }
    }
    TaskHandle* handle = new (std::nothrow) TaskHandle();
    if (handle == nullptr) {
        Semaphore::post(lock_);
        return nullptr;
    }
    taskSlots_[writeIndex_] = task;
    handleSlots_[writeIndex_] = handle;
    writeIndex_ = (writeIndex_ + 1) % capacity_;
    Semaphore::post(lock_);
    // One post per queued entry, so the workers' waits track how many entries are readable.
    Semaphore::post(tasksAvailable_);
    return handle;
}

void* ThreadPool::workerLoop(void* context) {
    (*static_cast<ThreadPool**>(context))->work();
    return nullptr;
}

void ThreadPool::work() {
    for (;;) {
        Semaphore::wait(tasksAvailable_);
        // A wakeup from shutdown must not touch the ring.
        if (shuttingDown_.load()) return;

        Semaphore::wait(lock_);
        ThreadPoolTask* task = taskSlots_[readIndex_];
        TaskHandle* handle = handleSlots_[readIndex_];
        readIndex_ = (readIndex_ + 1) % capacity_;
        Semaphore::post(lock_);

        // Shutdown began during the dequeue: the task is skipped but its handle is posted, so the
        // waiter returns.
        if (shuttingDown_.load()) {
            handle->post();
            return;
        }
        task->run();
        // The handle is not touched after this post, because the waiter may delete it at once.
        handle->post();

        Semaphore::wait(lock_);
        // The waiting producer is released only when the ring is completely empty.
        if (producerWaiting_ && readIndex_ == writeIndex_) {
            producerWaiting_ = false;
            Semaphore::post(spaceAvailable_);
        }
        Semaphore::post(lock_);
    }
}

} // namespace scandor
