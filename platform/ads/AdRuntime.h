// Inside the SDK stand-in (not for app code): the process-wide runtime that
// binds the SDK to the engine and scene it is used in, runs the worker
// threads, keeps the adverts of the current scene and the simulated clock.
//
// Locks, always taken in this order: delivery (shared while a worker raises
// events, exclusive while the scene that listens goes away), then state,
// then an advert's own. No lock is held while a listener runs, except the
// shared delivery lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace pt {

class Ad;
class AdsOverlay;
class Engine;

namespace ads_internal {

class Runtime {
  public:
    static Runtime& Get();
    ~Runtime();
    // The workers finish the jobs handed to them, then end (the program's
    // end; the destructor does the same).
    void StopWorkers();

    // Main thread: binds the SDK to the current engine's active scene (the
    // overlay is created there) and records the main thread. From any other
    // thread it throws std::logic_error naming `operation`.
    void EnsureBound(const char* operation);
    void Register(std::shared_ptr<Ad> ad);
    void Journal(std::string entry);

    // Main thread: `job` runs on the worker lane of `lane`, handed over at
    // the end of the frame, after the latency when `afterLatency`. Jobs of
    // one lane run in the order scheduled.
    void Schedule(std::uint64_t lane, std::function<void()> job, bool afterLatency);
    // Any thread: runs `action` on the main thread in a later frame, unless
    // the scene it was meant for has gone by then.
    void PostToMain(std::function<void()> action);
    // Any thread: the overlay brings the screen up to date with the adverts'
    // states, at once on the main thread, through PostToMain elsewhere.
    void VisualsChanged();
    // Main thread, at the end of every frame, from the overlay: due jobs go
    // to the workers.
    void Tick(double now);
    // The overlay's scene is going: drop its adverts and its pending work.
    void OverlayGone(const AdsOverlay* overlay);

    std::vector<std::shared_ptr<Ad>> Adverts() const;
    // True when a full-screen advert other than `except` is showing.
    bool FullScreenShowing(const Ad* except) const;

    // Options and SDK-wide state.
    std::atomic<bool> fill{true};
    std::atomic<double> latency{1.0};
    std::atomic<bool> iosPauseOnBackground{false};
    std::atomic<bool> initialized{false};
    void SetConfiguration(const RequestConfiguration& c);
    std::optional<RequestConfiguration> Configuration() const;
    std::vector<std::string> JournalLines() const;

    void WaitIdle();
    void Reset();

  private:
    Runtime();
    struct Job {
        std::uint64_t generation;
        std::function<void()> fn;
    };
    struct TimedJob {
        double due;
        std::uint64_t lane;
        Job job;
    };
    void Enqueue(std::uint64_t lane, Job job);
    void WorkerLoop(size_t lane);
    void SyncOverlay();
    bool OnMainThread() const;

    static constexpr size_t kLanes = 2;

    std::shared_mutex deliveryMutex_;
    std::atomic<std::uint64_t> generation_{1};

    mutable std::mutex stateMutex_;
    Engine* engine_ = nullptr;
    AdsOverlay* overlay_ = nullptr;
    std::thread::id mainThread_;
    std::vector<std::shared_ptr<Ad>> adverts_;
    std::vector<TimedJob> timed_;
    std::optional<RequestConfiguration> configuration_;
    std::vector<std::string> journal_;

    std::mutex laneMutex_;
    std::condition_variable laneWake_;
    std::condition_variable idle_;
    std::deque<Job> lanes_[kLanes];
    int inFlight_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;  // one a lane, from the first job on
};

}  // namespace ads_internal
}  // namespace pt
