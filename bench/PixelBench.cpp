// Speed of the software canvas: a whole-screen keyed copy, the conversion of the 8-bit
// canvas to 32-bit colour that presenting a frame costs, and a screen of compiled tiles.

#include "gfx/CompiledBitmap.h"
#include "gfx/Dib.h"
#include "port/pixel/Draw.h"
#include "port/pixel/Palette.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Repeatable picture contents: a linear congruential sequence with about one key pixel
// in four.
void Fill(const pixel::Surface& s, std::uint32_t seed) {
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* row = s.imageRow(y);
        for (int x = 0; x < s.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = (seed >> 28) < 4 ? pixel::kKeyIndex : static_cast<std::uint8_t>(seed >> 20);
        }
    }
}

void BM_KeyedBlitFullScreen(benchmark::State& state) {
    pixel::SurfaceBuffer src(kWidth, kHeight, 8), dst(kWidth, kHeight, 8);
    Fill(src.surface(), 1);
    const pixel::DrawContext dc(dst.surface());
    for (auto _ : state) {
        dc.blit(0, 0, src.surface(), src.surface().bounds(), pixel::kKeyIndex);
        benchmark::DoNotOptimize(dst.bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_KeyedBlitFullScreen);

void BM_PresentToXrgb(benchmark::State& state) {
    pixel::SurfaceBuffer canvas(kWidth, kHeight, 8);
    Fill(canvas.surface(), 2);
    std::vector<pixel::Rgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3),
                                                static_cast<std::uint8_t>(i * 7)};
    const auto table = pixel::Palette(colours).xrgbTable();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        pixel::ConvertToXrgb(canvas.surface(), table, out.data(), kWidth);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PresentToXrgb);

// A screen's worth of 64 by 64 compiled tiles (10 by 8) into a world with an edge margin.
void BM_CompiledTilesScreen(benchmark::State& state) {
    CDib tile(64, 64, 8);
    tile.MakeDibSection();
    Fill(tile.Surface(), 3);
    pixel::SurfaceBuffer world(704, 608, 8);
    TCompiledBitmap sprite;
    sprite.CompileSprite(tile, 64, 64, world.surface().stride(), pixel::kKeyIndex);
    for (auto _ : state) {
        for (int ty = 0; ty < 8; ++ty)
            for (int tx = 0; tx < 10; ++tx) sprite.Draw(world.surface(), 32 + tx * 64, 64 + ty * 60);
        benchmark::DoNotOptimize(world.bytes().data());
    }
}
BENCHMARK(BM_CompiledTilesScreen);

} // namespace
