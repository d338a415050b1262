// Record lists read from a stream (TSortedPtrList::ReadFrom): the input's first byte
// chooses the list's record size (1 to 64 bytes, or 0: a list whose size was never set),
// the rest is the stream. The list keeps its records sorted by their first byte.

#include <cstdint>
#include <cstdlib>

#include "MemoryInput.h"
#include "framework/Failure.h"
#include "framework/Lists.h"
#include "FuzzSupport.h"

namespace {

class TByteKeyList : public TSortedPtrList {
public:
    std::int16_t Compare(const void* a, const void* b) override {
        const auto x = *static_cast<const std::uint8_t*>(a);
        const auto y = *static_cast<const std::uint8_t*>(b);
        return x > y ? 1 : (x < y ? -1 : 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    kvfuzz::InputReader input(data, size);
    const int recordSize = input.Byte() % 65;
    const auto rest = input.Rest();
    kvfuzz::MemoryInput memory(rest.data(), rest.size());
    TByteKeyList list;
    list.SetRecordSize(static_cast<std::int16_t>(recordSize));
    try {
        list.ReadFrom(memory.Stream());
    } catch (const TFailure&) {
    }
    // Whatever was read is in key order.
    for (std::int32_t i = 2; i <= list.GetCount(); ++i)
        if (list.Compare(list.At(i - 1), list.At(i)) > 0) std::abort();
    kvfuzz::FinishInput();
    return 0;
}
