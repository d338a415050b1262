// A resource pack as the program opens it (Pack::open on the file). Every entry of a pack
// that opens is then looked up under its own key: a blob handed out must pass its type's
// check, and one refused must fail it and be kept among the pack's damage; the full check
// afterwards must agree.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "gfx/Pack.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kvfuzz::WriteScratchFile("input.kpk", {data, size});
    gfx::Pack pack;
    if (!pack.open(path)) return 0;
    std::size_t refused = 0;
    for (const gfx::PackEntry& entry : pack.entries()) {
        const auto type = static_cast<gfx::PackType>(entry.type);
        const auto found = entry.named ? pack.find(type, entry.name) : pack.find(type, entry.number);
        const auto blob = pack.blob(entry);
        if (found.data() != blob.data() || found.size() != blob.size()) std::abort();
        if (blob.data()) {
            if (!gfx::CheckPackBlob(type, blob.data(), blob.size()).empty()) std::abort();
        } else {
            ++refused;
        }
    }
    if (pack.damage().size() != refused) std::abort();
    if (pack.checkAllBlobs().empty() != (refused == 0)) std::abort();
    return 0;
}
