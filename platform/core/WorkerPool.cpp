#include "platform/core/WorkerPool.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace pt {

namespace {

#ifndef __EMSCRIPTEN__
// More threads than this would cost each its own stack, heap arena and
// whatever it keeps (font faces) for little: a frame's jobs are few and short.
constexpr int kMostWorkers = 3;

// The cores this process may run on: a program kept to two cores (taskset,
// a container's limit) gains nothing from a third thread.
int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}
#endif

int DefaultWorkers() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    const int cores = UsableCores();
    // One core stays the main thread's.
    return std::clamp(cores - 1, 0, kMostWorkers);
#endif
}

std::exception_ptr RunJob(const WorkerPool::Job& job, int worker) {
    try {
        job(worker);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

}  // namespace

WorkerPool::WorkerPool(int workers) : workers_(std::max(workers, 0)) {}

WorkerPool::~WorkerPool() {
    Stop();
}

void WorkerPool::BeginStop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
}

void WorkerPool::Stop() {
    BeginStop();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(threads_);
    }
    for (std::thread& t : threads) t.join();
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(DefaultWorkers());
    return pool;
}

void WorkerPool::Queue(WorkerBatch& batch, Job job) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A thread more only when the waiting jobs outnumber the idle workers:
    // each costs its start and its own stack and heap.
    const int count = static_cast<int>(threads_.size());
    if (count < workers_ && !stop_ && !startFailed_ &&
        queue_.size() + 1 > static_cast<size_t>(idle_)) {
        try {
            threads_.emplace_back([this, count] { Work(count); });
        } catch (const std::system_error& e) {
            // Whatever threads did start take the jobs; with none, they run inline.
            Log::Failure("worker pool", e.what());
            startFailed_ = true;
        }
    }
    if (threads_.empty() || stop_) {
        lock.unlock();
        std::exception_ptr failure = RunJob(job, kCaller);
        if (failure && !batch.failure_) batch.failure_ = failure;
        return;
    }
    ++batch.unfinished_;
    queue_.push_back({&batch, std::move(job)});
    lock.unlock();
    wake_.notify_one();
}

void WorkerPool::Wait(WorkerBatch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (batch.unfinished_ > 0) {
        // The newest first: the workers take the oldest, so the two meet late.
        auto it = std::find_if(queue_.rbegin(), queue_.rend(),
                               [&](const Entry& e) { return e.batch == &batch; });
        if (it == queue_.rend()) {
            done_.wait(lock);
            continue;
        }
        std::exception_ptr failure;
        {
            Job job = std::move(it->job);
            queue_.erase(std::next(it).base());
            lock.unlock();
            failure = RunJob(job, kCaller);
        }
        lock.lock();
        if (failure && !batch.failure_) batch.failure_ = failure;
        --batch.unfinished_;
    }
    std::exception_ptr failure = std::exchange(batch.failure_, nullptr);
    lock.unlock();
    if (failure) std::rethrow_exception(failure);
}

void WorkerPool::Work(int worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        --idle_;
        if (queue_.empty()) return;  // stopping, and nothing is left to do
        Entry e = std::move(queue_.front());
        queue_.pop_front();
        std::exception_ptr failure;
        {
            Job job = std::move(e.job);  // its captures go before the lock is taken again
            lock.unlock();
            failure = RunJob(job, worker);
        }
        lock.lock();
        if (failure && !e.batch->failure_) e.batch->failure_ = failure;
        if (--e.batch->unfinished_ == 0) done_.notify_all();
    }
}

WorkerBatch::~WorkerBatch() {
    try {
        Wait();
    } catch (const std::exception& e) {
        Log::Failure("worker job", e.what());
    } catch (...) {
        Log::Failure("worker job", "unknown exception");
    }
}

void WorkerBatch::Run(WorkerPool::Job job) {
    pool_.Queue(*this, std::move(job));
}

void WorkerBatch::Wait() {
    pool_.Wait(*this);
}

}  // namespace pt
