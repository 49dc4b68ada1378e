/*
 * Detects a move to the background by a change in the engine's entry count, so several entries
 * between two frames cause a single pause.
 */
#include "app/narration/PauseInBackground.h"

#include <nlohmann/json.hpp>

#include "app/narration/AudioPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

void PauseInBackground::Start() {
    seenEntries_ = pt::Engine::Current().BackgroundEntries();
}

void PauseInBackground::Update() {
    const long long entries = pt::Engine::Current().BackgroundEntries();
    if (entries == seenEntries_) return;
    // Stored before the call, so an entry whose Pause throws is not retried next frame.
    seenEntries_ = entries;
    pt::Use(*this, &PauseInBackground::player).Pause();
}

void PauseInBackground::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["inBackground"] = pt::Engine::Current().InBackground();
}
