/*
 * Anchors the object's own text to the middle right or middle left, judging by how its current
 * content starts.
 */
#include "app/narration/AlignByReadingDirection.h"

#include "platform/core/Object.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Widgets.h"

namespace ptable {

void AlignByReadingDirection::Update() {
    auto& text = GetObject().Require<pt::Text>();
    text.alignment =
        pt::StartsRightToLeft(text.text) ? pt::TextAnchor::MiddleRight : pt::TextAnchor::MiddleLeft;
}

}  // namespace ptable
