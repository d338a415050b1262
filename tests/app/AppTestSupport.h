#pragma once
// The program started on a headless platform with a game data folder of its own (language
// libraries and the packs they name written for the test, and a program pack), settings in
// a temporary XDG_CONFIG_HOME, the preferences file and the save slots in a temporary
// XDG_DATA_HOME, and the program's dialogs and sound player replaced by recorders.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/GameSpies.h"
#include "app/LanguageLibraries.h"
#include "app/NorlaApp.h"
#include "app/ProgramResources.h"
#include "services/Services.h"
#include "framework/View.h"
#include "port/plat/Hosts.h"
#include "port/plat/Settings.h"
#include "support/plat/ScopedFolders.h"
#include "support/plat/ScopedHeadless.h"
#include "support/plat/ScopedHosts.h"

// A language library: its display name and the packs it names.
struct TestLanguage {
    std::string file = "english.klb";
    std::string name = "English";
    std::string pictures = "pictures.kpk";
    std::string data = "data.kpk";
    std::string strings; // empty: the language library itself
    std::string sounds = "sounds.kpk";
    // Tables of the built game's data pack that the data pack holds beside the view
    // templates (the newspaper's "news.tab" and "news.tex", say).
    std::vector<std::string> dataTables;
};

inline TestLanguage Lang(std::string file, std::string name, std::string pictures, std::string data = "data.kpk") {
    TestLanguage language;
    language.file = std::move(file);
    language.name = std::move(name);
    language.pictures = std::move(pictures);
    language.data = std::move(data);
    return language;
}

// The colour of picture 950's pixel (x, y) in the packs the tests write.
std::uint8_t SplashPixel(int x, int y);
inline constexpr int kTestSplashWidth = 60;
inline constexpr int kTestSplashHeight = 40;

// An 8-bit bitmap blob (info header, 256 colours, rows) of that size and pixel rule.
std::vector<std::uint8_t> BitmapBlob(int width, int height, const std::function<std::uint8_t(int, int)>& pixel);

class TestApp : public CNorlaApp {
public:
    int RunLanguageDialog(LanguageDialogState& state) override;
    int RunAboutDialog() override { return Count(about), kNoDialog; }
    int RunSwitchIdentityDialog(std::int16_t& power) override;
    int RunRunOffTurnsDialog(std::int32_t& turns) override;
    int RunBequeathDialog(BequeathRequest& request) override;
    int RunWarpDialog(ListDialogState& state) override;
    int RunPickNationDialog(ListDialogState& state) override;
    int RunPeekDibDialog(PeekDibRequest& request) override {
        if (answer == kDialogOk) request = peekChoice;
        return answer;
    }
    void ShowPeekedDib(CDib* dib, const std::string&, const DibPeekOptions&) override { peeked.push_back(dib); }
    std::unique_ptr<IProgramSoundPlayer> CreateSoundPlayer() override;

    // What the language dialog was shown with (one entry per showing), and what it does.
    // With realLanguageDialog the program's own dialog runs after onLanguageDialog, which
    // can then queue the input that the dialog takes.
    std::vector<LanguageDialogState> languageDialogs;
    std::function<void(LanguageDialogState&)> onLanguageDialog;
    bool realLanguageDialog = false;
    int about = 0;
    // The answers of the developer dialogs and what they were shown with.
    int answer = kDialogOk;
    std::int16_t identityChoice = 0;
    std::int32_t turnsChoice = 0;
    BequeathRequest bequeathChoice;
    std::vector<std::int16_t> bequeathShownFor; // the power each bequeath dialog started at
    int listChoice = -1;
    std::vector<ListDialogState> listDialogs;
    int pickNationShowings = 0;
    PeekDibRequest peekChoice;
    std::vector<const CDib*> peeked; // the bitmaps the peek showed
    // Called when the sound player is freed.
    std::function<void()> onSoundPlayerFreed;
    int soundPlayerOpened = -1;
    // The program's own sound player (MakeSoundPlayer) in place of the recorder.
    bool realSoundPlayer = false;

private:
    static int Count(int& counter) { return ++counter; }
};

// One program under test with its own platform, folders and settings.
// The help manager of a test program: it records the screens the view manager shows.
struct ScreenRecorder : IHelpMgr {
    std::int32_t CheckEndOfTurn() override { return 0; }
    void ScreenShown(std::int16_t screen) override { shown.push_back(screen); }
    std::vector<std::int16_t> shown;
};

class TestProgram {
public:
    TestProgram();
    virtual ~TestProgram();
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    // Writes a language library into the game data folder and, unless told otherwise, the
    // packs it names: pictures (with picture 950), data (with the view templates of the
    // built game), sounds (an empty pack), and strings when they are a pack of their own
    // (the language library's strings).
    void AddLanguage(const TestLanguage& language, bool withPacks = true);
    // Writes an empty pack (a valid one with nothing in it) under the name into the game
    // data folder, in place of what is there.
    void AddEmptyPack(const std::string& name);
    // Copies the program's own resources (cursors, background tile) from the built game
    // over the empty program pack the game data folder starts with.
    void AddProgramResources();
    // The stored settings, before start-up.
    void Store(const std::string& language, std::int32_t autoRes);
    // The settings as stored now.
    std::string StoredLanguage() const;
    std::int32_t StoredAutoRes() const;

    bool Start(const std::vector<std::string>& args = {});
    // Shut-down, once.
    int Stop();

    const std::vector<plat::MessageBoxRequest>& Boxes() { return headless.boxes().shown(); }
    // The screens the view manager showed, in order, as the help manager hears them.
    std::vector<std::int16_t> ScreensShown() const { return fScreens.shown; }
    // The recorder becomes the help service again, in place of a game's help manager.
    void RecordScreensAgain() { Services().helpMgr = &fScreens; }
    // The game view's root: the main window.
    TView* Root() const;

    plat::ScopedHeadless headless;
    plat::ScopedHosts hosts{headless.loop()};
    TempFolder config;
    TempFolder game;
    TempFolder saves; // XDG_DATA_HOME: what the program writes goes to saves/kalvenor
    plat::ScopedUserData userData{saves.Path()};
    plat::ScopedGameData gameData{game.Path()};
    TestApp app;

private:
    ScreenRecorder fScreens;
    IHelpMgr* fPreviousHelp = nullptr;
    std::string fPreviousConfig;
    bool fHadConfig = false;
    bool fStarted = false;
    bool fStopped = false;
};

class AppTest : public ::testing::Test, public TestProgram {};

// While it lasts, the program's player answers every notice posed (a window with a shown
// "okay") with its "okay" (a question, whose "cncl" is shown, with that while `decline` is
// set), and keeps the notice's text ("info"); `also` is asked first each time the program
// waits, and stops the answer when it answers true.
class NoticeReader {
public:
    explicit NoticeReader(TestProgram& program, std::function<bool()> also = {});
    ~NoticeReader();
    NoticeReader(const NoticeReader&) = delete;
    NoticeReader& operator=(const NoticeReader&) = delete;

    std::vector<std::string> texts;
    bool decline = false;

private:
    TestProgram& fProgram;
};
