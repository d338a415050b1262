#pragma once
// The developer's tools opened from the developer window (15001), one button each:
// "medt" the map editor (window 15002), "padl" the paddle game (window 9285), "rela" the
// great powers' relations (15003), "trty" their treaties (15004), "setp" the game set-up
// (15005), "auto" the automated play (15006) and "deal" the local power's deal book, or the
// world's with Shift held (15007); the minor nations' tables "mrel" relations (15010), "mtre"
// treaties (15011), "msto" stockpiles (15008) and "mbid" trade orders (15009); "clnt" the
// panel of a client state of the local power (15012) and "encl" the notice of another
// power's client (15013).

#include <cstdint>

#include "framework/Ids.h"

inline constexpr std::int32_t kMapEditorButton = MakeId("medt");
inline constexpr std::int16_t kMapEditorWindow = 15002;
inline constexpr std::int32_t kPaddleGameButton = MakeId("padl");
inline constexpr std::int32_t kRelationsButton = MakeId("rela");
inline constexpr std::int16_t kRelationsWindow = 15003;
inline constexpr std::int32_t kTreatiesButton = MakeId("trty");
inline constexpr std::int16_t kTreatiesWindow = 15004;
inline constexpr std::int32_t kSetupButton = MakeId("setp");
inline constexpr std::int16_t kSetupWindow = 15005;
inline constexpr std::int32_t kAutoPlayButton = MakeId("auto");
inline constexpr std::int16_t kAutoPlayWindow = 15006;
inline constexpr std::int32_t kDealBookButton = MakeId("deal");
inline constexpr std::int16_t kDealBookWindow = 15007;
inline constexpr std::int32_t kMinorStocksButton = MakeId("msto");
inline constexpr std::int16_t kMinorStocksWindow = 15008;
inline constexpr std::int32_t kMinorOrdersButton = MakeId("mbid");
inline constexpr std::int16_t kMinorOrdersWindow = 15009;
inline constexpr std::int32_t kMinorRelationsButton = MakeId("mrel");
inline constexpr std::int16_t kMinorRelationsWindow = 15010;
inline constexpr std::int32_t kMinorTreatiesButton = MakeId("mtre");
inline constexpr std::int16_t kMinorTreatiesWindow = 15011;
inline constexpr std::int32_t kClientPanelButton = MakeId("clnt");
inline constexpr std::int16_t kClientPanelWindow = 15012;
inline constexpr std::int32_t kEnemyClientButton = MakeId("encl");
inline constexpr std::int16_t kEnemyClientWindow = 15013;

// A great power and a minor nation for the client-state panels.
struct ClientState {
    std::int16_t greatPower = -1;
    std::int16_t client = -1;
};

// With `own`, `power` and the first minor of its empire; else the first minor in the empire
// of another great power, with that power. Without such a minor, the power (or the first
// other one) and the first minor; -1 for what does not exist.
ClientState FindClientState(std::int16_t power, bool own);

// Opens the tool of the developer window's button; false for a tag that names none.
bool OpenDeveloperTool(std::int32_t tag);

// The map editor window posed modally until "done" (or the window) ends it.
void ShowMapEditor();
