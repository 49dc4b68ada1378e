// The set-up every in-process scene test starts from: a quiet log, the built
// resources, the app's scenes registered and a system language.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Interface.h"

namespace ptable::test {

inline void PrepareSceneEngine(pt::Engine& engine, const std::string& systemLanguage) {
    pt::Log::SetEcho(false);
    pt::Log::Clear();
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    ptable::RegisterScenes(engine);
    engine.device.systemLanguage = systemLanguage;
}

// The table scene in a headless engine that takes interface input, after
// its first frame.
class TableSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareSceneEngine(engine, "en");
        engine.device.headless = true;
        engine.AddSystem(&input);
        engine.LoadScene(ptable::kTableSceneName);
        engine.Step();
    }
    void TearDown() override { engine.RemoveSystem(&input); }

    pt::InterfaceInput input;
    pt::Engine engine;
};

}  // namespace ptable::test
