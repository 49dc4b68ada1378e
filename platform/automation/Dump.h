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
// Writes the dump to `path`; false with `error` set when the file cannot be written.
bool WriteDump(const Engine& engine, const std::string& path, std::string& error);

}  // namespace pt
