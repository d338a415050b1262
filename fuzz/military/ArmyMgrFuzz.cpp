// The army manager's saved record (TArmyMgr::ReadFrom): a 16-bit count of battle reports,
// then each report. Checked as RecordReadCheck.h says: a refused record leaves the manager
// as it was, a taken one reads back to what it writes. The manager starts with one land
// battle and one raid. With KV_FUZZ_WRITE_RECORD set to a path its record is written there
// first: that is how the seed was made.

#include <cstdint>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "../framework/MemoryInput.h"
#include "FuzzReportWorld.h"
#include "FuzzSupport.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "military/ArmyMgr.h"
#include "military/BattleReport.h"
#include "military/BattleReportWorld.h"
#include "port/plat/ByteBuffer.h"

namespace {

const FuzzReportWorld kWorld(2);

TArmyMgr& Manager() {
    static TArmyMgr* mgr = [] {
        kvfuzz::Headless();
        auto* made = new TArmyMgr(kWorld);
        BattleReportRec land;
        land.fSideA = 2;
        land.fSideB = 5;
        land.fWinner = 0;
        land.fKind = kLandBattle;
        land.fLocation = 11;
        land.fTitleA = "Arvenia";
        land.fTitleB = "Sorvalle (Gen. Oster)";
        land.fCasualtiesA = "4 Armour";
        land.fCasualtiesB = "1 Regulars (1 lost)";
        land.fUnitsA = {{21, 480, "1st Armour", 0, kArmyEntryTag}};
        land.fUnitsB = {{2, 0, "3rd Regulars", 1, kArmyEntryTag}};
        made->StoreBattleReport(land);
        BattleReportRec raid;
        raid.fSideA = 2;
        raid.fSideB = 4;
        raid.fWinner = -1;
        raid.fKind = kMerchantRaid;
        raid.fLocation = 3;
        raid.fUnitsB = {{2, 1, "Maud", 0, kMerchantEntryTag}};
        made->StoreBattleReport(raid);
        return made;
    }();
    return *mgr;
}

std::vector<std::uint8_t> Written(TArmyMgr& mgr) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 12);
    mgr.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", Written(Manager()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TArmyMgr& mgr = Manager();
    kvfuzz::CheckRecordRead([&] { return Written(mgr); },
                            [&](const std::uint8_t* bytes, std::size_t count) {
                                kvfuzz::MemoryInput memory(bytes, count);
                                try {
                                    mgr.ReadFrom(memory.Stream());
                                    return true;
                                } catch (const TFailure&) {
                                    return false;
                                }
                            },
                            data, size);
    kvfuzz::FinishInput();
    return 0;
}
