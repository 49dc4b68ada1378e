// The engine: scenes by name, the frame loop, game time, the main-thread
// dispatcher, frame tasks and device services. One engine is current at a
// time; app code reaches it through the static facades (Time, Scenes).
//
// One frame: input, start hooks of new components, per-frame hooks, resumed
// tasks, posted main-thread actions, drawing, end-of-frame tasks, destroys
// and scene switch.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Event.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"

namespace pt {

class Engine;

// The frames a display has been handed so far and the seconds they took to
// make, each from the start of its frame to its hand-over to the display,
// without the wait for the display's next frame (vsync, a page's animation
// frame): the work the frame loop itself does, for figures.
struct FrameWork {
    long long frames = 0;
    double seconds = 0;
};

// What a window or an offscreen surface provides to the frame loop.
class Backend {
  public:
    virtual ~Backend() = default;
    // Feeds pending OS events into the engine; false once the user quits.
    virtual bool PumpEvents(Engine& engine) = 0;
    virtual void DrawFrame(Engine& engine, Scene& scene) = 0;
    virtual void Present() = 0;
    virtual Vec2 ScreenSize() const = 0;
    virtual bool IsHeadless() const = 0;
    // Writes the frame drawn last as a PNG file; false (and a log line) on failure.
    virtual bool SavePng(const std::string& path) = 0;
    // None without a display to wait for (an offscreen surface keeps no clock).
    virtual FrameWork MeasuredFrameWork() const { return {}; }
    // Called when the app turns text input on or off; `field` is where the
    // text goes (window pixels), for the on-screen keyboard to keep clear of.
    virtual void TextInputChanged(bool on, const Rect& field) {
        (void)on;
        (void)field;
    }
    // The program's end when the process goes without freeing its memory:
    // closes what does not close with the process by itself (nothing
    // offscreen; a window's renderer, window and display connection, for
    // the GL driver finishes its own work there) and leaves the rest to the
    // system. The backend is neither used nor destroyed afterwards.
    virtual void CloseForProcessEnd() {}
};

// A part of the engine layer that joins the frame (UI input, audio mixer, ...).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // After time has advanced, before start hooks: input handling lives here.
    virtual void BeginFrame(Engine&, Scene&) {}
    // After drawing and the end-of-frame tasks.
    virtual void EndFrame(Engine&, Scene&) {}
    // Before a scene is torn down (scene switch or engine end).
    virtual void SceneUnloading(Engine&, Scene&) {}
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Scenes -----------------------------------------------------------
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(const std::string& name, SceneBuilder build);
    bool HasScene(const std::string& name) const;
    // Single mode: the new scene replaces the open one at the end of the
    // frame; with no scene open yet it is built at once.
    void LoadScene(const std::string& name);
    Scene* ActiveScene() const { return scene_.get(); }

    // Time -------------------------------------------------------------
    // Headless runs a fixed step; a window sets a real clock instead.
    void UseFixedStep(double seconds) {
        fixedStep_ = seconds;
        realClock_ = nullptr;
    }
    void UseRealClock(std::function<double()> nowSeconds) { realClock_ = std::move(nowSeconds); }
    double Time() const { return time_; }
    float DeltaTime() const { return static_cast<float>(deltaTime_); }
    long long FrameCount() const { return frame_; }

    // Frames ------------------------------------------------------------
    void SetBackend(Backend* backend) { backend_ = backend; }
    Backend* GetBackend() const { return backend_; }
    void AddSystem(EngineSystem* system) { systems_.push_back(system); }
    void RemoveSystem(EngineSystem* system);
    // One whole frame; false once the backend reports that the user quit.
    bool Step();
    // Frames until the user quits (or `maxFrames` when positive).
    void Run(long long maxFrames = 0);
    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    // Input -------------------------------------------------------------
    void QueuePointer(const PointerEvent& e) { pointerQueue_.push_back(e); }
    std::vector<PointerEvent> TakePointerEvents() { return std::exchange(pointerQueue_, {}); }
    // Gestures that no widget took; the touch components listen here.
    Event<const GestureEvent&> gestures;
    // Keys and typed text, delivered in the input step of the frame after
    // they were queued; listeners run in the order they were added.
    void QueueKey(const KeyEvent& e) { keyQueue_.push_back(e); }
    void QueueText(const TextInputEvent& e) { textQueue_.push_back(e); }
    std::vector<KeyEvent> TakeKeyEvents() { return std::exchange(keyQueue_, {}); }
    std::vector<TextInputEvent> TakeTextEvents() { return std::exchange(textQueue_, {}); }
    Event<KeyEvent&> keys;
    Event<const TextInputEvent&> textInput;
    // Where a person points, in window pixels, for a screen reader that reads
    // what lies under a finger: the first pointer held down (the input step
    // sets it each frame), else the mouse resting over the window with no
    // button held (the backend reports it; a touch screen has none).
    std::optional<Vec2> PointedAt() const { return heldPointer_ ? heldPointer_ : hover_; }
    void SetHeldPointer(std::optional<Vec2> at) { heldPointer_ = at; }
    void SetHover(std::optional<Vec2> at) { hover_ = at; }
    // Text input on: a phone raises its on-screen keyboard, kept clear of
    // `field` (window pixels). A desktop delivers typed text whether it is on
    // or not, so a hardware keyboard types without a tap first.
    void StartTextInput(const Rect& field);
    void StopTextInput();
    bool TextInputOn() const { return textInputOn_; }
    const Rect& TextInputField() const { return textInputField_; }

    // The app in the background (window minimised, phone app switched away).
    // The backend reports it; the count of entries lets a component that
    // missed the frames in between still see that it happened.
    void SetInBackground(bool inBackground);
    bool InBackground() const { return inBackground_; }
    long long BackgroundEntries() const { return backgroundEntries_; }

    // Main-thread dispatcher: safe from any thread; runs in a later frame.
    void Post(std::function<void()> action);

    // Tasks -------------------------------------------------------------
    void StartTask(Component* owner, Task task);
    void StopTasksOf(const Component* owner);
    size_t TaskCount() const;  // tasks still running

    Device device;

    // Runs `fn`, and logs instead of propagating any failure: a failure ends
    // only the hook, handler or task it happened in.
    static void Guarded(const char* where, const std::function<void()>& fn);

  private:
    struct RunningTask {
        Component* owner;
        Task::Handle handle;
    };
    void RunStarts(Scene& scene);
    void RunUpdates(Scene& scene);
    void ResumeTasks(bool endOfFrame);
    void Resume(RunningTask& t);
    void RunPosted();
    void SwitchScene();
    void Unload();

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    Backend* backend_ = nullptr;
    std::vector<EngineSystem*> systems_;
    std::vector<PointerEvent> pointerQueue_;
    std::vector<KeyEvent> keyQueue_;
    std::vector<TextInputEvent> textQueue_;
    std::optional<Vec2> heldPointer_;
    std::optional<Vec2> hover_;
    bool textInputOn_ = false;
    Rect textInputField_;
    std::vector<RunningTask> tasks_;
    Task::Handle running_{};
    bool killRunning_ = false;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;

    double fixedStep_ = 1.0 / 60.0;
    std::function<double()> realClock_;
    double clockStart_ = -1;
    double time_ = 0;
    double deltaTime_ = 0;
    long long frame_ = 0;
    bool quit_ = false;
    bool inBackground_ = false;
    long long backgroundEntries_ = 0;
    Engine* previous_ = nullptr;
};

// Static facade over the current engine's clock.
struct Time {
    static double time() { return Engine::Current().Time(); }
    static float deltaTime() { return Engine::Current().DeltaTime(); }
    static long long frameCount() { return Engine::Current().FrameCount(); }
};

}  // namespace pt
