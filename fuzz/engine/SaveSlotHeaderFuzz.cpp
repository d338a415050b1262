// The load and save screen's reading of a slot file without loading it: the header of the
// slot list and the description of the preview, from a file as the screen reads them. What
// comes out must be safe to use as an index: a difficulty of 0..4 or -1, a local power of
// 0..6 or -1, names of at most 32 bytes; a file too short for a part gives nothing.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/SaveSlots.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kvfuzz::WriteScratchFile("slot0.kvn", {data, size});
    const auto header = ReadSaveSlotHeader(path);
    if (header.has_value() != (size >= static_cast<std::size_t>(kSaveSlotHeaderSize))) std::abort();
    if (header && header->name.size() > static_cast<std::size_t>(kSaveNameSize)) std::abort();
    const auto preview = ReadSaveSlotPreview(path);
    if (preview.has_value() != (size >= static_cast<std::size_t>(kSaveSlotPreviewEnd))) std::abort();
    if (preview) {
        if (preview->difficulty < -1 || preview->difficulty > 4) std::abort();
        if (preview->localPower < -1 || preview->localPower > 6) std::abort();
        if (preview->powerName.size() > static_cast<std::size_t>(kSaveNameSize)) std::abort();
    }
    return 0;
}
