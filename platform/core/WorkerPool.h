// A few threads for short jobs that one frame needs done in parallel (lines
// of text drawn, parts of a picture filled). A thread starts when a job comes
// that no idle one can take, so a program that never queues one pays nothing
// for them, and one that queues a job at a time starts one thread. Every
// job is told which worker runs it, so a worker can keep state that must stay
// on one thread (its own font faces); the thread that waits for a batch takes
// that batch's jobs nobody has started yet, as `kCaller`. Where threads are
// not available or not wanted (the browser build: a page's workers may not
// have loaded while the frame waits), a pool of no threads runs every job on
// the thread that queues it, as `kCaller`.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pt {

class WorkerBatch;

class WorkerPool {
  public:
    // What a job gets when it runs on the thread that queued or waits for it.
    static constexpr int kCaller = -1;
    // A job gets the worker that runs it: 0 to Workers() - 1, or kCaller.
    using Job = std::function<void(int worker)>;

    // `workers` threads (none: every job runs inline).
    explicit WorkerPool(int workers);
    // Lets the threads finish the jobs already queued, then ends them.
    ~WorkerPool();
    // The same, ahead of the destructor (the program's end).
    void Stop();
    // Tells the threads to end once no job is left, without waiting for
    // them: they end while the caller does other work, and Stop then finds
    // them gone. Jobs queued after it run on the thread that queues them.
    void BeginStop();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The program's pool: a few threads, fewer on a machine of few cores,
    // none in the browser build.
    static WorkerPool& Shared();

    int Workers() const { return workers_; }

  private:
    friend class WorkerBatch;
    struct Entry {
        WorkerBatch* batch;
        Job job;
    };
    void Queue(WorkerBatch& batch, Job job);
    void Wait(WorkerBatch& batch);
    void Work(int worker);

    const int workers_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a job was queued, or the pool ends
    std::condition_variable done_;  // a job finished
    std::deque<Entry> queue_;
    bool stop_ = false;
    bool startFailed_ = false;
    int idle_ = 0;  // workers waiting for a job
    std::vector<std::thread> threads_;
};

// Jobs queued together and waited for together. Wait (or the destructor,
// which waits too) returns once every job queued so far has run.
class WorkerBatch {
  public:
    explicit WorkerBatch(WorkerPool& pool = WorkerPool::Shared()) : pool_(pool) {}
    ~WorkerBatch();
    WorkerBatch(const WorkerBatch&) = delete;
    WorkerBatch& operator=(const WorkerBatch&) = delete;

    void Run(WorkerPool::Job job);
    // Runs this batch's jobs that no worker has started, then waits for the
    // others. Rethrows the first exception a job threw (the other jobs still
    // ran); the batch can then take new jobs.
    void Wait();

  private:
    friend class WorkerPool;
    WorkerPool& pool_;
    int unfinished_ = 0;  // queued or running, under the pool's mutex
    std::exception_ptr failure_;
};

}  // namespace pt
