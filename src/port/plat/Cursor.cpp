/*
 * Builds cursor pictures from indexed surfaces and keeps them by id, telling the backend of each
 * change through hooks. Creation stores the image before announcing it, and destruction announces
 * before erasing, so the image can be looked up during both hooks.
 */
#include "port/plat/Cursor.h"

namespace plat {

bool MakeCursorImage(const pixel::Surface& picture, pixel::Point hotSpot,
                     const pixel::Palette& palette, CursorImage& out) {
    if (!picture.isValid() || picture.depth() != 8) return false;
    const int w = picture.width();
    const int h = picture.height();
    if (w > kMaxCursorSize || h > kMaxCursorSize) return false;
    if (!pixel::Rect{0, 0, w, h}.contains(hotSpot)) return false;
    const std::array<std::uint32_t, 256> table = palette.xrgbTable();
    CursorImage image;
    image.width = w;
    image.height = h;
    image.hotSpot = hotSpot;
    image.argb.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = picture.imageRow(y);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t index = row[x];
            // The table holds no alpha, so 0xFF is added for opaque pixels; the key index becomes
            // 0, fully transparent.
            image.argb.push_back(index == pixel::kKeyIndex ? 0u : 0xFF000000u | table[index]);
        }
    }
    out = std::move(image);
    return true;
}

CursorId Cursors::create(const pixel::Surface& picture, pixel::Point hotSpot,
                         const pixel::Palette& palette) {
    CursorImage image;
    if (!MakeCursorImage(picture, hotSpot, palette, image)) return kNoCursor;
    const CursorId id = next_++;
    // The hook gets the stored image, since the local one has been moved from; map elements stay
    // in place when others are added.
    const CursorImage& stored = images_.emplace(id, std::move(image)).first->second;
    made(id, stored);
    return id;
}

void Cursors::destroy(CursorId id) {
    auto it = images_.find(id);
    if (it == images_.end()) return;
    // Switch to the arrow first, so the backend is not left showing a cursor it is about to
    // release.
    if (current_ == id) set(kArrowCursor);
    released(id);
    images_.erase(it);
}

bool Cursors::exists(CursorId id) const {
    return id == kArrowCursor || id == kWaitCursor || images_.contains(id);
}

const CursorImage* Cursors::image(CursorId id) const {
    auto it = images_.find(id);
    return it == images_.end() ? nullptr : &it->second;
}

bool Cursors::set(CursorId id) {
    if (!exists(id)) return false;
    current_ = id;
    apply(id);
    return true;
}

void Cursors::show(bool visible) {
    visible_ = visible;
    applyVisible(visible);
}

} // namespace plat
