#include "app/NorlaApp.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <strings.h>
#include <utility>

#include "ai/AutoGreatPower.h"
#include "app/Accelerators.h"
#include "app/CommandLine.h"
#include "app/GameView.h"
#include "app/LanguageLibraries.h"
#include "app/MainFrame.h"
#include "app/NorlaDocument.h"
#include "app/PlaceholderScreens.h"
#include "app/ProgramResources.h"
#include "app/Splash.h"
#include "app/WaitCursor.h"
#include "app/dialogs/BlankScreen.h"
#include "app/dialogs/Dialogs.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "services/AssetService.h"
#include "services/GameObjects.h"
#include "engine/ManagerFactories.h"
#include "services/Names.h"
#include "engine/NorlaApplication.h"
#include "engine/PhaseStep.h"
#include "services/ResourceStringSource.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "net/NetMgr.h"
#include "services/StringSource.h"
#include "screens/ViewMgr.h"
#include "framework/Application.h"
#include "framework/Failure.h"
#include "framework/Window.h"
#include "gfx/Pack.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "host/AssetMgr.h"
#include "host/ProgramCursors.h"
#include "host/DisplayMgr.h"
#include "port/pixel/Draw.h"
#include "port/plat/Crypto.h"
#include "port/plat/DebugLog.h"
#include "port/plat/File.h"
#include "port/plat/Hosts.h"
#include "port/plat/MessageBox.h"
#include "port/plat/Platform.h"
#include "port/plat/Settings.h"

CNorlaApp* gNorlaApp = nullptr;
std::int32_t gAutoRes = kAutoResNeverAsked;

namespace {

// A key as the settings keep it: two hexadecimal digits a byte; nothing for another text.
template <std::size_t N> std::optional<std::array<std::uint8_t, N>> ParseKey(const std::string& text) {
    std::array<std::uint8_t, N> key{};
    if (text.size() != 2 * key.size()) return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i) {
        unsigned value = 0;
        const char* begin = text.data() + 2 * i;
        if (std::from_chars(begin, begin + 2, value, 16).ptr != begin + 2) return std::nullopt;
        key[i] = static_cast<std::uint8_t>(value);
    }
    return key;
}

// [Network] Port, Password, SyncWaitSeconds, PlayerSecret and PlayerKey. The password is
// kept for the transport only and is never written to a log; without a setting every
// machine uses the same default word. The player secret (the seed of the player's key
// pair) is drawn once and kept, so that a saved network game knows this player again when
// it is loaded (a secret that cannot be kept is drawn again each time, and such a player
// cannot come back to a loaded game); it is never sent. PlayerKey is the key older
// programs drew and sent: it is read, never drawn, and serves only to come back to a game
// such a program saved. The settings file, which holds the player secret, is made the
// player's alone.
void ReadNetworkSettings(plat::Settings& settings) {
    NetworkSettings& network = NetSettings();
    const int32_t port = settings.getInt("Network", "Port", network.port);
    if (port > 0 && port < 65535) network.port = static_cast<uint16_t>(port);
    network.password = settings.getString("Network", "Password", kDefaultSessionPassword);
    const int32_t wait = settings.getInt("Network", "SyncWaitSeconds", static_cast<int32_t>(kDefaultSyncWaitSeconds));
    network.syncWaitSeconds = wait >= 0 ? static_cast<uint32_t>(wait) : kDefaultSyncWaitSeconds;
    network.credentials.oldKey =
        ParseKey<plat::kNetOldPlayerKeySize>(settings.getString("Network", "PlayerKey", ""));
    if (const auto secret = ParseKey<sizeof(plat::NetPlayerSecret)>(settings.getString("Network", "PlayerSecret", ""))) {
        network.credentials.secret = *secret;
    } else {
        network.credentials.secret = plat::RandomArray<sizeof(plat::NetPlayerSecret)>();
        char text[2 * sizeof(plat::NetPlayerSecret) + 1];
        for (std::size_t i = 0; i < network.credentials.secret.size(); ++i) {
            std::snprintf(text + 2 * i, 3, "%02x", network.credentials.secret[i]);
        }
        settings.setString("Network", "PlayerSecret", text);
        plat::Wipe({reinterpret_cast<std::uint8_t*>(text), sizeof text});
    }
    // The file now holds the player's secret: it is the player's alone, even when start-up
    // changes nothing in it (it may have been written readable by others before).
    settings.keepPrivate();
}

} // namespace

namespace {

constexpr const char* kProgramTitle = "Kalvenor";
constexpr const char* kAutoResKey = "AutoRes";
constexpr const char* kLanguageKey = "Language";
constexpr const char* kSwitchFailedText =
    "Unable to switch to 640x480 resolution graphics mode.  Please do so manually.\n"
    "(The display driver failed to set the specified graphics mode.)\n"
    "Disable resolution auto-switching?";
constexpr int kMaxRunOffTurns = 999;

bool LessIgnoringCase(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }

bool BeginsIgnoringCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && ::strncasecmp(text.c_str(), start.c_str(), start.size()) == 0;
}

// The windows a player left open when the program ends (floating windows: the ministers,
// their books, status reports): nothing else frees them. The display manager's main window
// stays for the display manager. A window may free others with it, so the list is searched
// afresh after each; the count bounds the search should a window fail to leave the list.
void FreeWindowsLeftOpen() {
    TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
    for (std::size_t left = gWindowList.size(); left > 0; --left) {
        const auto open = std::find_if(gWindowList.begin(), gWindowList.end(), [main](TWindow* w) { return w != main; });
        if (open == gWindowList.end()) return;
        (*open)->CloseAndFree();
    }
}

void AfterModalPose() {
    if (gNorlaApp) gNorlaApp->RestoreWaitCursorInPhase();
}

// "the picture pack pictures.kpk cannot be read (<the pack reader's reason>)"
std::string CannotReadText(const std::string& what, const std::string& file, const std::string& reason) {
    return "the " + what + " " + file + " cannot be read (" + reason + ")";
}

std::string CannotStartText(const std::string& why) { return "Unable to start Kalvenor: " + why + "."; }

// Empty when the named pack of the game data folder can be read, else why not.
std::string PackProblem(const std::string& name) {
    if (!IsPlainFileName(name, kMaxLibraryString)) return "the name is not a plain file name";
    gfx::Pack pack;
    return pack.open(plat::PathInFolder(plat::GameDataFolder(), name)) ? std::string() : pack.error();
}

// The text as one line of standard error.
void WriteErrorLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "kalvenor: %s\n", text.c_str());
}

// A blob of a pack found damaged when first used: it is left out (the picture, sound or
// text is not shown) and the player is told once, at once on standard error and in a box as
// soon as the loop is free (the blob may be met while drawing).
void ReportDamagedBlob(const std::string& fault) {
    const std::string text = "Kalvenor goes on without a damaged resource: " + fault + ".";
    WriteErrorLine(text);
    plat::Loop().post([text] { plat::ShowMessageBox(text, kProgramTitle, plat::MbIcon::Warning, plat::MbButtons::Ok); });
}

} // namespace

[[noreturn]] void OutOfMemoryHandler() {
    // Said first where it costs nothing, then in a box; the program cannot go on.
    std::fputs(kOutOfMemoryText, stderr);
    std::fputc('\n', stderr);
    std::set_new_handler(nullptr);
    plat::ShowMessageBox(kOutOfMemoryText, kOutOfMemoryCaption, plat::MbIcon::Warning, plat::MbButtons::Ok);
    std::abort();
}

std::string NoLanguageText(const std::string& folder) {
    return std::string("No language files (*") + kLanguageLibrarySuffix + ") are present in " +
           (folder.empty() ? std::string(".") : folder) + ". Unable to start Kalvenor.";
}

void QuitGame() {
    if (plat::MessageTarget* frame = GetMainWindowTarget()) plat::Loop().post(frame, kWmClose);
}

CNorlaApp::CNorlaApp() = default;

CNorlaApp::~CNorlaApp() {
    if (gNorlaApp == this) gNorlaApp = nullptr;
}

// --- start-up ------------------------------------------------------------------------------

void CNorlaApp::InstallLoopHooks() {
    plat::Platform& platform = plat::Current();
    SetScreenSurface(platform.display().canvas());
    platform.loop().setInputSink(this);
    platform.loop().setIdle([this](long count) { return OnIdle(count); });
    gAfterModalPoseHook = AfterModalPose;
    SetClickToContinuePause(RunClickToContinuePause);
    fLoopHooks = true;
}

bool CNorlaApp::InitInstance(const std::vector<std::string>& args) {
    std::set_new_handler(OutOfMemoryHandler);
    InstallLoopHooks();
    // Until the game palette is read (with the picture library), what is drawn (the language
    // dialog) is drawn and shown in the drawing layer's stand-in colours, on black.
    plat::Display& display = plat::Current().display();
    display.setPalette(GamePaletteColors());
    pixel::DrawContext(display.canvas()).fillRect(display.canvas().bounds(), pixel::kBlackIndex);

    delete gResourceMgr;
    gResourceMgr = new TResourceMgr();
    gfx::SetBlobDamageReport(ReportDamagedBlob);
    fResources = std::make_unique<CProgramResources>();
    if (!fResources->Open(plat::GameDataFolder()))
        return Refuse(CannotStartText(CannotReadText("program pack", kProgramResourceFile, fResources->Error())),
                      plat::MbIcon::Error);
    gProgramResources = fResources.get();
    SetProgramCursorLookup(ProgramCursor);
    ShowStandInDesk();

    fSettings = std::make_unique<plat::Settings>(plat::Settings::DefaultPath());
    ReadNetworkSettings(*fSettings);

    plat::DebugLogStage("program pack and settings read");
    if (!ChooseLanguage(args) || plat::Loop().quitRequested()) return false;
    plat::DebugLogStage("language chosen");
    if (gAutoRes != 0) SwitchDisplay();
    const bool opened = OpenLibraries();
    fPacksReadAhead.clear();
    // The managers build the main window from the data pack's templates as they start, so
    // a data pack that cannot be read is refused before them.
    if (!opened || !LookAtDataPack()) return false;
    fPreviousStringSource = GetStringSource();
    UseResourceStrings();
    plat::DebugLogStage("string and picture packs open");

    // The command line once more, for the splash, the title and the saved game named on it;
    // the language and the display flags were taken already. The game is a new document
    // for now: the managers that could hold a saved game do not exist yet, so the named one
    // is opened once they do.
    std::string scratch;
    CNorlaCommandLineInfo info;
    info.fLanguageOut = &scratch;
    info.Parse(args);
    CSplashWnd::EnableSplashScreen(info.fShowSplash);
    fWindowTitle = info.fWindowTitle;
    fNamedDocument = info.fFileName;
    fDocument = std::make_unique<CNorlaDocument>(*this);
    fDocument->OnNewDocument();
    fMainFrame = std::make_unique<CMainFrame>(*this, *fDocument);
    fMainFrame->Create();
    plat::DebugLogStage("main frame made");

    gNorlaApp = this;
    RegisterComputerPlayerClasses();
    fGameFactory = std::make_unique<TProgramGameFactory>(GameFactory());
    fPreviousGameFactory = SetGameFactory(fGameFactory.get());
    TViewMgr::SetOptionsDialogRunner(ShowGameSetupDialog);
    auto* application = new TNorlaApplication();
    application->StartManagers();
    InstallAssetService();
    gNameRandomSeed = plat::TickCount();

    fSoundPlayer = CreateSoundPlayer();
    if (fSoundPlayer) fSoundPlayer->Open(kSoundPlayerIdleFrequency);

    if (CIncludeView* view = fMainFrame->GetActiveView())
        view->AttachRootView(gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr);
    // The game view owns the main window now, so a refusal here leaves nothing behind.
    if (!OpenDataLibrary()) return false;
    LookAtSoundPack();
    if (!fWindowTitle.empty()) plat::Current().display().setTitle(fWindowTitle);
    if (fNamedDocument.empty()) {
        PostPhaseStep();
    } else {
        plat::Loop().post(fMainFrame.get(), kOpenNamedDocumentMessage);
    }
    plat::DebugLogStage("managers started, first phase step posted");
    return true;
}

void CNorlaApp::ShowStandInDesk() {
    // The language dialog comes before the picture library: the program pack's copy of the
    // game palette draws it, on the desk's cloth tiled over the canvas.
    const pixel::Palette* palette = fResources->GamePalette();
    const CDib* tile = fResources->BackgroundTile();
    if (!palette || !tile) return;
    SetStandInPalette(palette);
    plat::Display& display = plat::Current().display();
    display.setPalette(*palette);
    const pixel::Surface& canvas = display.canvas();
    const pixel::Surface& source = tile->SourceSurface();
    const pixel::DrawContext dc(canvas);
    for (int y = 0; y < canvas.height(); y += source.height())
        for (int x = 0; x < canvas.width(); x += source.width()) dc.blit(x, y, source, source.bounds());
}

bool CNorlaApp::ChooseLanguage(const std::vector<std::string>& args) {
    gAutoRes = fSettings->getInt(kSettingsSection, kAutoResKey, kAutoResNeverAsked);
    std::string language = fSettings->getString(kSettingsSection, kLanguageKey, "");
    CNorlaCommandLineInfo info;
    info.fLanguageOut = &language;
    info.Parse(args);
    if (info.fNoResolutionSwitch) gAutoRes = 0;
    if (info.fSwitchResolution) gAutoRes = 1;

    std::vector<RefusedLibrary> refused;
    const std::vector<LanguageLibrary> libraries = FindLanguageLibraries(plat::GameDataFolder(), &refused);
    if (libraries.empty() && refused.empty()) return Refuse(NoLanguageText(plat::GameDataFolder()), plat::MbIcon::None);
    if (libraries.empty())
        return Refuse(CannotStartText(CannotReadText("language pack", refused[0].fileName, refused[0].reason)),
                      plat::MbIcon::Error);
    for (const RefusedLibrary& library : refused)
        ReportGoingOn("Kalvenor leaves a language out: " +
                      CannotReadText("language pack", library.fileName, library.reason) + ".");
    LanguageDialogState dialog;
    bool match = false;
    for (const LanguageLibrary& library : libraries) {
        dialog.languages.push_back(library.languageName);
        if (UpperCase(library.languageName) == language) match = true;
    }
    // The list keeps its entries sorted.
    std::stable_sort(dialog.languages.begin(), dialog.languages.end(), LessIgnoringCase);

    if (info.fForceLanguageDialog || !match || gAutoRes == kAutoResNeverAsked) {
        dialog.selected = 0;
        if (match) {
            const auto found = std::find_if(dialog.languages.begin(), dialog.languages.end(),
                                            [&](const std::string& entry) { return BeginsIgnoringCase(entry, language); });
            if (found != dialog.languages.end()) dialog.selected = static_cast<int>(found - dialog.languages.begin());
        }
        // The check box knows cleared, checked and undecided; anything else shows cleared.
        dialog.autoRes = gAutoRes >= 0 && gAutoRes <= 2 ? gAutoRes : 0;
        RunLanguageDialog(dialog);
        const int count = static_cast<int>(dialog.languages.size());
        const int selected = dialog.selected >= 0 && dialog.selected < count ? dialog.selected : 0;
        language = dialog.languages[static_cast<std::size_t>(selected)];
        gAutoRes = dialog.autoRes;
    }

    language = UpperCase(language);
    for (const LanguageLibrary& library : libraries) {
        if (UpperCase(library.languageName) != language) continue;
        fSettings->setString(kSettingsSection, kLanguageKey, language);
        fSettings->setInt(kSettingsSection, kAutoResKey, gAutoRes);
        fLanguageName = library.languageName;
        fPictureLibraryName = library.pictureLibrary;
        fDataLibraryName = library.dataLibrary;
        fStringLibraryName = library.stringLibrary;
        fSoundLibraryName = library.soundLibrary;
    }
    return !info.fChooseLanguageOnly;
}

void CNorlaApp::SwitchDisplay() {
    if (plat::Current().display().setFullScreen(true)) return;
    const plat::MbAnswer answer =
        plat::ShowMessageBox(kSwitchFailedText, kProgramTitle, plat::MbIcon::Warning, plat::MbButtons::YesNo);
    if (answer == plat::MbAnswer::Yes) fSettings->setInt(kSettingsSection, kAutoResKey, 0);
}

void CNorlaApp::ReadPacksAhead(const std::vector<std::string>& args) {
    try {
        ReadPacksAheadOf(args);
    } catch (const std::bad_alloc&) {
        fPacksReadAhead.clear(); // start-up reads them itself
    }
}

void CNorlaApp::ReadPacksAheadOf(const std::vector<std::string>& args) {
    // The language as ChooseLanguage will look for it: stored, or given with /L<name>.
    std::string language = plat::Settings(plat::Settings::DefaultPath()).getString(kSettingsSection, kLanguageKey, "");
    CNorlaCommandLineInfo info;
    info.fLanguageOut = &language;
    info.Parse(args);
    if (language.empty()) return;
    // The library start-up will take for it: the last with that name.
    const std::vector<LanguageLibrary> libraries = FindLanguageLibraries(plat::GameDataFolder());
    const LanguageLibrary* stored = nullptr;
    for (const LanguageLibrary& library : libraries)
        if (UpperCase(library.languageName) == language) stored = &library;
    if (!stored) return;
    for (const std::string& name : {stored->stringLibrary, stored->pictureLibrary}) {
        const std::string path = plat::PathInFolder(plat::GameDataFolder(), name);
        if (!IsPlainFileName(name, kMaxLibraryString) || fPacksReadAhead.count(path)) continue;
        auto pack = std::make_unique<gfx::Pack>();
        if (pack->open(path)) fPacksReadAhead[path] = std::move(pack);
    }
    plat::DebugLogStage("packs of the language read ahead");
}

bool CNorlaApp::OpenLibraries() {
    return OpenLanguagePack("string pack", fStringLibraryName, false) &&
           OpenLanguagePack("picture pack", fPictureLibraryName, true);
}

bool CNorlaApp::OpenLanguagePack(const char* what, const std::string& name, bool pictures) {
    // The language library names its packs: only plain file names in the game data folder
    // are taken.
    if (!IsPlainFileName(name, kMaxLibraryString))
        return Refuse(CannotStartText("the language pack names the " + std::string(what) + " \"" + name +
                                      "\", which is not a plain file name"),
                      plat::MbIcon::Error);
    const std::string path = plat::PathInFolder(plat::GameDataFolder(), name);
    const gfx::Pack* pack = nullptr;
    if (const auto ahead = fPacksReadAhead.find(path); ahead != fPacksReadAhead.end()) {
        std::unique_ptr<gfx::Pack> read = std::move(ahead->second);
        fPacksReadAhead.erase(ahead);
        pack = pictures ? gResourceMgr->UsePictureLibrary(std::move(read)) : gResourceMgr->UseStringLibrary(std::move(read));
    } else {
        pack = pictures ? gResourceMgr->OpenPictureLibrary(path) : gResourceMgr->OpenStringLibrary(path);
    }
    if (pack) return true;
    return Refuse(CannotStartText(CannotReadText(what, name, gResourceMgr->LastError())), plat::MbIcon::Error);
}

bool CNorlaApp::OpenDataLibrary() {
    if (!gAssetMgr) return true; // no asset manager, no tables to read
    if (gAssetMgr->OpenDataLibrary(plat::GameDataFolder(), fDataLibraryName)) return true;
    return Refuse(CannotStartText(CannotReadText("data pack", fDataLibraryName, gAssetMgr->LastError())),
                  plat::MbIcon::Error);
}

void CNorlaApp::LookAtSoundPack() {
    // The sound player reads the pack for itself and stays silent without it; the pack is
    // checked here so that a missing or damaged one is reported once, at start-up.
    const std::string reason = PackProblem(fSoundLibraryName);
    if (reason.empty()) return;
    ReportGoingOn("Kalvenor goes on without sound: " + CannotReadText("sound pack", fSoundLibraryName, reason) + ".");
}

bool CNorlaApp::LookAtDataPack() {
    const std::string reason = PackProblem(fDataLibraryName);
    if (reason.empty()) return true;
    return Refuse(CannotStartText(CannotReadText("data pack", fDataLibraryName, reason)), plat::MbIcon::Error);
}

bool CNorlaApp::Refuse(const std::string& text, plat::MbIcon icon) {
    WriteErrorLine(text);
    plat::ShowMessageBox(text, kProgramTitle, icon, plat::MbButtons::Ok);
    fStartUpExitCode = kStartUpRefusedExitCode;
    plat::DebugLogStage("start-up refused");
    return false;
}

void CNorlaApp::ReportGoingOn(const std::string& text) {
    WriteErrorLine(text);
    plat::ShowMessageBox(text, kProgramTitle, plat::MbIcon::Warning, plat::MbButtons::Ok);
}

// --- running -------------------------------------------------------------------------------

int CNorlaApp::Run(const std::vector<std::string>& args) {
    int exitCode = 0;
    if (InitInstance(args)) {
        exitCode = plat::Loop().run().value_or(0);
    } else {
        exitCode = StartUpExitCode();
    }
    return ExitInstance(exitCode);
}

void CNorlaApp::RunPhaseStep() {
    struct InPhaseStep {
        explicit InPhaseStep(bool& flag) : fFlag(flag) { fFlag = true; }
        ~InPhaseStep() { fFlag = false; }
        bool& fFlag;
    };
    CWaitCursor wait;
    InPhaseStep step(fInPhaseStep);
    ::RunPhaseStep();
}

void CNorlaApp::PostPhaseStep() { ::PostPhaseStep(); }

void CNorlaApp::OpenNamedDocument() {
    const std::string path = std::exchange(fNamedDocument, std::string());
    if (path.empty()) return;
    // A game loaded goes on by the step it posted; a refused file leaves the new game, whose
    // first step shows the title screen.
    if (!fDocument || !fDocument->OnOpenDocument(path)) PostPhaseStep();
}

void CNorlaApp::RestoreWaitCursorInPhase() {
    if (fInPhaseStep) RestoreWaitCursor();
}

bool CNorlaApp::OnIdle(long count) {
    const bool more = ApplicationIdle(count);
    // What the windows painted since the last pass is shown.
    if (count == 0) plat::Current().display().present();
    return more;
}

void CNorlaApp::onInput(const plat::InputEvent& event) {
    // Before the main frame exists (the language dialog) the window's close box ends the
    // program.
    if (event.kind == plat::InputKind::CloseRequest && !fMainFrame) {
        plat::Loop().quit(0);
        return;
    }
    CSplashWnd::CloseSplashOnInput(event);
    if (event.kind == plat::InputKind::KeyDown && fMainFrame && !IsModalDialogActive() &&
        plat::Hosts().modal() == plat::kNoHost) {
        if (const std::optional<std::uintptr_t> command = TranslateAccelerator(event)) {
            fMainFrame->onMessage(kWmCommand, *command, 0);
            return;
        }
    }
    plat::Hosts().onInput(event);
}

void CNorlaApp::OnCommand(std::uintptr_t command) {
    switch (command) {
    case kIdAppAbout:
    case kCommandTestFeature: RunAboutDialog(); break;
    case kCommandSwitchIdentity: OnSwitchIdentity(); break;
    case kCommandRunOffTurns: OnRunOffTurns(); break;
    case kCommandBequeath: OnBequeath(); break;
    case kCommandPeekDib: OnPeekDib(); break;
    case kCommandHuman: KV_FAIL_ASSERTION(); break;
    case kCommandDealBook:
        if (auto* view = dynamic_cast<TViewMgr*>(Services().viewMgr)) view->SetUpDealBookScreen(0);
        break;
    case kCommandDeveloperWindow:
        if (auto* view = dynamic_cast<TViewMgr*>(Services().viewMgr)) view->OpenDeveloperWindow();
        break;
    default: break;
    }
}

void CNorlaApp::OnSwitchIdentity() {
    if (!gSimMgr) return;
    std::int16_t power = gSimMgr->fLocalPower >= 0 && gSimMgr->fLocalPower < kGreatPowerCount ? gSimMgr->fLocalPower : 0;
    if (RunSwitchIdentityDialog(power) != kDialogOk || !gSimMgr) return;
    if (power < 0 || power >= kGreatPowerCount) return;
    gSimMgr->fLocalPower = power;
    if (gSimMgr->fPhaseRunning == kPhTechnology)
        if (IGreatPower* great = GreatPowerAt(power)) great->ComputeTransportSupply();
    if (IViewMgr* view = Services().viewMgr) view->ShowScreen(view->CurrentScreen(), power);
}

void CNorlaApp::OnRunOffTurns() {
    std::int32_t turns = gAutoTurnCount;
    if (RunRunOffTurnsDialog(turns) != kDialogOk) return;
    if (turns < 0 || turns > kMaxRunOffTurns) return;
    gAutoTurnCount = static_cast<std::int16_t>(turns);
    PostPhaseStep();
}

void CNorlaApp::OnBequeath() {
    if (!gSimMgr) return;
    BequeathRequest request;
    request.power = gSimMgr->fLocalPower >= 0 && gSimMgr->fLocalPower < kGreatPowerCount ? gSimMgr->fLocalPower : 0;
    if (RunBequeathDialog(request) != kDialogOk) return;
    TGreatPower* power = GreatPowerCountry(request.power);
    TCity* city = power != nullptr ? power->City() : nullptr;
    if (city == nullptr) return;
    const auto goods = static_cast<std::int16_t>(std::clamp<std::int32_t>(request.goods, INT16_MIN, INT16_MAX));
    for (std::int16_t c = 0; c < kCommodityCount; ++c) city->AddStock(c, goods);
    // Using a negative amount of labour gives that many workers back to the grade.
    const auto labour = static_cast<std::int16_t>(std::clamp<std::int32_t>(request.labour, -INT16_MAX, INT16_MAX));
    for (const std::int16_t grade : {1, 2, 4}) city->Population()->UseLabor(grade, static_cast<std::int16_t>(-labour));
}

// --- the dialogs ---------------------------------------------------------------------------

namespace {

int ResultOf(bool ok) { return ok ? kDialogOk : kDialogCancel; }

} // namespace

int CNorlaApp::RunLanguageDialog(LanguageDialogState& state) {
    const int count = static_cast<int>(state.languages.size());
    std::string chosen =
        state.selected >= 0 && state.selected < count ? state.languages[static_cast<std::size_t>(state.selected)] : "";
    const bool ok = ShowLanguageSetupDialog(state.languages, chosen, state.autoRes);
    const auto found = std::find(state.languages.begin(), state.languages.end(), chosen);
    state.selected = found == state.languages.end() ? (count > 0 ? 0 : -1)
                                                    : static_cast<int>(found - state.languages.begin());
    return ResultOf(ok);
}

int CNorlaApp::RunAboutDialog() {
    ShowAboutDialog();
    return kDialogOk;
}

int CNorlaApp::RunSwitchIdentityDialog(std::int16_t& power) { return ResultOf(ShowSwitchIdentityDialog(power)); }

int CNorlaApp::RunRunOffTurnsDialog(std::int32_t& turns) { return ResultOf(ShowRunOffTurnsDialog(turns)); }

int CNorlaApp::RunBequeathDialog(BequeathRequest& request) {
    return ResultOf(ShowBequeathDialog(request.power, request));
}

int CNorlaApp::RunPeekDibDialog(PeekDibRequest& request) { return ResultOf(ShowPeekDibDialog(request)); }

void CNorlaApp::ShowPeekedDib(CDib* dib, const std::string& caption, const DibPeekOptions& options) {
    ShowDibPeekDialog(dib, caption, options.outline, options.fill, options.transparent);
}

void CNorlaApp::OnPeekDib() {
    PeekDibRequest request;
    if (RunPeekDibDialog(request) != kDialogOk) return;
    PeekDib(request, [this](CDib* dib, const std::string& caption, const DibPeekOptions& options) {
        ShowPeekedDib(dib, caption, options);
    });
}

int CNorlaApp::RunWarpDialog(ListDialogState& state) {
    std::int32_t selected = state.selected;
    const bool ok = ShowWarpDialog(state.entries, selected, state.country);
    if (ok) state.selected = selected;
    return ResultOf(ok);
}

int CNorlaApp::RunPickNationDialog(ListDialogState& state) {
    std::int32_t selected = state.selected;
    const bool ok = ShowPickNationDialog(state.entries, selected);
    if (ok) state.selected = selected;
    return ResultOf(ok);
}

void CNorlaApp::OnCloseMainFrame() { plat::Loop().quit(0); }

// --- shut-down -----------------------------------------------------------------------------

int CNorlaApp::ExitInstance(int exitCode) {
    CSplashWnd::HideSplash();
    fMainFrame.reset();
    fDocument.reset();
    // After the game, which closes the windows it keeps (the briefing window), and before
    // the display manager and the packs the windows' views reach.
    FreeWindowsLeftOpen();

    if (gAutoRes != 0) plat::Current().display().setFullScreen(false);
    FreeProgramManager(ProgramManagerKind::kDisplay);
    delete gResourceMgr;
    gResourceMgr = nullptr;
    gfx::SetBlobDamageReport(nullptr);
    FreeProgramManager(ProgramManagerKind::kMacView);
    FreeProgramManager(ProgramManagerKind::kAsset);
    fSoundPlayer.reset();
    if (gNorlaApplication) gNorlaApplication->Free();
    FreeSpareRgn();

    // What start-up installed.
    if (fGameFactory) {
        TViewMgr::SetOptionsDialogRunner(nullptr);
        SetGameFactory(fPreviousGameFactory);
        fGameFactory.reset();
        fPreviousGameFactory = nullptr;
    }
    RemoveAssetService();
    if (fPreviousStringSource) {
        SetStringSource(*fPreviousStringSource);
        fPreviousStringSource.reset();
    }
    fPacksReadAhead.clear();
    SetProgramCursorLookup(nullptr);
    SetStandInPalette(nullptr);
    gProgramResources = nullptr;
    fResources.reset();
    fSettings.reset();
    if (fLoopHooks) {
        plat::Loop().setIdle({});
        plat::Loop().setInputSink(&plat::Hosts());
        gAfterModalPoseHook = nullptr;
        SetClickToContinuePause(nullptr);
        fLoopHooks = false;
    }
    ShutDownDrawing();
    std::set_new_handler(nullptr);
    if (gNorlaApp == this) gNorlaApp = nullptr;
    return exitCode;
}
