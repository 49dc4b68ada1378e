// ScreenDim: keeps the screen awake while its scene runs (narration is
// listened to without touching the phone).
#pragma once

#include "platform/core/Component.h"

class ScreenDim : public pt::Component {
    PT_COMPONENT(ScreenDim)
  public:
    // Start hook: the screen never sleeps from here on.
    void Start() override;
};
