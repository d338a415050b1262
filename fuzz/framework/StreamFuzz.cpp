// Strings and records read from a stream: each byte of the input's first part picks the
// next read (strings with and without a limit, fixed buffers, numbers, rectangles), and
// the reads take the rest of the input until the stream fails.

#include <cstdint>
#include <string>

#include "MemoryInput.h"
#include "framework/Failure.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    kvfuzz::InputReader input(data, size);
    const std::string_view reads = input.Part('\n');
    const auto rest = input.Rest();
    kvfuzz::MemoryInput memory(rest.data(), rest.size());
    TStream& stream = memory.Stream();
    try {
        for (const char pick : reads) {
            std::string text;
            std::int32_t rect[4];
            switch (static_cast<unsigned char>(pick) % 10) {
            case 0: stream.ReadCString(text); break;
            case 1: stream.ReadCString(text, 31); break;
            case 2: stream.ReadCString(text, -5); break;
            case 3: {
                char buffer[16];
                stream.ReadCStr(buffer);
                break;
            }
            case 4: {
                char buffer[1];
                stream.ReadCStr(buffer);
                break;
            }
            case 5: stream.ReadRect(rect); break;
            case 6: stream.ReadRectB(rect); break;
            case 7: stream.ReadQuad(); break;
            case 8: stream.AlignRead(); break;
            default: {
                std::int16_t high = 0;
                stream.ReadHighByte(high);
                stream.ReadLongC();
                break;
            }
            }
        }
    } catch (const TFailure&) {
    }
    kvfuzz::FinishInput();
    return 0;
}
