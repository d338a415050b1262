/*
 * Runs one screen of eight slot lines in two directions, loading or saving, fixed when the screen
 * is made. FinishCreate sets the direction and the two text styles, then ListSlots reads the slot
 * headers and fills the lines; a network game that finds its own id in a slot saves there without
 * waiting for a click. After that DoEvent drives everything: a line click goes to ChooseSlot,
 * which previews a save or opens a name field, and "okay" goes to Accept, which loads or saves the
 * slot held in fSlot. An fSlot of -1 means nothing is chosen yet.
 */
#include "screens/menus/LoadSavePicture.h"

#include <array>

#include "engine/SaveSlots.h"
#include "engine/SavedGame.h"
#include "engine/SimMgr.h"
#include "framework/EditText.h"
#include "framework/StaticText.h"
#include "port/plat/File.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/setup/MapPreviewView.h"
#include "services/Countries.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "services/StringSource.h"

KV_IMPLEMENT_CLASS(TLoadSavePicture, TPicture)

namespace {

constexpr std::int32_t kSlotEvent = 13;
constexpr std::int32_t kCancelEvent = 20;
constexpr std::int32_t kOkayEvent = 10;
constexpr std::int16_t kEditBackColour = 16;
constexpr std::int32_t kStartMenuPhase = 1;

std::string SlotFile(std::int16_t slot, std::string_view prefix) { return SlotFileName(slot, prefix); }

// An event without a source gets the blank id, so DoEvent can compare tags without a null test.
std::int32_t SourceTag(TEventHandler* source) { return source ? source->GetId() : kBlankId; }

} // namespace

// Worked out anew at each call from the running game, so listing, previewing, loading and saving
// agree on the files as long as the game's network state stays the same.
std::string_view TLoadSavePicture::SlotPrefix() {
    return gSimMgr && gSimMgr->IsNetworkGame() ? kNetworkSlotPrefix : kSlotPrefix;
}

std::string TLoadSavePicture::FactsText(const std::string& nation, std::int16_t difficulty, std::int32_t year) {
    std::string word;
    // Difficulty 2 reads entry 45. Outside 0..4, as with the -1 passed when there is no game, the
    // word stays empty but the comma and year still follow.
    if (difficulty >= 0 && difficulty <= 4)
        word = GetGameString(kTextList, static_cast<std::int16_t>(kFirstDifficultyEntry + difficulty));
    return nation + "\r" + word + ", " + std::to_string(year);
}

TStaticText* TLoadSavePicture::Line(std::int16_t slot) {
    // Line ids must run on from "slt0" in the last character: slot 3 is "slt3". The result is null
    // when the view is absent or is not static text, so callers test it.
    return dynamic_cast<TStaticText*>(FindSubView(MakeId("slt0") + slot));
}

void TLoadSavePicture::FinishCreate(std::int32_t context) {
    // Read once here; the later steps go by fLoading, whatever the global becomes.
    fLoading = gStreamVersion == -2;
    fSlot = -1;
    TPicture::FinishCreate(context);
    // Both styles must exist before ListSlots, which puts the plain one on the title and lines.
    fChosenStyle = MakeTextStyle(0, 12, 1);
    fPlainStyle = MakeTextStyle(0, 12, 5);
    ListSlots();
}

bool TLoadSavePicture::ListSlots() {
    if (auto* title = dynamic_cast<TStaticText*>(FindSubView(MakeId("titl")))) {
        title->SetTextStyle(fPlainStyle, false);
        title->SetText(GetGameString(kTextList, fLoading ? kLoadTitleEntry : kSaveTitleEntry), false);
    }
    const std::string_view prefix = SlotPrefix();
    const bool networkSave = !fLoading && gSimMgr && gSimMgr->IsNetworkGame();
    // Null without a multiplayer service, in which case no slot can match and the lines are filled
    // as usual.
    const IMultiplayerMgr* network = Services().multiplayerMgr;
    for (std::int16_t slot = 0; slot < kSaveSlotCount; ++slot) {
        TStaticText* line = Line(slot);
        const std::string path = SlotFile(slot, prefix);
        // A file too short for its header counts as an empty slot.
        const auto header = plat::FileExists(path) ? ReadSaveSlotHeader(path) : std::nullopt;
        // The match comes before the test for a missing line view, so a slot is found by its file
        // alone. The first match ends the listing, leaving later lines unfilled.
        if (header && networkSave && network && header->gameId == network->GameId()) {
            // Keeps the name the slot already has. As in Accept, the global is set before the save
            // is made.
            gSaveGameName = header->name;
            if (SaveGameToSlot(slot, kNetworkSlotPrefix)) {
                if (IMultiplayerMgr* players = Services().multiplayerMgr) players->SendSaveCopies();
                if (gSimMgr) gSimMgr->PostNextPhase();
            }
            return false;
        }
        if (!line) continue;
        line->SetTextStyle(fPlainStyle, false);
        if (header) {
            line->SetText(header->name, false);
        } else if (fLoading) {
            // An empty slot has nothing to load, so its line is disabled as well as hidden.
            line->SetShown(false, false);
            line->SetEnable(false, false);
        } else {
            line->SetText(GetGameString(kTextList, kEmptySlotEntry), false);
        }
    }
    if (fLoading) {
        if (auto* okay = dynamic_cast<TPicture*>(FindSubView(MakeId("okay")))) okay->SetPicture(kLoadPicture, false);
    } else {
        // While loading, the plate is left alone here and is shown by PreviewSlot once a save has
        // been read.
        if (TView* plate = FindSubView(MakeId("plat"))) plate->SetShown(true, false);
        if (auto* map = dynamic_cast<TMapPreviewView*>(FindSubView(MakeId("map ")))) {
            // The country has to be set before OutlineCountry, and the map drawn first so that the
            // outline lies over it.
            map->fOutlinedCountry = gSimMgr ? gSimMgr->fLocalPower : -1;
            map->DrawMap({});
            map->OutlineCountry();
        }
        std::string nation;
        if (gSimMgr)
            if (auto* country = dynamic_cast<ICountry*>(CountryObject(gSimMgr->fLocalPower))) nation = country->GetName();
        // With no game, -1 makes FactsText leave the difficulty word out.
        const std::int16_t difficulty = gSimMgr ? static_cast<std::int16_t>(gSimMgr->fDifficulty) : -1;
        const std::int32_t year = kFirstCalendarYear + (gSimMgr ? gSimMgr->fYear : 0);
        if (auto* info = dynamic_cast<TStaticText*>(FindSubView(MakeId("info"))))
            info->SetText(FactsText(nation, difficulty, year), false);
    }
    // Done in both directions: when loading, this styles the facts line before PreviewSlot gives
    // it any text.
    SetStaticText(FindSubView(MakeId("info")), 0, 12, 3, kJustLeft, nullptr);
    return true;
}

void TLoadSavePicture::PreviewSlot(std::int16_t slot) {
    const auto preview = ReadSaveSlotPreview(SlotFile(slot, SlotPrefix()));
    // An unreadable save leaves map, plate and facts as they were.
    if (!preview) return;
    if (auto* map = dynamic_cast<TMapPreviewView*>(FindSubView(MakeId("map ")))) {
        map->DrawMap(preview->owners);
        map->fOutlinedCountry = preview->localPower;
        map->OutlineCountry();
        map->ForceRedraw();
    }
    if (TView* plate = FindSubView(MakeId("plat"))) {
        plate->SetShown(true, true);
        plate->ForceRedraw();
    }
    if (auto* info = dynamic_cast<TStaticText*>(FindSubView(MakeId("info"))))
        info->SetText(FactsText(preview->powerName, preview->difficulty, kFirstCalendarYear + preview->yearIndex), true);
}

void TLoadSavePicture::ChooseSlot(std::int16_t slot) {
    // A second click on the chosen slot must not reread the file or, when saving, open another
    // field.
    if (slot == fSlot) return;
    TStaticText* line = Line(slot);
    if (fLoading) {
        // On the first choice fSlot is -1 and there is no earlier line to set back to plain.
        if (TStaticText* previous = fSlot >= 0 ? Line(fSlot) : nullptr) previous->SetTextStyle(fPlainStyle, true);
        if (line) line->SetTextStyle(fChosenStyle, true);
        fSlot = slot;
        PreviewSlot(slot);
        return;
    }
    if (fSlot != -1 || !line) return; // one name field while saving
    auto* field = new TEditText();
    field->IEditText(this, line->GetLocation(), line->GetSize(), static_cast<std::int16_t>(kMaxSaveName));
    field->FinishCreate(0);
    field->SetMaxLength(static_cast<std::int16_t>(kMaxSaveName));
    fSlot = slot;
    // The line is only hidden, not removed: its text is read just below as the field's starting
    // name.
    line->SetShown(false, true);
    field->SetTextStyle(fPlainStyle, false);
    std::string text;
    line->GetText(text);
    field->SetEditText(text, true);
    field->BecomeTarget();
    // The selection spans the whole name, from 0 to its length, so typing replaces it.
    field->SetSelection(0, static_cast<std::int32_t>(text.size()), 0);
    // Accept finds the field by this id to read the typed name.
    field->SetId(MakeId("slot"));
    TViewMgr::SetBackColorFor(kEditBackColour);
}

void TLoadSavePicture::Leave() {
    // Coming from the start menu there is no game to go back to, so the title is shown; otherwise
    // the game moves to its next phase.
    if (gSimMgr && gSimMgr->fPhaseRunning == kStartMenuPhase) {
        if (IViewMgr* views = Services().viewMgr) views->PostShowScreen(kScreenTitle);
    } else if (gSimMgr) {
        gSimMgr->PostNextPhase();
    }
}

std::string TLoadSavePicture::GameSaveName() {
    std::string nation;
    if (gSimMgr)
        if (auto* country = dynamic_cast<ICountry*>(CountryObject(gSimMgr->fLocalPower))) nation = country->GetName();
    std::string season;
    if (gSimMgr) gSimMgr->GetSeasonName(season);
    const std::int32_t year = kFirstCalendarYear + (gSimMgr ? gSimMgr->fYear : 0);
    return nation + ", " + season + " " + std::to_string(year);
}

void TLoadSavePicture::Accept() {
    if (fSlot == -1) return;
    // A network game's slots are the "mult" files the screen lists, whichever way it goes.
    if (fLoading) {
        LoadGameFromSlot(fSlot, SlotPrefix());
        return;
    }
    std::string name;
    if (auto* field = dynamic_cast<TEditText*>(FindSubView(MakeId("slot")))) field->GetEditText(name);
    // A slot saved without a name typed would read as an empty one: it is named after the
    // game instead.
    if (name.find_first_not_of(' ') == std::string::npos || name == GetGameString(kTextList, kEmptySlotEntry))
        name = GameSaveName();
    // Cuts by bytes, and the generated name too: one of 36 bytes loses its last 5.
    if (name.size() > kMaxSaveName) name.resize(kMaxSaveName);
    gSaveGameName = name;
    if (!SaveGameToSlot(fSlot, SlotPrefix())) {
        // The game goes on only once it is saved: the screen stays and says so.
        if (IViewMgr* views = Services().viewMgr) views->ShowMessage(GetGameString(kTextList, kNotSavedEntry));
        return;
    }
    // Each player keeps a copy of its own, which a load of this game opens on its machine.
    if (gSimMgr && gSimMgr->IsNetworkGame())
        if (IMultiplayerMgr* players = Services().multiplayerMgr) players->SendSaveCopies();
    if (gSimMgr) gSimMgr->PostNextPhase();
}

void TLoadSavePicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent*) {
    const std::int32_t tag = SourceTag(source);
    // The range test keeps the slot within 0..7: "slt5" gives 5.
    if (eventNumber == kSlotEvent && tag >= MakeId("slt0") && tag <= MakeId("slt7")) {
        ChooseSlot(static_cast<std::int16_t>(tag - MakeId("slt0")));
    } else if (eventNumber == kCancelEvent && tag == MakeId("cncl")) {
        Leave();
    } else if (eventNumber == kOkayEvent && tag == MakeId("okay")) {
        Accept();
    }
}
