// A town's saved record (TTown::ReadFrom), read into one town and checked as
// RecordReadCheck.h says. With KV_FUZZ_WRITE_RECORD set to a path the town's own record
// is written there first: that is how the seed was made.

#include <cstdint>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "../framework/MemoryInput.h"
#include "FuzzSupport.h"
#include "economy/Tables.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/Town.h"
#include "port/plat/ByteBuffer.h"

namespace {

TTown& TheTown() {
    static TTown* town = [] {
        kvfuzz::Headless();
        auto* made = new TTown();
        made->Init("Portsmouth", 2345, true, 4);
        made->SetTotal(kCoal, 6);
        made->SetTotal(kFabric, 2);
        made->SetConnected(true);
        kvfuzz::FinishInput();
        return made;
    }();
    return *town;
}

std::vector<std::uint8_t> Saved(TTown& town) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 256);
    town.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

bool Read(TTown& town, const std::uint8_t* data, std::size_t size) {
    kvfuzz::MemoryInput memory(data, size);
    try {
        town.ReadFrom(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", Saved(TheTown()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TTown& town = TheTown();
    kvfuzz::CheckRecordRead([&] { return Saved(town); },
                            [&](const std::uint8_t* bytes, std::size_t count) { return Read(town, bytes, count); },
                            data, size);
    kvfuzz::FinishInput();
    return 0;
}
