#include "platform/automation/Program.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "platform/ads/AdRuntime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/automation/Script.h"
#include "platform/core/HeapAhead.h"
#include "platform/core/Log.h"
#include "platform/core/Printable.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Resources.h"
#include "platform/render/Backends.h"
#include "platform/ui/Interface.h"

namespace fs = std::filesystem;

namespace pt {

namespace {

// What the heap is grown by ahead of the first frame: about what that frame
// takes (more would stay resident unused).
constexpr std::size_t kFirstFrameHeap = std::size_t{2} << 20;

bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (!end || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ValidLang(const std::string& s) {
    if (s.size() < 2 || s.size() > 8) return false;
    for (char c : s)
        if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/ptable";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/ptable";
    return (fs::temp_directory_path() / "ptable").string();
}

std::string ExeDir(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0 ? argv0 : ".", ec);
    return self.parent_path().string();
}

// Background decoding waits until the first frame has been drawn and shown:
// it holds the worker from the start and lets go at the start of frame two,
// after the first Present. Positions of playing sounds keep to the clock
// either way, so what plays and when is the same.
class FirstFrameDecodeHold final : public EngineSystem {
  public:
    FirstFrameDecodeHold() { AudioClip::HoldBackgroundDecoding(true); }
    ~FirstFrameDecodeHold() override { Release(); }
    void BeginFrame(Engine&, Scene&) override {
        if (framesEnded_ > 0) Release();
    }
    void EndFrame(Engine&, Scene&) override { ++framesEnded_; }

  private:
    void Release() {
        if (!held_) return;
        held_ = false;
        AudioClip::HoldBackgroundDecoding(false);
    }
    int framesEnded_ = 0;
    bool held_ = true;
};

// A window opens the sound card once its first frame is shown: opening it
// costs the start-up a good few milliseconds (more with a sound server), and
// until then nothing has played. The mixer stands at the start until the
// device pulls or, when it cannot be opened, game time advances it, so what
// plays, and from where, is the same.
class AudioDeviceAfterFirstFrame final : public EngineSystem {
  public:
    void BeginFrame(Engine&, Scene&) override {
        if (framesEnded_ == 0 || opened_) return;
        opened_ = true;
        std::string error;  // the device logs its own failure
        OpenAudioDevice(error);
    }
    void EndFrame(Engine&, Scene&) override { ++framesEnded_; }

  private:
    int framesEnded_ = 0;
    bool opened_ = false;
};

// Whether the program ends without handing back what is only memory to the
// system (the drawing backend's textures, faces and surface, in a window the
// display's resources too; the static objects), which takes all of it back
// with the process: a few milliseconds of freeing that nobody sees. Builds
// with sanitizers, and runs with PTABLE_FULL_TEARDOWN=1 (a leak checker such
// as valgrind), take everything down as before.
bool EndsWithoutTeardown() {
#if defined(PTABLE_FULL_TEARDOWN) || defined(__EMSCRIPTEN__)
    return false;
#else
    const char* full = std::getenv("PTABLE_FULL_TEARDOWN");
    return !full || !*full || std::string_view(full) == "0";
#endif
}

// What the static objects' destructors would do that anyone can see: the
// decode worker's notes on the clips it drops (first, as the worker writes
// them once the hold on it goes, before any destructor runs), the advert
// stand-in's last deliveries, the pool's last jobs; then every stream is
// flushed, as exit flushes them. Each log line was flushed when written, the
// scene (and with it every download) is gone, and the sound device closed,
// so nothing is cut short.
[[noreturn]] void EndProcess(int code) {
    AudioClip::StopBackgroundDecoding();
    ads_internal::Runtime::Get().StopWorkers();
    WorkerPool::Shared().Stop();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace

std::string UsageText() {
    return "usage: ptable [options]\n"
           "  --headless           run without a window (fixed 1/60 s steps)\n"
           "  --scene NAME         first scene (default: the start menu)\n"
           "  --lang CODE          system language, e.g. ar, en, fr\n"
           "  --platform NAME      android, ios or desktop\n"
           "  --script FILE        run automation commands from FILE\n"
           "  --frames N           stop after N frames\n"
           "  --log FILE           write the debug log to FILE instead of stderr\n"
           "  --data-dir DIR       persistent data folder\n"
           "  --device-root DIR    where absolute device paths are mapped\n"
           "  --resources DIR      resource folder\n"
           "  --size WxH           window or surface size (default 1280x720)\n"
           "  --help, --version\n";
}

std::optional<std::string> ParseOptions(int argc, char** argv, ProgramOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) -> std::optional<std::string> {
            if (i + 1 >= argc) return Printable(a) + " needs a value";
            into = argv[++i];
            if (into.empty()) return Printable(a) + " needs a non-empty value";
            return std::nullopt;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--scene") {
            if (auto e = value(o.scene)) return e;
        } else if (a == "--script") {
            if (auto e = value(o.script)) return e;
        } else if (a == "--log") {
            if (auto e = value(o.logFile)) return e;
        } else if (a == "--data-dir") {
            if (auto e = value(o.dataDir)) return e;
        } else if (a == "--device-root") {
            if (auto e = value(o.deviceRoot)) return e;
        } else if (a == "--resources") {
            if (auto e = value(o.resources)) return e;
        } else if (a == "--lang") {
            if (auto e = value(v)) return e;
            if (!ValidLang(v))
                return "--lang takes a language code such as ar, en or fr, not " + Quoted(v);
            o.lang = v.substr(0, 2);
            for (auto& ch : *o.lang)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        } else if (a == "--platform") {
            if (auto e = value(v)) return e;
            RuntimePlatform p;
            if (!Device::ParsePlatform(v, p))
                return "--platform takes android, ios or desktop, not " + Quoted(v);
            o.platform = v;
        } else if (a == "--frames") {
            if (auto e = value(v)) return e;
            if (!ParseInt(v, 1, 100000000, o.frames))
                return "--frames takes a whole number from 1, not " + Quoted(v);
        } else if (a == "--size") {
            if (auto e = value(v)) return e;
            size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 160, 7680, w) ||
                !ParseInt(v.substr(x + 1), 120, 4320, h))
                return "--size takes WIDTHxHEIGHT, e.g. 1280x720, not " + Quoted(v);
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            return "unknown option " + Quoted(a);
        }
    }
    return std::nullopt;
}

std::string FindResources(const char* argv0) {
    std::string dir = ExeDir(argv0);
    std::error_code ec;
    for (const std::string& c : {dir + "/resources", dir + "/../share/ptable/resources"})
        if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec).string();
    return dir + "/resources";
}

namespace {
int RunProgramUntilEnd(int argc, char** argv, const AppDescription& app);
}  // namespace

int RunProgram(int argc, char** argv, const AppDescription& app) {
    // Past a file size limit a write then fails, and is reported as such,
    // instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    int code = RunProgramUntilEnd(argc, argv, app);
    HostProgramEnded(code);
    if (EndsWithoutTeardown()) EndProcess(code);
    return code;
}

namespace {

int RunProgramUntilEnd(int argc, char** argv, const AppDescription& app) {
    ProgramOptions opt;
    if (auto err = ParseOptions(argc, argv, opt)) {
        std::fprintf(stderr, "%s: %s (see --help)\n", app.name.c_str(), err->c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("%s %s\n", app.name.c_str(), app.version.c_str());
        return 0;
    }
    if (!opt.logFile.empty() && !Log::SetFile(opt.logFile)) {
        std::fprintf(stderr, "%s: cannot write the log file %s\n", app.name.c_str(),
                     Quoted(opt.logFile).c_str());
        return 2;
    }

    std::vector<ScriptCommand> commands;
    if (!opt.script.empty()) {
        std::string source, error;
        if (!ReadScriptFile(opt.script, source, error)) {
            std::fprintf(stderr, "%s: %s\n", app.name.c_str(), error.c_str());
            return 2;
        }
        if (auto err = ParseScript(source, commands)) {
            std::fprintf(stderr, "%s:%d: %s\n", Printable(opt.script).c_str(), err->line,
                         err->reason.c_str());
            return 1;
        }
    }

    Resources::SetRoot(opt.resources.empty() ? FindResources(argv[0]) : opt.resources);
    std::error_code ec;
    if (!fs::is_directory(Resources::Root(), ec))
        Log::Write("[program] no resource folder at " + Resources::Root() +
                   "; going on without it");

    // Declared before the engine so that it lets the worker go only once the
    // scene is gone: a clip of the closing scene is then not decoded for nothing.
    FirstFrameDecodeHold decodeHold;
    Engine engine;
    Device& device = engine.device;
    device.headless = opt.headless;
    device.dataFolder = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
    device.deviceRoot = opt.deviceRoot.empty() ? device.dataFolder + "/device" : opt.deviceRoot;
    device.dataFolder = fs::absolute(device.dataFolder, ec).string();
    device.deviceRoot = fs::absolute(device.deviceRoot, ec).string();
    fs::create_directories(device.dataFolder, ec);
    if (ec)
        Log::Write("[program] cannot create the data folder " + device.dataFolder + ": " +
                   ec.message());
    if (opt.platform)
        Device::ParsePlatform(*opt.platform, device.platform);
    else if (std::string host = DevicePlatformFromOS(); !host.empty())
        Device::ParsePlatform(host, device.platform);
    device.systemLanguage = opt.lang ? *opt.lang : SystemLanguageFromOS();

    BackendOptions bo;
    bo.width = opt.width;
    bo.height = opt.height;
    // A script's `screenshot` reads the window between frames.
    bo.keepFrameForReading = !commands.empty();
    std::unique_ptr<Backend> backend;
    if (opt.headless) {
        backend = CreateHeadlessBackend(bo);
        if (!backend) {
            std::fprintf(stderr, "%s: could not create the offscreen surface\n", app.name.c_str());
            return 3;
        }
        engine.UseFixedStep(1.0 / 60.0);
    } else {
        std::string error;
        backend = CreateWindowBackend(bo, error);
        if (!backend) {
            std::fprintf(
                stderr,
                "%s: no display available (%s); run with --headless for a run without a window\n",
                app.name.c_str(), error.c_str());
            return 3;
        }
    }
    engine.SetBackend(backend.get());
    // While the scene loads and starts, a thread brings in the heap the first
    // frame fills (the table's adds some 2.3 MiB to it).
    HeapAhead heapAhead(kFirstFrameHeap);
    // A window plays through the sound card; without one (or when it cannot
    // be opened) the mixer is advanced by game time and the app runs silent.
    // Ahead of the audio system, so the frame it opens in is already pulled.
    AudioDeviceAfterFirstFrame audioDevice;
    if (!opt.headless) engine.AddSystem(&audioDevice);
    AudioSystem audio;
    engine.AddSystem(&audio);
    InterfaceInput input;
    engine.AddSystem(&input);
    engine.AddSystem(&decodeHold);

    app.registerScenes(engine);
    std::string first = opt.scene.empty() ? app.firstScene : opt.scene;
    if (!engine.HasScene(first)) {
        std::fprintf(stderr, "%s: no scene named %s\n", app.name.c_str(), Quoted(first).c_str());
        return 2;
    }
    engine.LoadScene(first);

    int code = 0;
    if (!commands.empty()) {
        ScriptRunner runner(engine);
        if (auto err = runner.Run(commands)) {
            std::fprintf(stderr, "%s:%d: %s\n", Printable(opt.script).c_str(), err->line,
                         err->reason.c_str());
            code = 1;
        }
        if (opt.frames > 0) engine.Run(opt.frames);
    } else {
        engine.Run(opt.frames);
    }
    // No frame is drawn any more: the pool's threads end while the scene goes.
    WorkerPool::Shared().BeginStop();
    engine.RemoveSystem(&decodeHold);
    engine.RemoveSystem(&input);
    engine.RemoveSystem(&audio);
    engine.RemoveSystem(&audioDevice);
    engine.SetBackend(nullptr);
    if (AudioDeviceIsOpen()) CloseAudioDevice();
    // The scene still goes in full below: its components stop their
    // downloads, let go of their clips and may log doing so.
    if (EndsWithoutTeardown()) {
        backend->CloseForProcessEnd();
        static_cast<void>(backend.release());
    }
    return code;
}

}  // namespace

}  // namespace pt
