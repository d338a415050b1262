#pragma once
// The battle report: one record per battle of a turn, on land or at sea, with who fought
// whom and where, who won, each side's title, a one-line casualty summary per side and the
// units or ships each side brought, in their state after the battle.
//
// A report has two forms outside the program. The stream form (WriteTo / ReadFrom) is the
// one the army manager's saved record carries; it holds everything, unit entries included.
// The fixed 616-byte layout (WriteFixedLayout / ReadFixedLayout) is the body of the network
// battle report message; its two unit-array words are references that mean nothing on
// another machine, so they are written as 0 and a record read from it has no unit entries.
//
// Locations are held as ids: the province for a land battle, the sea zone id for a naval
// battle or a raid (-1 when that zone does not exist here).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class IBattleReportWorld;
class TStream;

// What a report is of.
enum TBattleKind : int32_t {
    kLandBattle = 0,
    kNavalBattle = 1,
    kMerchantRaid = 2,
};

// Four-character codes of unit entries, first letter in the high byte.
constexpr int32_t BattleTag(const char (&code)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(code[3])));
}
inline constexpr int32_t kArmyEntryTag = BattleTag("army");     // a land unit
inline constexpr int32_t kNavyEntryTag = BattleTag("navy");     // a warship
inline constexpr int32_t kMerchantEntryTag = BattleTag("merc"); // a merchant ship lost to a raid
inline constexpr int32_t kItemEntryTag = BattleTag("item");     // cargo lost with captured ships

// Text limits (characters, the terminating NUL of the fixed layout not counted).
inline constexpr std::size_t kBattleTitleMax = 31;
inline constexpr std::size_t kBattleCasualtyMax = 254;
inline constexpr std::size_t kBattleUnitNameMax = 31;
// The most unit entries one side may carry (the 16-bit count).
inline constexpr int kMaxBattleUnits = 0x7FFF;

// The fixed layout.
inline constexpr std::size_t kBattleReportSize = 616;
inline constexpr std::size_t kBattleUnitRecSize = 44;

// One unit or ship of a side, or the cargo lost in a raid.
struct BattleUnitRec {
    int16_t fType = 0;     // land unit type; ship class ('navy', 'merc'); commodity ('item')
    int16_t fStrength = 0; // after the battle; hull for warships; 1 captured / 0 sunk ('merc'); amount ('item')
    std::string fName;     // at most 31 characters
    int16_t fLevel = 0;    // experience / 100
    int32_t fTag = kArmyEntryTag;

    bool operator==(const BattleUnitRec&) const = default;
};

struct BattleReportRec {
    int8_t fSideA = 0;      // the attacker in a land battle
    int8_t fSideB = 0;      // the defender in a land battle
    int8_t fWinner = 0;     // 0 side A, 1 side B, -1 none (naval reports only)
    int8_t fFirstShown = 0; // the side the battle report screen shows first
    int32_t fKind = kLandBattle;
    int16_t fLocation = 0;  // province id (land) or sea zone id (naval, raid); -1 none
    std::string fTitleA;    // at most 31 characters
    std::string fTitleB;
    std::string fCasualtiesA; // at most 254 characters
    std::string fCasualtiesB;
    std::vector<BattleUnitRec> fUnitsA;
    std::vector<BattleUnitRec> fUnitsB;
    // The battle report screen's working space (marker position, visibility, marker
    // picture, report number); never written in either form.
    std::array<uint8_t, 16> fScreen{};

    // The streamed fields (the screen's working space is not one).
    bool SameReport(const BattleReportRec& other) const;

    void WriteTo(TStream& stream) const;
    // Reads the stream form into this record. Refused (a stream failure, kStreamParameterError)
    // and the record left as it was: a kind outside 0..2, a winner other than 0 or 1 in a
    // land report (-1..1 at sea), a first side other than 0 or 1, a country outside 0..22, a
    // land report's province outside 0..383, a text longer than its field,
    // a negative unit count, a unit entry whose tag is none of the four, whose type is
    // outside its table (land unit 0..29, ship class 0..14, commodity 0..22) or whose
    // strength or level is negative. A sea zone id that names no zone of `world` is read
    // as -1.
    void ReadFrom(TStream& stream, const IBattleReportWorld& world);
};

// Writes the 616-byte layout: little-endian numbers, NUL-terminated texts, zeros in the two
// unit-array words and in the screen's working space.
void WriteFixedLayout(const BattleReportRec& record, std::span<uint8_t, kBattleReportSize> out);
// Reads the 616-byte layout into `record` (which then has no unit entries); false, with
// `record` untouched, for the faults ReadFrom refuses, a text field without its NUL, or a
// unit count outside 0..kMaxBattleUnits.
bool ReadFixedLayout(std::span<const uint8_t, kBattleReportSize> in, BattleReportRec& record,
                     const IBattleReportWorld& world);

// Cuts a text to at most `limit` characters.
std::string CutText(std::string_view text, std::size_t limit);
