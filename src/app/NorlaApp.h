#pragma once
// CNorlaApp: the program. It brings the program from its start to the first step of the
// phase machine, turns each posted phase step into one step, feeds the framework's idle
// processing, sees every input event first, handles the program's own commands and undoes
// everything at the end.
//
// Start-up (InitInstance), in order:
//  1. the out-of-memory handler (a failed allocation is fatal, with its message);
//  2. the resource manager (no library open yet) and the program's own resources;
//  3. the settings ("Setup": "AutoRes", 666 when absent; "Language", empty when absent);
//  4. the language (ChooseLanguage); when it answers false, or the window was closed
//     meanwhile, start-up ends there;
//  5. with "AutoRes" other than 0, the display goes to desktop full screen;
//  6. the string library, then the picture library named by the language library (plain
//     file names in the game data folder only; what ReadPacksAhead read is taken), and the
//     game's texts from them; the data pack it names is looked at (the managers build the
//     main window from its templates);
//  7. the fonts (the drawing layer finds the program's own in the game data folder);
//  8. the splash window is enabled unless "nologo" was given;
//  9. the document (with the view factory), the main frame (with the splash window and the
//     palette) and the game view; a saved game named on the command line waits until the
//     game's managers exist (step 12);
// 10. the game application object and its managers, with the placeholder view manager
//     while the real one is missing; the asset service; the name generator's seed;
// 11. the sound player; the display manager's main window becomes the game view's root;
//     the data library is opened and the sound pack looked at;
// 12. the title given with /T; the first phase step is posted, or, when a saved game was
//     named on the command line, its opening (OpenNamedDocument).
//
// Every pack is read from the game data folder (plat::GameDataFolder). The program cannot
// run without its own pack, a language library, or the string, picture and data packs the
// language library names: when one is missing or damaged, start-up refuses to go on (see
// Refuse). It can run without the sound pack (there is no sound yet, and a machine without
// a sound device runs silently too): a missing or damaged one is reported once and the
// program goes on. A "*.klb" file that is not a readable pack is reported the same way
// while another language library is there, and refused when none is.
//
// Shut-down (ExitInstance), in order: the splash and the main frame go (the game view frees
// its tree); the display goes back from full screen when "AutoRes" is not 0; the display
// manager; the resource manager; the sprite-strip manager, the asset manager, the sound
// player and the game application object; the drawing layer's spare region; then what
// start-up installed.
//
// Language choice (ChooseLanguage): the stored language, or the one given with /L<name>,
// is looked for among the language libraries (display names upper-cased, compared with
// the name exactly as it stands). The language dialog is shown when /L or /L! was given,
// when no library matches, or when "AutoRes" is 666 (never asked); afterwards the name is
// the entry left selected and "AutoRes" the check box. The name, upper-cased, and
// "AutoRes" are stored for every library with that name, whose pack names are kept (the
// last such library wins). /S makes "AutoRes" 0 and /R 1 (/R wins). With /L! the program
// ends after storing the choice. Without any language library the program says so and
// ends.
//
// A start-up refusal shows its text in a message box, writes it as one line to standard
// error, and InitInstance answers false with StartUpExitCode() kStartUpRefusedExitCode.
// Start-up's stages are written to the debug log with their times (plat/DebugLog.h).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PeekDib.h"
#include "app/dialogs/Dialogs.h"
#include "app/SoundPlayerHook.h"
#include "port/plat/Input.h"
#include "port/plat/MessageBox.h"

class CMainFrame;
class CNorlaDocument;
class CProgramResources;
class IStringSource;
class TGameFactory;
class TProgramGameFactory;
namespace gfx {
class Pack;
}
namespace plat {
class Settings;
}

// The text of the out-of-memory report and its caption.
inline constexpr const char* kOutOfMemoryText = "Out of Memory!!!";
inline constexpr const char* kOutOfMemoryCaption = "Error!!!!!";
// The refusal when the game data folder holds no language library: names what was looked
// for and where.
std::string NoLanguageText(const std::string& folder);
// The exit code of a start-up refusal (no display, no language library, a pack missing or
// damaged).
inline constexpr int kStartUpRefusedExitCode = 1;
inline constexpr const char* kSettingsSection = "Setup";
inline constexpr std::int32_t kAutoResNeverAsked = 666;

// The allocation-failure handler: reports "Out of Memory!!!" (on standard error and in a
// message box) and ends the program.
[[noreturn]] void OutOfMemoryHandler();

class CNorlaApp : public plat::InputSink {
public:
    CNorlaApp();
    ~CNorlaApp() override;
    CNorlaApp(const CNorlaApp&) = delete;
    CNorlaApp& operator=(const CNorlaApp&) = delete;

    // Reads the string and picture packs of the language start-up will look for (the
    // stored one, or the one given with /L<name>) now, before there is a platform: the
    // program runs it on a thread of its own while the window opens, and start-up takes
    // the packs when it opens the same files. The window then shows the splash as soon as
    // it is open instead of staying black while the picture pack is read. It touches
    // nothing but the settings file, the packs and what it keeps for start-up. Nothing is
    // read without such a language; a pack that cannot be read (or that memory runs out
    // for) is left for start-up to read or refuse.
    void ReadPacksAhead(const std::vector<std::string>& args);

    // Start-up with the command-line parameters (the program's name not included). False
    // ends the program at once (ExitInstance must still run).
    bool InitInstance(const std::vector<std::string>& args);
    // kStartUpRefusedExitCode after start-up refused to go on, else 0.
    int StartUpExitCode() const { return fStartUpExitCode; }
    // Shut-down; answers the exit code.
    int ExitInstance(int exitCode = 0);
    // InitInstance, the event loop while it returned true, then ExitInstance.
    int Run(const std::vector<std::string>& args);

    bool ChooseLanguage(const std::vector<std::string>& args);
    // Before the language is chosen: the program pack's palette and its desk tile over the
    // canvas, for the language dialog to stand on.
    void ShowStandInDesk();

    // One step of the phase machine under the wait cursor (command 100).
    void RunPhaseStep();
    // Posts command 100 to the main window.
    void PostPhaseStep();
    // Opens the saved game named on the command line (once), as the document's open does:
    // the loaded game goes on. A file that is not a saved game the program can load is
    // refused with the load screen's message, and the first phase step (the title screen)
    // follows.
    void OpenNamedDocument();
    bool IsInPhaseStep() const { return fInPhaseStep; }
    // While a phase step runs, shows the wait cursor again.
    void RestoreWaitCursorInPhase();

    // The loop's idle callback.
    bool OnIdle(long count);
    // Every input event comes here first: before the main frame exists the window's close
    // box ends the program; a key or button press closes the splash; an accelerator key
    // becomes its command (unless a modal window is up); everything else goes on to the
    // hosts.
    void onInput(const plat::InputEvent& event) override;

    // The application's commands (About, switch identity, run off turns, ...).
    void OnCommand(std::uintptr_t command);
    // The main frame was asked to close: the program ends.
    void OnCloseMainFrame();

    CMainFrame* GetMainFrame() const { return fMainFrame.get(); }
    CNorlaDocument* GetDocument() const { return fDocument.get(); }
    plat::Settings* GetSettings() const { return fSettings.get(); }

    const std::string& LanguageName() const { return fLanguageName; }
    const std::string& PictureLibraryName() const { return fPictureLibraryName; }
    const std::string& DataLibraryName() const { return fDataLibraryName; }
    const std::string& StringLibraryName() const { return fStringLibraryName; }
    const std::string& SoundLibraryName() const { return fSoundLibraryName; }

    // The program's dialogs (app/dialogs/Dialogs.h) and its sound player
    // (SoundPlayerHook.h). Each dialog answers its modal result (kDialogOk, kDialogCancel
    // or kNoDialog); the values it edits hold the player's choice afterwards.
    // The language dialog: however it ends, the entry left selected comes back (the first
    // when none is; -1 without entries), as start-up uses it either way; the check box's
    // value comes back only when it ended with OK.
    virtual int RunLanguageDialog(LanguageDialogState& state);
    virtual int RunAboutDialog();
    virtual int RunSwitchIdentityDialog(std::int16_t& power);
    virtual int RunRunOffTurnsDialog(std::int32_t& turns);
    virtual int RunBequeathDialog(BequeathRequest& request);
    virtual int RunPeekDibDialog(PeekDibRequest& request);
    // The window that shows a peeked bitmap (template 221).
    virtual void ShowPeekedDib(CDib* dib, const std::string& caption, const DibPeekOptions& options);
    // The list dialogs change the selection only on OK.
    virtual int RunWarpDialog(ListDialogState& state);
    virtual int RunPickNationDialog(ListDialogState& state);
    virtual bool ChooseSavedGameFile(bool forSaving, std::string& path) {
        return ::ChooseSavedGameFile(forSaving, path);
    }
    virtual std::unique_ptr<IProgramSoundPlayer> CreateSoundPlayer() { return MakeSoundPlayer(); }

private:
    void InstallLoopHooks();
    void SwitchDisplay();
    void ReadPacksAheadOf(const std::vector<std::string>& args);
    bool OpenLibraries();
    bool OpenLanguagePack(const char* what, const std::string& name, bool pictures);
    bool OpenDataLibrary();
    void LookAtSoundPack();
    // Refuses to go on when the data pack cannot be read.
    bool LookAtDataPack();
    // A start-up refusal: the text in a box and on standard error; answers false.
    bool Refuse(const std::string& text, plat::MbIcon icon);
    // A pack the program goes on without: the text in a box and on standard error.
    void ReportGoingOn(const std::string& text);
    void OnSwitchIdentity();
    void OnRunOffTurns();
    // The developer's gift: goods to every warehouse stock and workers back to every labour
    // grade of the chosen great power's city.
    void OnBequeath();
    // The developer's bitmap peek (app/PeekDib.h).
    void OnPeekDib();

    bool fInPhaseStep = false;
    int fStartUpExitCode = 0;
    // What ReadPacksAhead read, by path, until start-up takes it.
    std::map<std::string, std::unique_ptr<gfx::Pack>> fPacksReadAhead;
    bool fLoopHooks = false;
    std::string fLanguageName;
    std::string fPictureLibraryName;
    std::string fDataLibraryName;
    std::string fStringLibraryName;
    std::string fSoundLibraryName;
    std::string fWindowTitle;
    // The saved game named on the command line, until it is opened.
    std::string fNamedDocument;
    std::unique_ptr<plat::Settings> fSettings;
    std::unique_ptr<CProgramResources> fResources;
    std::unique_ptr<CNorlaDocument> fDocument;
    std::unique_ptr<CMainFrame> fMainFrame;
    std::unique_ptr<TProgramGameFactory> fGameFactory;
    TGameFactory* fPreviousGameFactory = nullptr;
    // The game's string source before start-up installed the resource manager's.
    std::optional<IStringSource*> fPreviousStringSource;
    std::unique_ptr<IProgramSoundPlayer> fSoundPlayer;
};

// The program while it runs (from start-up step 10 to the end of shut-down).
extern CNorlaApp* gNorlaApp;
// The display setting of this run: 666 never asked, 0 no switch, any other value switch.
extern std::int32_t gAutoRes;

// Posts the close request to the main window: the program ends.
void QuitGame();
