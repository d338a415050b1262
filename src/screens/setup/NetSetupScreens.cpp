/*
 * Runs two multiplayer set-up screens and a message window on top of the running TMultiplayerMgr.
 * On the connection screen a click leads through a name prompt and a connection to hosting or
 * joining; in the lobby clicks become requests to the manager, and DoIdle keeps copying the state
 * of the slots into the rows. The manager is looked up anew when an event or idle call arrives,
 * and without one those calls change nothing themselves. The lobby's row texts live in fLabels,
 * which ShowSlotLabel writes and DoIdle compares with the views.
 */
#include "screens/setup/NetSetupScreens.h"

#include "engine/SimMgr.h"
#include "framework/Command.h"
#include "framework/DeluxeText.h"
#include "framework/EditText.h"
#include "framework/MadnessButton.h"
#include "framework/StaticText.h"
#include "framework/TextPictureButton.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "host/AssetMgr.h"
#include "net/MultiplayerMgr.h"
#include "port/plat/Failure.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/setup/MapPreviewView.h"
#include "screens/setup/RadioText.h"
#include "services/GameObjects.h"
#include "services/Names.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TGameSetupMultiplayerPicture, TPicture)
KV_IMPLEMENT_CLASS(TLoungeDialog, TNoHilitePicture)

namespace {

constexpr std::int16_t kSetupTextList = 10039;
constexpr std::int16_t kFirstHelpEntry = 31; // "rand", "scen", "load", "mult", "join", "prot", "name"
constexpr std::int16_t kGameNamePromptEntry = 38;
constexpr std::int16_t kEmptyGameNameEntry = 39;
// Entry 40 is also the title screen's hover text; the failed connection has its own.
constexpr std::int16_t kConnectionFailedEntry = 41;
// What the info bar says before the pointer has rested on anything with help of its own.
constexpr std::int16_t kHeadingEntry = 63;
constexpr const char* kPlayerNamePrompt = "Enter Your Name";
constexpr std::int16_t kProviderLineHeight = 15;
constexpr std::int16_t kMessageWindow = 1510;
constexpr std::int32_t kOkay = MakeId("okay");

std::int32_t SourceTag(TEventHandler* source) { return source ? source->GetId() : kBlankId; }

// A click arrives under different event numbers, depending on the kind of control, so both screens
// test for this group and then go by the tag alone.
bool IsClickEvent(std::int32_t eventNumber) {
    return eventNumber == kEventPicture || eventNumber == kEventStaticText || eventNumber == kEventTemplateButton ||
           eventNumber == kEventDismiss;
}

void ShowPlayerMessage(const std::string& text) {
    if (IViewMgr* view = Services().viewMgr) view->ShowMessage(text);
}

// The local static is made on first use, so it exists even if SetNetTextPrompt is called while
// other static objects are still being built.
NetTextPrompt& TextPrompt() {
    static NetTextPrompt prompt;
    return prompt;
}

// The player's answer to a text prompt (the text window); `text` is offered.
std::string AskText(const std::string& prompt, std::string text) {
    // An installed prompt takes the place of the text window. With neither a prompt nor a
    // TViewMgr, the offered text comes back unchanged and counts as the answer.
    if (TextPrompt()) return TextPrompt()(prompt, text);
    if (auto* view = dynamic_cast<TViewMgr*>(Services().viewMgr)) view->AskForText(prompt, text);
    return text;
}

// Tag `first` + n: the n-th of a numbered run of tags ("nam0".."nam6").
constexpr std::int32_t Nth(const char (&first)[5], std::int16_t n) { return MakeId(first) + n; }

// The slot of a row tag, -1 for any other tag.
std::int16_t RowSlot(std::int32_t tag) {
    // The status picture, name and flag of a row carry the same slot number, so "rad3", "nam3" and
    // "pik3" all give 3.
    for (const std::int32_t base : {MakeId("rad0"), MakeId("nam0"), MakeId("pik0")}) {
        if (tag >= base && tag < base + kGreatPowerCount) return static_cast<std::int16_t>(tag - base);
    }
    return -1;
}

std::string TextOf(TStaticText& text) {
    std::string out;
    text.GetText(out);
    return out;
}

} // namespace

// An empty prompt brings the text window back, because AskText tests the function before calling
// it.
void SetNetTextPrompt(NetTextPrompt prompt) { TextPrompt() = std::move(prompt); }

TMultiplayerMgr* RunningMultiplayerMgr() {
    // Null when there is no such manager or when it is of another class, so callers test the
    // result before use.
    return dynamic_cast<TMultiplayerMgr*>(ProgramManager(ProgramManagerKind::kMultiplayer));
}

// --- the connection screen ---------------------------------------------------------------

void TGameSetupMultiplayerPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    auto* providers = dynamic_cast<TRadioTextCluster*>(FindSubView(MakeId("prot")));
    if (providers) providers->SetBandColors(kPressedBand, kSelectedBand);
    TMultiplayerMgr* manager = RunningMultiplayerMgr();
    // If the provider list cannot be shown, the set-up ends here: no text prompt is installed and
    // the info bar, help texts and player name are not filled in.
    if (!manager || !manager->ShowProviderList(*this)) return;
    // A join asks for a host's address in the text window.
    if (TNetMgr* net = manager->NetMgr())
        net->SetTextPrompt([](const std::string& prompt, std::string& text) {
            text = AskText(prompt, text);
            return !text.empty();
        });

    if (auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(MakeId("curs")))) {
        // This pointer is global, and the lobby's FinishCreate points it at its own bar in the
        // same way.
        gInfoBar = bar;
        bar->SetColors(4, 5);
        bar->SetStyleAndColor(MakeTextStyle(0, 14, 5), true);
        bar->SetJustification(kJustCenter, false);
        bar->ShowText(GetGameString(kSetupTextList, kHeadingEntry));
    }
    SetViewHelpText("", this);
    // The order must match the entries from kFirstHelpEntry on: "load" has index 2 and so gets
    // entry 33.
    const std::int32_t helpTags[] = {MakeId("rand"), MakeId("scen"), MakeId("load"), MakeId("mult"),
                                     MakeId("join"), MakeId("prot"), MakeId("name")};
    for (std::int16_t i = 0; i < static_cast<std::int16_t>(std::size(helpTags)); ++i)
        if (TView* view = FindSubView(helpTags[i]))
            SetViewHelpText(GetGameString(kSetupTextList, static_cast<std::int16_t>(kFirstHelpEntry + i)), view);

    if (auto* name = dynamic_cast<TStaticText*>(FindSubView(MakeId("name")))) {
        SetDropShadowTextStyle(name, 0, 14, 5, 4);
        name->SetText(manager->LocalName(), false);
        name->SetJustification(kJustCenter, false);
    }
}

bool TGameSetupMultiplayerPicture::ListProviders(const std::vector<std::string>& providers) {
    auto* list = dynamic_cast<TRadioTextCluster*>(FindSubView(MakeId("prot")));
    // Returns false when there is nowhere to put the lines or nothing to list, before anything is
    // added or selected.
    if (!list || providers.empty()) return false;
    for (std::size_t n = 0; n < providers.size(); ++n) {
        const auto number = static_cast<std::int16_t>(n);
        // The provider's index is used twice, as the offset of the tag and as a number of the
        // line's own: the third provider gets tag "pro0" plus 2 and number 2.
        TRadioText* line = list->AddRadioText(Nth("pro0", number), number, providers[n], kProviderLineHeight, -1);
        if (line) SetDropShadowTextStyle(line, 0, 12, 5, 3);
    }
    // The first line is chosen in advance, so a player who touches nothing still has a provider
    // selected.
    list->SetSelection(MakeId("pro0"), false);
    return true;
}

std::int32_t TGameSetupMultiplayerPicture::SelectedProvider() {
    auto* list = dynamic_cast<TRadioTextCluster*>(FindSubView(MakeId("prot")));
    TRadioText* line = list ? list->SelectedLine() : nullptr;
    // With no list or no selected line the answer is 0.
    return line ? line->fRefCon : 0;
}

bool TGameSetupMultiplayerPicture::AskGameName(TMultiplayerMgr& manager) {
    const std::string offered = RandomName(static_cast<std::int16_t>(NameRandom() % 7));
    const std::string name = AskText(GetGameString(kSetupTextList, kGameNamePromptEntry), offered);
    // A random name was offered, so this case arises only when the answer comes back empty. The
    // false result makes DoEvent drop the click before any connection is made.
    if (name.empty()) {
        ShowPlayerMessage(GetGameString(kSetupTextList, kEmptyGameNameEntry));
        return false;
    }
    manager.SetGameName(name);
    return true;
}

void TGameSetupMultiplayerPicture::AskPlayerName(TMultiplayerMgr& manager) {
    const std::string name = AskText(kPlayerNamePrompt, manager.LocalName());
    // An empty answer keeps the current name and shows no message, unlike the game name above.
    if (name.empty()) return;
    manager.SetLocalName(name);
    if (auto* text = dynamic_cast<TStaticText*>(FindSubView(MakeId("name")))) text->SetText(name, true);
}

void TGameSetupMultiplayerPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TMultiplayerMgr* manager = RunningMultiplayerMgr();
    const std::int32_t tag = SourceTag(source);
    if (manager && IsClickEvent(eventNumber)) {
        const bool hosting = tag == MakeId("rand") || tag == MakeId("scen") || tag == MakeId("load");
        // The name is asked for before connecting, so giving up at the prompt leaves no connection
        // to undo. The event ends here and does not reach the base class.
        if (hosting && !AskGameName(*manager)) return;
        if (hosting || tag == MakeId("join")) {
            // Hosting and joining both connect here, before the switch, so JoinSession and
            // HostGame run only after a connection has succeeded. A failure tells the player,
            // cancels the set-up and drops the event.
            if (!manager->ConnectProvider(SelectedProvider(), hosting)) {
                ShowPlayerMessage(GetGameString(kSetupTextList, kConnectionFailedEntry));
                manager->CancelSetup();
                return;
            }
        }
        switch (tag) {
        case MakeId("join"):
            gRestoringGame = false;
            // The client mode is set before JoinSession, so whatever joining sets off already
            // finds it in place.
            if (gSimMgr) gSimMgr->fNetMode = kNetClient;
            manager->JoinSession("");
            break;
        case MakeId("load"):
            // The mode is set before HostGame, here and in the next two cases, and the move to the
            // next phase or screen waits for HostGame to succeed.
            manager->SetGameMode(MakeId("load"));
            if (manager->HostGame() && gSimMgr) gSimMgr->SetPhase(kOptPhLoadGame);
            break;
        case MakeId("rand"):
            manager->SetGameMode(MakeId("rand"));
            if (manager->HostGame()) {
                if (IViewMgr* view = Services().viewMgr) view->PostShowScreen(TViewMgr::kNewGameScreen);
            }
            break;
        case MakeId("scen"):
            // The mode stored is "scn0", not the button's own tag as in the two cases above.
            manager->SetGameMode(MakeId("scn0"));
            if (manager->HostGame()) {
                if (IViewMgr* view = Services().viewMgr) view->PostShowScreen(TViewMgr::kScenarioScreen);
            }
            break;
        case MakeId("mult"): manager->CancelSetup(); break;
        case MakeId("name"): AskPlayerName(*manager); break;
        default: break;
        }
    }
    TControl::DoEvent(eventNumber, source, data);
}

// --- the lobby ---------------------------------------------------------------------------------

bool TLoungeDialog::DuringGame() const {
    // The lobby can also stand while a game is running; DoEvent asks this to tell the two uses
    // apart. Without a manager the answer is false.
    const TMultiplayerMgr* manager = RunningMultiplayerMgr();
    return manager && manager->State() == kNetStateRunning;
}

void TLoungeDialog::FinishCreate(std::int32_t context) {
    TNoHilitePicture::FinishCreate(context);
    TMultiplayerMgr* manager = RunningMultiplayerMgr();
    if (manager) {
        // The manager idles the lobby every third tick while it stands.
        manager->SetIdleView(this, true);
        manager->SetIdleFrequency(3);
    }
    if (TView* jedi = Part(MakeId("jedi"))) jedi->SetEnable(true, false);
    if (auto* bar = dynamic_cast<TInfoBarText*>(Part(MakeId("labl")))) {
        gInfoBar = bar;
        bar->SetStyleAndColor(MakeTextStyle(0, 14, 4), false);
        bar->SetJustification(kJustCenter, false);
    }
    SetViewHelpText("", Part(MakeId("main")));
    const struct {
        std::int32_t tag;
        const char* help;
    } helps[] = {{MakeId("okay"), "Start the Game"}, {MakeId("cncl"), "Cancel Game"},
                 {MakeId("canc"), "Cancel Game"},    {MakeId("send"), "Send a Message"},
                 {MakeId("jedi"), "Play Jedi Mind Trick"}, {MakeId("mess"), "Status"},
                 {MakeId("tnam"), "Game Name"},      {MakeId("map "), "The World"},
                 {MakeId("coat"), "Your Country's Coat of Arms"}};
    for (const auto& help : helps) SetViewHelpText(help.help, Part(help.tag));
    for (std::int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        SetViewHelpText("Country Name", Part(Nth("nam0", slot)));
        SetViewHelpText("National Flag", Part(Nth("pik0", slot)));
        SetViewHelpText("Player Status", Part(Nth("rad0", slot)));
        if (auto* row = dynamic_cast<TStaticText*>(Part(Nth("nam0", slot)))) {
            SetDropShadowTextStyle(row, 0, 14, 5, 4);
            // The label and the view get the same text, so the first DoIdle finds nothing to
            // correct.
            fLabels[static_cast<std::size_t>(slot)] = kLobbyComputerRow;
            row->SetText(kLobbyComputerRow, false);
        }
    }
    if (manager && manager->State() == kNetStateRunning) {
        // The game waits for the other machines: the rows show who plays what.
        for (std::int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
            const std::int32_t id = manager->SlotHolder(slot);
            // Holder 0 means that no player has the slot, and the row keeps the computer's label.
            // Otherwise name and number are joined: holder 12 called "Red" reads "Red (12)".
            if (id != 0) ShowSlotLabel(slot, manager->SlotPlayerName(slot) + " (" + std::to_string(id) + ")");
        }
        // A power of -1 shows no outline and hides the coat of arms.
        ShowOwnSlot(gSimMgr ? gSimMgr->fLocalPower : -1);
    } else if (manager) {
        // The manager is given this lobby first; after that a host shows its game and world and
        // announces itself. The matching ForgetLounge is in Free.
        manager->EnterLounge(*this);
        if (manager->IsHost()) {
            ShowGameAndWorld(manager->GameName());
            manager->AnnounceHost();
        }
    }
    // The value -1 has every bit set, so at first no held slot is marked as unready on account of
    // the mask. It has to be set before the DoIdle call, which reads it.
    fSlotMask = -1;
    DoIdle(1);
    SetStaticText(Part(MakeId("mess")), 0, 14, 4, kJustCenter, kLobbyWaiting);
}

// Works by comparing: it derives what each row should show from the manager and fLabels, and
// touches a view only where that differs. Since it runs again and again, setting the views
// regardless would redraw them each time.
std::int32_t TLoungeDialog::DoIdle(std::int32_t) {
    const TMultiplayerMgr* manager = RunningMultiplayerMgr();
    if (!manager) return 0;
    for (std::int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        // 0 is ready, 1 is held but not ready, 2 is held by nobody, and the number is added to
        // kReadyPicture. With fSlotMask = 5, a held slot 1 tests bit 2, finds it clear and gets 1;
        // a held slot 2 tests bit 4 and gets 0 if its great power exists.
        int state = 0;
        if (manager->SlotHolder(slot) == 0) {
            state = 2;
        } else if (GreatPowerObject(slot) == nullptr || (fSlotMask & (1 << slot)) == 0) {
            state = 1;
        }
        if (auto* status = dynamic_cast<TPicture*>(Part(Nth("rad0", slot)))) {
            const auto picture = static_cast<std::int16_t>(kReadyPicture + state);
            if (status->GetPictureId() != picture) status->SetPicture(picture, true);
        }
        if (auto* row = dynamic_cast<TStaticText*>(Part(Nth("nam0", slot)))) {
            const std::string& label = fLabels[static_cast<std::size_t>(slot)];
            // fLabels decides: a text written straight into the row is replaced at the next idle
            // call, so a lasting change has to go through ShowSlotLabel.
            if (TextOf(*row) != label) row->SetText(label, true);
        }
    }
    return 0;
}

void TLoungeDialog::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TMultiplayerMgr* manager = RunningMultiplayerMgr();
    const std::int32_t tag = SourceTag(source);
    if (manager && IsClickEvent(eventNumber)) {
        // While the game runs, leaving, starting and slot requests are ignored, but messages can
        // still be sent. An ignored click still goes on to the base class.
        const bool during = DuringGame();
        switch (tag) {
        case MakeId("cncl"):
        case MakeId("canc"):
            if (!during) manager->LeaveLounge();
            break;
        case MakeId("jedi"): manager->JediMindTrick(); break;
        case MakeId("okay"):
            if (manager->IsHost() && !during) manager->StartGame();
            break;
        case MakeId("send"): SendMessageDialog(*manager); break;
        default:
            // RowSlot gives -1 for a tag outside the rows, so other controls ask for nothing.
            if (const std::int16_t slot = RowSlot(tag); slot >= 0 && !during) manager->RequestSlot(slot);
            break;
        }
    }
    TControl::DoEvent(eventNumber, source, data);
}

void TLoungeDialog::Free() {
    // The manager has to let go of this view before the base class frees it, or it would go on
    // idling a view that no longer exists.
    if (TMultiplayerMgr* manager = RunningMultiplayerMgr()) {
        manager->SetIdleView(this, false);
        manager->ForgetLounge(*this);
    }
    TNoHilitePicture::Free();
}

void TLoungeDialog::ShowSlotLabel(std::int16_t slot, const std::string& label) {
    // The test protects the index into fLabels. The label is kept even if the row's view is
    // missing.
    if (slot < 0 || slot >= kGreatPowerCount) return;
    fLabels[static_cast<std::size_t>(slot)] = label;
    if (auto* row = dynamic_cast<TStaticText*>(Part(Nth("nam0", slot)))) row->SetText(label, true);
}

void TLoungeDialog::ShowOwnSlot(std::int16_t slot) {
    const bool held = slot >= 0 && slot < kGreatPowerCount;
    if (auto* preview = dynamic_cast<TMapPreviewView*>(Part(MakeId("map ")))) {
        // The number is stored in the preview as well as drawn, so when ShowGameAndWorld draws the
        // map again later, its outline call uses the same country. -1 turns the outline back into
        // plain border.
        preview->fOutlinedCountry = held ? slot : -1;
        preview->OutlineCountry();
        preview->ForceRedraw();
    }
    if (auto* coat = dynamic_cast<TPicture*>(Part(MakeId("coat")))) {
        // Slot 2 uses picture kFirstCoat + 2. With no slot held the old picture stays but is
        // hidden.
        if (held) coat->SetPicture(static_cast<std::int16_t>(kFirstCoat + slot), false);
        coat->SetShown(held, true);
    }
}

// The begin button and the waiting text take turns: where the template has both, one is shown
// exactly when the other is hidden.
void TLoungeDialog::OfferBeginGame(bool offer) {
    if (auto* begin = dynamic_cast<TTextPictureButton*>(Part(kOkay))) {
        begin->SetCaption(kLobbyBeginGame, 14, 4, 5, false);
        begin->SetEnable(offer, false);
        begin->SetShown(offer, true);
    }
    if (TView* waiting = Part(MakeId("mess"))) waiting->SetShown(!offer, true);
}

void TLoungeDialog::ShowGameAndWorld(const std::string& gameName) {
    if (auto* name = dynamic_cast<TStaticText*>(Part(MakeId("tnam")))) {
        SetDropShadowTextStyle(name, 0, 14, 5, 4);
        name->SetText(gameName, true);
    }
    if (auto* preview = dynamic_cast<TMapPreviewView*>(Part(MakeId("map ")))) {
        // The empty array selects the live world. DrawMap writes the borders anew and so wipes out
        // an earlier outline, which is why OutlineCountry has to follow it.
        preview->DrawMap({});
        preview->OutlineCountry();
        preview->ForceRedraw();
    }
    ForceRedraw();
}

// --- the message window --------------------------------------------------------------------------

void SendMessageDialog(TMultiplayerMgr& manager) {
    TView* root = gAssetMgr ? gAssetMgr->NewViewFromTemplate(kMessageWindow) : nullptr;
    auto* window = dynamic_cast<TWindow*>(root);
    if (!window) {
        // A template whose root is not a window still made a view, and nobody else would free it.
        if (root) root->Free();
        KV_NIL_POINTER();
        return;
    }
    const std::int32_t local = manager.LocalPlayerId();
    for (std::int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        auto* box = dynamic_cast<TMadnessButton*>(window->FindSubView(Nth("box0", slot)));
        if (!box) continue;
        const std::int32_t id = manager.SlotHolder(slot);
        // Slots without a player and the local player's own slot cannot be chosen. The others
        // start ticked, so by default the message goes to every other player.
        const bool offered = id != 0 && id != local;
        box->SetEnable(offered, false);
        box->SetValue(offered ? 1 : 0, false);
        box->UpdatePicture(false);
    }
    auto* text = dynamic_cast<TEditText*>(window->FindSubView(MakeId("mesg")));
    if (text) {
        text->SetTextStyle(MakeTextStyle(0, 12, 0), false);
        text->SetMaxLength(static_cast<std::int16_t>(kTypedMessageLimit));
    }
    window->SetModal(1);
    if (text) text->BecomeTarget();
    // The former setting is saved and put back after the pose, not simply switched on, so a caller
    // that had already turned pumping off finds it still off.
    const bool pumping = manager.IsMessagePumping();
    manager.SetMessagePumping(false);
    const PoseResult result = window->PoseModally();
    manager.SetMessagePumping(pumping);
    // Once the window is freed, `text` and the boxes are gone too, so nothing below may run and no
    // message is sent.
    if (result.windowFreed) return;
    std::string typed;
    if (text) text->GetEditText(typed);
    std::int32_t slots = 0;
    for (std::int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        const auto* box = dynamic_cast<const TMadnessButton*>(window->FindSubView(Nth("box0", slot)));
        // One bit per chosen slot: boxes 0 and 3 give 1 + 8 = 9. The box must be enabled as well
        // as ticked.
        if (box && box->IsEnabled() && box->GetValue() != 0) slots |= 1 << slot;
    }
    // The text and the slots were copied out above, so the window can go before the message is
    // sent.
    window->Close();
    window->Free();
    // Any other way of dismissing the window discards what was typed.
    if (result.dismisser == kOkay) manager.SendTypedMessage(typed, slots);
}
