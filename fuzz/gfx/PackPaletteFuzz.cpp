// A palette blob: the game palette "GAME" of the program's own pack, which the program's
// resources read to draw their cursors in (one cursor comes along to be drawn).

#include <cstdint>
#include <string>
#include <vector>

#include "app/ProgramResources.h"
#include "FuzzSupport.h"

namespace {

// A 2 x 2 cursor of four colours, hot spot at its top left.
const std::vector<std::uint8_t> kCursor = {2, 0, 2, 0, 0, 0, 0, 0, 0, 16, 100, 255};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    const kvfuzz::RawEntry entries[] = {
        {static_cast<std::uint32_t>(gfx::PackType::Palette), 0, "GAME", {data, size}},
        {static_cast<std::uint32_t>(gfx::PackType::Cursor), 1000, {}, kCursor},
    };
    kvfuzz::WriteScratchFile(kProgramResourceFile, kvfuzz::RawPack(entries));
    CProgramResources resources;
    resources.Open(kvfuzz::ScratchFolder());
    resources.Close();
    kvfuzz::FinishInput();
    return 0;
}
