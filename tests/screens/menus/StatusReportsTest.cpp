// The status report screen's ranking and the world report buttons on a small window.

#include "screens/menus/StatusReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "../../engine/EngineTestSupport.h"
#include "../../support/PhaseHarness.h"
#include "../BuiltTemplates.h"
#include "economy/GreatPower.h"
#include "framework/SoundHook.h"
#include "framework/StaticText.h"
#include "framework/ViewFactory.h"
#include "framework/Window.h"
#include "services/GameObjects.h"
#include "services/Text.h"

namespace {

struct SoundLog : ISoundHook {
    SoundLog() { SetSoundHook(this); }
    ~SoundLog() override { SetSoundHook(nullptr); }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;
    void PlaySound(std::int16_t sound, std::int32_t, std::int32_t) override { sounds.push_back(sound); }
    std::vector<std::int16_t> sounds;
};

// The great powers 0..6 but `missing`, named "P0".."P6", power p with p x 1000 in cash.
class Powers {
public:
    explicit Powers(int missing) {
        for (int p = 0; p < 7; ++p) {
            if (p == missing) continue;
            auto* power = new TGreatPower();
            power->SetName("P" + std::to_string(p));
            power->SetCash(p * 1000);
            SetCountryObject(p, power);
        }
    }
    ~Powers() {
        for (int p = 0; p < 7; ++p) FreeCountryObject(p);
    }
    Powers(const Powers&) = delete;
    Powers& operator=(const Powers&) = delete;
};

class StatusReports : public ::testing::Test {
protected:
    ~StatusReports() override {
        gStatusReportWindow = nullptr;
        gStatusReportKind = 0;
    }
    PhaseHarness h;
    TestStrings strings{{{GameStringId(10071, 8), "Overview"}}};
};

// --- the status report screen --------------------------------------------------------------

TEST_F(StatusReports, AnEliminatedPowerLeavesSixFlagsRankedWithoutAGap) {
    const Powers powers(2);
    BuiltTemplates templates;
    Tree tree(templates.Build(4300));
    auto* screen = dynamic_cast<TStatusPicture*>(tree.Find("main"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->fTab, 0);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(screen->FindSubView(MakeId("pic0") + k) != nullptr, k < 6) << k;

    screen->fTab = 4;
    screen->Rank({30, 10, -1, 50, 0, 20, 40});
    EXPECT_EQ(screen->fRankedPowers, (std::array<std::int16_t, 7>{3, 6, 0, 5, 1, 4, -1}));
    EXPECT_EQ(screen->fBarValues, (std::array<std::int32_t, 7>{50, 40, 30, 20, 10, 0, 0}));
    auto* first = dynamic_cast<TPicture*>(screen->FindSubView(MakeId("pic0")));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPictureId(), TStatusPicture::kFirstFlagPicture + 3);
}

TEST_F(StatusReports, BarsAreScaledToFourHundredExceptOnTheFirstTab) {
    struct Case {
        std::int32_t tab;
        std::array<std::int32_t, 7> values;
        std::array<std::int32_t, 7> bars;
    };
    const Case cases[] = {
        {6, {200, 800, -1, -1, -1, -1, -1}, {400, 100, 0, 0, 0, 0, 0}},
        {0, {200, 800, -1, -1, -1, -1, -1}, {800, 200, 0, 0, 0, 0, 0}},
        {3, {400, 300, -1, -1, -1, -1, -1}, {400, 300, 0, 0, 0, 0, 0}},
        {9, {401, 0, -1, -1, -1, -1, -1}, {400, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        TStatusPicture screen;
        screen.fTab = c.tab;
        screen.Rank(c.values);
        EXPECT_EQ(screen.fBarValues, c.bars);
    }
}

TEST_F(StatusReports, ATabClickChoosesItOnceAndTheCurrentTabStaysSilent) {
    const Powers powers(-1);
    SoundLog sounds;
    BuiltTemplates templates;
    Tree tree(templates.Build(4300));
    auto* screen = dynamic_cast<TStatusPicture*>(tree.Find("main"));
    ASSERT_NE(screen, nullptr);
    screen->DoEvent(10, tree.Find("tab0"), nullptr);
    EXPECT_TRUE(sounds.sounds.empty()) << "the current tab";
    screen->DoEvent(10, tree.Find("tab6"), nullptr);
    EXPECT_EQ(sounds.sounds, std::vector<std::int16_t>{TStatusPicture::kTabSound});
    EXPECT_EQ(screen->fTab, 6);
    EXPECT_TRUE(tree.Find("tab6")->IsShown());
    EXPECT_FALSE(tree.Find("tab0")->IsShown());
}

// --- the status buttons --------------------------------------------------------------------

class StatusButtons : public StatusReports {
protected:
    StatusButtons() {
        fWindow->IView(0, nullptr, Point{20, 30}, Point{400, 300});
        for (const char* tag : {"Arms", "Int$", "relG", "Clos", "Tran", "xxxx"}) {
            auto* button = new TStatusButton();
            button->IView(0, fWindow, Point{0, 280}, Point{20, 20});
            std::uint32_t id = 0;
            TagFromText(tag, id);
            button->SetId(static_cast<std::int32_t>(id));
            button->SetEventNumber(10);
        }
    }
    ~StatusButtons() override { fWindow->Free(); }
    void Press(const char* tag) {
        std::uint32_t id = 0;
        TagFromText(tag, id);
        auto* button = dynamic_cast<TStatusButton*>(fWindow->FindSubView(static_cast<std::int32_t>(id)));
        ASSERT_NE(button, nullptr);
        button->DoEvent(10, button, nullptr);
    }
    // The panel's lines: "h,v text".
    std::vector<std::string> Panel() {
        std::vector<std::string> lines;
        TView* panel = fWindow->FindSubView(MakeId("back"));
        if (!panel) return lines;
        TSubViewIterator it(panel);
        for (TView* sub = it.First(); it.More(); sub = it.Next()) {
            std::string text;
            if (auto* line = dynamic_cast<TStaticText*>(sub)) line->GetText(text);
            lines.push_back(std::to_string(sub->GetLocation().h) + "," + std::to_string(sub->GetLocation().v) + " " + text);
        }
        // Top to bottom (each text is placed behind the ones before).
        std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a.substr(a.find(',') + 1)) < std::stoi(b.substr(b.find(',') + 1));
        });
        return lines;
    }

    Powers fPowers{2};
    TWindow* fWindow = new TWindow();
};

TEST_F(StatusButtons, APanelReportTogglesAndAMissingPowerLeavesNoGap) {
    Press("Arms");
    std::vector<std::string> panel = Panel();
    ASSERT_EQ(panel.size(), 7u);
    EXPECT_EQ(panel[0], "100,30 World Armaments");
    EXPECT_EQ(panel[2], "20,80 P1: Armaments stockpiled = 0");
    EXPECT_EQ(panel[3], "20,105 P3: Armaments stockpiled = 0") << "P2 is missing";
    EXPECT_EQ(fWindow->FindSubView(MakeId("back"))->GetSize(), (Point{400, 218}));
    EXPECT_EQ(gStatusReportKind, 3);
    Press("Arms");
    EXPECT_TRUE(Panel().empty());
    EXPECT_EQ(gStatusReportKind, 0);
    Press("Arms");
    EXPECT_EQ(Panel().size(), 7u);

    Press("Int$");
    panel = Panel();
    ASSERT_EQ(panel.size(), 7u);
    EXPECT_EQ(panel[0], "100,30 World Treasuries");
    EXPECT_EQ(panel[6], "20,180 P6: " + FormatMoney(6000));
    EXPECT_EQ(gStatusReportKind, 1);
}

TEST_F(StatusButtons, AWindowReportIsNotPosedTwiceUntilAnotherReportCame) {
    h.services.TakeLog();
    Press("relG");
    EXPECT_EQ(h.services.TakeLog(), CallLog{"PoseReportWindow 1009"});
    EXPECT_EQ(gStatusReportKind, 6);
    Press("relG");
    EXPECT_TRUE(h.services.TakeLog().empty()) << "the kind is still 6";
    Press("Arms");
    Press("relG");
    EXPECT_EQ(h.services.TakeLog(), CallLog{"PoseReportWindow 1009"});
}

TEST_F(StatusButtons, TheReportWindowIsForgottenWhenItGoes) {
    auto* report = new TWindow();
    report->IView(0, nullptr, Point{0, 0}, Point{100, 100});
    SetStatusReportWindow(report);
    gStatusReportKind = 5;
    report->Free(); // the player closed it
    EXPECT_EQ(gStatusReportWindow, nullptr);
    EXPECT_EQ(gStatusReportKind, 0);
    Press("Arms"); // a press must not touch the window that went
    EXPECT_EQ(gStatusReportKind, 3);
}

TEST_F(StatusButtons, ClosCloseBothTheReportWindowAndItsOwn) {
    auto* report = new TWindow();
    report->IView(0, nullptr, Point{0, 0}, Point{100, 100});
    report->Open();
    fWindow->Open();
    SetStatusReportWindow(report);
    gStatusReportKind = 10;
    Press("Clos");
    EXPECT_FALSE(report->IsOpened());
    EXPECT_FALSE(fWindow->IsOpened());
    EXPECT_EQ(gStatusReportKind, 0);
    EXPECT_EQ(gStatusReportWindow, nullptr);
    report->Free();

    Press("Tran");
    EXPECT_EQ(fWindow->GetDialogBehavior()->fDismisserId, MakeId("Clos"));
}

} // namespace
