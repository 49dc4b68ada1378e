// The scene dump: the whole scene state as JSON, for tests and outside checks.
//   {"scene": NAME, "frame": N, "time": SECONDS, "objects": [...], "device": {...}}
// Each object: {"name", "path", "active", "activeInHierarchy", "components", "children"};
// each component: {"type": ...} plus what its Describe writes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.h"

namespace pt {

nlohmann::json DumpScene(const Engine& engine);
nlohmann::json DumpObject(const Object& object);
// The dump as the text WriteDump writes: indented JSON, every text in it
// valid UTF-8 (a byte that is not becomes U+FFFD), so the file always parses.
std::string DumpText(const nlohmann::json& dump);
// Writes the dump to `path`, whole or not at all; false with `error` set
// when the file cannot be written.
bool WriteDump(const Engine& engine, const std::string& path, std::string& error);

}  // namespace pt
