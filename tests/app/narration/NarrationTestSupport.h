// Shared by the narration tests: clips of known lengths written into a
// temporary resource folder, and reading the player's state from the dump.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/narration/AudioPlayer.h"
#include "platform/audio/AudioFile.h"
#include "platform/automation/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ptable::testing {

namespace fs = std::filesystem;

// A quiet tone of exactly `seconds` (44.1 kHz mono).
inline pt::AudioData Tone(double seconds) {
    pt::AudioData d;
    d.channels = 1;
    d.sampleRate = 44100;
    // Rounded rather than truncated, so a product just below a whole number does not lose a frame.
    // Half a second gives 22050 samples.
    auto frames = static_cast<size_t>(std::llround(seconds * d.sampleRate));
    d.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i)
        d.samples[i] = 0.2f * static_cast<float>(std::sin(2 * 3.14159265 * 330.0 * i / 44100.0));
    return d;
}

inline void WriteClip(const fs::path& file, double seconds,
                      pt::AudioFileFormat format = pt::AudioFileFormat::Wav16) {
    fs::create_directories(file.parent_path());
    std::string error;
    // A fatal failure leaves only this function; the calling test carries on unless it checks for
    // it.
    ASSERT_TRUE(pt::WriteAudioFile(file.string(), format, Tone(seconds), error))
        << file << ": " << error;
}

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The dump of the first component of `type` in the scene.
inline nlohmann::json FindDescribed(const nlohmann::json& node, const std::string& type) {
    // The node itself is tried before its children, depth first. The empty defaults let nodes
    // without components or children pass through.
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (c.value("type", "") == type) return c;
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (auto found = FindDescribed(child, type); !found.is_null()) return found;
    // A null value means not found, which is what the recursion and PlayerDump test for.
    return nullptr;
}

inline nlohmann::json PlayerDump(const pt::Engine& engine) {
    // Every call takes a new dump, so the result is a snapshot; call again after each step.
    nlohmann::json dump = pt::DumpScene(engine);
    for (const auto& root : dump["objects"])
        if (auto found = FindDescribed(root, "AudioPlayer"); !found.is_null()) return found;
    return nullptr;
}

inline std::vector<std::string> Strings(const nlohmann::json& j) {
    // A key that is absent from the dump reads as null and gives an empty list instead of an
    // exception.
    return j.is_array() ? j.get<std::vector<std::string>>() : std::vector<std::string>{};
}

inline size_t CountLines(const std::string& line) {
    size_t n = 0;
    // Counts whole-line matches: the comparison adds 0 or 1.
    for (const auto& l : pt::Log::Lines()) n += l == line;
    return n;
}

inline bool HasLineStartingWith(const std::string& prefix) {
    for (const auto& l : pt::Log::Lines())
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace ptable::testing
