// The automation script parser and the scene dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/automation/Dump.h"
#include "platform/automation/Script.h"
#include "platform/core/Log.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"

namespace pt {
namespace {

// Script text goes through ParseScript into a list of commands, or into an error with a line and a
// reason; ScriptRunner then carries the commands out on an Engine, and DumpScene turns the
// engine's state into JSON. The tests take these stages in turn: parsing and its refusals, reading
// a file under a size cap, running against log, keys and text input, and the dump. Parsing and
// running return an error that tests as false on success. The log is shared by the whole process,
// so the test that searches it clears it first.
TEST(ScriptParseTest, AcceptsEveryCommandAndKeepsTheRestOfTheLine) {
    std::string src =
        "# a comment\n"
        "\n"
        "frames 3\n"
        "  wait 1.5  \n"
        "click UICanvas/Periodic table/Raw3/Cell7\n"
        "tap 10 20\n"
        "drag 1 2 3 4\n"
        "pinch 640 360 1.5\n"
        "twist 640 360 -30\n"
        "dump out dir/scene dump.json\n"
        "screenshot shot.png\n"
        "expect-log Will open Atom with ID: 26\n"
        "key Keypad Enter\n"
        "type le fer  حديد\n"
        "quit\n";
    std::vector<ScriptCommand> cmds;
    auto err = ParseScript(src, cmds);
    ASSERT_FALSE(err) << err->line << ": " << err->reason;
    // The source has 15 lines; the comment and the blank one yield no command, which leaves 13.
    ASSERT_EQ(cmds.size(), 13u);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].numbers, std::vector<double>{1.5});
    EXPECT_EQ(cmds[2].text, "UICanvas/Periodic table/Raw3/Cell7");
    EXPECT_EQ(cmds[6].numbers, (std::vector<double>{640, 360, -30}));
    EXPECT_EQ(cmds[7].text, "out dir/scene dump.json");
    EXPECT_EQ(cmds[9].text, "Will open Atom with ID: 26");
    EXPECT_EQ(cmds[10].text, "Keypad Enter");
    // The two blanks inside the text must survive, since an argument is kept as written between
    // its ends.
    EXPECT_EQ(cmds[11].text, "le fer  حديد");
    EXPECT_EQ(cmds[12].name, "quit");
}

TEST(ScriptParseTest, RejectsBadLinesWithTheirLineNumber) {
    // Each source holds one bad line. reasonPart is a piece of the message, not the whole, so the
    // wording around it may change. In the first UTF-8 case the byte C3 announces a second byte,
    // but the line ends there.
    struct Case {
        const char* src;
        int line;
        const char* reasonPart;
    } cases[] = {
        {"frames 1\nfly 3\n", 2, "unknown command 'fly'"},
        {"frames\n", 1, "takes 1 number"},
        {"frames x\n", 1, "not a number"},
        {"frames -1\n", 1, "0 or more"},
        {"tap 1\n", 1, "takes 2 number"},
        {"drag 1 2 3 4 5\n", 1, "takes 4 number"},
        {"click\n", 1, "needs an argument"},
        {"dump   \n", 1, "needs an argument"},
        {"pinch 1 2 0\n", 1, "factor above 0"},
        {"wait nan\n", 1, "not a number"},
        {"frames 1e300\n", 1, "limited to"},
        {"key Enterr\n", 1, "unknown key 'Enterr'"},
        {"key Shift+\n", 1, "unknown key"},
        {"key\n", 1, "needs an argument"},
        {"type\n", 1, "needs an argument"},
        {"type caf\xc3\n", 1, "UTF-8"},
        {"type \xc0\xaf\n", 1, "UTF-8"},          // overlong "/"
        {"type \xed\xa0\x80\n", 1, "UTF-8"},      // a lone surrogate
        {"type \xf4\x90\x80\x80\n", 1, "UTF-8"},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        std::vector<ScriptCommand> cmds;
        auto err = ParseScript(c.src, cmds);
        // err is dereferenced below, so an accepted script has to end the test here.
        ASSERT_TRUE(err) << "accepted: " << c.src;
        EXPECT_EQ(err->line, c.line) << c.src;
        EXPECT_NE(err->reason.find(c.reasonPart), std::string::npos)
            << c.src << " gave: " << err->reason;
    }
}

// Reading a script: a folder, a device that never ends or a file past the
// size cap is no script, and says so; a pipe that ends is one.
TEST(ScriptReadTest, OnlyWhatEndsWithinTheCapIsReadAsAScript) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on side by side out of each other's folder.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("pt_script_read_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(dir / "fine.txt") << "frames 1\nquit\n";
    // 2000 bytes is over the cap of 1000 set below but far under the default of 1048576, so the
    // refusal has to come from the limits passed in.
    std::ofstream(dir / "big.txt") << std::string(2000, '#');
    ScriptLimits small;
    small.maxBytes = 1000;
    struct Case {
        std::string path;
        ScriptLimits limits;
        const char* errorPart;  // empty: read
    } cases[] = {
        {(dir / "fine.txt").string(), {}, ""},
        {(dir / "folder").string(), {}, "is a folder, not a file"},
        {"/dev/zero", {}, "is larger than the 1048576 bytes a script may have"},
        {(dir / "big.txt").string(), small, "is larger than the 1000 bytes"},
        {(dir / "missing.txt").string(), {}, "No such file or directory"},
    };
    // The checks in this loop are EXPECT, not ASSERT: a failed case lets the others run, and the
    // folder still gets removed at the end.
    for (const auto& c : cases) {
        std::string source, error;
        const bool read = ReadScriptFile(c.path, source, error, c.limits);
        if (*c.errorPart == '\0') {
            EXPECT_TRUE(read) << c.path << ": " << error;
            EXPECT_EQ(source, "frames 1\nquit\n");
            continue;
        }
        EXPECT_FALSE(read) << c.path;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.path << ": " << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        // A refused file hands back no partial content, even where bytes could be read up to the
        // cap, as with /dev/zero.
        EXPECT_TRUE(source.empty()) << c.path;
    }
    fs::remove_all(dir);
}

// Lines past the cap are refused, and whatever a bad line holds comes back
// printable: a terminal shown the reason shows it and does nothing else.
TEST(ScriptParseTest, LongLinesAreRefusedAndReasonsQuoteTheScriptPrintably) {
    ScriptLimits limits;
    limits.maxLineBytes = 16;
    std::vector<ScriptCommand> cmds;
    // The first line has 8 bytes and passes the cap of 16. The second has 6 for the word and its
    // blank plus 20 letters, so 26; the line break is not counted.
    auto err = ParseScript("frames 1\nclick " + std::string(20, 'x') + "\n", cmds, limits);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->line, 2);
    EXPECT_EQ(err->reason, "the line is 26 bytes long; a script line may have at most 16");

    struct Case {
        std::string src;
        std::string reason;
    } cases[] = {
        {"\x1b[2J\x1b[31mfly\n", "unknown command '\\x1b[2J\\x1b[31mfly'"},
        {"frames 1\x07\n", "not a number: '1\\x07'"},
        {"key \xc2\x9b"
         "31m\n",
         "unknown key '\\u009b31m' (SDL key names: Return, Escape, Left, A...)"},
        {"wait \xff\xfe\n", "not a number: '\\xff\\xfe'"},
        {"key \xe2\x80\xae"
         "evil\n",
         "unknown key '\\u202eevil' (SDL key names: Return, Escape, Left, A...)"},
        {"tap \xd8\xad 1\n", "not a number: '\xd8\xad'"},  // Arabic stays as it is
    };
    for (const auto& c : cases) {
        // The vector is shared by the cases, so it is emptied before each parse.
        cmds.clear();
        err = ParseScript(c.src, cmds);
        ASSERT_TRUE(err) << c.src;
        EXPECT_EQ(err->reason, c.reason);
    }
}

TEST(ScriptRunTest, ExpectLogAndWaitUseTheEnginesState) {
    Log::SetEcho(false);
    // The log outlives a single test; without this, a line written earlier could satisfy
    // expect-log.
    Log::Clear();
    Engine engine;
    engine.RegisterScene("S", [](Scene& s) { s.CreateObject("Root"); });
    engine.LoadScene("S");
    Log::Write("Haiiii");
    std::vector<ScriptCommand> cmds;
    ASSERT_FALSE(ParseScript("wait 1\nexpect-log Haiiii\nexpect-log Haiiii \nframes 5\n", cmds));
    // "Haiiii " with a trailing blank is trimmed to the same text, so both pass.
    ScriptRunner runner(engine);
    EXPECT_FALSE(runner.Run(cmds));
    // One second of waiting and five frames of 1/60 s give about 1.0833 s, so the expect-log
    // commands take no engine time. The tolerance covers rounding in the sum.
    EXPECT_NEAR(engine.Time(), 1.0 + 5.0 / 60.0, 1e-9);

    std::vector<ScriptCommand> bad;
    // Parsing does not look at the log, so this script is accepted and fails only when it is run.
    ASSERT_FALSE(ParseScript("expect-log never written\n", bad));
    auto err = ScriptRunner(engine).Run(bad);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->line, 1);

    std::vector<ScriptCommand> click;
    // Root exists but has no child Nope. The path is looked up at run time, so the parser accepts
    // it.
    ASSERT_FALSE(ParseScript("click Root/Nope\n", click));
    err = ScriptRunner(engine).Run(click);
    ASSERT_TRUE(err);
    EXPECT_NE(err->reason.find("no object at scene path"), std::string::npos);
}

TEST(ScriptParseTest, KeyChordsTakeSdlNamesInAnyCaseAfterTheirModifiers) {
    // The plus sign both separates modifiers and occurs in key names. In "Shift++" the first one
    // ends the modifier and the second is the key; "Keypad +" is one name, blank included, with no
    // modifier.
    struct Case {
        const char* text;
        Key key;
        bool shift, ctrl, alt;
    } cases[] = {
        {"Return", Key::Return, false, false, false},
        {"escape", Key::Escape, false, false, false},
        {"Shift+Tab", Key::Tab, true, false, false},
        {"ctrl+shift+z", Key::Z, true, true, false},
        {"Alt+F4", Key::F4, false, false, true},
        {"Keypad +", Key::KeypadPlus, false, false, false},
        {"Shift++", Key::Plus, true, false, false},
        {"Keypad Enter", Key::KeypadEnter, false, false, false},
        {"0", Key::Digit0, false, false, false},
    };
    for (const auto& c : cases) {
        auto e = ParseKeyChord(c.text);
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(e->key, c.key) << c.text << " gave " << KeyName(e->key);
        EXPECT_EQ(e->shift, c.shift) << c.text;
        EXPECT_EQ(e->ctrl, c.ctrl) << c.text;
        EXPECT_EQ(e->alt, c.alt) << c.text;
    }
}

TEST(ScriptRunTest, KeyAndTypeArriveThroughTheInputStepAsAKeyboardSendsThem) {
    Log::SetEcho(false);
    // The system outlives the engine, which unloads the scene through it.
    InterfaceInput input;
    Engine engine;
    engine.AddSystem(&input);
    engine.RegisterScene("S", [](Scene& s) { s.CreateObject("Root"); });
    engine.LoadScene("S");
    std::vector<std::string> got;
    engine.keys.Add("test", [&](KeyEvent& e) {
        // An entry holds action, shift, key name and frame count, such as "down shift Tab @1", so
        // one comparison checks order and timing together.
        got.push_back(std::string(e.action == KeyAction::Down ? "down " : "up ") +
                      (e.shift ? "shift " : "") + KeyName(e.key) + " @" +
                      std::to_string(engine.FrameCount()));
    });
    engine.textInput.Add("test", [&](const TextInputEvent& e) {
        got.push_back("text " + e.text + " @" + std::to_string(engine.FrameCount()));
    });
    std::vector<ScriptCommand> cmds;
    // The first command brings the frame count to 1, where the press is seen; the release follows
    // at 2. The four characters come at 3 to 6, the blank among them. The accented and the Arabic
    // letter take two bytes each in UTF-8, yet each arrives as one event.
    ASSERT_FALSE(ParseScript("frames 1\nkey shift+tab\ntype Fé ح\n", cmds));
    EXPECT_FALSE(ScriptRunner(engine).Run(cmds));
    // A press, then its release in the next frame; each character in a frame of its own.
    std::vector<std::string> want = {"down shift Tab @1", "up shift Tab @2", "text F @3",
                                     "text é @4",         "text   @5",       "text ح @6"};
    EXPECT_EQ(got, want);
}

TEST(TextInputTest, TheEngineTellsTheBackendOnlyOfChangesAndTheDumpShowsTheField) {
    // Records the text input calls and draws nothing. It is declared before the engine, so the
    // pointer handed to SetBackend stays valid until the engine is gone.
    struct RecordingBackend final : Backend {
        bool PumpEvents(Engine&) override { return true; }
        void DrawFrame(Engine&, Scene&) override {}
        void Present() override {}
        Vec2 ScreenSize() const override { return {1280, 720}; }
        bool IsHeadless() const override { return true; }
        bool SavePng(const std::string&) override { return false; }
        // The top edge is enough to tell the fields apart, as they differ only in y, 20 and 60.
        void TextInputChanged(bool on, const Rect& field) override {
            calls.push_back((on ? "on " : "off ") + std::to_string(int(field.y)));
        }
        std::vector<std::string> calls;
    } backend;
    Engine engine;
    engine.SetBackend(&backend);
    engine.RegisterScene("S", [](Scene& s) { s.CreateObject("Root"); });
    engine.RegisterScene("T", [](Scene& s) { s.CreateObject("Other"); });
    engine.LoadScene("S");
    engine.StopTextInput();  // already off: nothing to tell
    engine.StartTextInput({10, 20, 300, 40});
    engine.StartTextInput({10, 20, 300, 40});  // the same field again
    auto d = DumpScene(engine);
    EXPECT_EQ(d["textInput"]["on"], true);
    EXPECT_EQ(d["textInput"]["field"], nlohmann::json::array({10.0, 20.0, 300.0, 40.0}));
    engine.StartTextInput({10, 60, 300, 40});  // the field moved: the keyboard follows
    // A scene switch takes the field away, and the keyboard with it.
    engine.LoadScene("T");
    engine.Step();
    EXPECT_FALSE(engine.TextInputOn());
    // The stop at the start and the repeated field leave no entry. The off call carries the last
    // field, hence 60.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"on 20", "on 60", "off 60"}));
}

TEST(DumpTest, WritesObjectsComponentsReferencesAndDevice) {
    Log::SetEcho(false);
    Engine engine;
    // The address is opened before a scene is loaded, yet the dump taken later must still list it
    // under the device.
    engine.device.OpenURL("https://example.org/page");
    engine.RegisterScene("S", [](Scene& s) {
        Object* canvas = s.CreateObject("UICanvas");
        Object* label = canvas->AddChild("Name");
        auto* t = label->AddComponent<Text>();
        // These are Arabic presentation forms, and the dump must write them unchanged, not as base
        // letters.
        t->text = "ﺓﺪﻋﺎﺴﻤﻟﺍ";
        t->alignment = TextAnchor::UpperRight;
        Object* hidden = canvas->AddChild("Hidden");
        hidden->SetActive(false);
        auto* b = hidden->AddComponent<Button>();
        // The name given with the handler is what the dump lists; the handler can be empty because
        // nothing clicks the button here.
        b->onClick.Add("StartPtableApp.ChangeLang", [] {});
        b->interactable = false;
    });
    engine.LoadScene("S");
    engine.Step();
    auto d = DumpScene(engine);
    EXPECT_EQ(d["scene"], "S");
    EXPECT_EQ(d["frame"], 1);
    // Root objects stand at this level; children are nested inside their parent, in the order they
    // were added.
    ASSERT_EQ(d["objects"].size(), 1u);
    const auto& canvas = d["objects"][0];
    EXPECT_EQ(canvas["path"], "UICanvas");
    const auto& name = canvas["children"][0];
    EXPECT_EQ(name["path"], "UICanvas/Name");
    EXPECT_EQ(name["components"][0]["type"], "Text");
    EXPECT_EQ(name["components"][0]["text"], "ﺓﺪﻋﺎﺴﻤﻟﺍ");
    EXPECT_EQ(name["components"][0]["alignment"], "UpperRight");
    // The color was not set above, so this is the default, opaque white.
    EXPECT_EQ(name["components"][0]["color"], nlohmann::json::array({1.0, 1.0, 1.0, 1.0}));
    const auto& hidden = canvas["children"][1];
    // An inactive object is still dumped. Both flags are false because its own flag is off; its
    // parent was left active.
    EXPECT_EQ(hidden["active"], false);
    EXPECT_EQ(hidden["activeInHierarchy"], false);
    EXPECT_EQ(hidden["components"][0]["onClick"],
              nlohmann::json::array({"StartPtableApp.ChangeLang"}));
    EXPECT_EQ(hidden["components"][0]["interactable"], false);
    EXPECT_EQ(d["device"]["openedAddresses"][0], "https://example.org/page");
}

}  // namespace
}  // namespace pt
