// A bitmap blob of the picture library: the input is the blob of picture 950 in a pack
// that the resource manager opens, hands out and builds the game palette from.

#include <cstdint>
#include <string>

#include "BitmapUse.h"
#include "gfx/ResourceMgr.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kvfuzz::RawEntry entry{static_cast<std::uint32_t>(gfx::PackType::Bitmap), TResourceMgr::kPalettePicture, {},
                                 {data, size}};
    const std::string path = kvfuzz::WriteScratchFile("pictures.kpk", kvfuzz::RawPack({&entry, 1}));
    TResourceMgr resources;
    if (!resources.OpenPictureLibrary(path)) return 0;
    if (CDib* dib = resources.GetPicture(TResourceMgr::kPalettePicture)) {
        kvfuzz::UseBitmap(*dib);
        resources.ReleasePictureByDib(dib);
    }
    resources.GetGamePalette();
    return 0;
}
