// The program: options, backend, resources and data folders, first scene,
// and an automation script when one is given.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace pt {

struct ProgramOptions {
    bool headless = false;
    std::string scene;  // empty: the app's first scene
    std::optional<std::string> lang;
    std::optional<std::string> platform;
    std::string script;
    long long frames = 0;  // 0: until quit (or the script's end)
    std::string logFile;
    std::string dataDir;
    std::string deviceRoot;
    std::string resources;
    int width = 1280, height = 720;
    bool help = false, version = false;
};

// Parses argv; returns an error text for a bad option or value.
std::optional<std::string> ParseOptions(int argc, char** argv, ProgramOptions& out);
std::string UsageText();

struct AppDescription {
    std::string name = "ptable";
    std::string version = "1.0.0";
    std::string firstScene;
    std::function<void(Engine&)> registerScenes;
};

// Exit codes: 0 fine, 1 a script command failed, 2 bad options, 3 no display.
int RunProgram(int argc, char** argv, const AppDescription& app);

// Where the resources are when no --resources is given: beside the program
// ("resources"), or in the installed share folder.
std::string FindResources(const char* argv0);

}  // namespace pt
