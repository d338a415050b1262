// Bitmap files: read whole by path (MapBitmapFile) and from an open file (ReadFromFile),
// then used as the program uses its bitmaps.

#include <cstdint>
#include <string>

#include "BitmapUse.h"
#include "port/plat/File.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    const std::string path = kvfuzz::WriteScratchFile("input.bmp", {data, size});
    CDib mapped;
    if (mapped.MapBitmapFile(path)) kvfuzz::UseBitmap(mapped);
    plat::File file;
    if (file.open(path, plat::File::Mode::Read)) {
        CDib read;
        if (read.ReadFromFile(file)) kvfuzz::UseBitmap(read);
    }
    kvfuzz::FinishInput();
    return 0;
}
