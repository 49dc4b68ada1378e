// The automation script parser and the scene dump.
#include <gtest/gtest.h>

#include "platform/automation/Dump.h"
#include "platform/automation/Script.h"
#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"

namespace pt {
namespace {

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
        "quit\n";
    std::vector<ScriptCommand> cmds;
    auto err = ParseScript(src, cmds);
    ASSERT_FALSE(err) << err->line << ": " << err->reason;
    ASSERT_EQ(cmds.size(), 11u);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].numbers, std::vector<double>{1.5});
    EXPECT_EQ(cmds[2].text, "UICanvas/Periodic table/Raw3/Cell7");
    EXPECT_EQ(cmds[6].numbers, (std::vector<double>{640, 360, -30}));
    EXPECT_EQ(cmds[7].text, "out dir/scene dump.json");
    EXPECT_EQ(cmds[9].text, "Will open Atom with ID: 26");
    EXPECT_EQ(cmds[10].name, "quit");
}

TEST(ScriptParseTest, RejectsBadLinesWithTheirLineNumber) {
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
    };
    for (const auto& c : cases) {
        std::vector<ScriptCommand> cmds;
        auto err = ParseScript(c.src, cmds);
        ASSERT_TRUE(err) << "accepted: " << c.src;
        EXPECT_EQ(err->line, c.line) << c.src;
        EXPECT_NE(err->reason.find(c.reasonPart), std::string::npos)
            << c.src << " gave: " << err->reason;
    }
}

TEST(ScriptRunTest, ExpectLogAndWaitUseTheEnginesState) {
    Log::SetEcho(false);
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
    EXPECT_NEAR(engine.Time(), 1.0 + 5.0 / 60.0, 1e-9);

    std::vector<ScriptCommand> bad;
    ASSERT_FALSE(ParseScript("expect-log never written\n", bad));
    auto err = ScriptRunner(engine).Run(bad);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->line, 1);

    std::vector<ScriptCommand> click;
    ASSERT_FALSE(ParseScript("click Root/Nope\n", click));
    err = ScriptRunner(engine).Run(click);
    ASSERT_TRUE(err);
    EXPECT_NE(err->reason.find("no object at scene path"), std::string::npos);
}

TEST(DumpTest, WritesObjectsComponentsReferencesAndDevice) {
    Log::SetEcho(false);
    Engine engine;
    engine.device.OpenURL("https://example.org/page");
    engine.RegisterScene("S", [](Scene& s) {
        Object* canvas = s.CreateObject("UICanvas");
        Object* label = canvas->AddChild("Name");
        auto* t = label->AddComponent<Text>();
        t->text = "ﺓﺪﻋﺎﺴﻤﻟﺍ";
        t->alignment = TextAnchor::UpperRight;
        Object* hidden = canvas->AddChild("Hidden");
        hidden->SetActive(false);
        auto* b = hidden->AddComponent<Button>();
        b->onClick.Add("StartPtableApp.ChangeLang", [] {});
        b->interactable = false;
    });
    engine.LoadScene("S");
    engine.Step();
    auto d = DumpScene(engine);
    EXPECT_EQ(d["scene"], "S");
    EXPECT_EQ(d["frame"], 1);
    ASSERT_EQ(d["objects"].size(), 1u);
    const auto& canvas = d["objects"][0];
    EXPECT_EQ(canvas["path"], "UICanvas");
    const auto& name = canvas["children"][0];
    EXPECT_EQ(name["path"], "UICanvas/Name");
    EXPECT_EQ(name["components"][0]["type"], "Text");
    EXPECT_EQ(name["components"][0]["text"], "ﺓﺪﻋﺎﺴﻤﻟﺍ");
    EXPECT_EQ(name["components"][0]["alignment"], "UpperRight");
    EXPECT_EQ(name["components"][0]["color"], nlohmann::json::array({1.0, 1.0, 1.0, 1.0}));
    const auto& hidden = canvas["children"][1];
    EXPECT_EQ(hidden["active"], false);
    EXPECT_EQ(hidden["activeInHierarchy"], false);
    EXPECT_EQ(hidden["components"][0]["onClick"], nlohmann::json::array({"StartPtableApp.ChangeLang"}));
    EXPECT_EQ(hidden["components"][0]["interactable"], false);
    EXPECT_EQ(d["device"]["openedAddresses"][0], "https://example.org/page");
}

}  // namespace
}  // namespace pt
