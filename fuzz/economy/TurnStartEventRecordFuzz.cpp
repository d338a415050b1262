// The turn-start events of a great power's saved list (ReadTurnStartEvent): the input is
// read as events until it ends. Every event taken must be one that can be shown, and it
// must read back to itself; anything else aborts. With KV_FUZZ_WRITE_RECORD set to a path
// two land-sale events are written there first: that is how the seed was made.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../framework/MemoryInput.h"
#include "FuzzSupport.h"
#include "economy/TurnStartEvent.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"

namespace {

std::vector<std::uint8_t> Saved(const std::vector<TTurnStartEvent*>& events) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 64);
    for (TTurnStartEvent* event : events) event->WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

std::vector<std::uint8_t> Seed() {
    TLandSaleEvent first;
    first.Init(2345, 1);
    TLandSaleEvent second;
    second.Init(6479, 6);
    return Saved({&first, &second});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::Headless();
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", Seed());
    kvfuzz::FinishInput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::MemoryInput memory(data, size);
    TStream& stream = memory.Stream();
    try {
        while (stream.GetPosition() < static_cast<std::int32_t>(size)) {
            TTurnStartEvent* event = ReadTurnStartEvent(stream);
            if (event == nullptr) continue;
            auto* sale = dynamic_cast<TLandSaleEvent*>(event);
            if (sale == nullptr || !IsGoodLandSale(sale->fTile, sale->fWinner)) std::abort();
            const std::vector<std::uint8_t> record = Saved({event});
            kvfuzz::MemoryInput again(record.data(), record.size());
            TTurnStartEvent* copy = ReadTurnStartEvent(again.Stream());
            if (copy == nullptr || Saved({copy}) != record) std::abort();
            copy->Free();
            event->Free();
        }
    } catch (const TFailure&) {
        // A record cut short.
    }
    kvfuzz::FinishInput();
    return 0;
}
