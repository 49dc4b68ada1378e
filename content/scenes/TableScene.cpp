/*
 * Lays out the table scene's root objects and canvas layers, then passes one parts record through
 * the build steps, where later steps read pointers that earlier ones stored. Registration ties the
 * menu and table scene names to their builders.
 */
#include "content/scenes/TableScene.h"

#include "content/scenes/Scenes.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/RectTransform.h"

namespace ptable {

void BuildTableBase(pt::Scene& scene, TableSceneParts& parts) {
    parts.camera = scene.CreateObject("Main Camera");
    parts.camera->transform.localPosition = {0, 0, -10};
    parts.camera->AddComponent<pt::Camera>();
    parts.controllers = scene.CreateObject("Controllers");
    parts.atomContainer = scene.CreateObject("AtomContainer");

    parts.canvas = scene.CreateObject("UICanvas");
    parts.canvas->AddComponent<pt::Canvas>();
    parts.canvas->AddComponent<pt::RectTransform>()->Stretch();
    // Creation order sets sibling order: the extras step later slips its own layer in at the
    // table's index plus one, so it lands between the table and Overlay.
    parts.atomLayer = AddUiObject(parts.canvas, "AtomView");
    parts.playerLayer = AddUiObject(parts.canvas, "Player");
    parts.controlsLayer = AddUiObject(parts.canvas, "Controls");
    parts.tableContainer = AddUiObject(parts.canvas, "Periodic table");
    parts.overlayLayer = AddUiObject(parts.canvas, "Overlay");
}

void BuildTableScene(pt::Scene& scene) {
    TableSceneParts parts;
    BuildTableBase(scene, parts);
    BuildAtomView(scene, parts);
    BuildPlayer(scene, parts);
    BuildShell(scene, parts);
    BuildTable(scene, parts);
    // Needs BuildTable first: it looks up the row layout added there and skips the group-number
    // padding when that is missing.
    BuildTableExtras(scene, parts);
    BuildArabicFixers(scene, parts);
    BuildAds(scene, parts);
    BuildCaptureAndLinks(scene, parts);
    BuildKeyboard(scene, parts);
}

void RegisterScenes(pt::Engine& engine) {
    engine.RegisterScene(kMenuSceneName, BuildMenuScene);
    engine.RegisterScene(kTableSceneName, BuildTableScene);
}

}  // namespace ptable
