/*
 * Switches two scene objects between a waiting and a loading state: Start sets the first,
 * loadBodyScene the second before it asks the engine for the table scene.
 */
#include "app/shell/MainMenuScreen.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace {
constexpr const char* kStartLogLine = "Haiii";
constexpr const char* kTableScene = "PtableScene";
}  // namespace

void MainMenuScreen::Start() {
    pt::Log::Write(kStartLogLine);
    pt::Use(*this, &MainMenuScreen::LoadingSign).GetObject().SetActive(false);
    pt::Use(*this, &MainMenuScreen::StartBton).GetObject().SetActive(true);
}

void MainMenuScreen::loadBodyScene() {
    // Both objects are switched before the load is requested, because the menu lasts only until
    // this frame ends.
    pt::Use(*this, &MainMenuScreen::StartBton).GetObject().SetActive(false);
    pt::Use(*this, &MainMenuScreen::LoadingSign).GetObject().SetActive(true);
    // Single mode: the table scene replaces the menu at the end of this frame.
    pt::Engine::Current().LoadScene(kTableScene);
}

void MainMenuScreen::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}
