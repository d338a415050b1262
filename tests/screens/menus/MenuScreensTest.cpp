// The game menu, the preferences, the query window and the credits, driven through their
// templates as a player's clicks reach them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/EngineTestSupport.h"
#include "../../support/PhaseHarness.h"
#include "../BuiltTemplates.h"
#include "engine/SimMgr.h"
#include "framework/Behaviors.h"
#include "framework/DeluxeText.h"
#include "framework/MadnessButton.h"
#include "framework/SoundHook.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "framework/WorldMaker.h"
#include "framework/WorldRows.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "port/plat/File.h"
#include "screens/menus/OptionsScreens.h"
#include "screens/menus/QueryAndCredits.h"
#include "services/Preferences.h"

namespace menu_screens_test {

namespace {

// Counts the sound effects played.
struct SoundLog : ISoundHook {
    // Registers itself as the sound hook for as long as it lives. The hook is a plain pointer to
    // this object, so it must be taken back on destruction, and copying is forbidden because a
    // copy's destructor would unhook the original.
    SoundLog() { SetSoundHook(this); }
    ~SoundLog() override { SetSoundHook(nullptr); }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;
    // Keeps the sound numbers in the order played and drops the other two arguments.
    void PlaySound(std::int16_t sound, std::int32_t, std::int32_t) override { sounds.push_back(sound); }
    std::vector<std::int16_t> sounds;
};

// Builds one template at a time and sends events to its content view. Results are read from the
// window's dismisser, the phase the simulation was given, the service log and the steps posted.
class MenuScreens : public ::testing::Test {
protected:
    MenuScreens() { h.Sim().fPhaseRunning = kPhMap; }
    // The credits page is a global, so a test that ends on the second page would hand it to the
    // next one.
    ~MenuScreens() override { gCreditsSecondPage = 0; }

    TView* Build(TemplateNumber number) {
        // The new tree is complete before the assignment frees the old one. Pointers found in the
        // old tree are dead after this, so tests look their views up again after each Build.
        fTree = std::make_unique<Tree>(fTemplates.Build(number));
        return fTree->root;
    }
    TView* Find(const std::string& tag) { return fTree->Find(tag); }
    std::string TextOf(const std::string& tag) {
        std::string text;
        if (auto* view = dynamic_cast<TStaticText*>(Find(tag))) view->GetText(text);
        return text;
    }
    struct Outcome {
        CallLog log;
        int steps = 0;
    };
    // The view tagged `content` handles the event and the view tagged `tag` is its source. The log
    // and the step count are taken fresh around the event, so nothing from building the window is
    // counted. A missing handler is recorded as a failure and then skipped, not called.
    Outcome Send(const std::string& content, std::int32_t eventNumber, const std::string& tag) {
        auto* handler = dynamic_cast<TControl*>(Find(content));
        EXPECT_NE(handler, nullptr);
        s.TakeLog();
        const int before = h.StepsPosted();
        if (handler) handler->DoEvent(eventNumber, Find(tag), nullptr);
        h.headless.drain();
        return {s.TakeLog(), h.StepsPosted() - before};
    }
    // Reads the tag the window was dismissed with, or kBlankId while no choice has closed it. The
    // cast is unchecked, so call this only after building a template whose root is a window.
    std::int32_t Dismisser() { return static_cast<TWindow*>(fTree->root)->GetDialogBehavior()->fDismisserId; }

    PhaseHarness h;
    RecordingServices& s = h.services;
    // Most entries are named by table and index. The two credits pages have plain ids, 4000 and
    // 4002.
    TestStrings strings{{{GameStringId(10051, 0), "Game Menu"},
                         {GameStringId(10051, 2), "Load game"},
                         {GameStringId(10051, 20), "Advisor on"},
                         {GameStringId(10051, 21), "Advisor off"},
                         {GameStringId(10051, 24), "Battles on"},
                         {GameStringId(10051, 25), "Battles off"},
                         {GameStringId(10049, 9), "No deal book yet."},
                         {GameStringId(10045, 18), "No battle report."},
                         {GameStringId(10045, 30), "No battles on the first turn."},
                         {GameStringId(10071, 1), "Questions"},
                         {GameStringId(10071, 8), "Overview"},
                         {GameStringId(10071, 20), "Advice"},
                         {GameStringId(10060, 31), "Briefing"},
                         {4000, "Page one"},
                         {4002, "Page two"}}};
    BuiltTemplates fTemplates;
    std::unique_ptr<Tree> fTree;
};

// --- the game menu -------------------------------------------------------------------------

TEST_F(MenuScreens, EachMenuChoiceDismissesWithItsTagAndAsksForItsStep) {
    struct Case {
        const char* tag;
        const char* result;
        std::int32_t phase;
    };
    // Each choice closes the window with its own tag except the credits, which close it with
    // "okay". The phase is what tells the choices apart afterwards.
    const Case cases[] = {
        {"save", "save", kOptPhSaveGame}, {"load", "load", kOptPhLoadGame},  {"pref", "pref", kOptPhGameOptions},
        {"cred", "okay", kOptPhCredits},  {"quit", "quit", kOptPhQuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Build(4140);
        // Put back for each case, so a choice that set no phase could not pass on what the case
        // before it left.
        h.Sim().fPhase = kPhMap;
        const Outcome out = Send("DLOG", 10, c.tag);
        std::uint32_t result = 0;
        ASSERT_TRUE(TagFromText(c.result, result));
        EXPECT_EQ(Dismisser(), static_cast<std::int32_t>(result));
        EXPECT_EQ(h.Sim().fPhase, c.phase);
        EXPECT_EQ(out.steps, 1);
    }
    Build(4140);
    EXPECT_EQ(TextOf("txt0"), "Game Menu");
    EXPECT_EQ(TextOf("txt2"), "Load game") << "beside the load button";
    // The caption goes through the same event as the buttons, so this shows that the tag is
    // checked and not just the event number.
    Send("DLOG", 10, "txt0");
    EXPECT_EQ(Dismisser(), kBlankId) << "a caption is no choice";
}

TEST_F(MenuScreens, QuittingFromTheMenuAsksTheProgramToClose) {
    // Sets the phase directly instead of through the menu, so that the step under test is the one
    // that handles quitting.
    h.Sim().fPhase = kOptPhQuit;
    h.Step();
    EXPECT_EQ(h.Sim().fPhase, kPhMap) << "the phase is left for the map, posting nothing";
}

// --- the preferences -----------------------------------------------------------------------

TEST_F(MenuScreens, SlidersStartFromTheirWordsAndArePinnedAtBothEnds) {
    // The two words lie at either end: 257 is above both scales, 100 for sound and 255 for music,
    // and must be held to the slider's height; 0 must give an empty slider.
    h.Sim().fPrefs[kPrefSoundVolume] = 257; // as when norla.ini does not exist
    h.Sim().fPrefs[kPrefMusicVolume] = 0;
    Build(4150);
    auto* sound = dynamic_cast<TTwoPicSlider*>(Find("soun"));
    auto* music = dynamic_cast<TTwoPicSlider*>(Find("musi"));
    ASSERT_TRUE(sound && music);
    const std::int16_t height = sound->GetSize().v;
    EXPECT_EQ(sound->fLevel, height) << "a word above the scale shows full";
    EXPECT_EQ(music->fLevel, 0);
    EXPECT_EQ(sound->fKind, TTwoPicSlider::kSound);
    EXPECT_EQ(music->fKind, TTwoPicSlider::kMusic);

    struct Case {
        std::int16_t v;
        std::int16_t level;
    };
    // The level is the height less the mouse's v, held between 0 and the height. A point 40 above
    // the top gives the full height, one 40 below the bottom gives 0, and v = 30 gives the height
    // less 30.
    for (const Case c : {Case{-40, height}, Case{static_cast<std::int16_t>(height + 40), 0}, Case{30, static_cast<std::int16_t>(height - 30)}}) {
        SCOPED_TRACE(c.v);
        music->TrackMouse(1, nullptr, Point{}, Point{10, c.v}, true);
        EXPECT_EQ(music->fLevel, c.level);
        // The word is the level scaled to 255 in whole numbers, stored while the mouse still
        // moves. A level equal to the height gives exactly 255.
        EXPECT_EQ(h.Sim().fPrefs[kPrefMusicVolume], c.level * 255 / height) << "the music follows the drag";
    }
}

// A slider shows its empty picture above the level and its full picture below it, each the
// right way up: the rows copied from pictures kept bottom-up into a buffer kept top-down
// came out upside down (the music's note stood on its head).
TEST_F(MenuScreens, ASliderShowsItsPicturesTheRightWayUp) {
    // The sliders need their real pictures here, so a manager of this test's own stands in for the
    // global one. It is a local, so the global must be put back before the test returns.
    TResourceMgr resources;
    TResourceMgr* const previous = gResourceMgr;
    gResourceMgr = &resources;
    ASSERT_NE(resources.OpenPictureLibrary(std::string(KV_GAME_DIR) + "/pictures.kpk"), nullptr);
    Build(4150);
    // Reads the pixel at column x and image row y, counted from the top. WorldRowsRect turns the
    // image row into the stored one for that world, so the same call works for the screen and for
    // the pictures although they keep their rows in opposite orders. One byte is one pixel, as the
    // worlds are 8 bits deep.
    const auto pixel = [](GWorldPtr world, int x, int y) {
        const Rect row = WorldRowsRect(Rect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + 1),
                                            static_cast<std::int16_t>(y + 1)},
                                       world);
        return world->portBits.baseAddr[static_cast<std::ptrdiff_t>(row.top) * world->portBits.rowBytes + x];
    };
    // The screen the sliders draw on, read by image rows as the window's screen is.
    ++gTopDownDibDepth;
    // The depth counter is raised around this one call, so the screen alone is kept top-down. Left
    // raised, it would also reach the pictures loaded below, and the two row orders under test
    // would become one.
    GWorldPtr screen = MakeOffscreenWorld(8, Rect{0, 0, 640, 480});
    --gTopDownDibDepth;
    ASSERT_NE(screen, nullptr);
    const struct {
        const char* tag;
        std::int16_t empty;
    } sliders[] = {{"soun", 4152}, {"musi", 4150}};
    // Inside this loop `s` is a row of the table, not the fixture's services.
    for (const auto& s : sliders) {
        auto* slider = dynamic_cast<TTwoPicSlider*>(Find(s.tag));
        ASSERT_NE(slider, nullptr) << s.tag;
        GWorldPtr empty = NewGWorldFromPicture(s.empty);
        // The full picture has the number after the empty one: 4153 for the sound, 4151 for the
        // music.
        GWorldPtr full = NewGWorldFromPicture(static_cast<std::int16_t>(s.empty + 1));
        ASSERT_TRUE(empty && full) << s.tag << ": its pictures";
        const std::int16_t width = slider->GetSize().h, height = slider->GetSize().v;
        Point at{0, 0};
        // The slider draws at its place in the window, so its corner is turned into screen
        // coordinates before pixels are compared.
        slider->LocalToGlobal(at);
        // Level 0 must show the empty picture alone and the full height the full picture alone;
        // half shows both and where they meet. The level is set directly, so no mouse or
        // preference is involved.
        for (const std::int16_t level : {std::int16_t{0}, static_cast<std::int16_t>(height / 2), height}) {
            slider->fLevel = level;
            DrawInWorld(screen, [&] { slider->Draw(Rect{0, 0, width, height}); });
            int wrong = 0;
            // Rows above height - level must match the empty picture, the rest the full one. In a
            // slider 100 high at level 50, rows 0 to 49 are empty and 50 to 99 full. Mismatches
            // are counted, so a wrong picture gives one failure instead of thousands.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    wrong += pixel(screen, at.h + x, at.v + y) != pixel(y < height - level ? empty : full, x, y);
            EXPECT_EQ(wrong, 0) << s.tag << " at level " << level;
        }
        DisposeGWorld(empty);
        DisposeGWorld(full);
    }
    DisposeGWorld(screen);
    // The views go before the manager they were built under. The fixture would free them only
    // after this function's local manager is gone.
    fTree.reset();
    gResourceMgr = previous;
}

TEST_F(MenuScreens, ReleasingTheSoundSliderPlaysTheSampleOnceAtTheNewLevel) {
    SoundLog sounds;
    Build(4150);
    auto* sound = dynamic_cast<TTwoPicSlider*>(Find("soun"));
    ASSERT_NE(sound, nullptr);
    const std::int16_t height = sound->GetSize().v;
    // The first argument is the stage of the drag: 0 begins it, 1 moves it, 2 ends it. The sample
    // belongs to stage 2 alone; otherwise it would play again at each movement.
    sound->TrackMouse(0, nullptr, Point{}, Point{10, 0}, true);
    sound->TrackMouse(1, nullptr, Point{}, Point{10, 20}, true);
    EXPECT_TRUE(sounds.sounds.empty()) << "nothing while it moves";
    sound->TrackMouse(2, nullptr, Point{}, Point{10, 40}, false);
    EXPECT_EQ(sounds.sounds, std::vector<std::int16_t>{TTwoPicSlider::kSampleSound});
    // The sound's scale ends at 100, not at 255 like the music's, and the level is taken from the
    // release point, v = 40, not from the last move at 20.
    EXPECT_EQ(h.Sim().fPrefs[kPrefSoundVolume], (height - 40) * 100 / height);
}

TEST_F(MenuScreens, OkayKeepsThePreferencesInTheFileAndGoesBack) {
    // The words are set before Build because the boxes, captions and sliders take their starting
    // state from them.
    h.Sim().fPrefs[kPrefEndTurnAdvisor] = 1;
    h.Sim().fPrefs[kPrefBriefings] = 0;
    h.Sim().fPrefs[kPrefTacticalLandBattles] = 0;
    h.Sim().fPrefs[kPrefSoundVolume] = 100;
    h.Sim().fPrefs[kPrefMusicVolume] = 200;
    Build(4150);
    auto* advisor = dynamic_cast<TCzechBox*>(Find("optc"));
    auto* battles = dynamic_cast<TMadnessButton*>(Find("opte"));
    ASSERT_TRUE(advisor && battles);
    EXPECT_TRUE(advisor->IsChecked());
    EXPECT_FALSE(battles->IsChecked());
    // Cleared, not pressed and enabled is offset 2 from the base picture, the third row of the
    // table in the MadnessButton test.
    EXPECT_EQ(battles->GetPictureId(), battles->GetBasePicture() + 2) << "the clear picture";
    EXPECT_EQ(TextOf("txtc"), "Advisor on");
    EXPECT_EQ(TextOf("txte"), "Battles off");

    // A box's toggle turns its caption.
    advisor->SetChecked(false, false);
    Send("main", 4, "optc");
    EXPECT_EQ(TextOf("txtc"), "Advisor off");
    battles->SetChecked(true, false);
    Send("main", 4, "opte");
    EXPECT_EQ(TextOf("txte"), "Battles on");

    const Outcome out = Send("main", 10, "okay");
    EXPECT_EQ(out.steps, 1);
    // Read back from the file, not from the simulation's words, so this proves the writing as
    // well.
    const PreferenceWords written = ReadPreferencesFile(PreferencesPath());
    EXPECT_EQ(written[kPrefEndTurnAdvisor], 0);
    EXPECT_EQ(written[kPrefTacticalLandBattles], 1);
    const std::int16_t height = Find("musi")->GetSize().v;
    // The word goes to a level and back, rounding down both times. With a height of 100, 200 gives
    // level 78, and 78 gives 198. The sound's 100 is the top of its scale and comes back
    // unchanged.
    EXPECT_EQ(written[kPrefMusicVolume], (height * 200 / 255) * 255 / height) << "rounded to the slider's steps";
    EXPECT_EQ(written[kPrefSoundVolume], 100);
}

TEST(MadnessButton, DrawsEachStateFromItsBasePicture) {
    struct Case {
        bool checked, pressed, enabled;
        std::int16_t offset;
    };
    // Pressed adds 1 and unchecked adds 2, so the four enabled states use offsets 0 to 3. Disabled
    // is 4 whatever the other two say, which the last two cases show with opposite values.
    for (const Case c : {Case{true, false, true, 0}, Case{true, true, true, 1}, Case{false, false, true, 2},
                         Case{false, true, true, 3}, Case{true, false, false, 4}, Case{false, true, false, 4}})
        EXPECT_EQ(TMadnessButton::PictureOffset(c.checked, c.pressed, c.enabled), c.offset);
}

// --- the query window ----------------------------------------------------------------------

TEST_F(MenuScreens, TheQueryWindowClosesForAChoiceOrSaysWhyItCannot) {
    struct Case {
        const char* tag;
        bool firstTurn;
        bool battleReport;
        CallLog log;
        std::int32_t phase; // 0: none set
        bool closes;
    };
    // A choice that cannot be met shows its reason, sets no phase and leaves the window open. For
    // battles the first turn is checked apart from the missing report, and each has its own
    // message. Advice is the one choice that calls a service instead of setting a phase.
    const Case cases[] = {
        {"advi", false, false, {"ShowBriefingForScreen"}, 0, true},
        {"news", false, false, {}, kOptPhNewspaper, true},
        {"deal", true, false, {"ShowMessage \"No deal book yet.\""}, 0, false},
        {"deal", false, false, {}, kOptPhDealBook, true},
        {"batt", true, false, {"ShowMessage \"No battles on the first turn.\""}, 0, false},
        {"batt", false, false, {"ShowMessage \"No battle report.\""}, 0, false},
        {"batt", false, true, {}, kOptPhStratBatReport, true},
        {"char", false, false, {}, kOptPhStatusReport, true},
        {"cncl", false, false, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.firstTurn ? " turn 1" : "") + (c.battleReport ? " with a report" : ""));
        h.Sim().fYear = 1;
        // The first turn is year 1 with season 0; season 2 of the same year is already a later
        // turn, so the year alone does not decide it.
        h.Sim().fSeason = c.firstTurn ? 0 : 2;
        s.newBattleReport = c.battleReport;
        h.Sim().fPhase = kPhMap;
        Build(4122);
        const Outcome out = Send("DLOG", 10, c.tag);
        EXPECT_EQ(out.log, c.log);
        EXPECT_EQ(h.Sim().fPhase, c.phase == 0 ? kPhMap : c.phase);
        // Whichever button closes the window, the dismisser is "okay", unlike the game menu, where
        // most choices leave their own tag.
        EXPECT_EQ(Dismisser(), c.closes ? MakeId("okay") : kBlankId);
    }
    Build(4122);
    EXPECT_EQ(TextOf("titl"), "Questions");
    EXPECT_EQ(TextOf("tex0"), "Briefing");
    EXPECT_EQ(TextOf("tex6"), "Advice") << "the advice button's own caption";
}

// --- the information panel -----------------------------------------------------------------

// No template places the panel: a window holding it, its five headings, its fourteen labels
// and its four buttons.
TWindow* NewInfoPanelWindow() {
    // The window is handed to the caller, whose Tree takes it over. The panel is tagged "DLOG" so
    // that Send finds it the way it finds a template's content.
    auto* window = new TWindow();
    window->IView(0, nullptr, Point{0, 0}, Point{300, 400});
    auto* panel = new TGameInfoPicture();
    panel->IPicture(window, Point{0, 0}, Point{300, 400}, 0, 0, 0);
    panel->SetId(MakeId("DLOG"));
    std::int16_t v = 0;
    // Places a view in the panel 12 below the one before it, so none overlap, and gives it the id
    // by which the panel and the tests find it.
    const auto add = [&](TView* view, std::int32_t id) {
        view->IView(0, panel, Point{10, v}, Point{100, 12});
        view->SetId(id);
        v = static_cast<std::int16_t>(v + 12);
    };
    // A tag's last letter is the lowest part of its id, so adding i counts that letter up: "hdr0"
    // to "hdr4", and in the next line "txta" to "txtn".
    for (int i = 0; i < 5; ++i) add(new TStaticText(), MakeId("hdr0") + i);
    for (int i = 0; i < 14; ++i) add(new TStaticText(), MakeId("txta") + i);
    for (const char* tag : {"butl", "butm", "butn", "okay"}) {
        std::uint32_t id = 0;
        TagFromText(tag, id);
        add(new TButton(), static_cast<std::int32_t>(id));
    }
    // Has to come after all the children are added, because this is where the panel fills in and
    // styles the labels it finds.
    panel->FinishCreate(0);
    return window;
}

TEST_F(MenuScreens, TheInformationPanelLabelsItsViewsAndItsButtonsLeadToTheReports) {
    // These must exist before the panel is built, since its texts are set during FinishCreate.
    // Labels take entries 0 to 13 and headings 15 to 19; entry 14 lies between them, so a label
    // loop one too long or a heading start one too low would show "Not a label".
    const TestStrings texts{{{GameStringId(10071, 0), "Lines"},
                             {GameStringId(10071, 13), "Last label"},
                             {GameStringId(10071, 14), "Not a label"},
                             {GameStringId(10071, 15), "First heading"},
                             {GameStringId(10071, 19), "Last heading"},
                             {GameStringId(10049, 9), "No deal book yet."},
                             {GameStringId(10045, 18), "No battle report."}}};
    fTree = std::make_unique<Tree>(NewInfoPanelWindow());
    // Headings 12 points, labels 10, both in colour code 0 and centred.
    const auto styled = [&](const char* tag, std::int16_t size) {
        auto* text = dynamic_cast<TStaticText*>(Find(tag));
        return text && text->GetTextStyle() == MakeTextStyle(0, size, 0) && text->GetJustification() == kJustCenter;
    };
    EXPECT_EQ(TextOf("hdr0"), "First heading");
    EXPECT_EQ(TextOf("hdr4"), "Last heading");
    EXPECT_EQ(TextOf("txta"), "Lines");
    EXPECT_EQ(TextOf("txtn"), "Last label") << "the fourteenth label reads entry 13, entry 14 is no label's";
    EXPECT_TRUE(styled("hdr2", 12));
    EXPECT_TRUE(styled("txtg", 10));

    struct Case {
        const char* tag;
        bool firstTurn;
        bool battleReport;
        CallLog log;
        std::int32_t phase; // 0: none set
        int steps;
    };
    // Unlike the query window, battles here depend on the report alone: with one, even the first
    // turn leads to it. Okay goes back with a step but sets no phase, while a refused button does
    // neither.
    const Case cases[] = {
        {"butl", true, false, {"ShowMessage \"No deal book yet.\""}, 0, 0},
        {"butl", false, false, {}, kOptPhDealBook, 1},
        {"butm", false, false, {"ShowMessage \"No battle report.\""}, 0, 0},
        {"butm", true, true, {}, kOptPhStratBatReport, 1},
        {"butn", true, false, {}, kOptPhNewspaper, 1},
        {"okay", false, false, {}, 0, 1},
    };
    // The panel is not rebuilt between cases, so each one resets the turn, the report and the
    // phase it depends on.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.firstTurn ? " turn 1" : "") + (c.battleReport ? " with a report" : ""));
        h.Sim().fYear = 1;
        h.Sim().fSeason = c.firstTurn ? 0 : 2;
        s.newBattleReport = c.battleReport;
        h.Sim().fPhase = kPhMap;
        const Outcome out = Send("DLOG", 10, c.tag);
        EXPECT_EQ(out.log, c.log);
        EXPECT_EQ(h.Sim().fPhase, c.phase == 0 ? kPhMap : c.phase);
        EXPECT_EQ(out.steps, c.steps);
    }
}

// --- the end-of-turn warning ---------------------------------------------------------------

TEST_F(MenuScreens, TheWarningShowsTheRowsOfItsFlagsAndEachButtonChoosesItsPhase) {
    struct Rows {
        std::int32_t flags;
        std::vector<int> shown; // rows 1..4
    };
    // Each hex digit of the flags stands for one row. 0x1001 shows rows 1 and 4, 0x0110 rows 2 and
    // 3, and 0 leaves just the end-turn button, which does not depend on the flags.
    const Rows rows[] = {{0, {}}, {0x1001, {1, 4}}, {0x0110, {2, 3}}, {0x1111, {1, 2, 3, 4}}};
    for (const Rows& r : rows) {
        SCOPED_TRACE(r.flags);
        // Set before Build, as the rows are shown or hidden while the window is made.
        h.Sim().fFlags = r.flags;
        Build(2021);
        EXPECT_EQ(TextOf("titl"), "Ministers request orders:");
        EXPECT_EQ(TextOf("msg5"), "End Turn Now");
        EXPECT_TRUE(Find("pic5")->IsShown() && Find("pic5")->IsEnabled());
        for (int row = 1; row <= 4; ++row) {
            const bool shown = std::find(r.shown.begin(), r.shown.end(), row) != r.shown.end();
            const std::string k = std::to_string(row);
            EXPECT_EQ(Find("msg" + k)->IsShown(), shown) << row;
            EXPECT_EQ(Find("pic" + k)->IsShown() && Find("pic" + k)->IsEnabled(), shown) << row;
        }
    }
    // Reads the window left by the last case, 0x1111, in which all four rows are shown.
    EXPECT_EQ(TextOf("msg1"), "Diplomacy");
    EXPECT_EQ(TextOf("msg2"), "Trade");
    EXPECT_EQ(TextOf("msg3"), "Industry");
    EXPECT_EQ(TextOf("msg4"), "Transport");

    const struct {
        const char* tag;
        std::int32_t phase;
    } buttons[] = {{"pic1", kOptPhDiplomacy}, {"pic2", kOptPhTrade}, {"pic3", kOptPhCity},
                   {"pic4", kOptPhTransport}, {"pic5", kPhWaitingToEndTurn}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.tag);
        h.Sim().fPhase = kPhMap;
        // The flags are still 0x1111 here, so each button pressed is one the player could see. The
        // phase is put back first, so it must come from this button.
        Build(2021);
        EXPECT_EQ(Send("DLOG", 34, b.tag).steps, 1);
        EXPECT_EQ(h.Sim().fPhase, b.phase);
    }
}

// --- the credits ---------------------------------------------------------------------------

TEST_F(MenuScreens, TheCreditsTurnThePageThenGoBackAndOpenAgainOnPageOne) {
    Build(4175);
    auto* credits = dynamic_cast<TDeluxeText*>(Find("cred"));
    ASSERT_NE(credits, nullptr);
    std::string text;
    credits->GetText(text);
    EXPECT_EQ(text, "Page one");
    // The first click changes the text in place and posts nothing; the second, on page two, is the
    // one that leaves.
    EXPECT_EQ(Send("main", 10, "main").steps, 0);
    credits->GetText(text);
    EXPECT_EQ(text, "Page two");
    EXPECT_EQ(Send("main", 10, "cred").steps, 0) << "only a click on the picture itself";
    EXPECT_EQ(Send("main", 10, "main").steps, 1) << "back to the map";
    EXPECT_EQ(gCreditsSecondPage, 0);

    // Left on the second page some other way, they still open on the first.
    Build(4175);
    // One click puts the global on page two, and the screen is then dropped without the click that
    // would clear it. The next Build must start from page one by itself.
    Send("main", 10, "main");
    EXPECT_EQ(gCreditsSecondPage, 1);
    Build(4175);
    dynamic_cast<TDeluxeText*>(Find("cred"))->GetText(text);
    EXPECT_EQ(text, "Page one");
}

} // namespace

} // namespace menu_screens_test
