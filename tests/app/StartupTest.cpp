// Start-up: the language choice, the display switch, the libraries and the command line.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/dialogs/SetupDialogs.h"
#include "dialogs/DialogPoints.h"
#include "app/MainFrame.h"
#include "app/ProgramResources.h"
#include "gfx/QuickDraw.h"
#include "app/NorlaDocument.h"
#include "app/Splash.h"
#include "services/Preferences.h"
#include "engine/SavedGame.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "gfx/ResourceMgr.h"
#include "host/DisplayMgr.h"
#include "port/plat/File.h"
#include "port/plat/Platform.h"
#include "port/plat/Settings.h"
#include "net/NetMgr.h"

namespace startup_test {

namespace {

using StartUp = AppTest;

// Runs the program's start-up on a headless host and checks what it leaves behind: the stored
// language and AutoRes, the chosen libraries, the message boxes, the exit code and the display
// mode. A test first fills the game folder with AddLanguage and presets the settings with Store,
// then calls Start with the command line, and drains the loop where posted work matters. The
// program keeps its state in globals such as gMainFrame, gSimMgr and gResourceMgr, so tests that
// go through a table make a new TestProgram for each row.
TEST_F(StartUp, FirstStartShowsTheLanguageDialogAndStoresTheChoiceWithoutSwitching) {
    AddLanguage({});
    ASSERT_TRUE(Start());

    ASSERT_EQ(app.languageDialogs.size(), 1u);
    EXPECT_EQ(app.languageDialogs[0].languages, (std::vector<std::string>{"English"}));
    EXPECT_EQ(app.languageDialogs[0].selected, 0);
    EXPECT_EQ(app.languageDialogs[0].autoRes, 0); // "never asked" shows the box cleared
    EXPECT_EQ(StoredLanguage(), "ENGLISH");
    EXPECT_EQ(StoredAutoRes(), 0);
    EXPECT_EQ(gAutoRes, 0);
    EXPECT_EQ(headless.display().fullScreenSwitches(), 0);
    EXPECT_EQ(app.LanguageName(), "English");
    EXPECT_EQ(app.PictureLibraryName(), "pictures.kpk");
    EXPECT_EQ(app.DataLibraryName(), "data.kpk");
    EXPECT_EQ(app.StringLibraryName(), "english.klb");
    EXPECT_EQ(app.SoundLibraryName(), "sounds.kpk");
}

TEST_F(StartUp, AStoredLanguageIsTakenWithoutTheDialogAndAutoResDecidesTheSwitch) {
    // Both stored values skip the dialog, so 0 counts as an answer here, unlike a missing value,
    // which brings the dialog up.
    for (const std::int32_t autoRes : {0, 1}) {
        TestProgram test; // a fresh program for each stored value
        test.AddLanguage({});
        test.Store("ENGLISH", autoRes);
        ASSERT_TRUE(test.Start());
        EXPECT_TRUE(test.app.languageDialogs.empty()) << autoRes;
        EXPECT_EQ(test.headless.display().isFullScreen(), autoRes != 0) << autoRes;
        test.Stop();
        // Shut-down puts the display back.
        EXPECT_FALSE(test.headless.display().isFullScreen()) << autoRes;
    }
}

TEST_F(StartUp, SlashLForcesTheDialogWithTheStoredLanguageSelected) {
    AddLanguage(Lang("a.klb", "Deutsch", "pa.kpk"));
    AddLanguage(Lang("b.klb", "English", "pb.kpk"));
    Store("ENGLISH", 0);
    // The switch letter is taken in either case: "/l" here does what "/L" does in the other tests.
    ASSERT_TRUE(Start({"/l"}));
    ASSERT_EQ(app.languageDialogs.size(), 1u);
    EXPECT_EQ(app.languageDialogs[0].languages, (std::vector<std::string>{"Deutsch", "English"}));
    // The stored "ENGLISH" finds the entry "English" at index 1, so the preselection comes from
    // the settings and is not just the first entry.
    EXPECT_EQ(app.languageDialogs[0].selected, 1);
}

TEST_F(StartUp, SlashLBangStoresTheChoiceAndEndsWithoutOpeningTheWindow) {
    AddLanguage(Lang("a.klb", "Deutsch", "pa.kpk"));
    AddLanguage(Lang("b.klb", "English", "pb.kpk"));
    Store("ENGLISH", 0);
    // The hook plays the user: what it writes into the state is what start-up takes as the
    // dialog's result.
    app.onLanguageDialog = [](LanguageDialogState& state) {
        state.selected = 0;
        state.autoRes = 1;
    };
    // False means only that the program is not to go on. The choice has been stored by then, as
    // the next checks show.
    EXPECT_FALSE(Start({"/L!"}));
    EXPECT_EQ(app.languageDialogs.size(), 1u);
    EXPECT_EQ(StoredLanguage(), "DEUTSCH");
    EXPECT_EQ(StoredAutoRes(), 1);
    EXPECT_EQ(gMainFrame, nullptr);
    // AutoRes is now 1 in the settings, but this run ends before the display is touched.
    EXPECT_EQ(headless.display().fullScreenSwitches(), 0);
    EXPECT_EQ(Stop(), 0);
}

// The program's own language dialog: the check box is taken only when OK ends it, the
// selected language whatever ends it.
TEST_F(StartUp, TheLanguageDialogKeepsTheStoredAutoResUnlessConfirmed) {
    // What the user does in the dialog. kTick clicks the check box, so it clears a box that starts
    // out checked.
    enum Step { kTick, kUp, kOk, kEscape, kCloseBox };
    struct Case {
        const char* name;
        std::optional<std::int32_t> stored; // none: never asked
        std::vector<Step> steps;
        // The AutoRes expected both in the settings and in gAutoRes once start-up is through.
        std::int32_t after;
        const char* language; // stored afterwards
    };
    // Two rows traced: with 1 stored the box starts checked, kTick clears it and Escape drops
    // that, so 1 stays. With English selected at index 1, kUp moves to Deutsch at index 0, and
    // "DEUTSCH" is stored although Escape ends the dialog. The value 2 survives OK as long as the
    // box is not clicked.
    const Case cases[] = {
        // Nothing stored: the first entry is selected.
        {"first start, tick, OK", {}, {kTick, kOk}, 1, "DEUTSCH"},
        {"first start, tick, Escape", {}, {kTick, kEscape}, 0, "DEUTSCH"},
        {"first start, tick, close box", {}, {kTick, kCloseBox}, 0, "DEUTSCH"},
        {"switching, untick, Escape", 1, {kTick, kEscape}, 1, "ENGLISH"},
        {"switching, untick, close box", 1, {kTick, kCloseBox}, 1, "ENGLISH"},
        {"switching, untick, OK", 1, {kTick, kOk}, 0, "ENGLISH"},
        {"undecided, OK", 2, {kOk}, 2, "ENGLISH"},
        {"undecided, Escape", 2, {kTick, kEscape}, 2, "ENGLISH"},
        {"another language, Escape", 0, {kUp, kEscape}, 0, "DEUTSCH"},
        {"another language, close box", 0, {kUp, kCloseBox}, 0, "DEUTSCH"},
    };
    for (const Case& c : cases) {
        TestProgram test;
        test.AddLanguage(Lang("a.klb", "Deutsch", "pa.kpk"));
        test.AddLanguage(Lang("b.klb", "English", "pb.kpk"));
        if (c.stored) test.Store("ENGLISH", *c.stored);
        // With this set the program's own dialog runs, and the hook below only queues the input
        // that the dialog then reads.
        test.app.realLanguageDialog = true;
        test.app.onLanguageDialog = [&](LanguageDialogState&) {
            // The points are worked out from the dialog class, so a changed layout does not need
            // new coordinates here.
            const Point box = ControlPointOf<CLanguageSetupDialog>(CLanguageSetupDialog::kAutoResCheck);
            const Point closeBox = CloseBoxPointOf<CLanguageSetupDialog>();
            auto push = [&](const plat::InputEvent& e) { test.headless.backend().pushInput(e); };
            // A click takes both events, the press and the release at the same point.
            auto click = [&](Point p) {
                push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, p.h, p.v));
                push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, p.h, p.v));
            };
            for (const Step step : c.steps) {
                switch (step) {
                case kTick: click(box); break;
                case kUp: push(plat::InputEvent::Key(plat::InputKind::KeyDown, plat::kVkUp)); break;
                case kOk: push(plat::InputEvent::Key(plat::InputKind::KeyDown, plat::kVkReturn)); break;
                case kEscape: push(plat::InputEvent::Key(plat::InputKind::KeyDown, plat::kVkEscape)); break;
                case kCloseBox: click(closeBox); break;
                }
            }
        };
        // A stored language and AutoRes would skip the dialog, so those rows force it with "/L".
        // With nothing stored it comes by itself.
        ASSERT_TRUE(test.Start(c.stored ? std::vector<std::string>{"/L"} : std::vector<std::string>{})) << c.name;
        ASSERT_EQ(test.app.languageDialogs.size(), 1u) << c.name;
        // Nothing may be left in the queue: a leftover event would mean that the dialog ended
        // before the last step, and the row would have tested something else.
        EXPECT_EQ(test.headless.backend().pendingInput(), 0u) << c.name;
        EXPECT_EQ(test.StoredAutoRes(), c.after) << c.name;
        EXPECT_EQ(gAutoRes, c.after) << c.name;
        // The value 2 switches the display just as 1 does; only 0 leaves it alone.
        EXPECT_EQ(test.headless.display().isFullScreen(), c.after != 0) << c.name;
        EXPECT_EQ(test.StoredLanguage(), c.language) << c.name;
    }
}

// The language dialog comes before the picture pack, yet it is drawn in the game's own
// colours (the program pack's copy of the palette: its parchment is parchment, not a grey)
// and stands on the desk cloth tiled over the canvas, not on black.
TEST_F(StartUp, TheLanguageDialogStandsOnTheDeskInTheGamesColours) {
    AddLanguage({});
    AddProgramResources();
    // The checks below sit in a hook. If the dialog never came they would not run and the test
    // would pass, so the flag proves that they did.
    bool looked = false;
    app.onLanguageDialog = [&](LanguageDialogState&) {
        looked = true;
        const pixel::Palette& colours = GamePaletteColors();
        EXPECT_EQ(colours[19], (pixel::Rgb{232, 220, 184})) << "the back colour of the game palette";
        // A failing ASSERT leaves only the lambda, not the test, which is enough to keep the null
        // pointer from being used below.
        ASSERT_NE(gProgramResources, nullptr);
        const CDib* tile = gProgramResources->BackgroundTile();
        ASSERT_NE(tile, nullptr);
        const pixel::Surface& canvas = headless.display().canvas();
        const pixel::Surface& source = tile->SourceSurface();
        // The first pixel, one inside and the last of a 640x480 canvas. The tiling starts at the
        // top left corner, so the remainder gives the tile's pixel: with a tile 64 wide, x = 300
        // would take column 44.
        for (const pixel::Point p : {pixel::Point{0, 0}, pixel::Point{300, 200}, pixel::Point{639, 479}})
            EXPECT_EQ(canvas.imageRow(p.y)[p.x], source.imageRow(p.y % source.height())[p.x % source.width()])
                << p.x << ", " << p.y;
    };
    ASSERT_TRUE(Start());
    EXPECT_TRUE(looked);
}

TEST_F(StartUp, ClosingTheWindowDuringTheLanguageDialogEndsTheProgram) {
    AddLanguage({});
    app.onLanguageDialog = [this](LanguageDialogState&) {
        // The close event is queued and pumped while the dialog is still up, so the quit request
        // is already there when the dialog hands back its result. Start-up has to look for it
        // then, before it makes the main window.
        headless.backend().pushInput(plat::InputEvent::Close());
        headless.loop().pumpOne();
    };
    EXPECT_FALSE(Start());
    EXPECT_EQ(app.languageDialogs.size(), 1u);
    EXPECT_TRUE(headless.loop().quitRequested());
    EXPECT_EQ(gMainFrame, nullptr);
}

TEST_F(StartUp, ANameAfterSlashLIsComparedAsTyped) {
    struct Case {
        const char* arg;
        bool dialog;
        std::string language; // stored afterwards
    };
    // Names are compared in their stored form, which is all capitals, and the typed text is not
    // raised to match: "french" differs from "FRENCH". The failed match brings the dialog up and
    // drops the stored language, so the first entry, English, is what gets stored.
    const Case cases[] = {
        {"/Lfrench", true, "ENGLISH"}, // no match: the first entry is taken
        {"/LFRENCH", false, "FRENCH"},
    };
    for (const Case& c : cases) {
        TestProgram test;
        test.AddLanguage(Lang("en.klb", "English", "pe.kpk"));
        test.AddLanguage(Lang("fr.klb", "French", "pf.kpk"));
        test.Store("ENGLISH", 0);
        ASSERT_TRUE(test.Start({c.arg}));
        EXPECT_EQ(test.app.languageDialogs.size(), c.dialog ? 1u : 0u) << c.arg;
        // Without a dialog the list is empty and has no element 0 to look at.
        if (c.dialog) {
            EXPECT_EQ(test.app.languageDialogs[0].selected, 0) << c.arg;
        }
        EXPECT_EQ(test.StoredLanguage(), c.language) << c.arg;
    }
}

TEST_F(StartUp, SlashRAndSlashSChangeTheStoredAutoResAndRWins) {
    struct Case {
        std::vector<std::string> args;
        std::int32_t stored;
        std::int32_t after;
    };
    // "/R" stores 1 and "/S" stores 0. Given together they yield 1 in either order, so the result
    // does not depend on which comes last. Without a switch the stored value stays, even the 2.
    const Case cases[] = {
        {{"/R"}, 0, 1},
        {{"/S"}, 1, 0},
        {{"/S", "/R"}, 0, 1},
        {{"/R", "/S"}, 0, 1},
        {{}, 2, 2},
    };
    for (const Case& c : cases) {
        TestProgram test;
        test.AddLanguage({});
        test.Store("ENGLISH", c.stored);
        ASSERT_TRUE(test.Start(c.args));
        EXPECT_EQ(test.StoredAutoRes(), c.after);
        EXPECT_EQ(test.headless.display().isFullScreen(), c.after != 0);
    }
}

// Sorting ignores case: by plain character codes "Zulu" would come before "alpha", as 'Z' is 90
// and 'a' is 97. The two equal names both stay in the list, and the first of them, index 1, is
// selected. The libraries nevertheless come from c.klb, the last one added under that name.
TEST_F(StartUp, TheListIsSortedAndTheLastOfTwoEqualNamesGivesTheLibraries) {
    AddLanguage(Lang("a.klb", "Zulu", "pa.kpk"));
    AddLanguage(Lang("b.klb", "alpha", "pb.kpk"));
    AddLanguage(Lang("c.klb", "Zulu", "pc.kpk", "dc.kpk"));
    ASSERT_TRUE(Start({"/LZULU"})); // a match, but "AutoRes" was never asked: the dialog comes
    ASSERT_EQ(app.languageDialogs.size(), 1u);
    EXPECT_EQ(app.languageDialogs[0].languages, (std::vector<std::string>{"alpha", "Zulu", "Zulu"}));
    EXPECT_EQ(app.languageDialogs[0].selected, 1);
    EXPECT_EQ(app.PictureLibraryName(), "pc.kpk");
    EXPECT_EQ(app.DataLibraryName(), "dc.kpk");
}

TEST_F(StartUp, WithoutLanguageLibrariesTheProgramSaysSoAndEnds) {
    // The folder is there and holds a file, but none that ends in .klb, so the search itself has
    // to come back empty.
    plat::WriteFileAtomically(game.File("notes.txt"), "x", 1);
    // Capturing has to begin before Start, because the message is written during it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Start());
    // The message names what was looked for and where.
    const std::string text = "No language files (*.klb) are present in " + game.Path() + ". Unable to start Kalvenor.";
    // The same text goes to the standard error stream and into the box; only the stream has the
    // program's name in front and a line end behind.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kalvenor: " + text + "\n");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, text);
    EXPECT_EQ(Boxes()[0].buttons, plat::MbButtons::Ok);
    EXPECT_EQ(gMainFrame, nullptr);
    // The refusal is reported by StartUpExitCode. Stop still returns 0 below, so a caller that
    // looks at Stop alone would miss it.
    EXPECT_EQ(app.StartUpExitCode(), kStartUpRefusedExitCode);
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(gResourceMgr, nullptr);
}

// How a test spoils a pack of the game data folder.
enum class Damage { Missing, CutShort, NotAPack };

// Spoils a file in place. CutShort asks for the file's size and so needs a file that exists, while
// NotAPack writes the file whether or not there was one, which lets a test add a bad pack that
// nobody made before.
void Spoil(const std::string& path, Damage damage) {
    switch (damage) {
    case Damage::Missing: std::filesystem::remove(path); break;
    // The first half keeps its true bytes, so the pack begins correctly and breaks off later on.
    // That is a different failure from NotAPack, where the very first bytes are wrong.
    case Damage::CutShort: std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2); break;
    // The length 10 is that of the text without its closing zero.
    case Damage::NotAPack: plat::WriteFileAtomically(path, "not a pack", 10); break;
    }
}

TEST_F(StartUp, APackTheProgramCannotRunWithoutIsARefusalThatNamesIt) {
    struct Case {
        const char* file;
        Damage damage;
        // It stops at the opening bracket, since the reason inside the brackets depends on the
        // kind of damage.
        const char* says; // the start of the text after "Unable to start Kalvenor: "
    };
    const Case cases[] = {
        {"kalvenor.kpk", Damage::Missing, "the program pack kalvenor.kpk cannot be read ("},
        {"kalvenor.kpk", Damage::CutShort, "the program pack kalvenor.kpk cannot be read ("},
        {"english.klb", Damage::CutShort, "the language pack english.klb cannot be read ("},
        {"english.klb", Damage::NotAPack, "the language pack english.klb cannot be read ("},
        {"strings.kpk", Damage::Missing, "the string pack strings.kpk cannot be read ("},
        {"strings.kpk", Damage::CutShort, "the string pack strings.kpk cannot be read ("},
        {"pictures.kpk", Damage::Missing, "the picture pack pictures.kpk cannot be read ("},
        {"pictures.kpk", Damage::CutShort, "the picture pack pictures.kpk cannot be read ("},
        {"data.kpk", Damage::Missing, "the data pack data.kpk cannot be read ("},
        {"data.kpk", Damage::NotAPack, "the data pack data.kpk cannot be read ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TestProgram test;
        TestLanguage language;
        // A string pack of its own name gives the rows for strings.kpk a file to spoil.
        language.strings = "strings.kpk";
        test.AddLanguage(language);
        test.AddProgramResources();
        // With the language and AutoRes stored no dialog comes, so the only thing that can stop
        // start-up is the spoiled pack.
        test.Store("ENGLISH", 0);
        // The damage is done after the packs have been written and before Start reads them;
        // earlier, the set-up would write over it.
        Spoil(test.game.File(c.file), c.damage);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(test.Start());
        const std::string written = testing::internal::GetCapturedStderr();
        ASSERT_EQ(test.Boxes().size(), 1u);
        const std::string text = test.Boxes()[0].text;
        // Searching backwards from position 0 can only match at the start of the text, so this is
        // a test for the prefix.
        EXPECT_EQ(text.rfind(std::string("Unable to start Kalvenor: ") + c.says, 0), 0u) << text;
        // The pack reader's reason names the file where it lies.
        EXPECT_NE(text.find(test.game.File(c.file) + ": "), std::string::npos) << text;
        EXPECT_EQ(written, "kalvenor: " + text + "\n");
        EXPECT_EQ(test.app.StartUpExitCode(), kStartUpRefusedExitCode);
        // Runs whatever start-up may have posted before it gave up. A first phase step left in the
        // queue would show a screen now.
        test.headless.drain();
        EXPECT_TRUE(test.ScreensShown().empty()); // the game does not go on
        EXPECT_EQ(test.Stop(), 0);
        EXPECT_EQ(gMainFrame, nullptr);
        EXPECT_EQ(gResourceMgr, nullptr);
    }
}

// The counterpart of the refusals above: a missing sound pack costs only the sound, and a bad
// language pack costs only that language. Start succeeds, the exit code stays 0 and a single
// warning is shown.
TEST_F(StartUp, APackTheProgramCanRunWithoutIsReportedOnceAndTheGameGoesOn) {
    struct Case {
        const char* file;
        Damage damage;
        const char* says;
    };
    const Case cases[] = {
        {"sounds.kpk", Damage::Missing, "Kalvenor goes on without sound: the sound pack sounds.kpk cannot be read ("},
        {"sounds.kpk", Damage::CutShort, "Kalvenor goes on without sound: the sound pack sounds.kpk cannot be read ("},
        // A second language library that is not a pack, beside a good one.
        {"broken.klb", Damage::NotAPack,
         "Kalvenor leaves a language out: the language pack broken.klb cannot be read ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TestProgram test;
        test.AddLanguage({});
        test.Store("ENGLISH", 0);
        // For broken.klb this creates the file, so the good english.klb remains beside it and the
        // program still has a language to run with.
        Spoil(test.game.File(c.file), c.damage);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(test.Start());
        // Drained before the counting, so that a second report from later work would show up in
        // the boxes and in the captured text.
        test.headless.drain();
        const std::string written = testing::internal::GetCapturedStderr();
        ASSERT_EQ(test.Boxes().size(), 1u);
        const std::string text = test.Boxes()[0].text;
        EXPECT_EQ(text.rfind(c.says, 0), 0u) << text;
        EXPECT_EQ(test.Boxes()[0].icon, plat::MbIcon::Warning);
        EXPECT_EQ(written, "kalvenor: " + text + "\n");
        EXPECT_EQ(test.app.StartUpExitCode(), 0);
        EXPECT_EQ(test.ScreensShown(), (std::vector<std::int16_t>{1500}));
    }
}

TEST_F(StartUp, PacksReadAheadForTheStoredLanguageAreTheOnesStartUpTakes) {
    struct Case {
        const char* stored; // "": nothing stored
        std::vector<std::string> args;
        bool readAhead;
    };
    // Reading ahead helps only when the language is known beforehand, from the settings or from
    // "/L". In the second row "/LENGLISH" names it and "/S" settles AutoRes, so no dialog is
    // needed either. "FRENCH" is stored, but the folder has only English, so there is nothing
    // fitting to read.
    const Case cases[] = {
        {"ENGLISH", {}, true},
        {"", {"/LENGLISH", "/S"}, true},
        {"", {}, false},
        {"FRENCH", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TestProgram test;
        test.AddLanguage({});
        if (*c.stored) test.Store(c.stored, 0);
        // It gets the same arguments as Start below, because they take part in deciding which
        // packs are read.
        test.app.ReadPacksAhead(c.args);
        // Whatever start-up reads from the folder now is gone: only what was read ahead
        // can give the splash picture.
        std::filesystem::remove(test.game.File("pictures.kpk"));
        EXPECT_EQ(test.Start(c.args), c.readAhead);
        // The resource manager is used here after a failed Start too: it goes away with Stop, not
        // with the refusal.
        EXPECT_EQ(gResourceMgr->GetPicture(950) != nullptr, c.readAhead);
    }
}

TEST_F(StartUp, AFailedSwitchAsksWhetherToStopTryingAndYesStoresNoSwitch) {
    for (const plat::MbAnswer answer : {plat::MbAnswer::Yes, plat::MbAnswer::No}) {
        TestProgram test;
        test.AddLanguage({});
        test.Store("ENGLISH", 1);
        // Only the next switch is refused, and the answer is set beforehand because the question
        // comes up inside Start.
        test.headless.display().refuseNextFullScreenSwitch();
        test.headless.boxes().presetAnswer(answer);
        ASSERT_TRUE(test.Start());
        ASSERT_EQ(test.Boxes().size(), 1u);
        EXPECT_EQ(test.Boxes()[0].text,
                  "Unable to switch to 640x480 resolution graphics mode.  Please do so manually.\n"
                  "(The display driver failed to set the specified graphics mode.)\n"
                  "Disable resolution auto-switching?");
        EXPECT_EQ(test.Boxes()[0].caption, "Kalvenor");
        EXPECT_EQ(test.Boxes()[0].buttons, plat::MbButtons::YesNo);
        // Yes stores 0, so the next start does not try to switch. No leaves the stored 1, and the
        // next start tries again.
        EXPECT_EQ(test.StoredAutoRes(), answer == plat::MbAnswer::Yes ? 0 : 1);
        EXPECT_EQ(gAutoRes, 1); // this run keeps its value
    }
}

TEST_F(StartUp, OnlyPlainFileNamesInTheFolderAreOpenedAsLibraries) {
    // A picture pack outside the game data folder, named with a folder part.
    AddLanguage(Lang("english.klb", "English", "../outside.kpk"), false);
    const std::string outside = std::filesystem::path(game.Path()).parent_path() / "outside.kpk";
    // This language is here for its picture pack, which is copied outside below. With a readable
    // pack in that place the refusal can only come from the name and not from a missing file.
    AddLanguage(Lang("spare.klb", "Spare", "inside.kpk"));
    std::filesystem::copy_file(game.File("inside.kpk"), outside, std::filesystem::copy_options::overwrite_existing);
    Store("ENGLISH", 0);
    EXPECT_FALSE(Start());
    // The name is still reported as the language pack gives it; it is the opening that is refused.
    EXPECT_EQ(app.PictureLibraryName(), "../outside.kpk");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Unable to start Kalvenor: the language pack names the picture pack \"../outside.kpk\", "
                               "which is not a plain file name.");
    EXPECT_EQ(app.StartUpExitCode(), kStartUpRefusedExitCode);
    // The copy lies beside the game folder and not in it, so the test removes it itself.
    std::filesystem::remove(outside);
}

TEST_F(StartUp, TheProgramWritesItsFilesInTheUserDataFolderWhateverTheCurrentFolder) {
    AddLanguage({});
    Store("ENGLISH", 0);
    TempFolder elsewhere;
    // The current folder belongs to the whole process, so it is kept here and put back below for
    // the tests that follow.
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    ASSERT_TRUE(Start());
    headless.drain();
    // The phase is set by hand instead of playing up to the map.
    gSimMgr->fPhase = kPhMap;
    EXPECT_TRUE(SaveGameToSlot(0));
    gSimMgr->Preferences(true);
    std::filesystem::current_path(current);

    // XDG_DATA_HOME is the test's "saves" folder; the program's folder in it was made.
    EXPECT_TRUE(std::filesystem::exists(saves.File("kalvenor/slot0.kvn")));
    EXPECT_TRUE(std::filesystem::exists(saves.File("kalvenor/norla.ini")));
    // A file opened by a bare relative name would have landed here, so an empty folder shows that
    // none was.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
}

TEST_F(StartUp, TheTitleGivenWithSlashTIsShownInCapitals) {
    AddLanguage({});
    Store("ENGLISH", 0);
    // The title follows the letter directly and is one argument, blanks included.
    ASSERT_TRUE(Start({"/Tthe great game"}));
    EXPECT_EQ(headless.display().title(), "THE GREAT GAME");
}

// A file named on the command line that is no saved game the program loads (or no file at
// all) is refused with the load screen's message; the new game goes on to its title screen.
TEST_F(StartUp, AFileNamedOnTheCommandLineThatIsNoSavedGameIsRefusedThenTheTitleComes) {
    const std::string notGame = saves.File("notes.kvn");
    // The file is written before any program has run, so the folder is made first.
    std::filesystem::create_directories(saves.Path());
    { std::ofstream(notGame) << "not a saved game at all"; }
    for (const std::string& path : {notGame, saves.File("missing.kvn")}) {
        TestProgram program;
        program.AddLanguage({});
        program.Store("ENGLISH", 0);
        // Made before Start, so that a notice given during start-up is caught as well.
        NoticeReader notices(program);
        ASSERT_TRUE(program.Start({"/nologo", path}));
        program.headless.drain();
        // The message may come as a notice or as a message box. Both are put in one list, so the
        // check also fails when it is said twice.
        std::vector<std::string> said = notices.texts;
        for (const plat::MessageBoxRequest& box : program.Boxes()) said.push_back(box.text);
        EXPECT_EQ(said, (std::vector<std::string>{GetGameString(kLoadMessageList, kNotThisKindMessage)})) << path;
        EXPECT_EQ(program.ScreensShown(), (std::vector<std::int16_t>{1500})) << path;
        EXPECT_EQ(gSimMgr->fPhase, kPhCreateWorld) << path;
        // The refused path is not kept as the document's own.
        EXPECT_EQ(program.app.GetDocument()->GetPathName(), "") << path;
    }
}

TEST_F(StartUp, TheFirstPhaseStepIsPostedOnceAndShowsTheTitleScreen) {
    AddLanguage({});
    Store("ENGLISH", 0);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Start());
    ASSERT_NE(gSimMgr, nullptr);
    // Start has only posted the first step, so the phase has not moved yet. Draining runs it and
    // leads to the title screen and kPhCreateWorld; a step posted twice would have to show in the
    // list of screens.
    EXPECT_EQ(gSimMgr->fPhase, kPhInitializeGame);
    headless.drain();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // a normal start says nothing
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ScreensShown(), (std::vector<std::int16_t>{1500}));
    EXPECT_EQ(gSimMgr->fPhase, kPhCreateWorld);
    EXPECT_EQ(app.soundPlayerOpened, 15);
}

TEST_F(StartUp, AFailedAllocationIsFatalWithItsMessage) {
    AddLanguage({});
    Store("ENGLISH", 0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(std::get_new_handler(), &OutOfMemoryHandler);
    // This style runs the test program anew for the child instead of only forking it, which
    // matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handler is called directly, so no memory has to run out. It must end the process, and
    // the text is looked for in what the child writes to its standard error stream.
    EXPECT_DEATH(std::get_new_handler()(), "Out of Memory!!!");
    Stop();
    // Stop takes the handler out again, so that a failed allocation in a later test does not end
    // up in a program that is gone.
    EXPECT_EQ(std::get_new_handler(), nullptr);
}

// [Network]: without a player secret the first start draws one and keeps it in the
// settings; a kept secret is taken as it stands (a text that is no secret is replaced). An
// older program's player key is read (for the games it saved) but never drawn. The wait for
// players who do not report is read, half an hour without a setting.
TEST_F(StartUp, ThePlayerSecretIsDrawnOnceAndKeptAndTheWaitForSilentPlayersIsRead) {
    const auto hex = [](std::span<const std::uint8_t> key) {
        std::string text;
        // Room for two digits and the closing zero. A byte of 10 gives "0a", so each byte adds
        // exactly two characters.
        char digits[3];
        for (const std::uint8_t byte : key) {
            std::snprintf(digits, sizeof digits, "%02x", byte);
            text += digits;
        }
        return text;
    };
    // Opens the settings file anew on each call, so it sees what start-up stored and not a copy
    // held by the test.
    const auto kept = [](const char* key) { return plat::Settings(plat::Settings::DefaultPath()).getString("Network", key, ""); };
    {
        TestProgram test;
        test.AddLanguage({});
        test.Store("ENGLISH", 0);
        ASSERT_TRUE(test.Start());
        // 64 digits stand for 32 bytes, two digits to the byte.
        EXPECT_EQ(kept("PlayerSecret").size(), 64u);
        EXPECT_EQ(kept("PlayerSecret"), hex(NetSettings().credentials.secret));
        EXPECT_EQ(kept("PlayerKey"), "") << "an old key is never drawn";
        EXPECT_FALSE(NetSettings().credentials.oldKey.has_value());
        EXPECT_EQ(NetSettings().syncWaitSeconds, kDefaultSyncWaitSeconds);
        test.Stop();
    }
    // One row with well-formed texts, a secret of 64 digits and an old key of 32, and one with
    // texts that are neither.
    const struct {
        const char* secret;
        const char* oldKey;
    } stored[] = {
        {"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", "00112233445566778899aabbccddeeff"},
        {"not a secret", "not a key"},
    };
    for (const auto& [secret, oldKey] : stored) {
        SCOPED_TRACE(secret);
        TestProgram test;
        test.AddLanguage({});
        test.Store("ENGLISH", 0);
        plat::Settings settings(plat::Settings::DefaultPath());
        ASSERT_TRUE(settings.setString("Network", "PlayerSecret", secret));
        ASSERT_TRUE(settings.setString("Network", "PlayerKey", oldKey));
        ASSERT_TRUE(settings.setInt("Network", "SyncWaitSeconds", 90));
        ASSERT_TRUE(test.Start());
        const bool good = std::string(secret).size() == 64;
        // This holds for both rows: a replaced secret is written back, so the settings and the
        // running program agree.
        EXPECT_EQ(kept("PlayerSecret"), hex(NetSettings().credentials.secret));
        // The first row must keep its text and the second must not, as "not a secret" gives way to
        // a drawn one.
        EXPECT_EQ(kept("PlayerSecret") == secret, good);
        ASSERT_EQ(NetSettings().credentials.oldKey.has_value(), good);
        if (good) {
            EXPECT_EQ(hex(*NetSettings().credentials.oldKey), oldKey);
        }
        // Even the text that is no key stays in the settings; the program merely goes without an
        // old key.
        EXPECT_EQ(kept("PlayerKey"), oldKey) << "left as it was";
        EXPECT_EQ(NetSettings().syncWaitSeconds, 90u);
        test.Stop();
    }
    // NetSettings is shared by the whole process, so it is reset for the tests that come after.
    NetSettings() = NetworkSettings{};
}

// A settings file that holds the password and the player's secret, left readable by others
// by an older program or by hand, is the player's alone after start-up, though start-up
// changes nothing in it.
TEST_F(StartUp, ASettingsFileHoldingASecretIsMadePrivateThoughNothingChanges) {
    // 0644 lets others read the file, 0666 lets them write it too.
    for (const mode_t loose : {0644u, 0666u}) {
        SCOPED_TRACE(loose);
        TestProgram test;
        test.AddLanguage({});
        test.Store("ENGLISH", 0);
        const std::string path = plat::Settings::DefaultPath();
        {
            plat::Settings settings(path);
            ASSERT_TRUE(settings.setString("Network", "Password", "swordfish"));
            // A well-formed secret has to be there, or start-up would draw one and write the file,
            // and the comparison of the bytes would fail.
            ASSERT_TRUE(settings.setString("Network", "PlayerSecret",
                                           "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));
        }
        std::vector<std::uint8_t> before;
        // The bytes are taken once the settings object is gone, so nothing it does can still alter
        // the file afterwards.
        ASSERT_TRUE(plat::ReadWholeFile(path, before));
        ASSERT_EQ(::chmod(path.c_str(), loose), 0);
        ASSERT_TRUE(test.Start());
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask drops the bits for the file type and leaves the permissions; 0600 is reading
        // and writing for the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        std::vector<std::uint8_t> after;
        ASSERT_TRUE(plat::ReadWholeFile(path, after));
        EXPECT_EQ(after, before) << "nothing written";
        // Shows that start-up did read this file, so the unchanged bytes are not those of a file
        // it passed over.
        EXPECT_EQ(NetSettings().password, "swordfish");
        test.Stop();
    }
    NetSettings() = NetworkSettings{};
}

} // namespace

} // namespace startup_test
