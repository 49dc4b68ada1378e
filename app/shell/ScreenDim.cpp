/*
 * Sets the device's sleep timeout once, when the component starts.
 */
#include "app/shell/ScreenDim.h"

#include "platform/core/Engine.h"

namespace {
constexpr int kNeverSleep = -1;
}  // namespace

void ScreenDim::Start() {
    pt::Engine::Current().device.sleepTimeout = kNeverSleep;
}
