// kvsheet: the contact sheet. Draws every picture of the given packs on PNG pages, in
// number order, each with its number beneath; a picture the pack lists as a placeholder
// (its "placeholders" table) gets a red frame and a "P" after its number. The transparent
// key shows as a grey checker. Pictures wider than a page are shown scaled down.
//   kvsheet <out folder> <pack>...

#include "Canvas.h"
#include "ContactSheet.h"
#include "gfx/Pack.h"
#include "gfx/PackFormat.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Sizes are in pixels. Less the margins, one picture may take up to 1264 by 926 (1280 - 2*8, and
// 960 - 3*8 - 10), the limits the shrink step in main works to.
constexpr int kPageW = 1280, kPageH = 960, kGap = 8, kLabelH = 10;

// A page in memory, three bytes a pixel, rows packed with no padding, starting as dark grey.
// Assigning a new Page wipes it.
struct Page {
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(kPageW * kPageH * 3, 72);
    // Points off the page are dropped, so callers may draw across an edge without checks of their
    // own.
    void put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        if (x < 0 || y < 0 || x >= kPageW || y >= kPageH) return;
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kPageW + static_cast<std::size_t>(x)) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    }
    // Letters are drawn as 1 on a scratch canvas of 0, and only the set pixels are copied, so the
    // page shows through between the strokes.
    void text(int x, int y, const std::string& s, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        kvtools::Canvas c(kvtools::Canvas::TextWidth(s), kvtools::Canvas::TextHeight(), 0);
        c.text(0, 0, s, 1);
        for (int ty = 0; ty < c.height(); ++ty)
            for (int tx = 0; tx < c.width(); ++tx)
                if (c.get(tx, ty)) put(x + tx, y + ty, r, g, b);
    }
};

// libpng's simplified writer needs the version set and the other fields zeroed. The row stride of
// 0 tells it to work the stride out from width and format, which fits only unpadded rows. False
// means the file was not written.
bool WritePage(const std::string& path, const Page& page) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kPageW;
    image.height = kPageH;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, page.rgb.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kvsheet <out folder> <pack>...\n");
        return 2;
    }
    const std::string outFolder = argv[1];
    std::filesystem::create_directories(outFolder);
    int written = 0;
    for (int a = 2; a < argc; ++a) {
        gfx::Pack pack;
        if (!pack.open(argv[a])) {
            std::fprintf(stderr, "kvsheet: %s\n", pack.error().c_str());
            return 1;
        }
        const auto list = pack.find(gfx::PackType::Table, "placeholders");
        const std::set<int> placeholders =
            kvtools::ParsePlaceholderList(std::string_view(reinterpret_cast<const char*>(list.data()), list.size()));
        std::vector<const gfx::PackEntry*> bitmaps;
        // Named bitmaps are left out: order, labels and the placeholder lookup all go by number.
        // The pointers refer to the pack's entries, so the pack must outlive the list.
        for (const gfx::PackEntry& e : pack.entries())
            if (e.type == static_cast<std::uint32_t>(gfx::PackType::Bitmap) && !e.named) bitmaps.push_back(&e);
        std::sort(bitmaps.begin(), bitmaps.end(), [](auto* x, auto* y) { return x->number < y->number; });

        const std::string stem = std::filesystem::path(argv[a]).stem().string();
        Page page;
        int pageNo = 0, x = kGap, y = kGap, rowH = 0;
        // Writes the page and starts a blank one at the top left. File numbers count from 01 for
        // each pack, while written runs on over all packs. A failed write throws, so calls belong
        // inside the try below.
        auto flush = [&] {
            const std::string path = outFolder + "/" + stem + "-" + (pageNo < 9 ? "0" : "") + std::to_string(pageNo + 1) + ".png";
            if (!WritePage(path, page)) throw std::runtime_error(path + ": cannot be written");
            ++pageNo, ++written;
            page = Page();
            x = kGap, y = kGap, rowH = 0;
        };
        try {
            for (const gfx::PackEntry* e : bitmaps) {
                int w = 0, h = 0;
                std::vector<int> px;
                const bool readable = kvtools::DecodePicture(pack.blob(*e), w, h, px);
                // An unreadable picture still gets a cell, a solid red 16 by 16 block, so its
                // number is not lost from the sheet.
                if (!readable) w = h = 16;
                // The smallest whole divisor that fits both ways, rounded up: 2000 by 1000 gives
                // 3263/1264 = 2 and 1925/926 = 2, so it is drawn 1000 by 500 and labelled "1/2".
                const int shrink = std::max({1, (w + kPageW - 2 * kGap - 1) / (kPageW - 2 * kGap),
                                             (h + kPageH - 3 * kGap - kLabelH - 1) / (kPageH - 3 * kGap - kLabelH)});
                const int sw = w / shrink, sh = h / shrink;
                const bool placeholder = placeholders.count(static_cast<int>(e->number)) != 0;
                const std::string label = std::to_string(e->number) + (placeholder ? " P" : "") + (shrink > 1 ? " 1/" + std::to_string(shrink) : "");
                const int cellW = std::max(sw, kvtools::Canvas::TextWidth(label));
                // The row must wrap before the page check, which needs the new y. After shrinking,
                // any picture fits a fresh page (8 + 926 + 10 is within 952), so one flush is
                // enough.
                if (x + cellW > kPageW - kGap) x = kGap, y += rowH + kGap, rowH = 0;
                if (y + sh + kLabelH > kPageH - kGap) flush();
                for (int py = 0; py < sh; ++py)
                    for (int pxx = 0; pxx < sw; ++pxx) {
                        // Scaling keeps one source pixel from each block: at shrink 2, sheet pixel
                        // (3, 5) takes source pixel (6, 10).
                        const int v = readable ? px[static_cast<std::size_t>(py * shrink) * static_cast<std::size_t>(w) +
                                                   static_cast<std::size_t>(pxx * shrink)]
                                               : 0xFF0000;
                        // A negative value marks a transparent pixel; others hold red, green and
                        // blue from the high byte down.
                        if (v < 0) {
                            const std::uint8_t g = ((pxx / 4 + py / 4) % 2) ? 150 : 190;
                            page.put(x + pxx, y + py, g, g, g);
                        } else {
                            page.put(x + pxx, y + py, static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                     static_cast<std::uint8_t>(v));
                        }
                    }
                // The frame lies one pixel outside the picture, within the gap, and so covers none
                // of it; the label starts below it.
                if (placeholder)
                    for (int i = -1; i <= sw; ++i)
                        page.put(x + i, y - 1, 230, 40, 40), page.put(x + i, y + sh, 230, 40, 40);
                if (placeholder)
                    for (int i = -1; i <= sh; ++i) page.put(x - 1, y + i, 230, 40, 40), page.put(x + sw, y + i, 230, 40, 40);
                page.text(x, y + sh + 2, label, placeholder ? 255 : 240, placeholder ? 120 : 240, placeholder ? 120 : 240);
                x += cellW + kGap;
                rowH = std::max(rowH, sh + kLabelH);
            }
            // Writes the last, part-filled page; a pack without numbered bitmaps still yields one
            // blank page.
            flush();
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "kvsheet: %s\n", ex.what());
            return 1;
        }
        std::printf("%s: %zu pictures, %zu placeholders, %d pages\n", argv[a], bitmaps.size(), placeholders.size(), pageNo);
    }
    std::printf("contact sheet: %d pages in %s\n", written, outFolder.c_str());
    return 0;
}
