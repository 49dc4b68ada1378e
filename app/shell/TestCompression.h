// TestCompression: an empty component that scenes may carry; it does nothing.
#pragma once

#include "platform/core/Component.h"

class TestCompression : public pt::Component {
    PT_COMPONENT(TestCompression)
  public:
    void Start() override {}
    void Update() override {}
};
