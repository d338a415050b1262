// The technology manager's saved record (TTechMgr::ReadFrom), read into a manager with a
// schedule drawn and a few technologies bought and in effect for two great powers. The
// first byte of an input chooses the file version the rest is read as: today's, or one
// of the older forms (machine-order items with one row of limits, without the last
// release, without the second limits, without the per-power tables, without the unit
// slots). It is checked as RecordReadCheck.h says. With KV_FUZZ_WRITE_RECORD set to a path
// the manager's own record is written there first, after a 0 byte: that is how the seed
// was made.

#include <array>
#include <cstdint>
#include <vector>

#include "../framework/MemoryInput.h"
#include "FuzzSupport.h"
#include "RecordReadCheck.h"
#include "economy/TechMgr.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"

namespace {

// Today's form, then the versions just before each field came.
constexpr std::array<int32_t, 6> kVersions = {-1, kTechRecordVersionFields - 1, kTechRecordVersionLast - 1,
                                              kTechRecordVersionLimits - 1, kTechRecordVersionPowers - 1,
                                              kTechRecordVersionSlots - 1};

std::vector<std::uint8_t> Saved(TTechMgr& tech) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 12);
    tech.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

bool Read(TTechMgr& tech, int32_t version, const std::uint8_t* data, std::size_t size) {
    kvfuzz::MemoryInput memory(data, size);
    gStreamVersion = version;
    bool taken = true;
    try {
        tech.ReadFrom(memory.Stream());
    } catch (const TFailure&) {
        taken = false;
    }
    gStreamVersion = -1;
    return taken;
}

TTechMgr& Tech() {
    static TTechMgr* tech = [] {
        kvfuzz::Headless();
        gStreamVersion = -1;
        auto* made = new TTechMgr();
        made->ScheduleTechs(1815);
        for (int16_t t : {3, 4, 7, 9}) made->ApplyTech(t, 1);
        made->ApplyTech(15, 4);
        kvfuzz::FinishInput();
        return made;
    }();
    return *tech;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::vector<std::uint8_t> record = Saved(Tech());
    std::vector<std::uint8_t> seed{0};
    seed.insert(seed.end(), record.begin(), record.end());
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TTechMgr& tech = Tech();
    // The input is read as the version it chose; what the check reads after it is the
    // manager's own record, in today's form.
    int32_t version = kVersions[data[0] % kVersions.size()];
    kvfuzz::CheckRecordRead([&] { return Saved(tech); },
                            [&](const std::uint8_t* bytes, std::size_t count) {
                                const bool taken = Read(tech, version, bytes, count);
                                version = -1;
                                return taken;
                            },
                            data + 1, size - 1);
    kvfuzz::FinishInput();
    return 0;
}
