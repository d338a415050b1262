#include "port/plat/headless/HeadlessDevices.h"

#include <algorithm>

namespace plat {

std::uint32_t HeadlessDisplay::lastFrameColour(int x, int y) const {
    const pixel::Surface& frame = frame_.surface();
    if (!frame.isValid() || !frame.bounds().contains(pixel::Point{x, y})) return 0;
    return frameTable_[frame.pixel(x, y)];
}

void HeadlessDisplay::doPresent() {
    if (!frame_.surface().isValid()) frame_ = pixel::SurfaceBuffer(kWidth, kHeight, 8);
    const pixel::Surface& from = canvas();
    std::copy_n(from.bits(), from.byteSize(), frame_.surface().bits());
    frameTable_ = colourTable();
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
