// Battle reports as they arrive from outside: the first byte picks the reader of the rest,
// 0 the army manager's list of reports in a saved game (TBattleReportStore::ReadFrom), 1 one
// report in its stream form (BattleReportRec::ReadFrom), 2 the 616-byte layout of the
// network message (ReadFixedLayout, the first 616 bytes). The stream readers are checked as
// RecordReadCheck.h says; the layout reader must leave a refused record alone and give a
// taken one that writes and reads back the same. Sea zones 0 to 9 exist. With
// KV_FUZZ_WRITE_RECORD set to a path the store's own list is written there first, after a 0
// byte: that is how the seed was made.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "../framework/MemoryInput.h"
#include "FuzzReportWorld.h"
#include "FuzzSupport.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "military/BattleReport.h"
#include "military/BattleReportStore.h"
#include "military/BattleReportWorld.h"
#include "port/plat/ByteBuffer.h"

namespace {

const FuzzReportWorld kWorld(1);

template <class Write> std::vector<std::uint8_t> Written(Write write) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 12);
    write(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

template <class Read> bool Taken(const std::uint8_t* data, std::size_t size, Read read) {
    kvfuzz::MemoryInput memory(data, size);
    try {
        read(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

BattleReportRec SampleReport(int8_t kind) {
    BattleReportRec r;
    r.fSideA = 1;
    r.fSideB = static_cast<int8_t>(kind == kLandBattle ? 12 : 4);
    r.fWinner = static_cast<int8_t>(kind == kLandBattle ? 0 : -1);
    r.fKind = kind;
    r.fLocation = static_cast<int16_t>(kind == kLandBattle ? 200 : 3);
    r.fTitleA = "Arvenia (Gen. Brandt)";
    r.fTitleB = "Sorvalle";
    r.fCasualtiesA = "2 Musketeers (1 lost), 1 Field Marshal";
    r.fCasualtiesB = "3 Militia (3 lost)";
    if (kind == kLandBattle) {
        r.fUnitsA = {{1, 0, "1st Musketeers", 1, kArmyEntryTag}, {1, 420, "2nd Musketeers", 0, kArmyEntryTag},
                     {29, 500, "Brandt", 3, kArmyEntryTag}};
        r.fUnitsB = {{0, 0, "1st Militia", 0, kArmyEntryTag}};
    } else {
        r.fUnitsA = {{12, 250, "Vigil", 2, kNavyEntryTag}};
        r.fUnitsB = {{2, 1, "Maud", 0, kMerchantEntryTag}, {7, 40, "", 0, kItemEntryTag}};
    }
    return r;
}

TBattleReportStore& Store() {
    static TBattleReportStore* store = [] {
        kvfuzz::Headless();
        auto* made = new TBattleReportStore(kWorld);
        for (int8_t kind : {kLandBattle, kMerchantRaid}) {
            BattleReportRec r = SampleReport(kind);
            made->StoreBattleReport(r);
        }
        return made;
    }();
    return *store;
}

void CheckFixedLayout(const std::uint8_t* data, std::size_t size) {
    if (size < kBattleReportSize) return;
    std::array<std::uint8_t, kBattleReportSize> in{};
    std::memcpy(in.data(), data, kBattleReportSize);
    BattleReportRec record = SampleReport(kLandBattle);
    if (!ReadFixedLayout(in, record, kWorld)) {
        if (!record.SameReport(SampleReport(kLandBattle))) std::abort(); // refused, yet changed
        return;
    }
    std::array<std::uint8_t, kBattleReportSize> out{};
    WriteFixedLayout(record, out);
    BattleReportRec again;
    if (!ReadFixedLayout(out, again, kWorld) || !again.SameReport(record)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::vector<std::uint8_t> record = Written([](TStream& s) { Store().WriteTo(s); });
    std::vector<std::uint8_t> seed{0};
    seed.insert(seed.end(), record.begin(), record.end());
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TBattleReportStore& store = Store();
    const std::uint8_t* rest = data + 1;
    const std::size_t restSize = size - 1;
    switch (data[0] % 3) {
    case 0:
        kvfuzz::CheckRecordRead([&] { return Written([&](TStream& s) { store.WriteTo(s); }); },
                                [&](const std::uint8_t* bytes, std::size_t count) {
                                    return Taken(bytes, count, [&](TStream& s) { store.ReadFrom(s); });
                                },
                                rest, restSize);
        break;
    case 1: {
        BattleReportRec record = SampleReport(kMerchantRaid);
        kvfuzz::CheckRecordRead([&] { return Written([&](TStream& s) { record.WriteTo(s); }); },
                                [&](const std::uint8_t* bytes, std::size_t count) {
                                    return Taken(bytes, count, [&](TStream& s) { record.ReadFrom(s, kWorld); });
                                },
                                rest, restSize);
        break;
    }
    default:
        CheckFixedLayout(rest, restSize);
        break;
    }
    kvfuzz::FinishInput();
    return 0;
}
