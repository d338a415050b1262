#pragma once
// The string lists of the battle reports and the attack information (entries counted from
// 0; the land unit type names are kUnitTypeNameList of economy/Country.h).

#include <cstdint>
#include <string>

// A type's name in kUnitTypeNameList (entry = type) names a regiment ("1st Regulars") and
// several units; entry type + this offset names one unit of the type ("1 Regular").
inline constexpr int16_t kSingularUnitTypeOffset = 30;

// A general's type name is his rank, singular at entry type: entry type + this offset is the
// rank's plural, for a count of several generals of one rank ("2 Brigadiers").
inline constexpr int16_t kGeneralPluralOffset = 60;

// The name of a land unit type as it follows a count of units: the singular for one, a
// general's plural for several.
std::string UnitTypeNameForCount(int16_t type, int count);

inline constexpr int16_t kUnitClassNameList = 10022; // class 0..10 singular, class + 11 plural
inline constexpr int16_t kUnknownUnitClass = 10;     // the class slot of units not made out
inline constexpr int16_t kPluralClassOffset = 11;

inline constexpr int16_t kBattleTextList = 10045;
inline constexpr int16_t kCommanderTitleEntry = 10; // [1] the commander's name
inline constexpr int16_t kLostWordEntry = 11;
inline constexpr int16_t kAttackerTitleEntry = 16; // [1] the country's name
inline constexpr int16_t kDefenderTitleEntry = 17;

inline constexpr int16_t kAttackInfoList = 10052;
inline constexpr int16_t kGeneralNextDoorEntry = 0; // before a general's name
inline constexpr int16_t kScoutsNextDoorEntry = 1;  // before a neighbouring province's name
inline constexpr int16_t kAdmiralOffshoreEntry = 2; // before "Adm. <name>"
inline constexpr int16_t kShipOffshoreEntry = 3;    // before a ship's name
inline constexpr int16_t kNothingKnownEntry = 4;    // the message when nothing is known
inline constexpr int16_t kAttackInfoTitleEntry = 5;
inline constexpr int16_t kAttackInfoOwnerLabelEntry = 6;
inline constexpr int16_t kAttackInfoProvinceLabelEntry = 7;
inline constexpr int16_t kAttackInfoEstimateLabelEntry = 8;
inline constexpr int16_t kNothingSeenEntry = 9; // the estimate when no unit was made out
