// What the two backends share beyond the Backend contract.
#pragma once

#include "platform/render/Backends.h"

namespace pt {

class DrawingBackend : public Backend {
  public:
    virtual RenderStats Stats() const = 0;
};

}  // namespace pt
