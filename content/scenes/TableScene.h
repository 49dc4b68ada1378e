// The table scene is built in steps, one file per subsystem, in this order:
// base (camera, canvas, layers), atom view, player, shell controls, table,
// what the table offers beside its grid (key, search, numbers, facts), Arabic fixers, adverts,
// capture and links. The order fixes the order of the start hooks: AtomChanger, then AudioPlayer,
// then StartPtableApp.
//
// Where each part goes on screen is the screen plan's (app/shell/ScreenPlan.h).
#pragma once

#include "content/scenes/SceneKit.h"
#include "platform/core/Engine.h"
#include "platform/ui/Widgets.h"

class AtomChanger;
class AudioPlayer;
class StartPtableApp;
class PTable;
class GoogleAdMobController;

namespace ptable {

struct TableSceneParts {
    pt::Object* camera = nullptr;         // "Main Camera"
    pt::Object* controllers = nullptr;    // "Controllers": the scene's script components
    pt::Object* atomContainer = nullptr;  // "AtomContainer" (top level)
    pt::Object* canvas = nullptr;         // "UICanvas" (top level, Canvas)
    // Layers under UICanvas, in drawing order.
    pt::Object* atomLayer = nullptr;       // "AtomView": texts of the atom view
    pt::Object* playerLayer = nullptr;     // "Player": narration controls
    pt::Object* controlsLayer = nullptr;   // "Controls": view-control buttons, top bar
    pt::Object* tableContainer = nullptr;  // "Periodic table"
    pt::Object* overlayLayer = nullptr;    // "Overlay": help panel, advert warning

    AtomChanger* atomChanger = nullptr;
    AudioPlayer* audioPlayer = nullptr;
    StartPtableApp* startPtableApp = nullptr;
    PTable* ptable = nullptr;
    GoogleAdMobController* adMob = nullptr;
};

void BuildTableBase(pt::Scene& scene, TableSceneParts& parts);
void BuildAtomView(pt::Scene& scene, TableSceneParts& parts);
void BuildPlayer(pt::Scene& scene, TableSceneParts& parts);
void BuildShell(pt::Scene& scene, TableSceneParts& parts);
void BuildTable(pt::Scene& scene, TableSceneParts& parts);
void BuildTableExtras(pt::Scene& scene, TableSceneParts& parts);
void BuildArabicFixers(pt::Scene& scene, TableSceneParts& parts);
void BuildAds(pt::Scene& scene, TableSceneParts& parts);
void BuildCaptureAndLinks(pt::Scene& scene, TableSceneParts& parts);
void BuildKeyboard(pt::Scene& scene, TableSceneParts& parts);

}  // namespace ptable
