#include "port/plat/headless/HeadlessDevices.h"

#include <algorithm>

namespace plat {

std::uint32_t HeadlessDisplay::lastFrameColour(int x, int y) const {
    if (!frame_.isValid() || !frame_.bounds().contains(pixel::Point{x, y})) return 0;
    return shownColours()[frame_.pixel(x, y)];
}

void HeadlessDisplay::doPresent() {
    // The display's copy stays where it is while its size does; the view is made again anyway.
    const pixel::Surface& from = canvas();
    auto* bytes = const_cast<std::uint8_t*>(shownBytes().data());
    frame_ = pixel::Surface(bytes, from.width(), from.height(), from.depth(), from.topDown(), from.stride());
    ++frames_;
}

bool HeadlessDisplay::doSetFullScreen(bool) {
    ++switches_;
    if (refuseSwitch_) {
        refuseSwitch_ = false;
        return false;
    }
    return true;
}

bool HeadlessAudio::startChannel(int channel, const Wave& sound) {
    played_.push_back(Played{channel, sound.format, sound.data.size()});
    return true;
}

} // namespace plat
