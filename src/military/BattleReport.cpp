/*
 * Stores battle reports in two forms: a stream of variable length that carries the units of both
 * sides, and a fixed block of kBattleReportSize bytes that carries just their counts. Both readers
 * fill a fresh record, apply ValidHeader and ResolveLocation, and replace the target once the
 * checks have passed; the stream reader checks through CheckRecord, the block reader returns
 * false. A writer and its reader must agree on order, widths and text limits. fScreen stays with
 * the receiving record and is not written.
 */
#include "military/BattleReport.h"

#include <algorithm>
#include <cstring>

#include "economy/RecordIo.h"
#include "economy/Tables.h"
#include "services/Countries.h"
#include "framework/Stream.h"
#include "map/MapRecords.h"
#include "military/BattleReportWorld.h"
#include "port/pixel/ByteOrder.h"

namespace {

// Offsets of the fixed layout.
constexpr std::size_t kAtKind = 4;
constexpr std::size_t kAtLocation = 8;
// The text fields lie end to end: 12 + 32 = 44, 44 + 32 = 76, 76 + 255 = 331 and 331 + 255 = 586,
// where the two 16-bit counts start. Changing one size moves everything after it.
constexpr std::size_t kAtTitleA = 12;
constexpr std::size_t kAtTitleB = 44;
constexpr std::size_t kTitleField = 32;
constexpr std::size_t kAtCasualtiesA = 76;
constexpr std::size_t kAtCasualtiesB = 331;
constexpr std::size_t kCasualtyField = 255;
constexpr std::size_t kAtCountA = 586;
constexpr std::size_t kAtCountB = 588;

// A land battle needs winner 0 or 1, while the other kinds may also have -1. The kind is tested
// first because the lowest winner depends on it.
bool ValidHeader(int32_t kind, int32_t winner, int32_t firstShown, int32_t sideA, int32_t sideB) {
    if (kind < kLandBattle || kind > kMerchantRaid) return false;
    const int32_t lowestWinner = kind == kLandBattle ? 0 : -1;
    return winner >= lowestWinner && winner <= 1 && (firstShown == 0 || firstShown == 1) && sideA >= 0 &&
           sideA < kCountryCount && sideB >= 0 && sideB < kCountryCount;
}

// The location as held: a land report's province must be on the map; a sea zone that does
// not exist here becomes none.
bool ResolveLocation(int32_t kind, int32_t stored, const IBattleReportWorld& world, int16_t& location) {
    if (kind == kLandBattle) {
        if (stored < 0 || stored >= kProvinceCount) return false;
        location = static_cast<int16_t>(stored);
        return true;
    }
    // The range is tested before narrowing to 16 bits, or a stored 65541 would pass as zone 5.
    const bool exists = stored >= 0 && stored <= INT16_MAX && world.SeaZoneExists(static_cast<int16_t>(stored));
    location = exists ? static_cast<int16_t>(stored) : int16_t{-1};
    return true;
}

bool ValidEntry(const BattleUnitRec& unit) {
    int types = 0; // ship classes 0..14 are the rows of the class table
    if (unit.fTag == kArmyEntryTag) types = kUnitTypeCount;
    else if (unit.fTag == kNavyEntryTag || unit.fTag == kMerchantEntryTag) types = kShipClassRows;
    else if (unit.fTag == kItemEntryTag) types = kCommodityCount;
    // An unknown tag leaves `types` at 0, so the entry fails here whatever its type.
    return types > 0 && unit.fType >= 0 && unit.fType < types && unit.fStrength >= 0 && unit.fLevel >= 0;
}

// ReadSide takes the fields back in this order and with these widths, and passes the same text
// limits to ReadCString, so the two must change together.
void WriteSide(TStream& stream, int8_t country, const std::string& title, const std::string& casualties,
               const std::vector<BattleUnitRec>& units) {
    stream.WriteByte(static_cast<uint8_t>(country));
    stream.WriteCString(CutText(title, kBattleTitleMax));
    stream.WriteCString(CutText(casualties, kBattleCasualtyMax));
    // The capped count is both written and used for the loop, so the reader finds as many entries
    // as announced; units past kMaxBattleUnits are dropped.
    const std::size_t count = std::min<std::size_t>(units.size(), kMaxBattleUnits);
    stream.WriteShort(static_cast<int16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const BattleUnitRec& unit = units[i];
        stream.WriteShort(unit.fType);
        stream.WriteShort(unit.fStrength);
        stream.WriteCString(CutText(unit.fName, kBattleUnitNameMax));
        stream.WriteShort(unit.fLevel);
        stream.WriteLong(unit.fTag);
    }
}

void ReadSide(TStream& stream, int8_t& country, std::string& title, std::string& casualties,
              std::vector<BattleUnitRec>& units) {
    // The country is not checked here: ReadFrom does that through ValidHeader once both sides are
    // read.
    country = static_cast<int8_t>(stream.ReadByte());
    stream.ReadCString(title, kBattleTitleMax);
    stream.ReadCString(casualties, kBattleCasualtyMax);
    const int16_t count = stream.ReadShort();
    CheckRecord(count >= 0);
    // Entries are added as they are read, so a count the stream cannot back up costs no
    // more than the bytes that are there.
    units.clear();
    for (int16_t i = 0; i < count; ++i) {
        BattleUnitRec unit;
        unit.fType = stream.ReadShort();
        unit.fStrength = stream.ReadShort();
        stream.ReadCString(unit.fName, kBattleUnitNameMax);
        unit.fLevel = stream.ReadShort();
        unit.fTag = stream.ReadLong();
        CheckRecord(ValidEntry(unit));
        units.push_back(std::move(unit));
    }
}

void PutText(std::span<uint8_t, kBattleReportSize> out, std::size_t at, std::size_t field, const std::string& text) {
    // One byte is kept back for the NUL that GetText looks for, so a title holds 31 bytes and a
    // casualty text 254. The buffer must have been zeroed before.
    const std::string cut = CutText(text, field - 1);
    std::memcpy(out.data() + at, cut.data(), cut.size()); // the rest of the field stays 0
}

// The text of a NUL-terminated field; false when the field has no NUL.
bool GetText(std::span<const uint8_t, kBattleReportSize> in, std::size_t at, std::size_t field, std::string& text) {
    const auto* begin = reinterpret_cast<const char*>(in.data() + at);
    // The search is bounded by the field, so a missing NUL cannot run on into the next field.
    const auto* nul = static_cast<const char*>(std::memchr(begin, 0, field));
    if (nul == nullptr) return false;
    text.assign(begin, nul);
    return true;
}

} // namespace

// The limit counts bytes and leaves no room for a NUL; PutText allows for that itself.
std::string CutText(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, std::min(text.size(), limit)));
}

// fScreen is left out, so two records that differ in it alone are the same report. The units are
// compared in order.
bool BattleReportRec::SameReport(const BattleReportRec& other) const {
    return fSideA == other.fSideA && fSideB == other.fSideB && fWinner == other.fWinner &&
           fFirstShown == other.fFirstShown && fKind == other.fKind && fLocation == other.fLocation &&
           fTitleA == other.fTitleA && fTitleB == other.fTitleB && fCasualtiesA == other.fCasualtiesA &&
           fCasualtiesB == other.fCasualtiesB && fUnitsA == other.fUnitsA && fUnitsB == other.fUnitsB;
}

void BattleReportRec::WriteTo(TStream& stream) const {
    // A winner of -1 goes out as 255 and becomes -1 again through the reader's cast to int8_t.
    stream.WriteByte(static_cast<uint8_t>(fWinner));
    stream.WriteByte(static_cast<uint8_t>(fFirstShown));
    stream.WriteLong(fKind);
    stream.WriteShort(fLocation);
    WriteSide(stream, fSideA, fTitleA, fCasualtiesA, fUnitsA);
    WriteSide(stream, fSideB, fTitleB, fCasualtiesB, fUnitsB);
}

void BattleReportRec::ReadFrom(TStream& stream, const IBattleReportWorld& world) {
    // Read aside: this record changes only once the whole record was good.
    BattleReportRec read;
    read.fWinner = static_cast<int8_t>(stream.ReadByte());
    read.fFirstShown = static_cast<int8_t>(stream.ReadByte());
    read.fKind = stream.ReadLong();
    const int16_t location = stream.ReadShort();
    ReadSide(stream, read.fSideA, read.fTitleA, read.fCasualtiesA, read.fUnitsA);
    ReadSide(stream, read.fSideB, read.fTitleB, read.fCasualtiesB, read.fUnitsB);
    // This waits until both sides are read because it needs their countries. It comes before
    // ResolveLocation, which picks its rule by the kind.
    CheckRecord(ValidHeader(read.fKind, read.fWinner, read.fFirstShown, read.fSideA, read.fSideB));
    CheckRecord(ResolveLocation(read.fKind, location, world, read.fLocation));
    // Carried over first, as the assignment below replaces the whole record.
    read.fScreen = fScreen;
    *this = std::move(read);
}

void WriteFixedLayout(const BattleReportRec& record, std::span<uint8_t, kBattleReportSize> out) {
    // Zeroing first gives the texts their closing NULs and the unused bytes a fixed value.
    std::fill(out.begin(), out.end(), uint8_t{0});
    out[0] = static_cast<uint8_t>(record.fSideA);
    out[1] = static_cast<uint8_t>(record.fSideB);
    out[2] = static_cast<uint8_t>(record.fWinner);
    out[3] = static_cast<uint8_t>(record.fFirstShown);
    byteorder::StoreLE32(out.data() + kAtKind, static_cast<uint32_t>(record.fKind));
    // Widened with its sign, so -1 for no location is stored as 0xFFFFFFFF and reads back as -1.
    // The stream form uses 16 bits for the same field.
    byteorder::StoreLE32(out.data() + kAtLocation, static_cast<uint32_t>(int32_t{record.fLocation}));
    PutText(out, kAtTitleA, kTitleField, record.fTitleA);
    PutText(out, kAtTitleB, kTitleField, record.fTitleB);
    PutText(out, kAtCasualtiesA, kCasualtyField, record.fCasualtiesA);
    PutText(out, kAtCasualtiesB, kCasualtyField, record.fCasualtiesB);
    byteorder::StoreLE16(out.data() + kAtCountA,
                         static_cast<uint16_t>(std::min<std::size_t>(record.fUnitsA.size(), kMaxBattleUnits)));
    byteorder::StoreLE16(out.data() + kAtCountB,
                         static_cast<uint16_t>(std::min<std::size_t>(record.fUnitsB.size(), kMaxBattleUnits)));
    // The padding, the two unit-array words and the screen's working space stay 0.
}

bool ReadFixedLayout(std::span<const uint8_t, kBattleReportSize> in, BattleReportRec& record,
                     const IBattleReportWorld& world) {
    BattleReportRec read;
    read.fSideA = static_cast<int8_t>(in[0]);
    read.fSideB = static_cast<int8_t>(in[1]);
    read.fWinner = static_cast<int8_t>(in[2]);
    read.fFirstShown = static_cast<int8_t>(in[3]);
    read.fKind = static_cast<int32_t>(byteorder::LoadLE32(in.data() + kAtKind));
    const auto location = static_cast<int32_t>(byteorder::LoadLE32(in.data() + kAtLocation));
    // The counts are read just to refuse negative ones; no units are built from them.
    const auto countA = static_cast<int16_t>(byteorder::LoadLE16(in.data() + kAtCountA));
    const auto countB = static_cast<int16_t>(byteorder::LoadLE16(in.data() + kAtCountB));
    // The order counts here too: the kind is settled before the location is judged by it. Any
    // failure returns with `record` untouched.
    if (!ValidHeader(read.fKind, read.fWinner, read.fFirstShown, read.fSideA, read.fSideB) ||
        !ResolveLocation(read.fKind, location, world, read.fLocation) || countA < 0 || countB < 0 ||
        !GetText(in, kAtTitleA, kTitleField, read.fTitleA) || !GetText(in, kAtTitleB, kTitleField, read.fTitleB) ||
        !GetText(in, kAtCasualtiesA, kCasualtyField, read.fCasualtiesA) ||
        !GetText(in, kAtCasualtiesB, kCasualtyField, read.fCasualtiesB))
        return false;
    // The unit arrays stayed behind on the sending machine: the record is kept without them.
    read.fScreen = record.fScreen;
    // The new record's unit lists are empty, so units that `record` held before are gone after
    // this.
    record = std::move(read);
    return true;
}
