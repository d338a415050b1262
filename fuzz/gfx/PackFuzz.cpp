// A resource pack as the program opens it (Pack::open on the file). Every entry of a pack
// that opens must then be found under its own key and pass its type's check again.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "gfx/Pack.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kvfuzz::WriteScratchFile("input.kpk", {data, size});
    gfx::Pack pack;
    if (!pack.open(path)) return 0;
    for (const gfx::PackEntry& entry : pack.entries()) {
        const auto type = static_cast<gfx::PackType>(entry.type);
        const auto found = entry.named ? pack.find(type, entry.name) : pack.find(type, entry.number);
        const auto blob = pack.blob(entry);
        if (found.data() != blob.data() || found.size() != blob.size()) std::abort();
        if (!gfx::CheckPackBlob(type, blob.data(), blob.size()).empty()) std::abort();
    }
    return 0;
}
