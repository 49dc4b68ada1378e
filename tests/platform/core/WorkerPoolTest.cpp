// The worker pool: every job runs once, on a thread that matches its worker
// index, a wait covers the whole batch, and failures come back to the waiter.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

namespace pt {
namespace {

// No workers, a single one and several: with none, the jobs have to run on the calling thread.
constexpr int kPoolSizes[] = {0, 1, 3};

// Which thread ran each worker index, checked as jobs come in.
struct Threads {
    std::mutex mutex;
    std::map<int, std::thread::id> byWorker;
    bool consistent = true;
    // Called from several threads at once, hence the lock. The first thread seen for an index is
    // kept, and a later job with that index on another thread clears consistent for good.
    void Saw(int worker) {
        std::lock_guard<std::mutex> lock(mutex);
        auto [it, added] = byWorker.emplace(worker, std::this_thread::get_id());
        if (!added && it->second != std::this_thread::get_id()) consistent = false;
    }
};

TEST(WorkerPool, EveryJobRunsOnceOnTheThreadOfItsWorkerIndex) {
    for (int size : kPoolSizes) {
        SCOPED_TRACE("workers: " + std::to_string(size));
        WorkerPool pool(size);
        EXPECT_EQ(pool.Workers(), size);
        Threads threads;
        constexpr int kJobs = 300;
        std::atomic<int> runs[kJobs] = {};
        std::atomic<bool> badIndex{false};
        // Declared after the counters its jobs write to, so it is destroyed before them, and its
        // destructor waits for jobs still running.
        WorkerBatch batch(pool);
        for (int round = 0; round < 2; ++round) {  // a batch takes new jobs after a wait
            for (int i = 0; i < kJobs; ++i)
                batch.Run([&, i](int worker) {
                    // A job gets either kCaller or an index from 0 to size - 1; with three workers
                    // that is 0, 1 or 2.
                    if (worker != WorkerPool::kCaller && (worker < 0 || worker >= size))
                        badIndex = true;
                    threads.Saw(worker);
                    // Some jobs take a while, so a wait that returns early shows.
                    if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    runs[i].fetch_add(1);
                });
            batch.Wait();
            for (int i = 0; i < kJobs; ++i)
                ASSERT_EQ(runs[i].load(), round + 1) << "job " << i << " after round " << round;
        }
        EXPECT_FALSE(badIndex);
        EXPECT_TRUE(threads.consistent);
        // Index and thread must agree both ways: kCaller means the thread that made the batch, and
        // any other index means a different thread.
        for (auto& [worker, id] : threads.byWorker) {
            if (worker == WorkerPool::kCaller) {
                EXPECT_EQ(id, std::this_thread::get_id());
            } else {
                EXPECT_NE(id, std::this_thread::get_id());
            }
        }
        if (size == 0) {
            EXPECT_EQ(threads.byWorker.size(), 1u);  // the caller only
        }
    }
}

TEST(WorkerPool, WithoutWorkersAJobRunsBeforeRunReturns) {
    WorkerPool pool(0);
    WorkerBatch batch(pool);
    // A start value that no job of this pool can receive, so the check below fails if the job has
    // not run yet.
    int worker = 7;
    std::thread::id ranOn;
    batch.Run([&](int w) {
        worker = w;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(worker, WorkerPool::kCaller);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    batch.Wait();
}

// Jobs 3, 13, 23 and 33 throw, yet all 40 run, since a failure cancels nothing. The wait rethrows
// one exception, and the test looks only for "broke" because it does not fix which of the four
// comes back.
TEST(WorkerPool, AFailedJobIsRethrownByTheWaitAfterTheOthersRan) {
    for (int size : kPoolSizes) {
        SCOPED_TRACE("workers: " + std::to_string(size));
        WorkerPool pool(size);
        WorkerBatch batch(pool);
        std::atomic<int> ran{0};
        for (int i = 0; i < 40; ++i)
            batch.Run([&, i](int) {
                ran.fetch_add(1);
                if (i % 10 == 3) throw std::runtime_error("job " + std::to_string(i) + " broke");
            });
        try {
            batch.Wait();
            ADD_FAILURE() << "the wait did not rethrow";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("broke"), std::string::npos) << e.what();
        }
        EXPECT_EQ(ran.load(), 40);
        // The failure was handed over once: the next wait of the batch is clean.
        batch.Run([&](int) { ran.fetch_add(1); });
        EXPECT_NO_THROW(batch.Wait());
        EXPECT_EQ(ran.load(), 41);
    }
}

// When a batch goes out of scope without a wait, its destructor waits for the jobs and writes the
// failure to the log, as there is no caller left to rethrow to.
TEST(WorkerPool, ABatchLeftWithoutAWaitStillWaitsAndLogsItsFailure) {
    Log::SetEcho(false);
    for (int size : kPoolSizes) {
        SCOPED_TRACE("workers: " + std::to_string(size));
        // Emptied for each pool size, or the line logged by the previous size would pass the
        // check.
        Log::Clear();
        WorkerPool pool(size);
        std::atomic<int> ran{0};
        {
            WorkerBatch batch(pool);
            for (int i = 0; i < 10; ++i)
                batch.Run([&](int) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    ran.fetch_add(1);
                });
            // Without workers this job runs inside Run, and its exception must still be kept for
            // the batch, not thrown out of Run.
            batch.Run([](int) { throw std::runtime_error("left behind"); });
        }
        // Read right after the block closes: 10 proves that the destructor waited for the sleeping
        // jobs. The throwing job does not count itself.
        EXPECT_EQ(ran.load(), 10);
        bool logged = false;
        for (const std::string& line : Log::Lines())
            logged = logged || line.find("left behind") != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

// The slow job spins until release is set, and release is set only after the quick batch's wait
// returns. A wait that covered the whole pool would therefore never end.
TEST(WorkerPool, BatchesOfTwoThreadsWaitOnlyForTheirOwnJobs) {
    WorkerPool pool(2);
    std::atomic<bool> release{false};
    std::atomic<bool> slowDone{false};
    // One batch holds a worker until the other batch, queued after it, is done.
    WorkerBatch slow(pool);
    slow.Run([&](int) {
        while (!release) std::this_thread::yield();
        slowDone = true;
    });
    std::thread other([&] {
        WorkerBatch quick(pool);
        std::atomic<int> ran{0};
        for (int i = 0; i < 20; ++i) quick.Run([&](int) { ran.fetch_add(1); });
        quick.Wait();
        EXPECT_EQ(ran.load(), 20);
        // Still false for certain here, because the slow job cannot pass its loop before the next
        // line.
        EXPECT_FALSE(slowDone);
        release = true;
    });
    slow.Wait();
    EXPECT_TRUE(slowDone);
    other.join();
}

}  // namespace
}  // namespace pt
