// Keeps a text at the side it is read from: an Arabic text is aligned right,
// others left, as the player's track name. Every frame, as the player writes
// the name.
#pragma once

#include "platform/core/Component.h"

namespace ptable {

class AlignByReadingDirection : public pt::Component {
    PT_COMPONENT(AlignByReadingDirection)
  public:
    void Update() override;
};

}  // namespace ptable
