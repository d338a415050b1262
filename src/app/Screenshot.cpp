/*
 * Turns an 8-bit paletted surface into PNG bytes in memory and, on request, writes them to a file.
 * The pixels are first widened to packed RGB, which libpng's simplified API then compresses.
 */
#include "app/Screenshot.h"

#include <png.h>

#include "port/plat/File.h"

std::vector<std::uint8_t> EncodePng(const pixel::Surface& surface, const std::array<std::uint32_t, 256>& colours) {
    if (!surface.isValid() || surface.depth() != 8) return {};
    const auto width = static_cast<std::size_t>(surface.width());
    const auto height = static_cast<std::size_t>(surface.height());

    // The rows top first, each pixel through the colour table.
    std::vector<std::uint8_t> rgb;
    rgb.reserve(height * width * 3);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = surface.imageRow(static_cast<int>(y));
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t c = colours[row[x]];
            // Red, green, blue is the byte order PNG_FORMAT_RGB expects: 0x00FF8000 gives 255,
            // 128, 0.
            rgb.push_back(static_cast<std::uint8_t>(c >> 16));
            rgb.push_back(static_cast<std::uint8_t>(c >> 8));
            rgb.push_back(static_cast<std::uint8_t>(c));
        }
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0; // first asked for, then written
    // With a null buffer libpng only reports the size needed; the second call fills the buffer. A
    // row stride of 0 means tightly packed rows, as rgb has.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
    png.resize(size);
    return png;
}

bool WritePng(const std::string& path, const pixel::Surface& surface, const std::array<std::uint32_t, 256>& colours) {
    const std::vector<std::uint8_t> png = EncodePng(surface, colours);
    // An empty result means encoding failed, and then no write is attempted.
    return !png.empty() && plat::WriteFileAtomically(path, png.data(), png.size());
}
