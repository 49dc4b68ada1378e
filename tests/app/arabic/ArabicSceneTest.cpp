// The table scene in Arabic: every text that gets Arabic at run time is shown
// shaped, and texts that change language keep to their reading side.
#include <gtest/gtest.h>

#include "app/atom/AtomChanger.h"
#include "app/narration/AudioPlayer.h"
#include "app/shell/StartPtableApp.h"
#include "content/scenes/Scenes.h"
#include "platform/arabic/ArabicShaper.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "tests/support/SceneEngine.h"

namespace {

// Builds the expected text with the scene's own shaper, so the tests check that a text went
// through shaping with these options, not that the shaper's output is right. Both options change
// the result, so they must match what the scene uses.
std::string Shaped(const std::string& logical) {
    pt::ShapeOptions o;
    o.keepVowelMarks = true;
    o.arabicIndicDigits = true;
    return pt::ShapeArabic(logical, o);
}

// The table scene started in Arabic, a few frames in.
class ArabicSceneTest : public ::testing::Test {
  protected:
    // Looks the components up only after the frames have run, since the active scene supplies
    // them. The fatal assertion stops a test before it can use a null pointer.
    void SetUp() override {
        ptable::test::PrepareSceneEngine(engine, "ar");
        engine.LoadScene(ptable::kTableSceneName);
        for (int i = 0; i < 3; ++i) engine.Step();
        atom = engine.ActiveScene()->FindComponent<AtomChanger>();
        player = engine.ActiveScene()->FindComponent<AudioPlayer>();
        app = engine.ActiveScene()->FindComponent<StartPtableApp>();
        ASSERT_TRUE(atom && player && app);
    }
    pt::Engine engine;
    AtomChanger* atom = nullptr;
    AudioPlayer* player = nullptr;
    StartPtableApp* app = nullptr;
};

TEST_F(ArabicSceneTest, AtomTextsAndTrackLabelAreShapedAfterEachRebuild) {
    // The argument counts from zero, so 25 is atomic number 26, the count expected below.
    atom->CahnegAtom(25);  // iron
    // The rebuild writes plain logical Arabic; the shaped form appears only once a frame has run.
    engine.Step();
    struct Case {
        pt::Text* text;
        const char* logical;
    } cases[] = {
        {atom->AtomName, "حديد"},
        {atom->AtomType, "الفلزات الانتقالية"},
        {atom->ProtonsName, "البروتونات"},
        {player->SoundNameLable, "حديد"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.text, nullptr) << c.logical;
        EXPECT_EQ(c.text->text, Shaped(c.logical)) << c.text->GetObject().Path();
        // Without this, the equality above would also pass if the shaper returned its input
        // unchanged.
        EXPECT_NE(c.text->text, c.logical) << c.text->GetObject().Path() << " left unshaped";
    }
    // Symbols and counts are not Arabic and stay as written.
    EXPECT_EQ(atom->AtomSymbol->text, "Fe");
    EXPECT_EQ(atom->NumberOnProtons->text, "26");
}

TEST_F(ArabicSceneTest, TrackNameAndAdvertNoticeFollowTheLanguageAndItsSide) {
    pt::Object& notice = engine.ActiveScene()->Get("UICanvas/Overlay/Warnnig_Ads_MSG");
    const pt::Text& title = notice.Get("Title/Text").Require<pt::Text>();
    const pt::Text& body = notice.Get("Body/Text").Require<pt::Text>();

    atom->CahnegAtom(25);  // iron
    // The notice starts hidden, so it is shown by hand here, with no advert involved.
    notice.SetActive(true);
    engine.Step();
    EXPECT_EQ(player->SoundNameLable->alignment, pt::TextAnchor::MiddleRight)
        << "an Arabic track name reads from the right";
    EXPECT_EQ(title.text, Shaped("إعلان"));
    EXPECT_EQ(body.text.find("Thank"), std::string::npos) << "the notice stayed English";
    // Searches for the shaped word inside the body, because the notice holds more than this one
    // word.
    EXPECT_NE(body.text.find(Shaped("إعلان")), std::string::npos) << body.text;

    // Each call moves one language on: Arabic is 0, English 1, French 2.
    app->ChangeLang();  // English
    engine.Step();
    EXPECT_EQ(player->SoundNameLable->alignment, pt::TextAnchor::MiddleLeft);
    EXPECT_EQ(title.text, "Advert");
    engine.Step();
    EXPECT_EQ(title.text, "Advert") << "changed again on the next frame";
    app->ChangeLang();  // French
    engine.Step();
    EXPECT_EQ(title.text, "Publicité");
}

}  // namespace
