/*
 * Exercises the shared ThreadPool, which counts its users across acquire and release. The first
 * acquire asking for two or more threads creates the pool, later acquires share it, and the last
 * release destroys it. runAll runs a batch on the pool when one exists and inline in order
 * otherwise, skipping null tasks. enqueue hands back a TaskHandle that the caller waits on and
 * deletes. BlockingTask holds workers behind semaphore gates, so the full-queue and shutdown cases
 * can be reached in a fixed order. The fixture requires no pool and no users before each test and
 * releases every user afterwards.
 */
#include <semaphore.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core-utils/CoreUtils/Semaphore.h"
#include "core-utils/CoreUtils/ThreadPool.h"

namespace scandor {
namespace {

// Every test starts and ends without a pool and without users.
class ThreadPoolTest : public ::testing::Test {
protected:
    // ThreadPool state is process-wide and static, so a user left over from an earlier test would
    // show up here as a non-null instance or a non-zero count.
    void SetUp() override {
        ASSERT_EQ(ThreadPool::instance(), nullptr);
        ASSERT_EQ(ThreadPool::userCount(), 0);
    }
    // Releasing until the count reaches zero undoes any acquire that a failed assertion left
    // behind, and that last release must also destroy the pool.
    void TearDown() override {
        while (ThreadPool::userCount() > 0) ThreadPool::release();
        EXPECT_EQ(ThreadPool::instance(), nullptr);
    }
};

// Records the order tasks ran in.
class OrderTask : public ThreadPoolTask {
public:
    // The tasks only hold pointers, so the vector and mutex must outlive the batch. The lock would
    // let the tasks run on workers at once, though in the test that uses them runAll runs inline.
    OrderTask(int id, std::vector<int>* order, std::mutex* mutex) : id_(id), order_(order), mutex_(mutex) {}
    void run() override {
        std::lock_guard<std::mutex> lock(*mutex_);
        order_->push_back(id_);
    }

private:
    int id_;
    std::vector<int>* order_;
    std::mutex* mutex_;
};

// Writes its own slot without any lock: the waiter must see the write through the handle.
class SlotTask : public ThreadPoolTask {
public:
    SlotTask(int* slot, int value) : slot_(slot), value_(value) {}
    // The task adds rather than assigns, so a task run twice would leave twice its value in the
    // slot and fail the check.
    void run() override { *slot_ += value_; }

private:
    int* slot_;
    int value_;
};

// The counter is atomic because several workers may run tasks that share it at the same moment.
class CountTask : public ThreadPoolTask {
public:
    explicit CountTask(std::atomic<int>* counter) : counter_(counter) {}
    void run() override { counter_->fetch_add(1); }

private:
    std::atomic<int>* counter_;
};

// Occupies a worker: reports that it started, then waits for its gate.
class BlockingTask : public ThreadPoolTask {
public:
    // Both semaphores start at zero, so waitStarted blocks until run has begun and run blocks
    // until open is called; each post releases exactly one wait.
    BlockingTask() {
        Semaphore::init(started_, 0);
        Semaphore::init(gate_, 0);
    }
    ~BlockingTask() override {
        Semaphore::destroy(started_);
        Semaphore::destroy(gate_);
    }
    void run() override {
        Semaphore::post(started_);
        Semaphore::wait(gate_);
    }
    void waitStarted() { Semaphore::wait(started_); }
    void open() { Semaphore::post(gate_); }

private:
    sem_t started_;
    sem_t gate_;
};

// A single thread counts as a user but builds no pool, so runAll runs the tasks one by one on the
// calling thread and the order is exactly 0 to 4.
TEST_F(ThreadPoolTest, FewerThanTwoThreadsCountTheUserButRunInlineInOrder) {
    ThreadPool::acquire(1);
    EXPECT_EQ(ThreadPool::userCount(), 1);
    EXPECT_EQ(ThreadPool::instance(), nullptr);

    std::vector<int> order;
    std::mutex mutex;
    std::vector<std::unique_ptr<OrderTask>> tasks;
    std::vector<ThreadPoolTask*> batch;
    for (int i = 0; i < 5; ++i) {
        tasks.push_back(std::make_unique<OrderTask>(i, &order, &mutex));
        batch.push_back(tasks.back().get());
    }
    ThreadPool::runAll(batch);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    ThreadPool::release();
    EXPECT_EQ(ThreadPool::userCount(), 0);
}

// The first acquire fixes the size: acquire(8) adds a user to the existing 4-thread pool without
// resizing it, and only the release that takes the count from 1 to 0 destroys the pool.
TEST_F(ThreadPoolTest, LaterAcquiresShareTheFirstPoolAndTheLastReleaseDestroysIt) {
    ThreadPool::acquire(4);
    ThreadPool* pool = ThreadPool::instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->threadCount(), 4);
    ThreadPool::acquire(8);
    EXPECT_EQ(ThreadPool::instance(), pool);
    EXPECT_EQ(pool->threadCount(), 4);
    EXPECT_EQ(ThreadPool::userCount(), 2);

    ThreadPool::release();
    EXPECT_EQ(ThreadPool::instance(), pool);
    EXPECT_EQ(ThreadPool::userCount(), 1);
    ThreadPool::release();
    EXPECT_EQ(ThreadPool::instance(), nullptr);
    EXPECT_EQ(ThreadPool::userCount(), 0);
}

// acquire(0) counts a user without making a pool; acquire(2) then creates one, and the first
// release leaves it alive because a user remains.
TEST_F(ThreadPoolTest, ASingleThreadUserThenAPoolUser) {
    ThreadPool::acquire(0);
    EXPECT_EQ(ThreadPool::instance(), nullptr);
    ThreadPool::acquire(2);
    ASSERT_NE(ThreadPool::instance(), nullptr);
    EXPECT_EQ(ThreadPool::userCount(), 2);
    ThreadPool::release();
    EXPECT_NE(ThreadPool::instance(), nullptr);
    ThreadPool::release();
}

// A release with no users leaves the count at zero instead of going negative, so the later
// acquire(1) reads 1; TearDown releases that user.
TEST_F(ThreadPoolTest, ReleasingMoreThanAcquiredLeavesNoPoolAndNoCount) {
    ThreadPool::release();
    EXPECT_EQ(ThreadPool::userCount(), 0);
    ThreadPool::acquire(3);
    ThreadPool::release();
    ThreadPool::release();
    EXPECT_EQ(ThreadPool::userCount(), 0);
    EXPECT_EQ(ThreadPool::instance(), nullptr);
    ThreadPool::acquire(1);
    EXPECT_EQ(ThreadPool::userCount(), 1);
}

TEST_F(ThreadPoolTest, RunAllRunsEveryTaskOnceAndTheWaiterSeesItsWrites) {
    ThreadPool::acquire(4);
    ASSERT_NE(ThreadPool::instance(), nullptr);
    // Each round runs 257 tasks, a count that is not a multiple of the four workers. Every task
    // adds i + 1 to its own unlocked slot, so the check relies on runAll returning only after
    // every task has run and its write is visible.
    for (int round = 0; round < 20; ++round) {
        std::vector<int> slots(257, 0);
        std::vector<SlotTask> tasks;
        tasks.reserve(slots.size());
        std::vector<ThreadPoolTask*> batch;
        for (size_t i = 0; i < slots.size(); ++i) {
            tasks.emplace_back(&slots[i], static_cast<int>(i) + 1);
            batch.push_back(&tasks.back());
        }
        ThreadPool::runAll(batch);
        for (size_t i = 0; i < slots.size(); ++i) ASSERT_EQ(slots[i], static_cast<int>(i) + 1) << i;
    }
    // An empty batch must return without waiting for anything.
    ThreadPool::runAll({});
}

TEST_F(ThreadPoolTest, NullTasksAreRefusedAndSkipped) {
    std::atomic<int> counter{0};
    CountTask task(&counter);
    // With no pool the null entries are skipped and the one real task runs inline, taking the
    // counter to 1.
    ThreadPool::runAll({nullptr, &task, nullptr});
    EXPECT_EQ(counter.load(), 1);

    ThreadPool::acquire(2);
    ThreadPool* pool = ThreadPool::instance();
    ASSERT_NE(pool, nullptr);
    // enqueue refuses a null task by returning no handle. runAll on the pool still runs only the
    // real task, taking the counter from 1 to 2.
    EXPECT_EQ(pool->enqueue(nullptr), nullptr);
    ThreadPool::runAll({nullptr, &task, nullptr});
    EXPECT_EQ(counter.load(), 2);
}

// Two threads call runAll on one 3-worker pool at once, each on its own 40 slots. After 50 rounds
// every slot must read 50, which fails if a batch loses a task, runs one twice or returns before
// its own tasks finish.
TEST_F(ThreadPoolTest, TwoThreadsRunningBatchesAtOnce) {
    ThreadPool::acquire(3);
    ASSERT_NE(ThreadPool::instance(), nullptr);
    auto producer = [](std::vector<int>* slots) {
        for (int round = 0; round < 50; ++round) {
            std::vector<SlotTask> tasks;
            tasks.reserve(slots->size());
            std::vector<ThreadPoolTask*> batch;
            for (int& slot : *slots) {
                tasks.emplace_back(&slot, 1);
                batch.push_back(&tasks.back());
            }
            ThreadPool::runAll(batch);
        }
    };
    std::vector<int> a(40, 0), b(40, 0);
    std::thread first(producer, &a), second(producer, &b);
    first.join();
    second.join();
    EXPECT_EQ(a, std::vector<int>(40, 50));
    EXPECT_EQ(b, std::vector<int>(40, 50));
}

TEST_F(ThreadPoolTest, AProducerOnAFullQueueWaitsUntilTheQueueIsEmpty) {
    ThreadPool::acquire(2);
    ThreadPool* pool = ThreadPool::instance();
    ASSERT_NE(pool, nullptr);

    // The two blocking tasks hold both workers, so nothing enqueued after them can start until a
    // gate opens.
    BlockingTask first, second;
    TaskHandle* firstHandle = pool->enqueue(&first);
    TaskHandle* secondHandle = pool->enqueue(&second);
    first.waitStarted();
    second.waitStarted();

    // Both workers are busy: fill every free slot.
    std::atomic<bool> producerReturned{false};
    std::atomic<int> ranAfterReturn{0};
    std::atomic<int> ran{0};
    class ProbeTask : public ThreadPoolTask {
    public:
        ProbeTask(std::atomic<bool>* returned, std::atomic<int>* after, std::atomic<int>* ran)
            : returned_(returned), after_(after), ran_(ran) {}
        void run() override {
            if (returned_->load()) after_->fetch_add(1);
            ran_->fetch_add(1);
        }

    private:
        std::atomic<bool>* returned_;
        std::atomic<int>* after_;
        std::atomic<int>* ran_;
    };
    const int waiting = ThreadPool::kCapacity - 1;
    // The probes are copies of one prototype, so all of them share the same three atomics.
    std::vector<ProbeTask> probes(waiting, ProbeTask(&producerReturned, &ranAfterReturn, &ran));
    std::vector<TaskHandle*> handles;
    handles.reserve(waiting);
    for (ProbeTask& probe : probes) handles.push_back(pool->enqueue(&probe));
    for (TaskHandle* handle : handles) ASSERT_NE(handle, nullptr);

    std::atomic<int> extraRan{0};
    CountTask extra(&extraRan);
    TaskHandle* extraHandle = nullptr;
    // The extra enqueue runs on its own thread because it blocks while the queue is full.
    // extraHandle is written there and read only after join, which orders the write before the
    // read.
    std::thread producer([&] {
        extraHandle = pool->enqueue(&extra);
        producerReturned.store(true);
    });
    while (!pool->isProducerWaiting()) std::this_thread::yield();

    // One worker drains the queue alone; the producer must stay blocked until
    // every queued task has been taken, not just until a slot frees up.
    first.open();
    producer.join();
    ASSERT_NE(extraHandle, nullptr);
    // Each probe notes whether producerReturned was already set when it ran, so a zero count means
    // no probe ran after the producer's enqueue returned.
    for (TaskHandle* handle : handles) {
        handle->wait();
        delete handle;
    }
    EXPECT_EQ(ran.load(), waiting);
    EXPECT_EQ(ranAfterReturn.load(), 0);

    // The extra task is queued only once the producer gets through. The second gate opens last, so
    // both blocking handles can then be waited on and deleted.
    extraHandle->wait();
    delete extraHandle;
    EXPECT_EQ(extraRan.load(), 1);
    second.open();
    firstHandle->wait();
    secondHandle->wait();
    delete firstHandle;
    delete secondHandle;
}

TEST_F(ThreadPoolTest, ShutdownPostsTheHandlesOfQueuedTasksWithoutRunningThem) {
    ThreadPool::acquire(2);
    ThreadPool* pool = ThreadPool::instance();
    ASSERT_NE(pool, nullptr);

    BlockingTask first, second;
    std::vector<TaskHandle*> handles = {pool->enqueue(&first), pool->enqueue(&second)};
    first.waitStarted();
    second.waitStarted();

    std::atomic<int> counter{0};
    CountTask queued(&counter);
    for (int i = 0; i < 5; ++i) handles.push_back(pool->enqueue(&queued));

    // release runs on another thread because destroying the pool joins workers that are stuck in
    // BlockingTask::run, which would block this thread.
    std::thread releaser([] { ThreadPool::release(); });
    // The destructor joins the (blocked) workers, so the pool stays alive
    // until the gates open; once it refuses work, shutdown has begun.
    for (;;) {
        // Enqueues succeed until shutdown starts. The first null handle shows the pool now refuses
        // work, and every handle gathered before it belongs to a task that is still queued.
        TaskHandle* handle = pool->enqueue(&queued);
        if (handle == nullptr) break;
        handles.push_back(handle);
        std::this_thread::yield();
    }
    // Opening the gates lets both workers finish, so the join inside release can complete.
    first.open();
    second.open();
    releaser.join();

    // Shutdown must post every handle, including those of tasks that never ran, or wait would
    // block here. The counter staying at 0 shows the queued tasks were dropped rather than run.
    for (TaskHandle* handle : handles) {
        ASSERT_NE(handle, nullptr);
        handle->wait();
        delete handle;
    }
    EXPECT_EQ(counter.load(), 0);
    EXPECT_EQ(ThreadPool::instance(), nullptr);
    EXPECT_EQ(ThreadPool::userCount(), 0);
}

TEST_F(ThreadPoolTest, AHandleNobodyWaitsOnIsDeletedWithoutBlocking) {
    // Deleting a handle that was never posted, or one that was posted but never waited on, must
    // not block.
    delete new TaskHandle();
    TaskHandle* posted = new TaskHandle();
    posted->post();
    delete posted;
}

TEST_F(ThreadPoolTest, RepeatedStartAndStopWithWork) {
    for (int cycle = 0; cycle < 10; ++cycle) {
        // The thread count cycles through 2, 3 and 4, and each release must leave no pool before
        // the next acquire.
        ThreadPool::acquire(2 + cycle % 3);
        std::atomic<int> counter{0};
        std::vector<CountTask> tasks(30, CountTask(&counter));
        std::vector<ThreadPoolTask*> batch;
        for (CountTask& task : tasks) batch.push_back(&task);
        ThreadPool::runAll(batch);
        EXPECT_EQ(counter.load(), 30);
        ThreadPool::release();
        EXPECT_EQ(ThreadPool::instance(), nullptr);
    }
}

} // namespace
} // namespace scandor
