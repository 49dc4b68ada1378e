/*
 * Drives a scene frame by frame and owns the coroutine tasks that run beside its components. Step
 * advances the clock, then passes the scene through systems, hooks, tasks, posted actions and the
 * backend; LoadScene only leaves a name in pendingScene_, which Step acts on last, so no hook
 * loses its scene while running. Tasks live in tasks_ as coroutine handles that Resume runs and
 * frees, while running_ and killRunning_ let a task be stopped from inside itself. Hooks, actions
 * and scene builders run guarded, so an exception is logged and the frame goes on.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/core/Log.h"

namespace pt {

namespace {
Engine* g_current = nullptr;
// A stalled window (a drag of the title bar, a breakpoint) must not make
// game time jump by seconds in one frame.
constexpr double kMaxRealDelta = 0.1;
// Slack for rounding: a deadline reached by adding seconds may sit a hair above the frame time
// meant to meet it, which would cost the task one more frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

void WaitSeconds::await_suspend(Task::Handle h) const {
    h.promise().wait = WaitKind::Seconds;
    // The deadline is in game time, so a wait of 0.1 begun at 0.5 ends in the first frame at 0.6
    // or later, however long the frames really took.
    h.promise().resumeAt = Engine::Current().Time() + seconds;
}

// Engines nest: each remembers the one it displaced, so they must be destroyed in reverse order of
// creation.
Engine::Engine() : previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // Unloading comes first so that code run by the teardown still finds this engine through
    // Current().
    Unload();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder build) {
    builders_[name] = std::move(build);
}

bool Engine::HasScene(const std::string& name) const {
    return builders_.count(name) > 0;
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) throw std::runtime_error("no scene named '" + name + "'");
    pendingScene_ = name;
    // During a frame the name just waits, and a second call before the switch replaces the first.
    if (!scene_) SwitchScene();
}

// Step iterates over systems_ directly, so a system must not be added or removed from inside a
// system hook.
void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

namespace {

// What Guarded does, for any callable: the start and per-frame hooks of
// every component go through it each frame, without a std::function made
// around each.
template <typename F>
void RunGuarded(const char* where, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Failure(where, e.what());
    } catch (...) {
        Log::Failure(where, "unknown exception");
    }
}

}  // namespace

void Engine::Guarded(const char* where, const std::function<void()>& fn) {
    RunGuarded(where, fn);
}

void Engine::StartTextInput(const Rect& field) {
    // A field that has moved is reported again even though input is already on; an identical one
    // is not.
    if (textInputOn_ && field == textInputField_) return;
    textInputOn_ = true;
    textInputField_ = field;
    if (backend_) backend_->TextInputChanged(true, field);
}

void Engine::StopTextInput() {
    if (!textInputOn_) return;
    textInputOn_ = false;
    if (backend_) backend_->TextInputChanged(false, textInputField_);
}

void Engine::Post(std::function<void()> action) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(action));
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> actions;
    {
        // The lock covers only the swap. An action may itself call Post, which would deadlock if
        // the mutex were still held; what it posts runs in the next frame.
        std::lock_guard lock(postMutex_);
        actions.swap(posted_);
    }
    for (auto& a : actions) Guarded("main-thread action", a);
}

void Engine::StartTask(Component* owner, Task task) {
    if (!task.Valid()) return;
    RunningTask t{owner, task.Release()};
    // The task runs at once up to its first suspension, and is kept only if it has not finished by
    // then.
    Resume(t);
    if (t.handle) tasks_.push_back(t);
}

void Engine::Resume(RunningTask& t) {
    t.handle.promise().wait = WaitKind::None;
    // Resume can nest, since a running task may start another. The outer task and its kill flag
    // are saved here and put back after the inner one returns.
    Task::Handle outer = std::exchange(running_, t.handle);
    bool outerKill = std::exchange(killRunning_, false);
    t.handle.resume();
    bool killed = std::exchange(killRunning_, outerKill);
    running_ = outer;
    auto& p = t.handle.promise();
    if (p.failure) {
        try {
            std::rethrow_exception(p.failure);
        } catch (const std::exception& e) {
            Log::Failure(t.owner ? t.owner->TypeName() : "frame task", e.what());
        } catch (...) {
            Log::Failure(t.owner ? t.owner->TypeName() : "frame task", "unknown exception");
        }
    }
    if (killed || t.handle.done()) {
        t.handle.destroy();
        t.handle = {};
    }
}

size_t Engine::TaskCount() const {
    return std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return bool(t.handle); });
}

void Engine::StopTasksOf(const Component* owner) {
    for (auto& t : tasks_) {
        if (t.owner == owner && t.handle) {
            // A task cannot free itself mid-run; it is freed when it next suspends.
            if (t.handle == running_)
                killRunning_ = true;
            else
                t.handle.destroy();
            // The entry is emptied, not erased, because ResumeTasks may be walking tasks_ by
            // index; it drops empty entries at its end.
            t.handle = {};
        }
    }
}

void Engine::ResumeTasks(bool endOfFrame) {
    // Tasks started while resuming wait for the next pass.
    size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        // Works on a copy, as the resumed task may start others and make tasks_ reallocate; the
        // handle is written back by index.
        RunningTask t = tasks_[i];
        if (!t.handle) continue;
        // Deactivating the object ends its tasks for good rather than pausing them. The
        // component's own enabled flag is not looked at.
        if (!t.owner || !t.owner->GetObject().ActiveInHierarchy()) {
            t.handle.destroy();
            tasks_[i].handle = {};
            continue;
        }
        auto& p = t.handle.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::Seconds:
                ready = !endOfFrame && time_ + kTimeEpsilon >= p.resumeAt;
                break;
            case WaitKind::NextFrame:
                ready = !endOfFrame;
                break;
            case WaitKind::Until: {
                if (endOfFrame) break;
                bool holds = false;
                // A condition that throws counts as not met: the failure is logged and the task
                // asks again next frame.
                Guarded("wait condition", [&] { holds = p.condition(); });
                ready = holds;
                break;
            }
            case WaitKind::None:
                ready = !endOfFrame;
                break;
        }
        if (!ready) continue;
        Resume(t);
        tasks_[i].handle = t.handle;
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t.handle; }),
                 tasks_.end());
}

void Engine::RunStarts(Scene& scene) {
    const auto& comps = scene.Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i];
        if (!c || c->started_ || !c->enabled || !c->GetObject().ActiveInHierarchy()) continue;
        // Marked before the call, so a Start that throws is not tried again.
        c->started_ = true;
        RunGuarded(c->TypeName(), [c] { c->Start(); });
    }
}

void Engine::RunUpdates(Scene& scene) {
    const auto& comps = scene.Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i];
        // A component added or enabled after this frame's start pass has no Update until a later
        // pass has started it.
        if (!c || !c->started_ || !c->enabled || !c->GetObject().ActiveInHierarchy()) continue;
        RunGuarded(c->TypeName(), [c] { c->Update(); });
    }
}

bool Engine::Step() {
    if (backend_ && !backend_->PumpEvents(*this)) quit_ = true;

    if (realClock_) {
        double now = realClock_();
        // A negative clockStart_ means no reading yet, so the first frame has a delta of 0. A
        // stall of 2.5 s advances the game by 0.1 s.
        deltaTime_ = clockStart_ < 0 ? 0 : std::clamp(now - clockStart_, 0.0, kMaxRealDelta);
        clockStart_ = now;
        time_ += deltaTime_;
    } else {
        deltaTime_ = frame_ == 0 ? 0 : fixedStep_;
        // Multiplied rather than summed, so rounding does not pile up: with a step of 1/60, frame
        // 3 is at 0.05 s.
        time_ = static_cast<double>(frame_) * fixedStep_;
    }

    if (scene_) {
        Scene& scene = *scene_;
        for (auto* s : systems_) Guarded("input", [&] { s->BeginFrame(*this, scene); });
        RunStarts(scene);
        RunUpdates(scene);
        ResumeTasks(false);
        RunPosted();
        if (backend_) {
            Guarded("drawing", [&] { backend_->DrawFrame(*this, scene); });
        }
        ResumeTasks(true);
        for (auto* s : systems_) Guarded("end of frame", [&] { s->EndFrame(*this, scene); });
        if (backend_) backend_->Present();
        scene.ApplyDestroys();
    } else {
        RunPosted();
    }
    ++frame_;
    if (!pendingScene_.empty()) SwitchScene();
    return !quit_;
}

void Engine::SetInBackground(bool inBackground) {
    // Only the change into the background counts: true, true, false, true makes two entries.
    if (inBackground && !inBackground_) ++backgroundEntries_;
    inBackground_ = inBackground;
}

void Engine::Run(long long maxFrames) {
    for (long long n = 0; !quit_ && (maxFrames <= 0 || n < maxFrames); ++n) Step();
}

void Engine::Unload() {
    if (!scene_) return;
    // The field that asked for the keyboard goes with its scene.
    StopTextInput();
    for (auto* s : systems_) Guarded("scene unload", [&] { s->SceneUnloading(*this, *scene_); });
    // Task frames go before the scene, as their locals may still refer to its objects.
    for (auto& t : tasks_)
        if (t.handle) t.handle.destroy();
    tasks_.clear();
    scene_.reset();
}

void Engine::SwitchScene() {
    // Taken out first, so a LoadScene made by the builder stays pending until the end of the next
    // frame.
    std::string name = std::exchange(pendingScene_, {});
    Unload();
    scene_ = std::make_unique<Scene>(name);
    Scene* s = scene_.get();
    // A builder that throws leaves the scene open with whatever it had added so far.
    Guarded("scene build", [&] { builders_.at(name)(*s); });
}

}  // namespace pt
