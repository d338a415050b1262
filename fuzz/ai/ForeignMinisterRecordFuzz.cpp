// The foreign minister's saved record (TForeignMinister::ReadFrom: the personality, the
// wishes and counters, please-buy, the import priorities, the setting, the first-offer
// flags, the subsidies and a personality's own fields), read into the minister of the
// personality its first two bytes name (personality 0 when they name none) and checked as
// RecordReadCheck.h says. With KV_FUZZ_WRITE_RECORD set to a path, the record of the
// personality named by KV_FUZZ_PERSONALITY (0 when unset) is written there first: that
// is how the seeds were made.

#include <array>
#include <cstdint>
#include <cstdlib>

#include "FuzzRecord.h"
#include "ai/ForeignMinister.h"

namespace {

std::array<TForeignMinister*, kForeignPersonalities>& TheMinisters() {
    static std::array<TForeignMinister*, kForeignPersonalities> ministers = [] {
        kvfuzz::Headless();
        std::array<TForeignMinister*, kForeignPersonalities> made{};
        for (int16_t p = 0; p < kForeignPersonalities; ++p) {
            TForeignMinister* minister = NewForeignMinister(p);
            minister->Init(nullptr);
            minister->PleaseBuy(kIron, 3);
            minister->PleaseBuy(kCotton, 5);
            minister->SetWanted(kSteel, 4);
            minister->SetInvolved();
            minister->ChooseImportPriorities();
            made[static_cast<size_t>(p)] = minister;
        }
        return made;
    }();
    return ministers;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* named = std::getenv("KV_FUZZ_PERSONALITY");
    const int personality = named != nullptr ? std::atoi(named) : 0;
    if (personality >= 0 && personality < kForeignPersonalities) {
        TForeignMinister& minister = *TheMinisters()[static_cast<size_t>(personality)];
        kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", kvfuzz::SavedRecord(minister));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int personality = size >= 2 ? data[0] | (data[1] << 8) : 0;
    if (personality >= kForeignPersonalities) personality = 0;
    kvfuzz::CheckObjectRecord(*TheMinisters()[static_cast<size_t>(personality)], data, size);
    return 0;
}
