/*
 * Runs advertising work for one engine and scene at a time: a call that needs a scene binds to the
 * current one and builds an overlay canvas there, and jobs wait in a timed list. A tick moves due
 * jobs onto lanes, worker threads run them, and work for the main thread goes back through the
 * engine's post queue. A generation number, raised when the binding is dropped, makes jobs and
 * posts from an earlier scene do nothing. Where both are held, deliveryMutex_ is taken before
 * stateMutex_.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/ads/AdRuntime.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace pt {

namespace ads_internal {

namespace {
constexpr const char* kOverlayName = "AdsOverlay";
// Above every canvas the app makes, so an advert covers the app.
constexpr int kOverlaySortingOrder = 1000;
constexpr double kDefaultLatency = 1.0;
}  // namespace

// Built on first use and destroyed at program exit, where the destructor joins the workers.
Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime() = default;

Runtime::~Runtime() {
    StopWorkers();
}

void Runtime::StopWorkers() {
    // The threads are swapped out under the lock but joined after it is released, because a worker
    // needs laneMutex_ to wake and leave. Jobs already in the lanes are still taken off before the
    // workers stop.
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(laneMutex_);
        stopping_ = true;
        workers.swap(workers_);
    }
    laneWake_.notify_all();
    for (auto& w : workers) w.join();
}

// False on each thread while no overlay is bound, so VisualsChanged then takes the posting path.
bool Runtime::OnMainThread() const {
    std::lock_guard lock(stateMutex_);
    return overlay_ && std::this_thread::get_id() == mainThread_;
}

void Runtime::EnsureBound(const char* operation) {
    {
        std::lock_guard lock(stateMutex_);
        // The thread is checked only while an overlay is bound; the call that binds makes its own
        // thread the main one.
        if (overlay_ && std::this_thread::get_id() != mainThread_)
            throw std::logic_error(std::string("advertising SDK: ") + operation +
                                   " must be called on the main thread");
    }
    if (!Engine::HasCurrent() || !Engine::Current().ActiveScene())
        throw std::logic_error(std::string("advertising SDK: ") + operation +
                               " needs a running engine with an open scene");
    Engine& engine = Engine::Current();
    Scene* scene = engine.ActiveScene();
    AdsOverlay* bound = nullptr;
    {
        std::lock_guard lock(stateMutex_);
        bound = overlay_;
        // Already bound to this engine and scene: nothing to build. Otherwise the lock ends with
        // this block, since OverlayGone takes stateMutex_ itself.
        if (bound && engine_ == &engine && bound->GetObject().GetScene() == scene) return;
    }
    // Another engine or scene took over (tests run engines one after another).
    if (bound) OverlayGone(bound);

    Object* root = scene->CreateObject(kOverlayName);
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<Canvas>()->sortingOrder = kOverlaySortingOrder;
    AdsOverlay* overlay = root->AddComponent<AdsOverlay>();
    // The overlay is built without the lock; engine, overlay and thread are then published
    // together, so readers never see half a binding.
    std::lock_guard lock(stateMutex_);
    engine_ = &engine;
    overlay_ = overlay;
    mainThread_ = std::this_thread::get_id();
}

void Runtime::Register(std::shared_ptr<Ad> ad) {
    std::lock_guard lock(stateMutex_);
    adverts_.push_back(std::move(ad));
}

void Runtime::Journal(std::string entry) {
    std::lock_guard lock(stateMutex_);
    journal_.push_back(std::move(entry));
}

std::vector<std::string> Runtime::JournalLines() const {
    std::lock_guard lock(stateMutex_);
    return journal_;
}

void Runtime::SetConfiguration(const RequestConfiguration& c) {
    std::lock_guard lock(stateMutex_);
    configuration_ = c;
}

std::optional<RequestConfiguration> Runtime::Configuration() const {
    std::lock_guard lock(stateMutex_);
    return configuration_;
}

std::vector<std::shared_ptr<Ad>> Runtime::Adverts() const {
    std::lock_guard lock(stateMutex_);
    return adverts_;
}

bool Runtime::FullScreenShowing(const Ad* except) const {
    // Adverts() hands back a copy, so the states are read with stateMutex_ released and the shared
    // pointers keep the adverts alive meanwhile.
    for (auto& ad : Adverts())
        if (ad.get() != except && ad->Kind() != AdKind::Banner && ad->State() == AdState::Showing)
            return true;
    return false;
}

void Runtime::Schedule(std::uint64_t lane, std::function<void()> job, bool afterLatency) {
    // The generation is stamped at scheduling, so a scene change before the job runs cancels it.
    // With a latency of 1.0 at engine time 5.2 the job falls due at 6.2 and goes out on the first
    // tick at or after that.
    Job j{generation_.load(), std::move(job)};
    double delay = afterLatency ? latency.load() : 0;
    // Even work due at once waits for the end of the frame, so what it posts
    // back lands in a frame of its own, not in whichever one the worker catches.
    std::lock_guard lock(stateMutex_);
    double now = engine_ ? engine_->Time() : 0;
    timed_.push_back({now + delay, lane, std::move(j)});
}

void Runtime::Enqueue(std::uint64_t lane, Job job) {
    {
        std::lock_guard lock(laneMutex_);
        // The workers start with the first job: a run that ends before an
        // advert's latency has passed never needs them, and then neither
        // starts nor joins threads.
        if (workers_.empty())
            for (size_t i = 0; i < kLanes; ++i) workers_.emplace_back([this, i] { WorkerLoop(i); });
        // Equal lane numbers share one queue and one worker, so their jobs run in the order they
        // were queued.
        lanes_[lane % kLanes].push_back(std::move(job));
    }
    // The workers share one condition variable, so waking a single one could pick a worker whose
    // lane is empty.
    laneWake_.notify_all();
}

void Runtime::Tick(double now) {
    std::vector<TimedJob> due;
    bool headless = false;
    {
        std::lock_guard lock(stateMutex_);
        // Due jobs keep their scheduling order, not the order of their times: one due at 3.0
        // scheduled before one due at 2.0 still goes first on a tick at 3.1.
        auto firstLater = std::stable_partition(timed_.begin(), timed_.end(),
                                                [now](const TimedJob& t) { return t.due <= now; });
        due.assign(std::make_move_iterator(timed_.begin()), std::make_move_iterator(firstLater));
        timed_.erase(timed_.begin(), firstLater);
        headless = engine_ && engine_->device.headless;
    }
    for (auto& t : due) Enqueue(t.lane, std::move(t.job));
    // Headless runs are repeatable frame for frame: the workers still deliver,
    // but the frame waits for them, so their posts always run in the next one.
    if (headless && !due.empty()) WaitIdle();
}

void Runtime::WorkerLoop(size_t lane) {
    std::unique_lock lock(laneMutex_);
    for (;;) {
        // Stopping also ends the wait, but a worker returns only once its own lane is empty.
        laneWake_.wait(lock, [&] { return stopping_ || !lanes_[lane].empty(); });
        if (lanes_[lane].empty()) return;  // stopping, nothing left
        Job job = std::move(lanes_[lane].front());
        lanes_[lane].pop_front();
        // Counted under the same lock as the removal, so WaitIdle cannot find the lanes empty
        // while this job is still to run. A job must not call WaitIdle itself: its own count would
        // keep it waiting.
        ++inFlight_;
        lock.unlock();
        {
            // Shared: workers deliver side by side; a scene going away waits
            // for the deliveries to its listeners to finish.
            std::shared_lock delivery(deliveryMutex_);
            // Checked under the shared lock: the generation is raised under the exclusive one, so
            // it cannot change while the job runs.
            if (job.generation == generation_.load()) {
                // An exception leaving a thread function would end the program; here it is logged
                // and the lane goes on.
                try {
                    job.fn();
                } catch (const std::exception& e) {
                    Log::Failure("advertising SDK worker", e.what());
                } catch (...) {
                    Log::Failure("advertising SDK worker", "unknown exception");
                }
            }
        }
        // What the job captured is released with no lock held and before the job counts as
        // finished, so WaitIdle returns after it is gone.
        job.fn = nullptr;
        lock.lock();
        --inFlight_;
        bool empty = std::all_of(std::begin(lanes_), std::end(lanes_),
                                 [](const std::deque<Job>& q) { return q.empty(); });
        if (empty && inFlight_ == 0) idle_.notify_all();
    }
}

void Runtime::WaitIdle() {
    std::unique_lock lock(laneMutex_);
    idle_.wait(lock, [&] {
        return inFlight_ == 0 && std::all_of(std::begin(lanes_), std::end(lanes_),
                                             [](const std::deque<Job>& q) { return q.empty(); });
    });
}

void Runtime::PostToMain(std::function<void()> action) {
    std::lock_guard lock(stateMutex_);
    if (!engine_) return;  // the scene it was meant for is gone
    std::uint64_t generation = generation_.load();
    // The generation is compared again when the action runs: posted at 3 and reached at 4, it is
    // dropped.
    engine_->Post([generation, action = std::move(action)] {
        if (Runtime::Get().generation_.load() == generation) action();
    });
}

void Runtime::SyncOverlay() {
    AdsOverlay* overlay = nullptr;
    std::vector<std::shared_ptr<Ad>> ads;
    {
        std::lock_guard lock(stateMutex_);
        overlay = overlay_;
        ads = adverts_;
    }
    // Sync runs on copies with stateMutex_ released, so it may call back into the runtime.
    if (overlay) overlay->Sync(ads);
}

void Runtime::VisualsChanged() {
    if (OnMainThread()) {
        SyncOverlay();
        return;
    }
    PostToMain([] { Runtime::Get().SyncOverlay(); });
}

void Runtime::OverlayGone(const AdsOverlay* overlay) {
    // Declared outside the block so that the list's references are let go after both locks.
    std::vector<std::shared_ptr<Ad>> dropped;
    {
        // Waits for running jobs to finish. A job may take stateMutex_ while holding the shared
        // lock, so the reverse order here could deadlock.
        std::unique_lock delivery(deliveryMutex_);
        std::lock_guard lock(stateMutex_);
        // A late call from an overlay that has been replaced leaves the new binding alone.
        if (overlay_ != overlay) return;
        generation_.fetch_add(1);
        engine_ = nullptr;
        overlay_ = nullptr;
        dropped.swap(adverts_);
        timed_.clear();
    }
}

void Runtime::Reset() {
    std::vector<std::shared_ptr<Ad>> dropped;
    {
        std::unique_lock delivery(deliveryMutex_);
        std::lock_guard lock(stateMutex_);
        generation_.fetch_add(1);
        engine_ = nullptr;
        overlay_ = nullptr;
        dropped.swap(adverts_);
        timed_.clear();
        configuration_.reset();
        journal_.clear();
    }
    fill = true;
    latency = kDefaultLatency;
    iosPauseOnBackground = false;
    // Jobs that were running have finished and queued ones are out of date, so a pending
    // Initialize cannot set this to true again.
    initialized = false;
    // The workers stay alive; they throw away the outdated jobs. The delivery lock must be free by
    // now, as they need it to do so.
    WaitIdle();
}

}  // namespace ads_internal

using ads_internal::Runtime;

void AdNetwork::SetiOSAppPauseOnBackground(bool pause) {
    auto& rt = Runtime::Get();
    rt.EnsureBound("SetiOSAppPauseOnBackground");
    rt.Journal(std::string("SetiOSAppPauseOnBackground(") + (pause ? "true" : "false") + ")");
    rt.iosPauseOnBackground = pause;
}

bool AdNetwork::IOSAppPauseOnBackground() {
    return Runtime::Get().iosPauseOnBackground;
}

void AdNetwork::SetRequestConfiguration(const RequestConfiguration& config) {
    auto& rt = Runtime::Get();
    rt.EnsureBound("SetRequestConfiguration");
    rt.Journal("SetRequestConfiguration");
    rt.SetConfiguration(config);
}

std::optional<RequestConfiguration> AdNetwork::GetRequestConfiguration() {
    return Runtime::Get().Configuration();
}

void AdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    auto& rt = Runtime::Get();
    rt.EnsureBound("Initialize");
    rt.Journal("Initialize");
    // onComplete runs on a worker thread after the latency, so work for the main thread must go
    // through PostToMainThread. It is never called if the binding is dropped first.
    rt.Schedule(
        0,
        [onComplete = std::move(onComplete)] {
            Runtime::Get().initialized = true;
            InitializationStatus status;
            status.adapterStates["HouseAds"] = "Ready";
            if (onComplete) onComplete(status);
        },
        true);
}

bool AdNetwork::IsInitialized() {
    return Runtime::Get().initialized;
}

void AdNetwork::PostToMainThread(std::function<void()> action) {
    Runtime::Get().PostToMain(std::move(action));
}

void AdNetwork::SetLatency(double gameSeconds) {
    // Negative values become 0. Jobs already scheduled keep their due time.
    Runtime::Get().latency = std::max(0.0, gameSeconds);
}

double AdNetwork::Latency() {
    return Runtime::Get().latency;
}

void AdNetwork::SetFill(bool serve) {
    Runtime::Get().fill = serve;
}

void AdNetwork::WaitIdle() {
    // Covers jobs already on the lanes, not those still waiting for their time.
    Runtime::Get().WaitIdle();
}

std::vector<std::string> AdNetwork::Journal() {
    return Runtime::Get().JournalLines();
}

size_t AdNetwork::LiveAdCount(std::optional<AdKind> kind) {
    size_t n = 0;
    for (auto& ad : Runtime::Get().Adverts())
        if ((!kind || ad->Kind() == *kind) && ad->State() != AdState::Destroyed) ++n;
    return n;
}

void AdNetwork::Reset() {
    Runtime::Get().Reset();
}

}  // namespace pt
