// A cursor blob of the program's own pack: the input is cursor 1000 of kalvenor.kpk,
// which the program's resources open and make into a platform cursor.

#include <cstdint>
#include <string>

#include "app/ProgramResources.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    const kvfuzz::RawEntry entry{static_cast<std::uint32_t>(gfx::PackType::Cursor), 1000, {}, {data, size}};
    kvfuzz::WriteScratchFile(kProgramResourceFile, kvfuzz::RawPack({&entry, 1}));
    CProgramResources resources;
    resources.Open(kvfuzz::ScratchFolder());
    resources.Close();
    kvfuzz::FinishInput();
    return 0;
}
