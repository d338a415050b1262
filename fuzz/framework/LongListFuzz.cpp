// Lists of 32-bit values read from a stream (ReadLongList): the input's first two bytes
// are the owner's limit on the count, the rest is the stream.

#include <cstdint>

#include "MemoryInput.h"
#include "framework/Failure.h"
#include "framework/LongList.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    kvfuzz::InputReader input(data, size);
    const std::int32_t limit = input.Word();
    const auto rest = input.Rest();
    kvfuzz::MemoryInput memory(rest.data(), rest.size());
    TLongList list;
    try {
        ReadLongList(memory.Stream(), list, limit);
        ReadLongList(memory.Stream(), list);
    } catch (const TFailure&) {
    }
    kvfuzz::FinishInput();
    return 0;
}
