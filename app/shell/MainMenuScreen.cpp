#include "app/shell/MainMenuScreen.h"

#include <nlohmann/json.hpp>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
constexpr const char* kStartLogLine = "Haiii";
constexpr const char* kTableScene = "PtableScene";
}  // namespace

void MainMenuScreen::Start() {
    pt::Log::Write(kStartLogLine);
    pt::Ref(LoadingSign, "LoadingSign").GetObject().SetActive(false);
    pt::Ref(StartBton, "StartBton").GetObject().SetActive(true);
}

void MainMenuScreen::loadBodyScene() {
    pt::Ref(StartBton, "StartBton").GetObject().SetActive(false);
    pt::Ref(LoadingSign, "LoadingSign").GetObject().SetActive(true);
    // Single mode: the table scene replaces the menu at the end of this frame.
    pt::Engine::Current().LoadScene(kTableScene);
}

void MainMenuScreen::Describe(nlohmann::json& out) const {
    out["StartBton"] = pt::RefJson(StartBton);
    out["LoadingSign"] = pt::RefJson(LoadingSign);
}
