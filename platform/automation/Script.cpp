/*
 * Loads automation scripts and plays them against an engine. ReadScriptFile fetches a bounded
 * amount of text, ParseScript turns it into commands, and ScriptRunner::Run executes those in
 * order. Execute relies on the parser's checks: it indexes numbers and dereferences key chords
 * without testing again, so commands built elsewhere must keep the same rules. Input commands
 * queue pointer, key or text events and step frames in between, so a press and its release fall in
 * different frames. A quit request or the first failing command ends the run.
 */
#include "platform/automation/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/automation/Dump.h"
#include "platform/core/Log.h"
#include "platform/core/Printable.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"

namespace pt {

namespace {

// Pointer gestures are spread over this many frames so they read as motion.
constexpr int kGestureSteps = 12;
// Half the finger spacing of a scripted pinch or twist, in window pixels.
constexpr float kFingerRadius = 100;

// The argument shape of one command. With restOfLine set, the count in numbers is not consulted
// and the text must not be empty; otherwise the count must match exactly.
struct CommandForm {
    const char* name;
    int numbers;      // how many numeric arguments
    bool restOfLine;  // takes the rest of the line as text
};
// Names are matched with exact case. A command added here also needs a branch in Execute, which
// passes over a name it does not handle without an error.
constexpr CommandForm kCommands[] = {
    {"frames", 1, false},    {"wait", 1, false},      {"click", 0, true},  {"tap", 2, false},
    {"drag", 4, false},      {"pinch", 3, false},     {"twist", 3, false}, {"dump", 0, true},
    {"screenshot", 0, true}, {"expect-log", 0, true}, {"quit", 0, false},  {"key", 0, true},
    {"type", 0, true},
};

// Modifiers a `key` chord may hold before its key: "Shift+Tab", "Ctrl+Shift+Z".
struct ModifierPrefix {
    const char* prefix;
    bool KeyEvent::*flag;
};
// The prefixes must be lower case, because StartsWithIgnoringCase folds only the text, not the
// prefix.
constexpr ModifierPrefix kModifiers[] = {
    {"shift+", &KeyEvent::shift}, {"ctrl+", &KeyEvent::ctrl}, {"alt+", &KeyEvent::alt}};

// Strips "\r" too, so a script with CRLF line ends parses like one with plain newlines.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The whole word must be a number: "12px" fails because strtod stops at the 'p'. "1e999" fails
// through errno, while "inf" and "nan" convert without an error and are turned away by isfinite.
bool ParseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool StartsWithIgnoringCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() ||
            std::tolower(static_cast<unsigned char>(s[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

}  // namespace

// Peels modifiers off the front until a pass finds none, so their order is free. "Ctrl+Shift+Z"
// loses "Ctrl+" in the first pass and "Shift+" in the second, leaving "Z" for KeyFromName. The
// action is left for the caller to set.
std::optional<KeyEvent> ParseKeyChord(const std::string& text) {
    KeyEvent e;
    std::string rest = text;
    for (bool more = true; more;) {
        more = false;
        for (const auto& m : kModifiers) {
            size_t n = std::char_traits<char>::length(m.prefix);
            // "Keypad +" and "+" are keys of their own, not an empty modifier chord.
            if (rest.size() > n && StartsWithIgnoringCase(rest, m.prefix)) {
                e.*(m.flag) = true;
                rest = rest.substr(n);
                more = true;
            }
        }
    }
    auto key = KeyFromName(rest);
    if (!key) return std::nullopt;
    e.key = *key;
    return e;
}

// On failure, out keeps the characters found before the bad byte.
bool SplitUtf8(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // The leading byte gives the length. A continuation byte (0x80 to 0xBF) fits none of the
        // patterns, so a character cannot begin with one.
        size_t len = b < 0x80           ? 1
                     : (b >> 5) == 0x6  ? 2
                     : (b >> 4) == 0xE  ? 3
                     : (b >> 3) == 0x1E ? 4
                                        : 0;
        if (len == 0 || i + len > text.size()) return false;
        // Masks off the length bits: for two bytes 0x7F >> 2 is 0x1F, the five payload bits. Each
        // following byte then adds six more.
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Smallest code point for each length, indexed by len. 0xC0 0xAF decodes to 0x2F, below
        // the 0x80 that two bytes require, and is refused.
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // Overlong forms, surrogates and code points past Unicode are not text.
        if (cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return true;
}

bool ReadScriptFile(const std::string& path, std::string& source, std::string& error,
                    const ScriptLimits& limits) {
    source.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the script " + Quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Opening a folder for reading succeeds on POSIX and only the read would fail, so it is tested
    // here for a clearer message.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "the script " + Quoted(path) + " is a folder, not a file";
        return false;
    }
    // One byte past the limit tells a script that fits from one that does not.
    char buf[65536];
    for (;;) {
        // The size is at most maxBytes at this point, so at least one byte is requested and a
        // result of 0 can only mean the end. With the default limit, 1048576 bytes pass and one
        // more is refused.
        const size_t want = std::min(sizeof buf, limits.maxBytes + 1 - source.size());
        const ssize_t got = ::read(fd, buf, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The message is built before close, which may overwrite errno.
            error = "cannot read the script " + Quoted(path) + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        source.append(buf, static_cast<size_t>(got));
        if (source.size() > limits.maxBytes) {
            ::close(fd);
            source.clear();
            error = "the script " + Quoted(path) + " is larger than the " +
                    std::to_string(limits.maxBytes) + " bytes a script may have";
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Appends to out without clearing it. When an error is returned, the commands before the bad line
// are already in there, so the caller must look at the result before running them.
std::optional<ScriptError> ParseScript(const std::string& source, std::vector<ScriptCommand>& out,
                                       const ScriptLimits& limits) {
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so reported numbers match what an editor shows.
        ++lineNo;
        // Measured before trimming, so trailing blanks and a "\r" count towards the limit.
        if (raw.size() > limits.maxLineBytes)
            return ScriptError{lineNo, "the line is " + std::to_string(raw.size()) +
                                           " bytes long; a script line may have at most " +
                                           std::to_string(limits.maxLineBytes)};
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        size_t sp = line.find_first_of(" \t");
        std::string name = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp + 1));
        const CommandForm* form = nullptr;
        for (const auto& s : kCommands)
            if (name == s.name) form = &s;
        if (!form) return ScriptError{lineNo, "unknown command " + Quoted(name)};
        ScriptCommand c;
        c.line = lineNo;
        c.name = name;
        if (form->restOfLine) {
            if (rest.empty()) return ScriptError{lineNo, name + " needs an argument"};
            c.text = rest;
        } else {
            std::istringstream words(rest);
            std::string w;
            while (words >> w) {
                double v;
                if (!ParseNumber(w, v)) return ScriptError{lineNo, "not a number: " + Quoted(w)};
                c.numbers.push_back(v);
            }
            // Execute indexes numbers without a bounds check, so this exact count is what keeps
            // those accesses valid.
            if (static_cast<int>(c.numbers.size()) != form->numbers)
                return ScriptError{lineNo, name + " takes " + std::to_string(form->numbers) +
                                               " number(s), got " +
                                               std::to_string(c.numbers.size())};
        }
        if ((name == "frames" || name == "wait") && c.numbers[0] < 0)
            return ScriptError{lineNo, name + " needs a value of 0 or more"};
        // The cap also keeps the later conversion from double to long long in range.
        if (name == "frames" && c.numbers[0] > 1e8)
            return ScriptError{lineNo, "frames is limited to 100000000"};
        if (name == "wait" && c.numbers[0] > 1e6)
            return ScriptError{lineNo, "wait is limited to 1000000 seconds"};
        // A factor of 0 would bring both fingers together at the centre, and a negative one would
        // make them cross over.
        if (name == "pinch" && !(c.numbers[2] > 0))
            return ScriptError{lineNo, "pinch needs a factor above 0"};
        // Execute dereferences the same parse without a check, so an unknown key must be stopped
        // here.
        if (name == "key" && !ParseKeyChord(c.text))
            return ScriptError{lineNo, "unknown key " + Quoted(c.text) +
                                           " (SDL key names: Return, Escape, Left, A...)"};
        std::vector<std::string> characters;
        if (name == "type" && !SplitUtf8(c.text, characters))
            return ScriptError{lineNo, "type needs UTF-8 text"};
        out.push_back(std::move(c));
    }
    return std::nullopt;
}

// Tests for quit before each step, so a request made during one frame prevents the next.
void ScriptRunner::Frames(long long n) {
    for (long long i = 0; i < n && !engine_.QuitRequested(); ++i) engine_.Step();
}

void ScriptRunner::Pointer(PointerAction action, int id, Vec2 p) {
    PointerEvent e;
    e.action = action;
    e.pointerId = id;
    e.position = p;
    engine_.QueuePointer(e);
}

// Presses the centre of the object's rectangle rather than calling its handler, so the click takes
// the same route as pointer input. Returns a reason when the object cannot be reached that way.
std::optional<std::string> ScriptRunner::Click(const std::string& path) {
    Scene* scene = engine_.ActiveScene();
    if (!scene) return "no scene is open";
    Object* target = scene->Find(path);
    if (!target) return "no object at scene path " + Quoted(path);
    if (!target->ActiveInHierarchy()) return "object " + Quoted(path) + " is not shown";
    auto* rect = target->GetComponent<RectTransform>();
    if (!rect) return "object " + Quoted(path) + " is not an interface object";
    Vec2 size = engine_.GetBackend() ? engine_.GetBackend()->ScreenSize() : Vec2{1280, 720};
    // screenRect is read below, so the layout has to be current first; it runs again after Reveal
    // because that may move the target.
    LayoutInterface(*scene, size);
    // Inside a pannable area (a zoomed table) the object may lie out of view:
    // it is brought into view first, as a person would scroll to it.
    for (Object* o = target->Parent(); o; o = o->Parent()) {
        // Only the nearest enabled surface above the target is considered; disabled ones are
        // skipped.
        auto* surface = o->GetComponent<GestureSurface>();
        if (!surface || !surface->enabled) continue;
        const Rect area = InterfaceRect(*o);
        if (!area.Contains(rect->screenRect.Center())) {
            surface->Reveal(*target);
            LayoutInterface(*scene, size);
        }
        break;
    }
    Vec2 at = rect->screenRect.Center();
    // The test is on whatever lies at the centre, which may be a different object from the target.
    // The message names it to show what was in the way.
    Object* hit = HitTest(*scene, at);
    if (!hit || !ClickableFor(hit))
        return "nothing clickable at the centre of " + Quoted(path) + " (" +
               std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ")" +
               (hit ? ": hit " + Quoted(hit->Path()) : "");
    Pointer(PointerAction::Down, 0, at);
    Frames(1);
    Pointer(PointerAction::Up, 0, at);
    Frames(1);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::Execute(const ScriptCommand& c) {
    const auto& n = c.numbers;
    if (c.name == "frames") {
        // Fractions are cut off: "frames 2.5" steps two frames.
        Frames(static_cast<long long>(n[0]));
    } else if (c.name == "wait") {
        // The small tolerance in the loop keeps rounding in the clock from costing an extra frame.
        // "wait 0" steps none.
        double until = engine_.Time() + n[0];
        while (engine_.Time() + 1e-9 < until && !engine_.QuitRequested()) engine_.Step();
    } else if (c.name == "click") {
        return Click(c.text);
    } else if (c.name == "tap") {
        Vec2 p{float(n[0]), float(n[1])};
        Pointer(PointerAction::Down, 0, p);
        Frames(1);
        Pointer(PointerAction::Up, 0, p);
        Frames(1);
    } else if (c.name == "drag") {
        Vec2 a{float(n[0]), float(n[1])}, b{float(n[2]), float(n[3])};
        Pointer(PointerAction::Down, 0, a);
        Frames(1);
        // Dragging from x 0 to x 120 moves to 10, 20 and so on up to 120. The last move lands on
        // the end point, so the release adds no motion. With press and release the gesture takes
        // 14 frames.
        for (int i = 1; i <= kGestureSteps; ++i) {
            Pointer(PointerAction::Move, 0, a + (b - a) * (float(i) / kGestureSteps));
            Frames(1);
        }
        Pointer(PointerAction::Up, 0, b);
        Frames(1);
    } else if (c.name == "pinch" || c.name == "twist") {
        Vec2 centre{float(n[0]), float(n[1])};
        bool pinch = c.name == "pinch";
        // Places the fingers on opposite sides of the centre for progress t from 0 to 1. A pinch
        // by 2 widens the radius from 100 to 150 at t = 0.5 and 200 at the end. A twist by 90
        // keeps the radius and takes f1 from the right of the centre to above it.
        auto fingers = [&](float t, Vec2& f0, Vec2& f1) {
            float r = kFingerRadius * (pinch ? 1 + (float(n[2]) - 1) * t : 1);
            // Counter-clockwise on screen: y grows downwards, so the angle goes into -y.
            float a = pinch ? 0 : float(n[2]) * t * kDegToRad;
            Vec2 d{r * std::cos(a), -r * std::sin(a)};
            f0 = centre - d;
            f1 = centre + d;
        };
        Vec2 f0, f1;
        fingers(0, f0, f1);
        // Both presses are queued before the step, so the two-finger gesture begins in one frame.
        Pointer(PointerAction::Down, 0, f0);
        Pointer(PointerAction::Down, 1, f1);
        Frames(1);
        for (int i = 1; i <= kGestureSteps; ++i) {
            fingers(float(i) / kGestureSteps, f0, f1);
            Pointer(PointerAction::Move, 0, f0);
            Pointer(PointerAction::Move, 1, f1);
            Frames(1);
        }
        Pointer(PointerAction::Up, 1, f1);
        Pointer(PointerAction::Up, 0, f0);
        Frames(1);
    } else if (c.name == "key") {
        KeyEvent e = *ParseKeyChord(c.text);
        e.action = KeyAction::Down;
        engine_.QueueKey(e);
        Frames(1);
        // The release reuses the event, so it carries the same key and modifiers as the press.
        e.action = KeyAction::Up;
        engine_.QueueKey(e);
        Frames(1);
    } else if (c.name == "type") {
        // One character a frame, as a keyboard delivers them.
        std::vector<std::string> characters;
        // The result can be ignored because ParseScript refused text that does not split.
        SplitUtf8(c.text, characters);
        for (auto& ch : characters) {
            engine_.QueueText({ch});
            Frames(1);
        }
    } else if (c.name == "dump") {
        std::string error;
        if (!WriteDump(engine_, c.text, error)) return error;
    } else if (c.name == "screenshot") {
        Backend* b = engine_.GetBackend();
        if (!b) return "no backend to take a screenshot with";
        if (engine_.FrameCount() == 0) Frames(1);
        if (!b->SavePng(c.text)) return "could not write " + Quoted(c.text);
    } else if (c.name == "expect-log") {
        if (!Log::Contains(c.text)) return "no debug log line equals " + Quoted(c.text);
    } else if (c.name == "quit") {
        // Only sets the flag; Run tests it before the next command. It is not reset, so a later
        // Run on this runner executes nothing.
        quit_ = true;
    }
    return std::nullopt;
}

// Stops at the first failure and attaches the command's line number to the reason. Commands
// already run are not undone.
std::optional<ScriptError> ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const auto& c : commands) {
        // A quit requested by the program itself also ends the script, and counts as success.
        if (quit_ || engine_.QuitRequested()) break;
        // Start hooks run in the first frame: a scene is only there to touch,
        // look at or dump after it.
        if (engine_.FrameCount() == 0 && c.name != "frames" && c.name != "wait" && c.name != "quit")
            Frames(1);
        if (auto err = Execute(c)) return ScriptError{c.line, *err};
    }
    return std::nullopt;
}

}  // namespace pt
