// The app's two scenes, built in code: the start menu and the table scene.
#pragma once

#include "platform/core/Engine.h"

namespace ptable {

inline constexpr const char* kMenuSceneName = "MenuScene";
inline constexpr const char* kTableSceneName = "PtableScene";

void RegisterScenes(pt::Engine& engine);
void BuildMenuScene(pt::Scene& scene);
void BuildTableScene(pt::Scene& scene);

}  // namespace ptable
