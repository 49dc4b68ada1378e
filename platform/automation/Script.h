// Automation scripts: one command a line, "#" starts a comment line.
//   frames N | wait SECONDS | click PATH | tap X Y | drag X1 Y1 X2 Y2
//   pinch X Y FACTOR | twist X Y DEGREES | dump FILE | screenshot FILE
//   expect-log TEXT | key NAME | type TEXT | quit
// PATH, FILE, NAME and TEXT are the rest of the line (names hold blanks).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace pt {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<double> numbers;  // frames, wait, tap, drag, pinch, twist
    std::string text;             // click, dump, screenshot, expect-log, key, type
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

// A `key` argument: an SDL key name ("Return", "Left", "A"), after any of the
// modifiers "Shift+", "Ctrl+", "Alt+" (any case). None for an unknown key.
std::optional<KeyEvent> ParseKeyChord(const std::string& text);
// Splits UTF-8 text into its characters; false for text that is not UTF-8.
bool SplitUtf8(const std::string& text, std::vector<std::string>& out);

// What a script may be: far more than any run needs, little enough that a
// wrong file (a device that never ends, a film) fails at once.
struct ScriptLimits {
    size_t maxBytes = size_t{1} << 20;  // 1 MiB
    size_t maxLineBytes = 4096;
};

// Reads a script: a file, or a pipe or device that ends within the limit.
// False, with `error` saying why, for nothing there, a folder, an unreadable
// file or one past maxBytes.
bool ReadScriptFile(const std::string& path, std::string& source, std::string& error,
                    const ScriptLimits& limits = {});
// Parses a whole script; the first bad line (one longer than maxLineBytes
// among them) is reported and nothing runs. Reasons quote the script's text
// through Printable.
std::optional<ScriptError> ParseScript(const std::string& source, std::vector<ScriptCommand>& out,
                                       const ScriptLimits& limits = {});

class ScriptRunner {
  public:
    explicit ScriptRunner(Engine& engine) : engine_(engine) {}
    // Runs commands in order, stepping frames as they need. Returns the first
    // failure; `quit` or the end of the script returns nothing.
    std::optional<ScriptError> Run(const std::vector<ScriptCommand>& commands);

  private:
    std::optional<std::string> Execute(const ScriptCommand& c);
    std::optional<std::string> Click(const std::string& path);
    void Frames(long long n);
    void Pointer(PointerAction action, int id, Vec2 p);
    Engine& engine_;
    bool quit_ = false;
};

}  // namespace pt
