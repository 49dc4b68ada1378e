// The table scene is built in steps, one file per subsystem, in this order:
// base (camera, canvas, layers), atom view, player, shell controls, table,
// Arabic fixers, adverts, capture and links. The order fixes the order of
// the start hooks: AtomChanger, then AudioPlayer, then StartPtableApp.
//
// Screen plan at the 1280 x 720 reference (landscape, y down in this note):
//   top bar      y 0..64     links, screenshot button (right), title (left)
//   left column  x 0..90     the view-control buttons
//   atom view    centre      the 3D model; info panel at the right (x 900..1270)
//   player       y 596..664  narration controls, bottom left and centre
//   banner       y 670..720  bottom centre, when adverts show
//   table        y 64..670   "Periodic table", drawn over the atom view
//   overlay      everything  help panel, advert warning
#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/Widgets.h"

class AtomChanger;
class AudioPlayer;
class StartPtableApp;
class PTable;
class GoogleAdMobController;

namespace ptable {

struct TableSceneParts {
    pt::Object* camera = nullptr;      // "Main Camera"
    pt::Object* controllers = nullptr; // "Controllers": the scene's script components
    pt::Object* atomContainer = nullptr;  // "AtomContainer" (top level)
    pt::Object* canvas = nullptr;      // "UICanvas" (top level, Canvas)
    // Layers under UICanvas, in drawing order.
    pt::Object* atomLayer = nullptr;     // "AtomView": texts of the atom view
    pt::Object* playerLayer = nullptr;   // "Player": narration controls
    pt::Object* controlsLayer = nullptr; // "Controls": view-control buttons, top bar
    pt::Object* tableContainer = nullptr;  // "Periodic table"
    pt::Object* overlayLayer = nullptr;  // "Overlay": help panel, advert warning

    AtomChanger* atomChanger = nullptr;
    AudioPlayer* audioPlayer = nullptr;
    StartPtableApp* startPtableApp = nullptr;
    PTable* ptable = nullptr;
    GoogleAdMobController* adMob = nullptr;
};

// A full-size interface object under `parent` (RectTransform stretched).
pt::Object* AddUiObject(pt::Object* parent, const std::string& name);

void BuildTableBase(pt::Scene& scene, TableSceneParts& parts);
void BuildAtomView(pt::Scene& scene, TableSceneParts& parts);
void BuildPlayer(pt::Scene& scene, TableSceneParts& parts);
void BuildShell(pt::Scene& scene, TableSceneParts& parts);
void BuildTable(pt::Scene& scene, TableSceneParts& parts);
void BuildArabicFixers(pt::Scene& scene, TableSceneParts& parts);
void BuildAds(pt::Scene& scene, TableSceneParts& parts);
void BuildCaptureAndLinks(pt::Scene& scene, TableSceneParts& parts);

}  // namespace ptable
