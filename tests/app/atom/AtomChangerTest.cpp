// AtomChanger in the table scene: which rings and electrons a rebuild shows,
// what it writes on the 3D and interface texts, and how its guard ends a
// rebuild part-way. The electrons' places on their rings are checked here
// too, since the rebuild only makes sense on a model whose first n electrons
// look even; how the model looks on screen is AtomViewTest's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "app/atom/AtomChanger.h"
#include "app/shell/StartPtableApp.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/TableScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Scene3D.h"
#include "tests/support/SceneEngine.h"

namespace {

using Shells = std::array<int, 7>;
constexpr Shells kCapacity = {2, 8, 18, 32, 32, 18, 8};
constexpr const char* kGuardLine = "Can't SetUpAtom :(......... ";

std::string RingPath(int k) {
    return "AtomContainer/Torus/n" + std::to_string(k);
}
std::string ElectronPath(int k, int i) {
    return RingPath(k) + "/Electron" + std::to_string(i);
}

// Shown flags of every ring and electron object, ring by ring.
struct ModelState {
    std::array<bool, 7> ring{};
    std::array<std::vector<bool>, 7> electrons;
    bool operator==(const ModelState&) const = default;
};

ModelState Snapshot(const pt::Scene& scene) {
    ModelState m;
    for (int k = 1; k <= 7; ++k) {
        m.ring[k - 1] = scene.Get(RingPath(k)).ActiveSelf();
        for (int i = 1; i <= kCapacity[k - 1]; ++i)
            m.electrons[k - 1].push_back(scene.Get(ElectronPath(k, i)).ActiveSelf());
    }
    return m;
}

// "1-13" style list of the shown electrons of one ring.
std::string ShownList(const std::vector<bool>& flags) {
    std::ostringstream out;
    bool first = true;
    for (std::size_t i = 0; i < flags.size();) {
        if (!flags[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < flags.size() && flags[j + 1]) ++j;
        out << (first ? "" : ",") << i + 1;
        if (j > i) out << "-" << j + 1;
        first = false;
        i = j + 1;
    }
    return first ? "none" : out.str();
}

// The model shows exactly the given shells: ring k shown when occupied, with
// electrons 1..count shown and the rest of its capacity hidden; empty rings hidden.
testing::AssertionResult ShowsShells(const pt::Scene& scene, const Shells& shells) {
    const ModelState m = Snapshot(scene);
    std::ostringstream faults;
    for (std::size_t s = 0; s < 7; ++s) {
        const bool occupied = shells[s] > 0;
        if (m.ring[s] != occupied) {
            faults << " ring n" << s + 1 << ": expected " << (occupied ? "shown" : "hidden")
                   << ", got " << (m.ring[s] ? "shown" : "hidden") << ";";
            continue;
        }
        if (!occupied) continue;
        std::vector<bool> expected(m.electrons[s].size(), false);
        for (int i = 0; i < shells[s]; ++i) expected[static_cast<std::size_t>(i)] = true;
        if (m.electrons[s] != expected)
            faults << " ring n" << s + 1 << ": expected electrons " << ShownList(expected)
                   << " shown, got " << ShownList(m.electrons[s]) << ";";
    }
    if (faults.str().empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "model differs:" << faults.str();
}

std::vector<std::string> ShellTexts(const AtomChanger& c) {
    std::vector<std::string> out;
    for (auto* t : c.Shell_TextUIObject) out.push_back(t->text);
    return out;
}

std::vector<std::string> Strings(const Shells& shells) {
    std::vector<std::string> out;
    for (int v : shells) out.push_back(std::to_string(v));
    return out;
}

// The interface texts by member name, for comparing a whole set at once.
std::map<std::string, std::string> InterfaceTexts(const AtomChanger& c) {
    return {{"AtomName", c.AtomName->text},
            {"AtomSymbol", c.AtomSymbol->text},
            {"AtomSymbolNumber", c.AtomSymbolNumber->text},
            {"AtomType", c.AtomType->text},
            {"ProtonsName", c.ProtonsName->text},
            {"NeutronsName", c.NeutronsName->text},
            {"ElectronsName", c.ElectronsName->text},
            {"NumberOnProtons", c.NumberOnProtons->text},
            {"NumberOnNeutrons", c.NumberOnNeutrons->text},
            {"NumberOnElectrons", c.NumberOnElectrons->text}};
}

// The log since it was cleared, without the decode worker's note on a
// dropped clip: the worker writes it whenever it next runs, so it may land
// anywhere among the change's own lines.
std::vector<std::string> LinesOfTheChange() {
    std::vector<std::string> lines;
    for (const std::string& line : pt::Log::Lines())
        if (line.rfind("[audio] stopped decoding ", 0) != 0) lines.push_back(line);
    return lines;
}

// The real table scene, started for one frame. The language comes from a
// holder of our own (never started), so these tests do not depend on how the
// shell's start-up picks it.
class AtomSceneTest : public testing::Test {
  protected:
    void SetUp() override {
        ptable::test::PrepareSceneEngine(engine, "en");
        engine.LoadScene(ptable::kTableSceneName);
        engine.Step();
        scene = engine.ActiveScene();
        ASSERT_NE(scene, nullptr);
        changer = scene->FindComponent<AtomChanger>();
        ASSERT_NE(changer, nullptr);
        pt::Object* holder = scene->CreateObject("LanguageFixture");
        language = holder->AddComponent<StartPtableApp>();
        language->enabled = false;
        changer->startPtableApp = language;
        SetLanguage(1);
    }
    void SetLanguage(int id) { language->currentLangID = id; }

    pt::Engine engine;
    pt::Scene* scene = nullptr;
    AtomChanger* changer = nullptr;
    StartPtableApp* language = nullptr;
};

TEST_F(AtomSceneTest, StartsOnHeliumWithTheRingsHeldBack) {
    EXPECT_EQ(changer->CurrentAtomID, 1);
    EXPECT_TRUE(ShowsShells(*scene, {2, 0, 0, 0, 0, 0, 0}));
    // The table shows first; the rings appear when an element is opened.
    EXPECT_FALSE(scene->Get("AtomContainer/Torus").ActiveSelf());
    EXPECT_TRUE(pt::Log::Contains("He  Helium  هيليوم"));
    EXPECT_TRUE(pt::Log::Contains("CurrentElectronShells: 2,0,0,0,0,0,0"));
    EXPECT_EQ(changer->NumberOFElectrons->text, "2");
    EXPECT_EQ(changer->NumberOFNetrons->text, "2");
    EXPECT_EQ(changer->NumberOnProtons->text, "2");
    // The scene wires everything the rebuild reaches, so no start-up rebuild fails.
    EXPECT_FALSE(pt::Log::Contains(kGuardLine));
}

struct ElementCase {
    const char* label;
    int atom;
    Shells shells;
    std::string count;  // protons = electrons = atomic number
    std::string neutrons;
    std::string nameLine;  // symbol, English name, Arabic name
};

class ElementRebuildTest : public AtomSceneTest, public testing::WithParamInterface<ElementCase> {};

TEST_P(ElementRebuildTest, ShowsTheShellsAndWritesTheCounts) {
    const ElementCase& e = GetParam();
    pt::Log::Clear();
    changer->CahnegAtom(e.atom);

    EXPECT_EQ(changer->CurrentAtomID, e.atom);
    EXPECT_TRUE(ShowsShells(*scene, e.shells));
    EXPECT_EQ(changer->NumberOFElectrons->text, e.count);
    EXPECT_EQ(changer->NumberOFProtons->text, e.count);
    EXPECT_EQ(changer->NumberOFNetrons->text, e.neutrons);
    EXPECT_EQ(changer->AtomSymbolNumber->text, e.count);
    EXPECT_EQ(changer->NumberOnProtons->text, e.count);
    EXPECT_EQ(changer->NumberOnElectrons->text, e.count);
    EXPECT_EQ(changer->NumberOnNeutrons->text, e.neutrons);
    EXPECT_EQ(ShellTexts(*changer), Strings(e.shells));

    // The rebuild's own two lines come last: the narration logs before it.
    std::string shellsLine = "CurrentElectronShells: ";
    for (std::size_t s = 0; s < 7; ++s) shellsLine += (s ? "," : "") + std::to_string(e.shells[s]);
    const auto lines = LinesOfTheChange();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], e.nameLine);
    EXPECT_EQ(lines.back(), shellsLine);
    EXPECT_FALSE(pt::Log::Contains(kGuardLine));
}

INSTANTIATE_TEST_SUITE_P(
    Elements, ElementRebuildTest,
    testing::Values(
        ElementCase{"Hydrogen", 0, {1, 0, 0, 0, 0, 0, 0}, "1", "0", "H  Hydrogen  هيدروجين"},
        ElementCase{"Chromium", 23, {2, 8, 13, 1, 0, 0, 0}, "24", "28", "Cr  Chromium  كروم"},
        ElementCase{"Iron", 25, {2, 8, 14, 2, 0, 0, 0}, "26", "30", "Fe  Iron  حديد"},
        ElementCase{
            "Technetium", 42, {2, 8, 18, 14, 1, 0, 0}, "43", "55", "Tc  Technetium  تكنيشيوم"},
        ElementCase{
            "Oganesson", 117, {2, 8, 18, 32, 32, 18, 8}, "118", "176", "Og  Oganesson  أوغانيسون"}),
    [](const testing::TestParamInfo<ElementCase>& info) { return std::string(info.param.label); });

TEST_F(AtomSceneTest, HiddenRingsAreFoundAndShownAgain) {
    changer->CahnegAtom(117);
    ASSERT_TRUE(ShowsShells(*scene, kCapacity));
    changer->CahnegAtom(0);
    ASSERT_TRUE(ShowsShells(*scene, {1, 0, 0, 0, 0, 0, 0}));
    changer->CahnegAtom(117);
    EXPECT_TRUE(ShowsShells(*scene, kCapacity));
    EXPECT_EQ(changer->NumberOFElectrons->text, "118");
    EXPECT_FALSE(pt::Log::Contains(kGuardLine));
}

TEST_F(AtomSceneTest, EmptyShellsKeepTheirElectronsAsTheyWere) {
    // Oganesson leaves every electron shown; hydrogen hides rings 2 to 7
    // without visiting their electrons, so those stay shown under the hidden ring.
    changer->CahnegAtom(117);
    changer->CahnegAtom(0);
    const ModelState m = Snapshot(*scene);
    for (std::size_t s = 1; s < 7; ++s)
        EXPECT_EQ(ShownList(m.electrons[s]), "1-" + std::to_string(kCapacity[s]))
            << "ring n" << s + 1;
}

TEST_F(AtomSceneTest, LanguageChangeRewritesTextsAndLeavesTheModel) {
    changer->CahnegAtom(25);
    const ModelState before = Snapshot(*scene);
    const bool torusShown = scene->Get("AtomContainer/Torus").ActiveSelf();
    ASSERT_EQ(changer->AtomName->text, "Iron");

    SetLanguage(0);
    changer->SetUpAtom();
    EXPECT_EQ(Snapshot(*scene), before);
    EXPECT_EQ(scene->Get("AtomContainer/Torus").ActiveSelf(), torusShown);
    EXPECT_EQ(changer->CurrentAtomID, 25);
    EXPECT_EQ(changer->AtomName->text, "حديد");
    EXPECT_EQ(changer->ElectronsName->text, "الإلكترونات");

    SetLanguage(2);
    changer->SetUpAtom();
    EXPECT_EQ(Snapshot(*scene), before);
    EXPECT_EQ(changer->AtomName->text, "Le fer");
    EXPECT_EQ(changer->AtomType->text, "Métal de transition");
    EXPECT_EQ(changer->NumberOnElectrons->text, "26");
}

struct TextCase {
    const char* label;
    int language;
    int atom;
    std::map<std::string, std::string> expected;  // member name -> text
};

class AtomTextTest : public AtomSceneTest, public testing::WithParamInterface<TextCase> {};

TEST_P(AtomTextTest, WritesTheTablesTexts) {
    const TextCase& t = GetParam();
    SetLanguage(t.language);
    changer->CahnegAtom(t.atom);
    const auto texts = InterfaceTexts(*changer);
    for (const auto& [member, text] : t.expected) EXPECT_EQ(texts.at(member), text) << member;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AtomTextTest,
    testing::Values(TextCase{"LithiumFrench",
                             2,
                             2,
                             {{"AtomName", "Lithium"},
                              {"AtomSymbol", "Li"},
                              {"AtomSymbolNumber", "3"},
                              {"AtomType", "Alkali metal"},
                              {"ProtonsName", "Protons"},
                              {"NeutronsName", "Neutrons"},
                              {"ElectronsName", "Electrons"},
                              {"NumberOnNeutrons", "4"}}},
                    TextCase{"IronArabic",
                             0,
                             25,
                             {{"AtomName", "حديد"},
                              {"AtomType", "الفلزات الانتقالية"},
                              {"ProtonsName", "البروتونات"},
                              {"NeutronsName", "النيوترونات"},
                              {"AtomSymbol", "Fe"}}},
                    // The zero-width space after the hyphen is shown as stored.
                    TextCase{"AluminiumEnglish",
                             1,
                             12,
                             {{"AtomName", "Aluminium"},
                              {"AtomType", "Post-\u200btransition metal"},
                              {"NumberOnNeutrons", "14"}}},
                    TextCase{
                        "LeadFrench", 2, 81, {{"AtomName", "Conduire"}, {"AtomSymbol", "Pb"}}}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.label); });

// A scene that lacks ring n3: the rebuild updates rings 1 and 2, then the
// guard ends it; the rings after it and every interface text keep their state.
struct MissingRingCase {
    const char* label;
    int before;
    int atom;
    Shells beforeShells;
    Shells shells;                   // of the element asked for
    std::array<bool, 2> ringsShown;  // n1, n2 after the failed rebuild
    std::string count;
};

class MissingRingTest : public AtomSceneTest,
                        public testing::WithParamInterface<MissingRingCase> {};

TEST_P(MissingRingTest, UpdatesTheFirstRingsThenLogsTheGuardLine) {
    const MissingRingCase& c = GetParam();
    changer->CahnegAtom(c.before);
    const auto textsBefore = InterfaceTexts(*changer);
    const auto shellsBefore = ShellTexts(*changer);
    const ModelState modelBefore = Snapshot(*scene);

    pt::Object& n3 = scene->Get(RingPath(3));
    scene->Destroy(&n3);
    scene->ApplyDestroys();
    ASSERT_EQ(scene->Find(RingPath(3)), nullptr);

    pt::Log::Clear();
    changer->CahnegAtom(c.atom);

    const auto lines = LinesOfTheChange();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kGuardLine);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kGuardLine), 1);

    // Rings 1 and 2 follow the new element...
    const pt::Scene& s = *scene;
    const Shells& shells = c.shells;
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(s.Get(RingPath(k)).ActiveSelf(), c.ringsShown[k - 1]) << "ring n" << k;
        if (!c.ringsShown[k - 1]) continue;
        for (int i = 1; i <= kCapacity[k - 1]; ++i)
            EXPECT_EQ(s.Get(ElectronPath(k, i)).ActiveSelf(), i <= shells[k - 1])
                << "ring n" << k << " electron " << i;
    }
    // ...rings 4 to 7 stay as the previous element left them...
    for (int k = 4; k <= 7; ++k) {
        EXPECT_EQ(s.Get(RingPath(k)).ActiveSelf(), modelBefore.ring[k - 1]) << "ring n" << k;
        for (int i = 1; i <= kCapacity[k - 1]; ++i)
            EXPECT_EQ(s.Get(ElectronPath(k, i)).ActiveSelf(),
                      modelBefore.electrons[k - 1][static_cast<std::size_t>(i - 1)])
                << "ring n" << k << " electron " << i;
    }
    // ...the 3D counts were written before the rings...
    EXPECT_EQ(changer->NumberOFElectrons->text, c.count);
    // ...and the interface still shows the previous element.
    EXPECT_EQ(InterfaceTexts(*changer), textsBefore);
    EXPECT_EQ(ShellTexts(*changer), shellsBefore);
    EXPECT_EQ(ShellTexts(*changer), Strings(c.beforeShells));
}

INSTANTIATE_TEST_SUITE_P(
    WithoutRing3, MissingRingTest,
    testing::Values(
        // Hydrogen's empty third shell still needs ring n3, to hide it.
        MissingRingCase{
            "OganessonThenHydrogen", 117, 0, kCapacity, {1, 0, 0, 0, 0, 0, 0}, {true, false}, "1"},
        MissingRingCase{"HydrogenThenIron",
                        0,
                        25,
                        {1, 0, 0, 0, 0, 0, 0},
                        {2, 8, 14, 2, 0, 0, 0},
                        {true, true},
                        "26"}),
    [](const testing::TestParamInfo<MissingRingCase>& info) {
        return std::string(info.param.label);
    });

TEST_F(AtomSceneTest, AtomChangerIsTheFirstScriptAndReachesTheAtomView) {
    const pt::Object& controllers = scene->Get("Controllers");
    ASSERT_FALSE(controllers.Components().empty());
    EXPECT_EQ(controllers.Components().front().get(), changer);

    auto under = [](const pt::Component* c, const std::string& prefix) {
        return c && c->GetObject().Path().rfind(prefix, 0) == 0;
    };
    for (const pt::TextMesh* t :
         {changer->NumberOFElectrons, changer->NumberOFProtons, changer->NumberOFNetrons})
        EXPECT_TRUE(under(t, "AtomContainer/Torus/")) << (t ? t->GetObject().Path() : "unset");
    const std::vector<const pt::Text*> texts = {
        changer->AtomName,         changer->AtomSymbol,      changer->AtomSymbolNumber,
        changer->AtomType,         changer->ProtonsName,     changer->NeutronsName,
        changer->ElectronsName,    changer->NumberOnProtons, changer->NumberOnNeutrons,
        changer->NumberOnElectrons};
    for (const pt::Text* t : texts)
        EXPECT_TRUE(under(t, "UICanvas/AtomView/")) << (t ? t->GetObject().Path() : "unset");
    ASSERT_EQ(changer->Shell_TextUIObject.size(), 7u);
    for (const pt::Text* t : changer->Shell_TextUIObject)
        EXPECT_TRUE(under(t, "UICanvas/AtomView/")) << (t ? t->GetObject().Path() : "unset");
}

// ---------------------------------------------------------------------------
// Geometry of the model as built by the atom view.

// Angle in turns (0..1) of an electron's place on its ring's plane.
double TurnsOf(pt::Vec3 p) {
    double t = std::atan2(p.y, p.x) / (2 * std::numbers::pi);
    return t < 0 ? t + 1 : t;
}

TEST_F(AtomSceneTest, ElectronsSitOnTheirRingAndEveryFirstFewAreSpreadRoundIt) {
    float lastRadius = 0;
    for (int k = 1; k <= 7; ++k) {
        const pt::Object& ring = scene->Get(RingPath(k));
        const auto& tube = ring.Require<pt::MeshRenderer>();
        ASSERT_EQ(tube.shape, pt::MeshRenderer::Shape::Torus) << "ring n" << k;
        EXPECT_GT(tube.radius, lastRadius) << "ring n" << k << " must lie outside ring n" << k - 1;
        lastRadius = tube.radius;

        const int cap = kCapacity[static_cast<std::size_t>(k - 1)];
        ASSERT_EQ(static_cast<int>(ring.Children().size()), cap) << "ring n" << k;
        std::vector<double> turns;
        for (int i = 1; i <= cap; ++i) {
            const pt::Object& e = scene->Get(ElectronPath(k, i));
            const pt::Vec3 p = e.transform.localPosition;
            EXPECT_NEAR(p.Length(), tube.radius, 1e-4) << "ring n" << k << " electron " << i;
            EXPECT_NEAR(p.z, 0, 1e-5)
                << "ring n" << k << " electron " << i << " off the ring plane";
            EXPECT_EQ(e.Require<pt::MeshRenderer>().shape, pt::MeshRenderer::Shape::Sphere);
            turns.push_back(TurnsOf(p));
        }
        // For every n, the widest empty arc between the first n electrons is
        // at most twice the even spacing 1/n; with all of them it is exactly even.
        for (int n = 2; n <= cap; ++n) {
            std::vector<double> first(turns.begin(), turns.begin() + n);
            std::sort(first.begin(), first.end());
            double widest = 1 - first.back() + first.front();
            double narrowest = widest;
            for (int j = 1; j < n; ++j) {
                widest = std::max(widest, first[j] - first[j - 1]);
                narrowest = std::min(narrowest, first[j] - first[j - 1]);
            }
            EXPECT_LE(widest, 2.0 / n + 1e-6)
                << "ring n" << k << ": the first " << n << " electrons leave an arc of " << widest
                << " turns (even spacing " << 1.0 / n << ")";
            if (n == cap) {
                EXPECT_NEAR(narrowest, widest, 1e-5) << "ring n" << k << " full ring is not even";
            }
        }
    }
}

// ---------------------------------------------------------------------------
// A bare atom view, without the other steps, for the guard's partial rebuilds.

class AtomViewFixture : public testing::Test {
  protected:
    void SetUp() override {
        pt::Log::SetEcho(false);
        pt::Log::Clear();
        ptable::BuildTableBase(scene, parts);
        ptable::BuildAtomView(scene, parts);
        changer = parts.atomChanger;
        language = scene.CreateObject("LanguageFixture")->AddComponent<StartPtableApp>();
        language->currentLangID = 1;
        changer->startPtableApp = language;
    }

    pt::Engine engine;  // hiding objects reaches the current engine's tasks
    pt::Scene scene{"AtomViewFixture"};
    ptable::TableSceneParts parts;
    AtomChanger* changer = nullptr;
    StartPtableApp* language = nullptr;
};

TEST_F(AtomViewFixture, WithoutTheLanguageHolderTheModelIsBuiltButNoTextIsWritten) {
    changer->startPtableApp = nullptr;
    changer->Start();
    EXPECT_TRUE(ShowsShells(scene, {2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(changer->NumberOFElectrons->text, "2");
    EXPECT_EQ(pt::Log::Lines().back(), kGuardLine);
    for (const auto& [member, text] : InterfaceTexts(*changer)) EXPECT_EQ(text, "") << member;
}

TEST_F(AtomViewFixture, AMissingCountTextEndsTheRebuildBeforeTheRings) {
    changer->NumberOFNetrons = nullptr;
    changer->CurrentAtomID = 25;
    changer->Start();
    EXPECT_EQ(changer->NumberOFElectrons->text, "26");
    EXPECT_EQ(changer->NumberOFProtons->text, "26");
    // Nothing after the failing step ran: no debug lines, rings as built.
    EXPECT_EQ(pt::Log::Lines(), std::vector<std::string>{kGuardLine});
    EXPECT_TRUE(ShowsShells(scene, kCapacity));
    EXPECT_EQ(changer->AtomName->text, "");
}

TEST_F(AtomViewFixture, AMissingInterfaceTextStopsTheTextsAfterIt) {
    // Category is written tenth, after the counts and before the shells.
    changer->AtomType = nullptr;
    changer->CurrentAtomID = 25;
    changer->Start();
    EXPECT_EQ(changer->AtomName->text, "Iron");
    EXPECT_EQ(changer->NumberOnElectrons->text, "26");
    EXPECT_EQ(ShellTexts(*changer), std::vector<std::string>(7, ""));
    EXPECT_EQ(pt::Log::Lines().back(), kGuardLine);
}

TEST_F(AtomViewFixture, AnEighthShellTextIsAFaultAfterTheSevenAreWritten) {
    auto* extra = scene.CreateObject("EighthShell")->AddComponent<pt::Text>();
    extra->text = "untouched";
    changer->Shell_TextUIObject.push_back(extra);
    changer->CurrentAtomID = 117;
    changer->Start();
    std::vector<std::string> written = ShellTexts(*changer);
    written.pop_back();
    EXPECT_EQ(written, Strings(kCapacity));
    EXPECT_EQ(extra->text, "untouched");
    EXPECT_EQ(pt::Log::Lines().back(), kGuardLine);
}

TEST_F(AtomViewFixture, ALanguageIndexOutsideTheTablesIsCaughtByTheGuard) {
    language->currentLangID = -1;
    changer->Start();
    EXPECT_EQ(pt::Log::Lines().back(), kGuardLine);
    EXPECT_EQ(changer->AtomName->text, "");
    EXPECT_TRUE(ShowsShells(scene, {2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(AtomViewFixture, ANarrationFailureReachesTheCallerAndTheModelStaysAsItWas) {
    // No player in this scene: handing over the playlist fails, outside the guard.
    changer->Start();
    ASSERT_EQ(changer->AtomName->text, "Helium");
    EXPECT_THROW(changer->CahnegAtom(25), pt::MissingObject);
    EXPECT_EQ(changer->CurrentAtomID, 25);
    EXPECT_TRUE(ShowsShells(scene, {2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(changer->AtomName->text, "Helium");
    EXPECT_EQ(changer->NumberOFElectrons->text, "2");
    EXPECT_FALSE(pt::Log::Contains(kGuardLine));
}

TEST_F(AtomViewFixture, DescribeNamesTheStateAndTheReferencesByPath) {
    changer->CurrentAtomID = 25;
    changer->Start();
    nlohmann::json out;
    changer->Describe(out);
    EXPECT_EQ(out["CurrentAtomID"], 25);
    EXPECT_EQ(out["TotalCurrentElectronsCount"], 26);
    EXPECT_EQ(out["TotalCurrentNitronsCount"], 30);
    EXPECT_EQ(out["AtomContainerName"], "AtomContainer");
    EXPECT_EQ(out["TorusName"], "Torus");
    EXPECT_EQ(out["soundFolderName"], "sounds");
    EXPECT_EQ(out["Robot_Sound"], true);
    EXPECT_EQ(out["startPtableApp"], "LanguageFixture");
    EXPECT_EQ(out["MAudioPlayer"], nullptr);
    EXPECT_EQ(out["AtomName"], changer->AtomName->GetObject().Path());
    ASSERT_EQ(out["Shell_TextUIObject"].size(), 7u);
    EXPECT_EQ(out["Shell_TextUIObject"][0], changer->Shell_TextUIObject[0]->GetObject().Path());
    EXPECT_FALSE(out.contains("ElementsNames"));
}

}  // namespace
