#pragma once
// The developer's tools opened from the developer window (15001), one button each:
// "medt" the map editor (window 15002), "padl" the paddle game (window 9285), "rela" the
// great powers' relations (15003), "trty" their treaties (15004), "setp" the game set-up
// (15005), "auto" the automated play (15006) and "deal" the local power's deal book, or the
// world's with Shift held (15007).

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

// Opens the tool of the developer window's button; false for a tag that names none.
bool OpenDeveloperTool(std::int32_t tag);

// The map editor window posed modally until "done" (or the window) ends it.
void ShowMapEditor();
