// The diplomacy desk: the texts of the offers and questions with the countries' names in
// their places, the network game's waiting sheet that never waits, and the waits that end
// with an answer, a quit or the end of the game, the answer buttons shown for every wait.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/EngineTestSupport.h"
#include "../../framework/ViewTestSupport.h"
#include "../BuiltTemplates.h"
#include "economy/Country.h"
#include "engine/SimMgr.h"
#include "framework/SoundHook.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "screens/diplomacy/DiploDesk.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"

namespace diplo_desk_test {

namespace {

constexpr std::int16_t kFirst = 9;   // "Agria"
constexpr std::int16_t kSecond = 12; // "Brin"

class DiploDesk : public ViewFixture {
protected:
    DiploDesk() {
        for (const auto& [id, name] : {std::pair{kFirst, "Agria"}, std::pair{kSecond, "Brin"}}) {
            auto* country = new TCountry();
            country->Init(id);
            country->SetName(name);
            SetCountryObject(id, country);
        }
        fPreviousSim = gSimMgr;
        gSimMgr = new TSimMgr();
    }
    ~DiploDesk() override {
        FreeObject(gSimMgr);
        gSimMgr = fPreviousSim;
        for (const std::int16_t id : {kFirst, kSecond}) FreeCountryObject(id);
    }

    TDiploDeskPicture* Desk(Tree& tree) { return dynamic_cast<TDiploDeskPicture*>(tree.Find("main")); }

    TSimMgr* fPreviousSim = nullptr;
    BuiltTemplates fTemplates;
    // Each text names its places, so a test reads which name went where.
    TestStrings fStrings{{
        {GameStringId(10025, 0), "q0 [1] [2] [3]"},
        {GameStringId(10025, 1), "q1 [1] [2] [3] [4]"},
        {GameStringId(10025, 2), "q2 [1] [2] [3] [4]"},
        {GameStringId(10025, 3), "q3 [1] [2] [3] [4]"},
        {GameStringId(10058, 0), "invite [1] [2]"},
        {GameStringId(10058, 1), "alliance [1]"},
        {GameStringId(10058, 3), "peace [1]"},
        {GameStringId(10050, 0), "waiting"},
    }};
};

TEST_F(DiploDesk, QuestionsAndOffersNameTheCountriesInTheirPlaces) {
    // A is the first country, B the second.
    const struct {
        std::int16_t kind;
        const char* text;
    } questions[] = {
        {10, "q0 Brin Agria Brin"},
        {20, "q1 Brin Agria Agria Brin"},
        {11, "q3 Agria Brin Agria Agria"},
        {7, "q2 Brin Agria Brin Agria"},
    };
    for (const auto& q : questions)
        EXPECT_EQ(TDiploDeskPicture::QuestionText(kFirst, kSecond, q.kind), q.text) << q.kind;
    const struct {
        std::int16_t code;
        const char* text;
    } offers[] = {
        {301, "invite Agria "}, {302, "alliance Agria"}, {304, "peace Agria"},
        {306, "invite Agria Agria"}, // the perilous invitation names the proposer twice
        {666, "waiting"},             {305, ""},
    };
    for (const auto& o : offers) EXPECT_EQ(TDiploDeskPicture::OfferText(kFirst, o.code), o.text) << o.code;
}

TEST_F(DiploDesk, TheWaitingSheetReturnsAtOnceAndPutsTheProposalSheetAway) {
    Tree tree(fTemplates.Build(8450));
    TDiploDeskPicture* desk = Desk(tree);
    ASSERT_NE(desk, nullptr);
    const Point accept = tree.Find("acce")->GetLocation();
    auto pumped = std::make_shared<bool>(false);
    fHeadless.loop().post([pumped] { *pumped = true; });
    EXPECT_FALSE(desk->ShowNextProposal(0, kFirst, TDiploDeskPicture::kWaitingCode));
    EXPECT_FALSE(*pumped) << "the desk waited";
    EXPECT_EQ(tree.Find("shee")->GetLocation(), (Point{2000, 2000}));
    EXPECT_EQ(tree.Find("wait")->GetLocation(), (Point{55, 105}));
    EXPECT_EQ(tree.Find("acce")->GetLocation(), accept);
}

TEST_F(DiploDesk, AWaitEndsWithTheAnswerAndShowsBothButtonsAgain) {
    Tree tree(fTemplates.Build(8450));
    TDiploDeskPicture* desk = Desk(tree);
    ASSERT_NE(desk, nullptr);
    for (const char* answer : {"acce", "reje"}) {
        SCOPED_TRACE(answer);
        // A release on the desk hides the buttons (their pressed looks).
        tree.Find("acce")->SetShown(true, false);
        tree.Find("reje")->SetShown(true, false);
        desk->HandleMouseUp(Point{300, 20}, nullptr, 0, 0);
        EXPECT_FALSE(tree.Find("acce")->IsShown());
        EXPECT_FALSE(tree.Find("reje")->IsShown());
        bool shownWhileWaiting = false;
        fHeadless.loop().post([&] {
            shownWhileWaiting = tree.Find("acce")->IsShown() && tree.Find("reje")->IsShown();
            TView* button = tree.Find(answer);
            button->HandleEvent(kEventPicture, button, nullptr);
        });
        EXPECT_EQ(desk->ShowNextProposal(0, kFirst, 302), std::string(answer) == "acce");
        EXPECT_TRUE(shownWhileWaiting);
        EXPECT_EQ(tree.Find("shee")->GetLocation(), (Point{55, 105}));
    }
}

// A war declared while the desk is on show shows the desk again, which puts the waiting
// sheet up and the proposal sheet away; the question to an ally that follows must bring the
// sheet with its buttons back where the player can answer it.
TEST_F(DiploDesk, AQuestionAfterTheWaitingSheetShowsTheProposalSheetWithItsButtons) {
    Tree tree(fTemplates.Build(8450));
    TDiploDeskPicture* desk = Desk(tree);
    ASSERT_NE(desk, nullptr);
    EXPECT_FALSE(desk->ShowNextProposal(0, kFirst, TDiploDeskPicture::kWaitingCode));
    for (const char* answer : {"acce", "reje"}) {
        SCOPED_TRACE(answer);
        Point sheet{-1, -1};
        Point waiting{-1, -1};
        fHeadless.loop().post([&] {
            sheet = tree.Find("shee")->GetLocation();
            waiting = tree.Find("wait")->GetLocation();
            TView* button = tree.Find(answer);
            button->HandleEvent(kEventPicture, button, nullptr);
        });
        EXPECT_EQ(desk->AskProposal(0, kFirst, kSecond, 20), std::string(answer) == "acce");
        EXPECT_EQ(sheet, (Point{55, 105}));
        EXPECT_EQ(waiting, (Point{2000, 2000}));
        std::string text;
        if (auto* prop = dynamic_cast<TStaticText*>(tree.Find("prop"))) prop->GetText(text);
        EXPECT_EQ(text, "q1 Brin Agria Agria Brin");
    }
}

// Records every sound played through the framework's hook.
class DeskSounds : public ISoundHook {
public:
    DeskSounds() { SetSoundHook(this); }
    ~DeskSounds() override { SetSoundHook(nullptr); }
    void PlaySound(std::int16_t sound, std::int32_t, std::int32_t) override { played.push_back(sound); }
    std::vector<std::int16_t> played;
};

// A player answers an offer by clicking "acce" or "reje" on the desk on screen: the click
// answers it with the desk's own sound, not the buttons' usual click.
TEST_F(DiploDesk, AClickOnAnAnswerButtonAnswersWithTheDesksSound) {
    DeskSounds sounds;
    for (const char* answer : {"acce", "reje"}) {
        SCOPED_TRACE(answer);
        TWindow* window = MakeWindow(Point{0, 0}, Point{640, 480});
        fTemplates.Factory().CreateViewIn(0, window, 8450, Point{0, 0});
        window->Open();
        fHeadless.drain();
        auto* desk = dynamic_cast<TDiploDeskPicture*>(window->FindSubView(MakeId("main")));
        ASSERT_NE(desk, nullptr);
        // The sheet comes up where the offer puts it: the button's place is read then.
        fHeadless.loop().post([&] {
            TView* button = window->FindSubView(IdOf(answer));
            Rect global;
            button->RectToGlobal(Rect{0, 0, button->GetSize().h, button->GetSize().v}, global);
            sounds.played.clear();
            Click((global.left + global.right) / 2, (global.top + global.bottom) / 2);
        });
        EXPECT_EQ(desk->ShowNextProposal(0, kFirst, 302), std::string(answer) == "acce");
        EXPECT_NE(std::find(sounds.played.begin(), sounds.played.end(), 5000), sounds.played.end());
        EXPECT_EQ(std::find(sounds.played.begin(), sounds.played.end(), kClickSound), sounds.played.end());
        window->Free();
    }
}

TEST_F(DiploDesk, AWaitEndsAsARefusalWhenTheProgramQuitsOrTheGameEnds) {
    Tree tree(fTemplates.Build(8450));
    TDiploDeskPicture* desk = Desk(tree);
    ASSERT_NE(desk, nullptr);
    fHeadless.loop().post([&] { fHeadless.loop().quit(0); });
    fHeadless.loop().post([] {}); // the loop does not run dry first
    EXPECT_FALSE(desk->AskProposal(0, kFirst, kSecond, 10));
}

TEST_F(DiploDesk, AWaitEndsAsARefusalWhenTheGameEnds) {
    Tree tree(fTemplates.Build(8450));
    TDiploDeskPicture* desk = Desk(tree);
    ASSERT_NE(desk, nullptr);
    fHeadless.loop().post([&] { gSimMgr->MarkEnding(); });
    fHeadless.loop().post([] {});
    EXPECT_FALSE(desk->ShowNextProposal(0, kFirst, 303));
}

} // namespace

} // namespace diplo_desk_test
