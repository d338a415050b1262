// What the drawing layer takes from the resource manager: pictures by number and the game
// palette.

#include "gfx/QDState.h"
#include "gfx/QuickDraw.h"

#include "gfx/DibPalette.h"
#include "gfx/ResourceMgr.h"
#include "port/pixel/Palette.h"

#include <optional>
#include <vector>

namespace {

// Without a game palette: white at index 0 down to black at 255.
pixel::Palette GreyRamp() {
    std::vector<pixel::Rgb> entries;
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(255 - i);
        entries.push_back(pixel::Rgb{v, v, v});
    }
    return pixel::Palette(entries);
}

// The colours that stand in before the picture library is read (none: the grey ramp).
std::optional<pixel::Palette>& StandIn() {
    static std::optional<pixel::Palette> standIn;
    return standIn;
}

} // namespace

void SetStandInPalette(const pixel::Palette* palette) {
    if (palette) StandIn() = *palette;
    else StandIn().reset();
}

const pixel::Palette& GamePaletteColors() {
    if (gResourceMgr)
        if (const CDibPalette* palette = gResourceMgr->GetGamePalette()) return palette->Colors();
    if (StandIn()) return *StandIn();
    static const pixel::Palette fallback = GreyRamp();
    return fallback;
}

namespace qd {

CDib* AcquirePicture(std::int16_t id) { return gResourceMgr ? gResourceMgr->GetPicture(id) : nullptr; }

void ReleasePictureReference(std::int16_t id) {
    if (gResourceMgr) gResourceMgr->ReleasePictureById(id);
}

} // namespace qd
