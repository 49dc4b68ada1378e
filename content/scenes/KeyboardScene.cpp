// The keyboard step of the table scene, built last: KeyboardFocus on the
// controllers and the focus ring as the canvas's last child, so the ring is
// drawn over everything of the interface; beside the focus, the reading of
// the cell under a finger for screen readers.
#include "app/capture/ScreenShoot.h"
#include "app/shell/KeyboardFocus.h"
#include "app/table/ElementUnderPointer.h"
#include "app/table/TableSearchField.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/TableScene.h"

namespace ptable {

void BuildKeyboard(pt::Scene& scene, TableSceneParts& parts) {
    if (!parts.startPtableApp) return;
    pt::Object* ring = AddFocusRing(parts.canvas);

    auto* focus = parts.controllers->AddComponent<KeyboardFocus>();
    focus->app = parts.startPtableApp;
    focus->player = parts.audioPlayer;
    focus->screenShoot = scene.FindComponent<ScreenShoot>();
    focus->ring = ring;
    // While the table's search holds text, Space is part of it and Enter is its own.
    if (const auto* search = scene.FindComponent<TableSearchField>())
        focus->typingText = [search] { return !search->Query().empty(); };

    parts.controllers->AddComponent<ElementUnderPointer>()->app = parts.startPtableApp;
}

}  // namespace ptable
