// The game palette holds, at each entry the program draws by number, a colour that fits the
// use: every country its own distinct colour where the maps paint it, text colours that read
// on the paper they are written on, and the sea, frames and boundaries where the map looks.

#include "Gen.h"
#include "SourcePalette.h"
#include "gfx/PaletteRoles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace palette_layout_test {

namespace {

namespace roles = gfx::palette_roles;

const gfx::PaletteTable& Palette() {
    return SourcePalette();
}

const gfx::PaletteColour& At(int index) { return Palette()[static_cast<std::size_t>(index)]; }

double Distance(int a, int b) {
    return std::hypot(At(a).r - At(b).r, At(a).g - At(b).g, At(a).b - At(b).b);
}

// Relative luminance 0..1 of the entry (Rec. 709 weights).
double Luminance(int index) { return (0.2126 * At(index).r + 0.7152 * At(index).g + 0.0722 * At(index).b) / 255.0; }

int Saturation(int index) {
    const auto& c = At(index);
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

TEST(PaletteLayout, EveryCountryHasItsOwnColourWhereTheProgramPaintsIt) {
    // Country 0 shows on the mini-map in its shade, every other country in its own colour.
    std::vector<int> miniMap;
    std::set<int> entries;
    for (int n = 0; n < roles::kCountryCount; ++n) {
        SCOPED_TRACE("country " + std::to_string(n));
        const int entry = roles::NationColourEntry(n);
        EXPECT_EQ(At(entry).name, "nation " + std::to_string(n)) << "entry " << entry;
        EXPECT_GE(Saturation(entry), 80) << "a country's colour is strong enough for its borders";
        entries.insert(entry);
        miniMap.push_back(n == 0 ? roles::kFirstPowerMiniMap : entry);
    }
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(roles::kCountryCount));
    EXPECT_EQ(At(roles::kFirstPowerMiniMap).name, "nation 0 shade");
    for (std::size_t i = 0; i < miniMap.size(); ++i) {
        EXPECT_GE(Distance(miniMap[i], roles::kOpenSea), 60) << "country " << i << " against the sea of the mini-map";
        for (std::size_t j = i + 1; j < miniMap.size(); ++j)
            EXPECT_GE(Distance(miniMap[i], miniMap[j]), 40) << "countries " << i << " and " << j << " side by side";
    }
    // The colours every minor shares on the map and in the world preview are minors' own.
    EXPECT_EQ(At(roles::kMinorBorder).name, "nation 7");
    EXPECT_EQ(At(roles::kMinorPreview).name, "nation 11");
}

TEST(PaletteLayout, TextCodesReadOnThePaperTheyAreWrittenOn) {
    // Codes 2..6 write on the screens' back colour; the light codes 0 and 1 write over the
    // dark of code 5 (drop shadows, dark panels).
    struct Case {
        int code, paper;
    };
    const Case cases[] = {{2, roles::kBack},
                          {3, roles::kBack},
                          {4, roles::kBack},
                          {5, roles::kBack},
                          {6, roles::kBack},
                          {0, roles::kTextCodeIndex[5]},
                          {1, roles::kTextCodeIndex[5]}};
    for (const Case& c : cases) {
        const int ink = roles::kTextCodeIndex[static_cast<std::size_t>(c.code)];
        EXPECT_GE(std::abs(Luminance(ink) - Luminance(c.paper)), 0.5)
            << "text code " << c.code << " (entry " << ink << ", " << At(ink).name << ") on entry " << c.paper;
        EXPECT_NE(At(ink).name.rfind("nation", 0), 0u) << "text code " << c.code << " is a country's colour";
    }
}

TEST(PaletteLayout, FixedPlacesAndMapColoursHoldTheirRoles) {
    struct Case {
        int index;
        std::string name;
    };
    const Case named[] = {{roles::kWhite, "white"},     {roles::kKey, "transparent key"},
                          {roles::kBack, "back colour"}, {roles::kBlack, "black"},
                          {roles::kPointerFrame, "selection"}, {roles::kZoneBoundary, "nation 3"}};
    for (const Case& c : named) EXPECT_EQ(At(c.index).name, c.name) << "entry " << c.index;
    EXPECT_EQ(At(roles::kWhite).r + At(roles::kWhite).g + At(roles::kWhite).b, 3 * 255);
    EXPECT_EQ(At(roles::kBlack).r + At(roles::kBlack).g + At(roles::kBlack).b, 0);
    EXPECT_EQ(At(roles::kOpenSea).name.rfind("sea ", 0), 0u) << At(roles::kOpenSea).name;
    // The boundaries and the pointer frame are drawn over the sea and the land.
    EXPECT_GE(Distance(roles::kZoneBoundary, roles::kOpenSea), 60);
    EXPECT_GE(Distance(roles::kPointerFrame, roles::kOpenSea), 60);
    // Pictures find their colours by name: every name is one entry's.
    std::set<std::string> names;
    for (const auto& c : Palette()) EXPECT_TRUE(names.insert(c.name).second) << "two entries named " << c.name;
}

// Hue in degrees, -60..300: the crimsons just short of red count as below it, so a scale
// that starts at red rises through orange, yellow and green to blue.
double Hue(int index) {
    const auto& c = At(index);
    const double r = c.r, g = c.g, b = c.b;
    const double hi = std::max({r, g, b}), d = hi - std::min({r, g, b});
    if (d == 0) return 0;
    double h = hi == r ? (g - b) / d : hi == g ? 2 + (b - r) / d : 4 + (r - g) / d;
    h *= 60;
    return h >= 300 ? h - 360 : h;
}

// The diplomacy map fills a country's shape with entry 200 + level / 2 of the opinion level
// 0..17 toward the chosen country (every pair starts at level 6, entry 203), and with 64..68
// for the treaty between them. A player reads the relations from hostile red to friendly blue
// with a neutral between, and tells the five treaty states apart at a glance.
TEST(PaletteLayout, TheDiplomacyMapsFillsReadAsTheirStates) {
    constexpr int kHostile = 200, kNeutral = 203, kFriendly = 208;
    for (int i = kHostile; i < kFriendly; ++i) {
        SCOPED_TRACE("entries " + std::to_string(i) + " (" + At(i).name + ") and " + std::to_string(i + 1) + " (" +
                     At(i + 1).name + ")");
        EXPECT_LT(Hue(i), Hue(i + 1)) << "the scale turns from warm to cool, one way";
        EXPECT_GE(Distance(i, i + 1), 40) << "neighbouring levels look different";
    }
    EXPECT_LE(Hue(kHostile), 10) << "the most hostile is red";
    EXPECT_GE(Hue(kFriendly), 180) << "the friendliest is blue";
    // Neutral is no shade of red, though it is also the warning text: an amber that reads.
    EXPECT_GE(Hue(kNeutral), 25) << At(kNeutral).name;
    EXPECT_LT(Hue(kNeutral), 60) << At(kNeutral).name;
    EXPECT_GE(Saturation(kNeutral), 100) << "the warning text still catches the eye";
    EXPECT_EQ(roles::kTextCodeIndex[2], kNeutral);

    struct Treaty {
        int entry;
        const char* state;
    };
    const Treaty treaties[] = {{64, "none"}, {65, "alliance"}, {66, "non-aggression"}, {67, "peace"}, {68, "war"}};
    for (const Treaty& a : treaties) {
        for (const Treaty& b : treaties) {
            if (a.entry < b.entry) {
                EXPECT_GE(Distance(a.entry, b.entry), 90) << a.state << " and " << b.state << " side by side";
            }
        }
    }
    EXPECT_LE(std::abs(Hue(68)), 10) << "war is red";
    for (const Treaty& t : treaties) {
        if (t.entry != 67) {
            EXPECT_LT(Saturation(67), Saturation(t.entry)) << "peace is the quietest, beside " << t.state;
        }
    }
}

} // namespace

namespace {

// The art takes a country's colour from the program's table, and refuses a palette that does
// not hold that country's colour there rather than painting it in another colour.
TEST(PaletteLayout, ArtRefusesAPaletteWithoutTheCountryAtItsPlace) {
    gfx::PaletteTable moved = Palette();
    std::swap(moved[roles::NationColourEntry(3)], moved[roles::NationColourEntry(4)]);
    for (int n = 0; n < roles::kCountryCount; ++n)
        EXPECT_EQ(kvtools::NationEntry(Palette(), n), roles::NationColourEntry(n)) << "country " << n;
    EXPECT_EQ(kvtools::NationEntry(moved, 5), roles::NationColourEntry(5));
    for (const int country : {3, 4, -1, roles::kCountryCount}) {
        const gfx::PaletteTable& palette = country == 3 || country == 4 ? moved : Palette();
        EXPECT_THROW(kvtools::NationEntry(palette, country), kvtools::GenError) << "country " << country;
    }
}

} // namespace

} // namespace palette_layout_test
