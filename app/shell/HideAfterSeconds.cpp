#include "app/shell/HideAfterSeconds.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

void HideAfterSeconds::Update() {
    auto& engine = pt::Engine::Current();
    // A gap in the frames this ran in means the object was hidden meanwhile:
    // a new showing starts a new count.
    if (lastFrame_ != engine.FrameCount() - 1) shownSince_ = engine.Time();
    lastFrame_ = engine.FrameCount();
    if (engine.Time() - shownSince_ + 1e-9 >= seconds) {
        GetObject().SetActive(false);
        lastFrame_ = -2;
    }
}

void HideAfterSeconds::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}
