// The set-up every in-process scene test starts from: a quiet log, the built
// resources, the app's scenes registered and a system language.
#pragma once

#include <string>

#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"

namespace ptable::test {

inline void PrepareSceneEngine(pt::Engine& engine, const std::string& systemLanguage) {
    pt::Log::SetEcho(false);
    pt::Log::Clear();
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    ptable::RegisterScenes(engine);
    engine.device.systemLanguage = systemLanguage;
}

}  // namespace ptable::test
