/*
 * Runs the title, high-score and new-world screens, turning clicks into posted screen changes, new
 * worlds or the start of a game. The new-world screen fills its controls in FinishCreate and posts
 * a TSpaceCommand, whose DoIt calls GenerateWorld; a click on the globe names another world and
 * posts again. While the world is made, gGeneratingSetupScreen tells the globe hook which screen
 * to animate. Accept ends the path by handing nation name, power and difficulty to the simulation
 * manager, or to the lobby in a network game. A posted command may outlive its screen, so it
 * checks the screen's alive token before using it.
 */
#include "screens/setup/SetupScreens.h"

#include <array>

#include "engine/GameWorldHooks.h"
#include "screens/MacViewMgr.h"
#include "services/Names.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "framework/Application.h"
#include "framework/DeluxeText.h"
#include "framework/EditText.h"
#include "framework/Random.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/Timing.h"
#include "port/plat/Keys.h"
#include "port/plat/Platform.h"
#include "screens/map/GWorldPartView.h"
#include "net/MultiplayerMgr.h"
#include "screens/setup/MapPreviewView.h"
#include "screens/setup/NetSetupScreens.h"
#include "screens/setup/RadioText.h"

KV_IMPLEMENT_CLASS(TGameSetupPicture, TPicture)
KV_IMPLEMENT_CLASS(THighScoresPicture, TPicture)
KV_IMPLEMENT_CLASS(TSetupRandomMapPicture, TPicture)
KV_IMPLEMENT_CLASS(TSpaceCommand, TCommand)

TSetupRandomMapPicture* gGeneratingSetupScreen = nullptr;

namespace {

constexpr std::int16_t kSetupTextList = 10039;
constexpr std::int16_t kNationCaptionEntry = 30;
constexpr std::int16_t kWorldNamePromptEntry = 42;
constexpr const char* kFirstWorldName = "Iovuevue";
constexpr const char* kGeneratingText = "(generating map)";
constexpr const char* kDifficultyCaption = "Difficulty Level";
constexpr const char* kNormalGameText = "Normal Game";
constexpr const char* kAllComputerText = "All AutoGPs";
// The position in this list is the difficulty level that Accept reads back from the selected line,
// so the order matters.
constexpr std::array<const char*, 5> kDifficultyNames{"Introductory", "Easy", "Normal", "Hard", "Nigh-on Impossible"};
constexpr std::int16_t kPressedBand = 75;
constexpr std::int16_t kSelectedBand = 73;
// The flags of the strip are the size of the "flag" view.
constexpr std::int16_t kFlagWidth = 32;
constexpr std::int16_t kFlagHeight = 24;


// An event without a source gets the blank tag, which matches no case in the handlers below.
std::int32_t SourceTag(TEventHandler* source) { return source ? source->GetId() : kBlankId; }

bool IsClickEvent(std::int32_t eventNumber) {
    return eventNumber == kEventPicture || eventNumber == kEventTemplateButton || eventNumber == kEventDismiss;
}

void ShowScreenLater(std::int16_t screen) {
    // Posted instead of shown on the spot, because the handlers go on using their screen after
    // this call.
    if (IViewMgr* view = Services().viewMgr) view->PostShowScreen(screen);
}

// The main window's close request: the program ends.
void CloseMainWindow() {
    if (gApplication) gApplication->DoMenuCommand(kCmdQuit);
}

// The world hooks' globe step turns the globe of the screen that generates.
void StepGeneratingGlobe() {
    // The hook stays installed after a generation, so a step that comes outside one must find null
    // here and do nothing.
    if (gGeneratingSetupScreen) gGeneratingSetupScreen->AdvanceGlobe();
}

// Clears gGeneratingSetupScreen however the generation ends.
struct GeneratingScreen {
    explicit GeneratingScreen(TSetupRandomMapPicture* screen) { gGeneratingSetupScreen = screen; }
    ~GeneratingScreen() { gGeneratingSetupScreen = nullptr; }
    // A copy's destructor would clear the global while the generation is still running.
    GeneratingScreen(const GeneratingScreen&) = delete;
    GeneratingScreen& operator=(const GeneratingScreen&) = delete;
};

std::string Limited(std::string name) {
    // Only ever shortens; a name within the limit passes unchanged.
    if (name.size() > kMaxNationNameLength) name.resize(kMaxNationNameLength);
    return name;
}

} // namespace

// --- the title and scenario screens ------------------------------------------------------

void TGameSetupPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (IsClickEvent(eventNumber)) {
        switch (SourceTag(source)) {
        case MakeId("rand"):
            // All three conditions are needed; otherwise a click on "rand" opens the ordinary
            // new-game screen.
            if (plat::IsKeyDown(plat::kVkShift) && gDeveloperMode && gSimMgr) {
                // The fixed political map, and the game starts without the new-world screen.
                gSimMgr->fUseFixedMap = 1;
                gSimMgr->PostNextPhase();
            } else {
                ShowScreenLater(TViewMgr::kNewGameScreen);
            }
            break;
        case MakeId("load"):
            // The load screen loads; the turn engine stays at the title's step.
            gStreamVersion = -2;
            ShowScreenLater(kScreenLoadSave);
            break;
        case MakeId("mult"):
            if (TMultiplayerMgr* manager = RunningMultiplayerMgr()) manager->EnterMultiplayer();
            break;
        case MakeId("high"): ShowScreenLater(kScreenHighScores); break;
        case MakeId("scen"): ShowScreenLater(TViewMgr::kScenarioScreen); break;
        case MakeId("quit"): CloseMainWindow(); break;
        case MakeId("cncl"): ShowScreenLater(kScreenTitle); break;
        default: break;
        }
    }
    // Handled or not, the event still goes on to the control.
    TControl::DoEvent(eventNumber, source, data);
}

void THighScoresPicture::DoEvent(std::int32_t eventNumber, TEventHandler*, TEvent*) {
    // Unlike the other screens, this one passes nothing on: other events end here.
    if (eventNumber == kEventPicture) ShowScreenLater(kScreenTitle);
}

// --- the new-world screen ----------------------------------------------------------------

TSetupRandomMapPicture::TSetupRandomMapPicture(const TSetupRandomMapPicture& other)
    : TPicture(other), fWorldName(other.fWorldName), fCountry(other.fCountry), fLastTick(other.fLastTick),
      fGlobeFrame(other.fGlobeFrame) {}

// Clearing the flag tells holders of the alive token that the screen is gone, even one that has
// locked the token and so keeps the flag itself in existence.
TSetupRandomMapPicture::~TSetupRandomMapPicture() {
    *fAlive = false;
    // Keeps the globe hook from stepping a destroyed screen.
    if (gGeneratingSetupScreen == this) gGeneratingSetupScreen = nullptr;
}

// The array of five takes exactly four characters and the terminator, so a short tag such as "map
// " must keep its trailing space to compile.
TView* TSetupRandomMapPicture::Part(const char (&tag)[5]) { return FindSubView(MakeId(tag)); }

void TSetupRandomMapPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    fCountry = 1;
    fWorldName = kFirstWorldName;
    auto* nation = dynamic_cast<TEditText*>(Part("coun"));
    SetStaticText(nation, 0, 12, 4, kJustCenter, "");
    if (nation) nation->SetMaxLength(static_cast<std::int16_t>(kMaxNationNameLength));

    // Fresh per-game managers before any world is made.
    gRestoringGame = false;
    if (gSimMgr) gSimMgr->CreateManagers(true);

    if (auto* bar = dynamic_cast<TInfoBarText*>(Part("hot!"))) {
        gInfoBar = bar;
        bar->SetStyleAndColor(MakeTextStyle(0, 14, 4), false);
        bar->SetColors(4, 5);
        bar->SetJustification(kJustCenter, false);
    }
    SetViewHelpText("", this);
    SetViewHelpText("", Part("key "));
    const struct {
        std::int32_t tag;
        std::int16_t entry;
    } helps[] = {{MakeId("glob"), 19}, {MakeId("canc"), 20}, {MakeId("cncl"), 20}, {MakeId("okay"), 24}, {MakeId("map "), 22},
                 {MakeId("diff"), 23}, {MakeId("coun"), 26}, {MakeId("flag"), 27}, {MakeId("coat"), 28}};
    // Tags the template lacks are skipped. Both spellings of the cancel tag are listed with the
    // same text.
    for (const auto& help : helps)
        if (TView* view = FindSubView(help.tag)) SetViewHelpText(GetGameString(kSetupTextList, help.entry), view);

    if (auto* caption = dynamic_cast<TStaticText*>(Part("tcou"))) {
        SetDropShadowTextStyle(caption, 0, 14, 4, 5);
        caption->SetText(GetGameString(kSetupTextList, kNationCaptionEntry), false);
    }
    if (auto* preview = dynamic_cast<TMapPreviewView*>(Part("map "))) preview->fOutlinedCountry = fCountry;

    // Only posts the work. The world name and country must be set by now, since GenerateWorld
    // reads them when the command runs.
    RequestGeneration(true);

    if (gDeveloperMode) {
        TView* toggle = Part("auto");
        SetStaticText(toggle, 0, 12, 4, kJustCenter, kNormalGameText);
        if (toggle) {
            toggle->SetEnable(true, false);
            toggle->SetShown(true, false);
        }
    }
    // Brings the flag, the coat and the preview in line with the starting power.
    SetCountry(fCountry);

    gPlayerNationName = Limited(RandomName(static_cast<std::int16_t>(GameRandom() % 7)));
    // In a network game the player's name from the connection screen is offered instead.
    if (gSimMgr && gSimMgr->IsNetworkGame())
        if (const TMultiplayerMgr* manager = RunningMultiplayerMgr()) gPlayerNationName = Limited(manager->ConfirmedName());
    SetStaticText(nation, 0, 12, 4, kJustCenter, gPlayerNationName.c_str());

    if (auto* difficulty = dynamic_cast<TRadioTextCluster*>(Part("diff"))) {
        // Selected without a redraw, as the captions and styles of the lines are still to be set
        // below.
        difficulty->SetSelection(MakeId("dif0"), false);
        difficulty->SetBandColors(kPressedBand, kSelectedBand);
    }
    if (auto* caption = dynamic_cast<TStaticText*>(Part("dift"))) {
        SetDropShadowTextStyle(caption, 0, 14, 4, 5);
        caption->SetText(kDifficultyCaption, false);
    }
    for (std::size_t level = 0; level < kDifficultyNames.size(); ++level) {
        // Adding the level steps the tag's last character: level 2 finds "dif2" and labels it
        // Normal. A missing line is skipped without shifting the others.
        auto* line = dynamic_cast<TStaticText*>(FindSubView(MakeId("dif0") + static_cast<std::int32_t>(level)));
        if (!line) continue;
        SetDropShadowTextStyle(line, 0, 12, 3, 4);
        line->SetJustification(kJustCenter, false);
        line->SetText(kDifficultyNames[level], false);
        // Accept takes the difficulty from this value, not from the tag or the text.
        line->fRefCon = static_cast<std::int32_t>(level);
    }
}

// Makes the power the current choice and updates the three views that show it. Each is optional,
// and the choice is stored even when none exists.
void TSetupRandomMapPicture::SetCountry(std::int16_t power) {
    fCountry = power;
    if (auto* flag = dynamic_cast<TGWorldPartView*>(Part("flag"))) {
        const GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fFlagStrip2 : nullptr;
        // The flags lie side by side in the strip, one for each power: power 3 takes the columns
        // from 96 to 128.
        flag->SetWorldPart(strip, Rect{static_cast<std::int16_t>(power * kFlagWidth), 0,
                                       static_cast<std::int16_t>((power + 1) * kFlagWidth), kFlagHeight});
        flag->ForceRedraw();
    }
    if (auto* coat = dynamic_cast<TPicture*>(Part("coat")))
        coat->SetPicture(static_cast<std::int16_t>(kFirstCoat + power), true);
    if (auto* preview = dynamic_cast<TMapPreviewView*>(Part("map "))) {
        // Set before OutlineCountry so that the outline follows the new power.
        preview->fOutlinedCountry = power;
        preview->OutlineCountry();
        preview->ForceRedraw();
    }
}

void TSetupRandomMapPicture::RequestGeneration(bool redraw) {
    // Without an application there is no queue to post to, so no world is made.
    if (!gApplication) return;
    auto* command = new TSpaceCommand();
    command->ISpaceCommand(this, redraw);
    gApplication->PostCommand(command);
}

// Makes the world in one long call and dresses the screen for the wait: the name field is hidden,
// the panel parked, and the background and coat swapped. All of it is put back afterwards, so
// whatever is changed before the generation needs its counterpart below. The redraw flag governs
// only the paint just before the work starts.
void TSetupRandomMapPicture::GenerateWorld(bool redraw) {
    auto* bar = dynamic_cast<TInfoBarText*>(Part("hot!"));
    if (bar) bar->SetText(kGeneratingText, true);
    TView* nation = Part("coun");
    TView* panel = Part("stuf");
    auto* coat = dynamic_cast<TPicture*>(Part("coat"));
    if (nation) nation->SetShown(false, false);
    if (panel) panel->SetLocation(kPanelParked, true);
    SetPicture(kGeneratingPicture, true);
    if (coat) coat->SetPicture(kGeneratingCoat, true);
    // Paints the waiting look now; once CreateWorld has begun, only the globe step paints from
    // here.
    if (redraw) Update();
    {
        // The inner block bounds the time in which the hook may turn this globe. The tick and
        // frame are reset before the hook is installed, so the turning starts from the first
        // picture.
        const GeneratingScreen generating(this);
        fLastTick = TickCount();
        fGlobeFrame = 0;
        SetGlobeStep(&StepGeneratingGlobe);
        if (gSimMgr) gSimMgr->CreateWorld(true, fWorldName);
    }
    // Runs after the block on purpose: with the global cleared, AdvanceGlobe goes back to frame 0
    // and leaves the globe at rest on its first picture.
    AdvanceGlobe();
    if (auto* preview = dynamic_cast<TMapPreviewView*>(Part("map "))) {
        // The new map is drawn before the outline of the chosen country is put on it.
        preview->DrawMap({});
        preview->OutlineCountry();
        preview->ForceRedraw();
    }
    if (nation) nation->SetShown(true, true);
    if (panel) panel->SetLocation(kPanelHome, true);
    SetPicture(kScreenPicture, true);
    // Uses the current country, which restores the coat that the generating picture replaced.
    if (coat) coat->SetPicture(static_cast<std::int16_t>(kFirstCoat + fCountry), true);
    if (bar) bar->SetText("", true);
}

// Called by the globe hook during generation and once more at its end. However often it is called,
// the globe moves at most one frame per tick.
void TSetupRandomMapPicture::AdvanceGlobe() {
    const std::uint32_t now = TickCount();
    if (now > fLastTick) {
        fLastTick = now;
        // Frames run from 0 to kGlobeFrames - 1 and then start again.
        if (++fGlobeFrame >= kGlobeFrames) fGlobeFrame = 0;
    }
    if (!gGeneratingSetupScreen) fGlobeFrame = 0;
    auto* globe = dynamic_cast<TPicture*>(Part("glob"));
    if (!globe) return;
    const auto picture = static_cast<std::int16_t>(kFirstGlobe + fGlobeFrame);
    // Most steps within one tick end here, which spares the generation needless painting.
    if (picture == globe->GetPictureId()) return;
    globe->SetPicture(picture, false);
    // The loop does not run during generation: the globe is painted now.
    globe->ForceRedraw();
    globe->Update();
}

// Picks a random name, lets the player change it when asked to, and posts a new generation.
// Without a view manager to ask with, the random name stands.
void TSetupRandomMapPicture::NewWorldName(bool ask) {
    std::string name = RandomName(static_cast<std::int16_t>(GameRandom() % 7));
    if (ask) {
        if (auto* view = dynamic_cast<TViewMgr*>(Services().viewMgr))
            view->AskForText(GetGameString(kSetupTextList, kWorldNamePromptEntry), name);
    }
    // Stored before the request, because the command carries no name of its own and GenerateWorld
    // reads this field.
    fWorldName = name;
    RequestGeneration(true);
}

void TSetupRandomMapPicture::Accept() {
    if (auto* nation = dynamic_cast<TEditText*>(Part("coun"))) {
        std::string typed;
        nation->GetEditText(typed);
        // Cut again here, although the field has a maximum length. If the field is missing, the
        // name set in FinishCreate stays.
        gPlayerNationName = Limited(typed);
    }
    // With no list or no selected line the game gets level 0, Introductory.
    std::int32_t difficulty = 0;
    if (auto* list = dynamic_cast<TRadioTextCluster*>(Part("diff")))
        if (TRadioText* line = list->SelectedLine()) difficulty = line->fRefCon;
    if (!gSimMgr) return;
    gSimMgr->SetDifficulty(difficulty);
    if (gSimMgr->IsNetworkGame()) {
        // The host's power and nation name go to the lobby, which announces them.
        if (TMultiplayerMgr* manager = RunningMultiplayerMgr()) manager->SetHostChoice(fCountry, gPlayerNationName);
        // A network game stops here: the player types and the local power are left alone, and the
        // phase does not advance from this screen.
        ShowScreenLater(kScreenLobby);
        return;
    }
    gSimMgr->fLocalPower = fCountry;
    // Every power becomes a computer player first, and then the chosen one is made human. With the
    // "auto" toggle at 1 that second step is skipped and the computer plays them all.
    for (std::int16_t& type : gSimMgr->fPlayerType) type = kPlayerComputer;
    const TView* toggle = Part("auto");
    if (!toggle || toggle->fRefCon == 0) gSimMgr->fPlayerType[fCountry] = kPlayerHuman;
    gSimMgr->PostNextPhase();
}

void TSetupRandomMapPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    std::int32_t tag = SourceTag(source);
    // Control turns a click on the globe into "plan", which asks for the world's name; Shift on
    // the globe has the same effect further down.
    if (tag == MakeId("glob") && plat::IsKeyDown(plat::kVkControl)) tag = MakeId("plan");
    // Text clicks count here as well, because the "auto" toggle is a text view.
    if (IsClickEvent(eventNumber) || eventNumber == kEventStaticText) {
        switch (tag) {
        case MakeId("auto"):
            if (auto* toggle = dynamic_cast<TStaticText*>(source)) {
                // The user value is the state and the caption only shows it; Accept reads the
                // value.
                toggle->fRefCon = toggle->fRefCon == 0 ? 1 : 0;
                toggle->SetText(toggle->fRefCon == 0 ? kNormalGameText : kAllComputerText, true);
            }
            break;
        case MakeId("canc"):
        case MakeId("cncl"): ShowScreenLater(kScreenTitle); break;
        case MakeId("okay"): Accept(); break;
        case MakeId("glob"): NewWorldName(plat::IsKeyDown(plat::kVkShift)); break;
        case MakeId("plan"): NewWorldName(true); break;
        default: break; // "key " does nothing
        }
    }
    TControl::DoEvent(eventNumber, source, data);
}

// --- the posted generation ---------------------------------------------------------------

void TSpaceCommand::ISpaceCommand(TSetupRandomMapPicture* screen, bool redraw) {
    ICommand(kCommandNumber, nullptr);
    fScreen = screen;
    fRedraw = redraw;
    // The raw pointer cannot tell whether the screen still exists, so a weak token goes with it. A
    // null screen leaves the token empty, and DoIt then does nothing.
    fScreenAlive = screen ? screen->AliveToken() : std::weak_ptr<bool>();
}

void TSpaceCommand::DoIt() {
    const std::shared_ptr<bool> alive = fScreenAlive.lock();
    // The lock fails once the flag has been freed; the value is tested too, since another holder
    // can keep the flag alive after the screen is destroyed.
    if (fScreen && alive && *alive) fScreen->GenerateWorld(fRedraw);
}
