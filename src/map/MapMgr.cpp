/*
 * Keeps the world's tile and province records and moves them between memory and fixed-layout
 * little-endian bytes, for the saved game and for the scenario dump. Two transfer functions hold
 * the layouts; a packer or an unpacker passed to them decides the direction. Writers put reset
 * records in place of a map that was not yet made. Readers unpack into local vectors, check the
 * records and swap them in at the end, so a refused input leaves the map as it was. ClearWorld
 * makes the records or resets them; before it or a load, the lookups answer null.
 */
#include "map/MapMgr.h"

#include "map/Rivers.h"
#include "map/WorldHooks.h"
#include "port/pixel/ByteOrder.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/File.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

// Set by TakeSlot. LeaveSlot and the destructor clear it when it still points at the manager
// concerned.
TMapMgr* gMapMgr = nullptr;

KV_IMPLEMENT_CLASS(TMapMgr, TObject)

ProvinceRec::ProvinceRec() {
    // -1 stands for an empty slot. Zero would not do, because 0 is a real tile and province
    // number; the range checks below accept -1 for the same reason.
    std::fill(std::begin(fNeighbours), std::end(fNeighbours), std::int16_t{-1});
    std::fill(std::begin(fBorderTiles), std::end(fBorderTiles), std::int16_t{-1});
    std::fill(std::begin(fTiles), std::end(fTiles), std::int16_t{-1});
}

namespace {

// ---- Saved records -------------------------------------------------------------------
//
// One description of each record's saved layout serves both directions: the transfer
// functions name every field with its offset, and a packer or an unpacker moves it
// between the record and a byte buffer in little-endian order.

class Packer {
public:
    // The buffer is borrowed and its length is not known here, so the caller must supply room for
    // the whole record.
    explicit Packer(std::uint8_t* bytes) : fBytes(bytes) {}
    template <class T> void operator()(int offset, const T& value) {
        // An enum or floating-point field stops the build here, since the byte loop is defined for
        // integers.
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        // Going through the unsigned type of the same width gives a negative number its plain bit
        // pattern: a 16-bit -2 becomes 0xFFFE and is stored as the bytes FE, FF.
        auto v = static_cast<std::uint64_t>(static_cast<U>(value));
        for (std::size_t i = 0; i < sizeof(T); ++i)
            fBytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // A run-time pointer slot: saved as 0.
    void Pointer(int offset) { std::memset(fBytes + offset, 0, 4); }

private:
    std::uint8_t* fBytes;
};

// The mirror of Packer with the same call shape, so that one transfer function can be instantiated
// with either.
class Unpacker {
public:
    explicit Unpacker(const std::uint8_t* bytes) : fBytes(bytes) {}
    template <class T> void operator()(int offset, T& value) {
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(fBytes[offset + i]) << (8 * i);
        // Narrowing to the unsigned type first and then to T brings the sign back: the bytes FF,
        // FF give 0xFFFF, which a 16-bit signed field holds as -1.
        value = static_cast<T>(static_cast<U>(v));
    }
    // The saved pointer means nothing; the record keeps its null.
    void Pointer(int) {}

private:
    const std::uint8_t* fBytes;
};

// Places element i at offset plus i times the element size: with 2-byte elements starting at 10,
// element 3 lies at 16. The element type and the array length are therefore part of the file
// layout.
template <class Io, class Array> void TransferArray(Io& io, int offset, Array& values) {
    for (std::size_t i = 0; i < std::size(values); ++i)
        io(offset + static_cast<int>(i * sizeof(values[0])), values[i]);
}

// Tile is deduced as const when packing and as non-const when unpacking. The offsets are the file
// format: moving one makes existing saves and dumps unreadable, and the fields must stay within
// kSavedTileSize.
template <class Io, class Tile> void TransferTile(Io& io, Tile& t) {
    io(0, t.fTerrain);
    io(1, t.fArtVariant);
    io(2, t.fRiver);
    io(3, t.fOriginalOwner);
    io(4, t.fOwner);
    io(5, t.fServiceArea);
    io(6, t.fRailLinks);
    io(7, t.fCountryBorders);
    io(8, t.fProvinceBorders);
    io(9, t.fCoastSides);
    io(10, t.fSameVariantSides);
    io(11, t.fEdgeSides);
    io(12, t.fDevelopment);
    io(13, t.fProspectedBy);
    TransferArray(io, 14, t.fReserved14);
    io(16, t.fOrderMask);
    io(20, t.fCivilianPresence);
    io(21, t.fLabel);
    TransferArray(io, 22, t.fSpecials);
    io(24, t.fVariant);
    io(25, t.fReserved25);
    io(26, t.fProvince);
    io(28, t.fMarker);
    io(29, t.fPendingRail);
    io(30, t.fClaim);
    io(31, t.fReserved31);
    io(32, t.fReserved32);
    io(34, t.fSite);
    io.Pointer(36); // fCivilians
}

// WriteTo passes a buffer that it does not clear, so every byte of the record must be covered by a
// line here; a dropped field would put leftover memory into the save.
template <class Io, class Province> void TransferProvinceRecord(Io& io, Province& p) {
    io(0, p.fOwner);
    io(1, p.fOriginalOwner);
    io(2, p.fTownLevel);
    io(3, p.fForts);
    io(4, p.fCapitalTile);
    io(6, p.fTurnStamp);
    io(8, p.fNeighbourCount);
    io(9, p.fReserved9);
    TransferArray(io, 10, p.fNeighbours);
    TransferArray(io, 34, p.fBorderTiles);
    io(58, p.fTileCount);
    io(59, p.fReserved59);
    io(60, p.fReserved60);
    TransferArray(io, 64, p.fMarkerTiles);
    TransferArray(io, 68, p.fTiles);
    TransferArray(io, 132, p.fDevelopCounters);
    io.Pointer(152); // fUnits
    io(156, p.fValue);
    io(160, p.fReachMark);
    io(164, p.fMarks);
    io(165, p.fSpecialKinds);
    io(166, p.fLandmass);
    io(167, p.fReserved167);
}

// Tile records of a map that was never cleared are saved with their reset values.
const TileRec kResetTile{};
const ProvinceRec kResetProvince{};

void PackTileBlock(const std::vector<TileRec>& tiles, std::vector<std::uint8_t>& block) {
    // Sized and zeroed in one step, which also discards whatever the caller's vector held. Tile
    // 100 then starts at byte 4000.
    block.assign(TMapMgr::kSavedTileBlockSize, 0);
    for (int i = 0; i < HexGrid::kTiles; ++i) {
        Packer packer(block.data() + i * TMapMgr::kSavedTileSize);
        TransferTile(packer, tiles.empty() ? kResetTile : tiles[i]);
    }
}

// Answers a reference into the vector or to the shared reset record, so it must not outlive the
// vector. A vector that is not empty is taken to hold kProvinceCount records.
const ProvinceRec& ProvinceOrReset(const std::vector<ProvinceRec>& provinces, int i) {
    return provinces.empty() ? kResetProvince : provinces[i];
}

// ---- Checks on records read from a file ------------------------------------------------

bool InRange(int value, int low, int high) { return value >= low && value <= high; }
bool TileOrNone(int tile) { return InRange(tile, -1, HexGrid::kTiles - 1); }
bool ProvinceOrNone(int province) { return InRange(province, -1, kProvinceCount - 1); }
// For byte fields, where 255 means none. With last = 22, the codes 0 to 22 and 255 pass and 23 to
// 254 fail.
bool CodeOrNone(int code, int last) { return code == 255 || InRange(code, 0, last); }

constexpr int kLastTerrain = kTerrainFarmland;
constexpr int kLastCommodity = 22;
constexpr int kLastVariant = 14;
// The close-up map caches the images of 90 tiles; a tile's label names its slot.
constexpr int kLastLabelSlot = 89;
constexpr int kLastMarker = 21; // the last sea-zone label piece
// The site bits a record may carry; TileIsGood refuses a tile with any bit outside this set.
constexpr TSiteFlags kSiteFlags = kSiteNationalCapital | kSiteProvinceCapital | kSitePort | kSiteFort |
                                  kSiteDepot | kSiteCapitalCity;

// A sea tile belongs to a sea zone (owner 23 and up) or to none; any other tile to a
// country or to none.
bool OwnerIsGood(const TileRec& t) {
    if (t.fOwner == kOwnerNone)
        return true;
    // The terrain decides which range of owners applies, so the same owner code can be good on
    // land and refused at sea.
    return t.fTerrain == kTerrainSea ? t.fOwner >= kFirstSeaZoneOwner : t.fOwner <= kLastCountry;
}

// None, the markers 0..21, or a hidden label (a label marker negated).
bool MarkerIsGood(int marker) {
    // The last test negates the marker first: -21 is looked up as 21, the top of the label range.
    return marker == kMarkerNone || InRange(marker, 0, kLastMarker) ||
           InRange(-marker, kMarkerPortZoneLabel, kLastMarker);
}

bool TileIsGood(const TileRec& t) {
    return CodeOrNone(t.fTerrain, kLastTerrain) && CodeOrNone(t.fSpecials[0], kLastCommodity) &&
           CodeOrNone(t.fSpecials[1], kLastCommodity) && CodeOrNone(t.fVariant, kLastVariant) &&
           CodeOrNone(t.fClaim, kLastGreatPower) && ProvinceOrNone(t.fProvince) && OwnerIsGood(t) &&
           InRange(t.fRiver, 0, kRiverLastArtEnd) && CodeOrNone(t.fLabel, kLastLabelSlot) &&
           MarkerIsGood(t.fMarker) && (t.fSite & ~kSiteFlags) == 0;
}

template <class Array, class Pred> bool AllOf(const Array& values, Pred pred) {
    return std::all_of(std::begin(values), std::end(values), pred);
}

// The counts are held to the slot numbers so that loops running up to them stay inside the arrays.
// The arrays are checked whole, including slots past the count, which is why unused ones must hold
// -1 or another valid number.
bool ProvinceIsGood(const ProvinceRec& p) {
    return CodeOrNone(p.fOwner, kLastCountry) && CodeOrNone(p.fOriginalOwner, kLastCountry) &&
           p.fNeighbourCount <= kProvinceNeighbourSlots && p.fTileCount <= kProvinceTileSlots &&
           TileOrNone(p.fCapitalTile) && AllOf(p.fNeighbours, ProvinceOrNone) &&
           AllOf(p.fBorderTiles, TileOrNone) && AllOf(p.fMarkerTiles, TileOrNone) &&
           AllOf(p.fTiles, TileOrNone);
}

// ---- Reset values -----------------------------------------------------------------------
//
// A default-constructed record holds the reset values; the fields that a reset leaves
// alone (reserved bytes, the order mask, labels, province values and marks) are carried
// over.

void ResetTile(TileRec& t) {
    // What is not copied below takes its reset value. That includes fReserved32, and fCivilians,
    // so a list hanging on the tile can no longer be reached from it.
    TileRec fresh;
    std::copy(std::begin(t.fReserved14), std::end(t.fReserved14), fresh.fReserved14);
    fresh.fOrderMask = t.fOrderMask;
    fresh.fLabel = t.fLabel;
    fresh.fReserved25 = t.fReserved25;
    fresh.fReserved31 = t.fReserved31;
    t = fresh;
}

// Works like ResetTile. fReserved59 and fReserved60 are not carried over, and the unit list head
// and the name are replaced along with the rest.
void ResetProvince(ProvinceRec& p) {
    ProvinceRec fresh;
    fresh.fReserved9 = p.fReserved9;
    fresh.fValue = p.fValue;
    fresh.fReachMark = p.fReachMark;
    fresh.fMarks = p.fMarks;
    fresh.fReserved167 = p.fReserved167;
    p = std::move(fresh);
}

// ReadFrom relies on this not returning: nothing after a failed check guards against the bad
// record.
[[noreturn]] void RefuseRecord() { KV_STREAM_FAILURE(kStreamParameterError); }

} // namespace

// ---- Life ----------------------------------------------------------------------------------

TMapMgr::~TMapMgr() {
    // Another manager may have taken the slot already; deleting the old one must not clear the
    // pointer to the new one.
    if (gMapMgr == this)
        gMapMgr = nullptr;
}

void TMapMgr::LeaveSlot() {
    if (gMapMgr == this) gMapMgr = nullptr;
}

void TMapMgr::Init() {
    fViewTile = 1;
    RequestMapTileArt();
}

void TMapMgr::RequestMapTileArt() { WorldHooks().RequestMapTileArt(); }

// The object must have been made with new, and the caller may not touch it afterwards.
void TMapMgr::Free() { delete this; }

void TMapMgr::ClearWorld() {
    // Records made here are fresh already; only records of an earlier world are reset.
    const bool tilesMade = fTiles.empty();
    // Both flags are taken before the resizes, after which neither vector is empty and old records
    // could not be told from new ones.
    const bool provincesMade = fProvinces.empty();
    try {
        if (tilesMade)
            fTiles.resize(HexGrid::kTiles);
        if (provincesMade)
            fProvinces.resize(kProvinceCount);
    } catch (const std::bad_alloc&) {
        // Both vectors are emptied even if one allocation succeeded, so that tiles never exist
        // without provinces.
        fTiles.clear();
        fProvinces.clear();
        KV_NIL_POINTER();
        return;
    }
    // Records are reset in place, so pointers from GetTile and GetProvince stay valid across this
    // call.
    if (!tilesMade)
        for (TileRec& t : fTiles)
            ResetTile(t);
    if (!provincesMade)
        for (ProvinceRec& p : fProvinces)
            ResetProvince(p);
}

// ---- Access --------------------------------------------------------------------------------

void TMapMgr::GetProvinceName(int province, std::string& name) const {
    const ProvinceRec* p = GetProvince(province);
    // The name is emptied when there is no such province, so the caller's earlier text does not
    // survive.
    name = p ? p->fName : std::string();
}

void TMapMgr::SetProvinceName(int province, const std::string& name) {
    // Without a record the new name is dropped silently.
    if (ProvinceRec* p = GetProvince(province))
        p->fName = name;
}

ProvinceRec* TMapMgr::TileProvince(int tile) {
    const TileRec* t = GetTile(tile);
    // A tile in no province holds -1, which GetProvince's range test turns into null.
    return t ? GetProvince(t->fProvince) : nullptr;
}

TMilitaryUnit* TMapMgr::FirstUnitInProvince(int province) {
    ProvinceRec* p = GetProvince(province);
    // Null can also mean a province without units; the caller cannot tell the two apart.
    return p ? p->fUnits : nullptr;
}

// ---- Saved game ----------------------------------------------------------------------------

void TMapMgr::WriteTo(TStream& stream) {
    // ReadFrom must take the fields in this same order and width. fMiniMapDrawn, fMapOpened,
    // fShowAllMinerals and fServiceAreaCounter are not written.
    stream.WriteShort(fViewTile);
    stream.WriteLong(fWorldMade);
    stream.WriteLong(fMaskActive);
    stream.WriteLong(fAverageValue);
    stream.WriteCString(fWorldName);
    stream.WriteLong(fFixedMap);

    std::vector<std::uint8_t> block;
    PackTileBlock(fTiles, block);
    stream.WriteBytes(block.data(), kSavedTileBlockSize);

    std::uint8_t record[kSavedProvinceSize];
    for (int i = 0; i < kProvinceCount; ++i) {
        const ProvinceRec& p = ProvinceOrReset(fProvinces, i);
        Packer packer(record);
        TransferProvinceRecord(packer, p);
        stream.WriteBytes(record, kSavedProvinceSize);
        // The name follows its record with no fixed length, so provinces can be read back only in
        // sequence.
        stream.WriteCString(p.fName);
    }
}

void TMapMgr::ReadFrom(TStream& stream) {
    // Everything is read into locals and checked; the map manager takes it over only
    // when the whole record was good, so a refused or short record changes nothing.
    const std::int16_t viewTile = stream.ReadShort();
    const std::int32_t worldMade = stream.ReadLong();
    const std::int32_t maskActive = stream.ReadLong();
    const std::int32_t averageValue = stream.ReadLong();
    std::string worldName;
    stream.ReadCString(worldName);
    if (worldName.size() > kSavedWorldNameLimit)
        worldName.resize(kSavedWorldNameLimit);
    const std::int32_t fixedMap = stream.ReadLong();
    // The view tile is refused before the large tile block is read.
    if (!TileOnMap(viewTile))
        RefuseRecord();

    std::vector<std::uint8_t> block(kSavedTileBlockSize);
    stream.ReadBytes(block.data(), kSavedTileBlockSize);
    // The records start with reset values, and the unpacker leaves their pointers alone, so
    // fCivilians stays null after loading.
    std::vector<TileRec> tiles(HexGrid::kTiles);
    for (int i = 0; i < HexGrid::kTiles; ++i) {
        Unpacker unpacker(block.data() + i * kSavedTileSize);
        TransferTile(unpacker, tiles[i]);
        if (!TileIsGood(tiles[i]))
            RefuseRecord();
    }

    std::vector<ProvinceRec> provinces(kProvinceCount);
    std::uint8_t record[kSavedProvinceSize];
    for (ProvinceRec& p : provinces) {
        stream.ReadBytes(record, kSavedProvinceSize);
        Unpacker unpacker(record);
        TransferProvinceRecord(unpacker, p);
        if (!ProvinceIsGood(p))
            RefuseRecord();
        stream.ReadCString(p.fName);
    }

    // From here on there are just assignments, a string move and swaps, so the takeover cannot
    // stop halfway.
    fViewTile = viewTile;
    fWorldMade = worldMade;
    fMaskActive = maskActive;
    fAverageValue = averageValue;
    fWorldName = std::move(worldName);
    fFixedMap = fixedMap;
    // The old records go into the locals and die on return; pointers obtained from GetTile or
    // GetProvince before a load must not be used after it.
    fTiles.swap(tiles);
    fProvinces.swap(provinces);
    // The mini-map was drawn from the old tiles; clearing the flag lets EnsureWorld have it
    // rebuilt.
    fMiniMapDrawn = 0;
}

// ---- Scenario dump -------------------------------------------------------------------------

bool TMapMgr::WriteScenarioFile(const std::string& path) const {
    std::vector<std::uint8_t> dump;
    PackTileBlock(fTiles, dump);
    // The added bytes are zero, which pads short names and ends them. The growth may move the
    // buffer, so the write pointer is taken after it.
    dump.resize(kScenarioFileSize, 0);
    std::uint8_t* out = dump.data() + kSavedTileBlockSize;
    for (int i = 0; i < kProvinceCount; ++i) {
        const ProvinceRec& p = ProvinceOrReset(fProvinces, i);
        // Each province takes 200 bytes here: province 1 has its record at 259,400 and its name at
        // 259,568.
        Packer packer(out);
        TransferProvinceRecord(packer, p);
        out += kSavedProvinceSize;
        // The name's characters and a zero byte; a name of 32 characters or more
        // fills the field without one.
        std::memcpy(out, p.fName.data(), std::min<std::size_t>(p.fName.size(), kScenarioNameSize));
        out += kScenarioNameSize;
    }
    if (!path.empty()) return plat::WriteFileAtomically(path, dump.data(), dump.size());
    plat::MakeUserDataFolder(); // made on first use
    return plat::WriteFileAtomically(plat::PathInFolder(plat::UserDataFolder(), "scenario"), dump.data(), dump.size());
}

bool TMapMgr::ReadScenarioFile(const std::string& path) {
    std::vector<std::uint8_t> dump;
    // An empty path picks the same file as WriteScenarioFile does, so a dump written by default is
    // found by default.
    const std::string file = path.empty() ? plat::PathInFolder(plat::UserDataFolder(), "scenario") : path;
    if (!plat::ReadWholeFile(file, dump)) return false;
    return ReadScenarioBytes(dump.data(), dump.size());
}

// The exact size is demanded up front because the pointer steps below have no bounds checks of
// their own.
bool TMapMgr::ReadScenarioBytes(const std::uint8_t* bytes, std::size_t size) {
    // Read aside and checked; the map takes it over only when all of it was good.
    if (bytes == nullptr || size != static_cast<std::size_t>(kScenarioFileSize)) return false;
    std::vector<TileRec> tiles(HexGrid::kTiles);
    for (int i = 0; i < HexGrid::kTiles; ++i) {
        Unpacker unpacker(bytes + static_cast<std::size_t>(i) * kSavedTileSize);
        TransferTile(unpacker, tiles[static_cast<std::size_t>(i)]);
        if (!TileIsGood(tiles[static_cast<std::size_t>(i)])) return false;
    }
    std::vector<ProvinceRec> provinces(kProvinceCount);
    const std::uint8_t* in = bytes + kSavedTileBlockSize;
    for (ProvinceRec& p : provinces) {
        Unpacker unpacker(in);
        TransferProvinceRecord(unpacker, p);
        if (!ProvinceIsGood(p)) return false;
        in += kSavedProvinceSize;
        // The name runs to its zero byte, or fills the field.
        const auto* end = static_cast<const std::uint8_t*>(std::memchr(in, 0, kScenarioNameSize));
        // With the zero byte at in + 5 the name gets 5 characters; with no zero byte it gets all
        // 32.
        p.fName.assign(reinterpret_cast<const char*>(in),
                       end != nullptr ? static_cast<std::size_t>(end - in) : std::size_t{kScenarioNameSize});
        in += kScenarioNameSize;
    }
    // The dump has no header fields, so fViewTile, fWorldMade, fWorldName, fFixedMap and the
    // others keep their present values.
    fTiles.swap(tiles);
    fProvinces.swap(provinces);
    fMiniMapDrawn = 0;
    return true;
}
