/*
 * Writes and reads the tagged sections that follow a saved game's records. The first holds two
 * random number states; after it comes one for each object with something to add, keyed by its
 * slot. RecordInSlot ties a section to its object, so the records must have been read, and their
 * objects created, before ReadSupplement runs. The random states are only returned from there;
 * TakeSupplementRandom applies them in a separate call, so a load that fails midway has not
 * reseeded the generators.
 */
#include "engine/SavedGameSupplement.h"

#include <vector>

#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "services/GameObjects.h"
#include "services/Names.h"
#include "services/SupplementedRecord.h"

namespace {

constexpr int32_t kFirstCountrySlot = 9;
constexpr int32_t kViewSlot = kFirstCountrySlot + kCountryCount;

// The objects that write a section of their own, with their slots.
std::vector<std::pair<int32_t, ISupplementedRecord*>> SupplementedRecords() {
    std::vector<std::pair<int32_t, ISupplementedRecord*>> records;
    for (int32_t slot = 0; slot < kRecordSlots; ++slot) {
        // The cast of a null object yields null, so empty slots drop out here along with objects
        // that keep no supplement.
        auto* record = dynamic_cast<ISupplementedRecord*>(RecordInSlot(slot));
        if (record != nullptr && record->HasSupplement()) records.emplace_back(slot, record);
    }
    return records;
}

SupplementRandom ReadRandomSection(TStream& section) {
    SupplementRandom random;
    // The writer stored each state as a signed long; the cast back keeps its bits, so -1 becomes
    // 0xFFFFFFFF.
    random.game = static_cast<uint32_t>(section.ReadLong());
    random.names = static_cast<uint32_t>(section.ReadLong());
    return random;
}

void ReadRecordSection(TStream& section) {
    const int32_t slot = section.ReadLong();
    if (slot < 0 || slot >= kRecordSlots) KV_STREAM_FAILURE(kStreamParameterError);
    TObject* object = RecordInSlot(slot);
    if (object == nullptr) KV_STREAM_FAILURE(kStreamParameterError); // no record in that slot
    // An object that keeps nothing beside its record here passes over what a later program
    // added for it.
    if (auto* record = dynamic_cast<ISupplementedRecord*>(object)) record->ReadSupplement(section);
}

} // namespace

// The slot numbers are part of the file format: SavedGame.cpp writes and reads its untagged
// records in this order, and record sections store the number itself. Moving an entry would make
// existing files fill the wrong objects. Slot 3, for example, is kManagers[2], the diplomacy
// manager, and slot 10 is country 1.
TObject* RecordInSlot(int32_t slot) {
    using K = GameManagerKind;
    static constexpr K kManagers[] = {K::kAnimator, K::kTrade, K::kDiplomacy, K::kTech,
                                      K::kMap,      K::kOcean, K::kNavy,      K::kArmy};
    if (slot == 0) return gSimMgr;
    if (slot >= 1 && slot < kFirstCountrySlot) return GameManager(kManagers[slot - 1]);
    if (slot >= kFirstCountrySlot && slot < kViewSlot) return CountryObject(slot - kFirstCountrySlot);
    switch (slot - kViewSlot) {
    case 0: return GameManager(K::kView);
    case 1: return ProgramManager(ProgramManagerKind::kMacView);
    case 2: return GameManager(K::kNews);
    case 3: return GameManager(K::kHelp);
    default: return nullptr;
    }
}

void WriteSupplement(TStream& stream) {
    const auto records = SupplementedRecords();
    stream.WriteLong(kSupplementTag);
    stream.WriteLong(kSupplementVersion);
    // The count precedes the sections, which is why the records are gathered first; the 1 is the
    // random section, so three records give 4.
    stream.WriteLong(static_cast<int32_t>(1 + records.size()));
    stream.WriteLong(kRandomSectionTag);
    WriteSupplementPart(stream, [](TStream& section) {
        section.WriteLong(static_cast<int32_t>(GameRandomGenerator().State()));
        section.WriteLong(static_cast<int32_t>(gNameRandomSeed));
    });
    for (const auto& entry : records) {
        stream.WriteLong(kRecordSectionTag);
        WriteSupplementPart(stream, [&entry](TStream& section) {
            section.WriteLong(entry.first);
            entry.second->WriteSupplement(section);
        });
    }
}

std::optional<SupplementRandom> ReadSupplement(TStream& stream) {
    std::optional<SupplementRandom> random;
    if (stream.AtEnd()) return random; // a game saved before there was a supplement
    if (stream.ReadLong() != kSupplementTag) KV_STREAM_FAILURE(kStreamParameterError);
    const int32_t version = stream.ReadLong();
    const int32_t count = stream.ReadLong();
    // A higher version is accepted, since sections with unfamiliar tags are ignored below.
    if (version < 1 || count < 0 || count > kMostSupplementSections) KV_STREAM_FAILURE(kStreamParameterError);
    for (int32_t n = 0; n < count; ++n) {
        const int32_t tag = stream.ReadLong();
        if (!SupplementHasMore(stream)) KV_STREAM_FAILURE(kStreamEndError); // a section without its length
        ReadSupplementPart(stream, [tag, &random](TStream& section) {
            switch (tag) {
            case kRandomSectionTag: random = ReadRandomSection(section); break;
            case kRecordSectionTag: ReadRecordSection(section); break;
            default: break; // a later program's section
            }
        });
    }
    // Still empty when no random section was met; the caller then leaves the generators as they
    // are.
    return random;
}

void TakeSupplementRandom(const SupplementRandom& random) {
    GameRandomGenerator().Seed(random.game);
    gNameRandomSeed = random.names;
}
