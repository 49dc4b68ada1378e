#include "content/scenes/Scenes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

// Not built yet: an empty canvas until the menu lands.
void BuildMenuScene(pt::Scene& scene) {
    pt::Object* canvas = scene.CreateObject("MenuCanvas");
    canvas->AddComponent<pt::Canvas>();
    canvas->AddComponent<pt::RectTransform>()->Stretch();
}

}  // namespace ptable
