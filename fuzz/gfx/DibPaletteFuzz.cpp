// Palette files (RIFF 'PAL '): read by path, then drawn as swatches and written back.

#include <cstdint>
#include <string>

#include "gfx/DibPalette.h"
#include "port/pixel/Surface.h"
#include "port/plat/File.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    // LoadFromFile takes a path, so the input bytes must be on disk before the palette can read
    // them.
    const std::string path = kvfuzz::WriteScratchFile("input.pal", {data, size});
    CDibPalette palette;
    if (palette.LoadFromFile(path)) {
        pixel::SurfaceBuffer canvas(40, 40, 8);
        // The swatch rectangle lies inside the 40 x 40 canvas, clear of its edges.
        palette.DrawSwatches(pixel::DrawContext(canvas.surface()), pixel::Rect{2, 3, 37, 33});
        plat::File out;
        // Saving happens only for a palette that loaded, and under a second name, so input.pal is
        // not overwritten.
        if (out.open(kvfuzz::ScratchFolder() + "/output.pal", plat::File::Mode::Write)) palette.SaveToOpenFile(out);
    }
    kvfuzz::FinishInput();
    return 0;
}
