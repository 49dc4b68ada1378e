// The advertising SDK stand-in, SDK-wide part: options, the request
// configuration, initialisation and the main-thread dispatcher.
//
// Threads: the SDK's calls are made on the main thread (the engine's); the
// initialisation callback and every advert event come on one of the SDK's
// worker threads. Nothing on a worker thread touches scene objects: what is
// visual is handed to the main thread through Engine::Post.
//
// Lifetime: the SDK lives with the scene in which it was first called. It
// puts a top-level object "AdsOverlay" into that scene, with a canvas of its
// own drawn over everything, where its adverts appear. When that scene goes,
// its adverts go with it and callbacks still pending for it are dropped, so
// no callback reaches a component that no longer exists.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace pt {

class AdNetwork {
  public:
    // iOS only: whether the app pauses while an advert covers it.
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool IOSAppPauseOnBackground();

    // Holds for initialisation and every later load.
    static void SetRequestConfiguration(const RequestConfiguration& config);
    // Unset until a configuration has been applied.
    static std::optional<RequestConfiguration> GetRequestConfiguration();

    // Starts the SDK. `onComplete` is called once, on a worker thread, when
    // initialisation is complete (after the simulated latency).
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();

    // The main-thread dispatcher, safe from any thread: `action` runs once,
    // on the main thread, during a later frame.
    static void PostToMainThread(std::function<void()> action);

    // Test and automation knobs -------------------------------------------
    // Game seconds from a load (or initialisation) to its outcome; 0 hands it
    // to a worker thread at once. Default 1 s.
    static void SetLatency(double gameSeconds);
    static double Latency();
    // Off: every load fails with "No fill". Default on.
    static void SetFill(bool serve);
    // Blocks until the worker threads have delivered everything due so far.
    static void WaitIdle();
    // The SDK calls made on the main thread, in order ("Initialize", ...).
    static std::vector<std::string> Journal();
    // Adverts of the current scene that are not destroyed.
    static size_t LiveAdCount(std::optional<AdKind> kind = std::nullopt);
    // Everything back to the state of a fresh process (drops all adverts).
    static void Reset();
};

}  // namespace pt
