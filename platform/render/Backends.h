// The two backends: a real SDL window, and an offscreen software surface for
// tests and automation. Both draw with the same code.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace pt {

struct BackendOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Periodic Table";
};

// Fixed-step, no display or video driver needed; output is byte-identical run to run.
std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options);
// Null, with `error` set, when no display can be opened.
std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error);

// The first preferred locale's language ("ar", "fr"), or empty when the
// system names none (the C locale names none).
std::string SystemLanguageFromOS();

}  // namespace pt
