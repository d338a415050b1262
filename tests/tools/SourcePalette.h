#pragma once
// The game palette as assets/palette.tsv gives it, read once per test program.

#include "pack/PictureSource.h"
#include "support/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

inline const gfx::PaletteTable& SourcePalette() {
    static const gfx::PaletteTable palette = [] {
        gfx::PaletteTable p;
        std::string error;
        EXPECT_TRUE(gfx::ReadPaletteSource(std::string(KV_SOURCE_DIR) + "/assets/palette.tsv", p, error)) << error;
        return p;
    }();
    return palette;
}
