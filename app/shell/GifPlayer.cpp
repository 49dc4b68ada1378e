/*
 * Turns game time into an index into the frame list and puts that frame on the raw image of the
 * same object. Start looks the image up once and Update uses it from then on; playback stores no
 * position of its own, so the clock alone decides the frame.
 */
#include "app/shell/GifPlayer.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace ptable {

int GifFrameIndex(float gameTime, int framesPerSecond, int frameCount) {
    if (frameCount <= 0) throw std::runtime_error("GifPlayer has no frames to show");
    // At 10 frames a second, 1.25 s gives tick 12, which wraps to index 0 of 12 frames.
    const int tick = static_cast<int>(gameTime * static_cast<float>(framesPerSecond));
    return tick % frameCount;
}

}  // namespace ptable

void GifPlayer::Start() {
    img = GetObject().GetComponent<pt::RawImage>();
}

void GifPlayer::Update() {
    pt::RawImage& image = pt::Use(*this, &GifPlayer::img);
    const float now = static_cast<float>(pt::Time::time());
    // at(): a negative rate gives a negative index, which must fail loudly, not read wild.
    const int index = ptable::GifFrameIndex(now, framesPerSecond, static_cast<int>(frames.size()));
    image.texture = frames.at(static_cast<size_t>(index));
}

void GifPlayer::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    auto names = nlohmann::json::array();
    for (const auto& f : frames) names.push_back(f ? nlohmann::json(f->name) : nullptr);
    out["frames"] = names;
}
