// The dispatcher's handling of who plays which slot (requests and announcements), the game
// options a joining player asks for, and typed messages between players.

#include <algorithm>

#include "engine/SavedGame.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "net/MultiplayerMgr.h"
#include "net/NetRecords.h"
#include "port/plat/DebugLog.h"
#include "port/plat/File.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "services/TurnEngine.h"

namespace {

constexpr int32_t kModeLoad = NetFourCC("load");
constexpr int32_t kModeRandom = NetFourCC("rand");
// The heading of a typed message: "Message from [1]".
constexpr int16_t kHeadingList = 10057;
constexpr int16_t kTypedHeading = 7;

} // namespace

// --- the running game's answers ------------------------------------------------------------

std::string INetGame::WorldName() const { return gMapMgr != nullptr ? gMapMgr->fWorldName : std::string(); }

bool INetGame::OpenClientCopy(const std::string& copyName) {
    const std::string path = ClientCopyPath(copyName);
    return !path.empty() && LoadGameFile(path);
}

bool INetGame::SaveClientCopy(const std::string& copyName) {
    const std::string path = ClientCopyPath(copyName);
    plat::MakeUserDataFolder(); // made on first use
    return !path.empty() && SaveGameFile(path);
}

int32_t INetGame::Difficulty() const {
    const ITurnEngine* engine = TurnEngine();
    return engine != nullptr ? engine->Difficulty() : 0;
}

void INetGame::SetDifficulty(int32_t difficulty) {
    if (gSimMgr != nullptr) gSimMgr->SetDifficulty(difficulty);
}

void INetGame::ShowTypedMessage(int16_t /*slot*/, const std::string& sender, const std::string& text) {
    if (IViewMgr* views = Services().viewMgr) {
        const std::string heading = ExpandTextTemplate(GetGameString(kHeadingList, kTypedHeading), {sender});
        views->ShowNotice(0, heading, text);
    }
}

void INetGame::TellPlayer(const std::string& text) {
    if (IViewMgr* views = Services().viewMgr) {
        views->ShowMessage(text);
    }
}

// --- game options --------------------------------------------------------------------------

void TMultiplayerMgr::HandleOptionsRequest(const NetMessage& message) {
    if (!IsHost()) {
        return;
    }
    const int32_t requester = message.sender();
    NetMessage options = Make(kMsgInitGameOptions, KindInfo(kMsgInitGameOptions).size, requester);
    options.PutString(24, 33, Game().WorldName());
    options.PutString(57, 35, fGameName);
    options.Put32(92, fGameId);
    options.Put32(96, fGameMode);
    options.Put8(100, static_cast<uint8_t>(std::clamp(Game().Difficulty(), 0, 4)));
    Send(options, false);
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        NetMessage inform =
            MakeInformNationality(static_cast<uint8_t>(slot), fPlayerIds[slot], fPlayerNames[slot], fSecondNames[slot]);
        inform.setDestination(requester);
        inform.setSlot(static_cast<uint8_t>(Game().LocalSlot()));
        Send(inform, false);
    }
}

void TMultiplayerMgr::HandleGameOptions(const NetMessage& message) {
    Game().SetDifficulty(message.I8(100));
    fGameName = message.String(57, 35);
    fGameId = message.I32(92);
    fGameMode = message.I32(96);
    if (fGameMode == kModeLoad) {
        // The id reaches a file name only as a decimal number.
        const std::string copy = ClientSaveName(fGameId);
        if (copy.empty()) {
            MessageRefused(message.sender(), NetRefusal::kBadIndex);
            return;
        }
        if (!Game().OpenClientCopy(copy)) {
            // This machine holds no readable copy of the game (the load has said so): it
            // cannot play it, and leaves the session and goes back to the title.
            plat::DebugLog("network: no copy %s of the loaded game here\n", copy.c_str());
            LeaveMultiplayer();
            Game().ReturnToTitle();
            return;
        }
        fSetupScreen = nullptr;
        fLounge = nullptr;
        fState = kNetStateRunning;
    } else if (fGameMode == kModeRandom) {
        Game().GenerateWorld(message.String(24, 33));
    }
    Game().SlotsChanged();
}

// --- typed messages ------------------------------------------------------------------------

void TMultiplayerMgr::HandleTypedMessage(const NetMessage& message) {
    if (fTyped.size() >= kNetMostTypedWaiting) {
        plat::DebugLog("network: a typed message of player %d dropped, %zu wait already\n", message.sender(),
                       fTyped.size());
        return;
    }
    // A sender who holds no slot is shown without a name or arms.
    const int16_t slot = SlotOfPlayer(message.sender());
    fTyped.push_back({slot, ValidSlot(slot) ? fPlayerNames[slot] : std::string(), message.String(24, 256)});
}

void TMultiplayerMgr::ShowTypedMessages() {
    if (fShowingTyped) {
        return;
    }
    fShowingTyped = true;
    while (!fTyped.empty()) {
        const TypedMessage typed = std::move(fTyped.front());
        fTyped.pop_front();
        const bool pumping = fPumpEnabled;
        fPumpEnabled = false;
        Game().ShowTypedMessage(typed.slot, typed.sender, typed.text);
        fPumpEnabled = pumping;
    }
    fShowingTyped = false;
}
