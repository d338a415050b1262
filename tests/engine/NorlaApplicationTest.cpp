/*
 * Tests how the application object starts the program's managers, frees them again and turns a
 * cursor near the edge of the root view into scroll flags. The fixture installs a recording
 * factory, so creation and freeing are read as text from the call log, while one test runs the
 * real factory with just the display manager replaced. Freeing the application also leaves the
 * global language manager null, so the tests take the existing one out first and put it back after
 * the application is gone.
 */
#include "engine/NorlaApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameSpies.h"
#include "../support/PhaseHarness.h"
#include "EngineTestSupport.h"
#include "services/AssetService.h"
#include "services/GameObjects.h"
#include "services/LanguageMgr.h"
#include "engine/ManagerFactories.h"
#include "services/Preferences.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "framework/Random.h"
#include "host/AssetMgr.h"
#include "port/plat/File.h"

namespace norla_application_test {

namespace {

TEST(LanguageCode, ComesFromTheLanguageName) {
    EXPECT_EQ(LanguageCodeForName("French"), 0x00667261);
    EXPECT_EQ(LanguageCodeForName("German"), 0x00646575);
    // The match is exact in case and length: a lower-case name, or one with a trailing space, gets
    // the same code as English.
    for (const char* other : {"English", "french", "German ", ""}) {
        EXPECT_EQ(LanguageCodeForName(other), 0x00657573) << other;
    }
}

class Application : public ::testing::Test {
protected:
    ~Application() override {
        if (app != nullptr) {
            app->Free();
        }
        FreeObject(gLanguageMgr);
        gLanguageMgr = savedWordTable;
    }

    // The order of these members matters: the spy needs the log from the services, and the
    // language manager is set aside before the application is constructed. The destructor body
    // frees the application while the spy and the harness still exist.
    PhaseHarness h;
    RecordingServices& s = h.services;
    SpyGameFactory spy{s.log};
    TLanguageMgr* savedWordTable = std::exchange(gLanguageMgr, nullptr);
    TNorlaApplication* app = new TNorlaApplication();
};

TEST_F(Application, StartsTheProgramsManagersInOrderAndFreesThemAtTheEnd) {
    TestStrings strings({{GameStringId(kLanguageNameList, 0), "German"}});
    ASSERT_TRUE(plat::MakeUserDataFolder());
    // The file has to exist before StartManagers, which leads to its being read. Byte 6 holds
    // 0x4D, the volume expected below, and the length is passed because the string would otherwise
    // end at its first zero byte.
    WriteFile(PreferencesPath(), std::string("\0\0\0\0\0\0\x4D\0", 8));
    EXPECT_EQ(gNorlaApplication, app);
    app->StartManagers();

    EXPECT_EQ(app->fLanguageCode, kLanguageGerman);
    const std::string code = std::to_string(kLanguageGerman);
    EXPECT_EQ(s.TakeLog(), (CallLog{"create asset " + code, "create display " + code, "create macview " + code,
                                    "create multiplayer " + code, "create view"}));
    ASSERT_NE(gLanguageMgr, nullptr);
    ASSERT_NE(gSimMgr, nullptr);
    EXPECT_EQ(h.Sim().fPhase, kPhInitializeGame);
    EXPECT_EQ(h.Sim().fPrefs[kPrefMusicVolume], 0x4D); // reset read the preferences
    EXPECT_EQ(GameRandomGenerator().State(), PhaseHarness::kSeconds);
    EXPECT_EQ(Services().simSteps, &SimMgrSteps());

    app->Free();
    app = nullptr;
    const CallLog freed = s.TakeLog();
    ASSERT_EQ(freed.size(), 5u);
    const char* order[] = {"free macview", "free view", "free asset", "free display", "free multiplayer"};
    for (size_t i = 0; i < freed.size(); ++i) {
        EXPECT_EQ(freed[i].rfind(order[i], 0), 0u) << freed[i];
    }
    EXPECT_EQ(gLanguageMgr, nullptr);
    EXPECT_EQ(gSimMgr, nullptr);
    EXPECT_EQ(gNorlaApplication, nullptr);
    EXPECT_EQ(ProgramManager(ProgramManagerKind::kMultiplayer), nullptr);
}

// The program's own factory, but for a display manager that would need the screens.
class NoDisplayFactory : public TGameFactory {
public:
    // SetGameFactory hands back the factory it replaces and the destructor reinstates that one, so
    // objects of this kind have to be destroyed in the reverse order of their creation.
    NoDisplayFactory() : fPrevious(SetGameFactory(this)) {}
    ~NoDisplayFactory() override { SetGameFactory(fPrevious); }
    TObject* CreateProgramManager(ProgramManagerKind kind, int32_t languageCode) override {
        return kind == ProgramManagerKind::kDisplay ? new TStandInManager()
                                                    : TGameFactory::CreateProgramManager(kind, languageCode);
    }

private:
    TGameFactory* fPrevious;
};

TEST(ApplicationManagers, TheAssetManagerTakesTheLanguageAndServesThePhaseMachine) {
    PhaseHarness h;
    NoDisplayFactory factory;
    TestStrings strings({{GameStringId(kLanguageNameList, 0), "French"}});
    TLanguageMgr* savedWordTable = std::exchange(gLanguageMgr, nullptr);
    auto* app = new TNorlaApplication();
    app->StartManagers();
    ASSERT_NE(gAssetMgr, nullptr);
    EXPECT_EQ(gAssetMgr, ProgramManager(ProgramManagerKind::kAsset));
    EXPECT_EQ(gAssetMgr->GetLanguage(), kLanguageFrench);
    EXPECT_EQ(Services().assetMgr, InstallAssetService());
    EXPECT_NE(GameManager(GameManagerKind::kView), nullptr);

    app->Free();
    EXPECT_EQ(gAssetMgr, nullptr);
    EXPECT_EQ(Services().assetMgr, nullptr);
    gLanguageMgr = savedWordTable;
}

struct ScrollRecorder : IEdgeScrollTarget {
    std::vector<int32_t> flags;
    void EdgeScroll(int32_t f) override { flags.push_back(f); }
};

// A root view of 640 by 480 whose origin lies at (10, 20) in the window.
struct Root : IRootViewGeometry {
    bool ToRootView(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const override {
        x -= 10;
        y -= 20;
        width = 640;
        height = 480;
        return true;
    }
};

TEST_F(Application, CursorNearTheEdgeOfAScrollingScreenScrollsThatWay) {
    ScrollRecorder target;
    Root root;
    app->fScrollTarget = &target;
    app->SetRootView(&root);
    s.currentScreen = 2013;
    // On a view 640 wide, x from -19 to 12 scrolls left and x from 628 to 659 scrolls right: 628
    // is 640 - 12, and 660, at 640 + 20, is already too far outside. In a corner the two flags
    // arrive joined in one call.
    const struct {
        int32_t x, y; // root view coordinates
        int32_t flags;
    } cases[] = {
        {5, 200, kEdgeScrollLeft},    {12, 200, kEdgeScrollLeft},  {13, 200, 0},
        {628, 200, kEdgeScrollRight}, {627, 200, 0},               {655, 200, kEdgeScrollRight},
        {659, 200, kEdgeScrollRight}, {660, 200, 0},               {-19, 200, kEdgeScrollLeft},
        {-20, 200, 0},                {300, 5, kEdgeScrollUp},     {300, 470, kEdgeScrollDown},
        {300, 500, 0},                {320, 240, 0},
        {3, 3, kEdgeScrollLeft | kEdgeScrollUp},
        {630, 475, kEdgeScrollRight | kEdgeScrollDown},
    };
    for (const auto& c : cases) {
        target.flags.clear();
        // Adding the origin undoes Root's subtraction, so the table can use root view coordinates.
        // Where no flag applies the target is not called at all, not even with 0.
        app->EdgeScrollFlags(c.x + 10, c.y + 20, 0);
        EXPECT_EQ(target.flags, c.flags != 0 ? std::vector<int32_t>{c.flags} : std::vector<int32_t>{})
            << c.x << ',' << c.y;
    }

    // Only the map, the country introduction and the battle screens scroll, and only with
    // a target and no modal window.
    for (const int16_t screen : {952, 3800, 3900, 2008, 0}) {
        target.flags.clear();
        s.currentScreen = screen;
        // Window point (15, 220) is root point (5, 200), which scrolled left in the table above,
        // so a missing call here is due to the screen.
        app->EdgeScrollFlags(15, 220, 0);
        EXPECT_EQ(target.flags.size(), screen == 2008 || screen == 0 ? 0u : 1u) << screen;
    }
    s.currentScreen = 2013;
    target.flags.clear();
    EnableGameInput(false);
    app->EdgeScrollFlags(15, 220, 0);
    EnableGameInput(true);
    // Input is enabled again first, so this time the missing root view alone has to stop the
    // scroll.
    app->SetRootView(nullptr);
    app->EdgeScrollFlags(15, 220, 0);
    EXPECT_TRUE(target.flags.empty());
}

} // namespace

} // namespace norla_application_test
