/*
 * Exercises TResourceMgr, and the free functions that reach it through gResourceMgr, against small
 * packs written to a scratch folder for the run. The fixture builds a picture pack and a string
 * pack, opens both and swaps its manager into gResourceMgr, which it restores afterwards. Tests
 * using the fixture follow pictures from lookup through reference counts to release, check the
 * palette taken from picture 950, and read strings by number, list and template. The remaining
 * tests make their own manager, to see it without libraries or with a pack of large pictures.
 * Counts of missing pictures and strings live outside the manager, so tests that compare them
 * reset them first.
 */
#include "gfx/ResourceMgr.h"

#include "gfx/Dib.h"
#include "pack/PackWriter.h"
#include "port/plat/Tallies.h"

#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace resource_mgr_test {

using gfx::PackType;

namespace {

// The change of letter at 150 makes a cut visible: the first 255 characters are 150 times 'a' and
// then 105 times 'b'.
const std::string kLong300 = std::string(150, 'a') + std::string(150, 'b');
const std::string kLong5000(5000, 'z');

// A picture pack and a string pack in a scratch folder, opened by a manager that is also
// installed as gResourceMgr for the free functions.
class ResourceMgrTest : public ::testing::Test {
protected:
    // The pictures differ in width, so a test can tell from Width() which entry a lookup found.
    // The ASSERTs keep a test body from running on packs that were only partly built or opened.
    void SetUp() override {
        gfx::PackWriter pictures;
        ASSERT_TRUE(pictures.add(PackType::Bitmap, 950, packtest::MakeBitmap(8, 4, 1)));
        ASSERT_TRUE(pictures.add(PackType::Bitmap, 1234, packtest::MakeBitmap(12, 3, 2)));
        // Name "77.BMP" and number 77 are separate entries, 7 and 5 pixels wide, so that the order
        // of lookup shows in the width.
        ASSERT_TRUE(pictures.add(PackType::Bitmap, "77.BMP", packtest::MakeBitmap(7, 7, 3)));
        ASSERT_TRUE(pictures.add(PackType::Bitmap, 77, packtest::MakeBitmap(5, 5, 4)));
        ASSERT_TRUE(pictures.add(PackType::Bitmap, 0xFFFF, packtest::MakeBitmap(2, 2, 5))); // picture -1
        gfx::PackWriter strings;
        ASSERT_TRUE(strings.addString(4503, "list 45, index 3"));
        ASSERT_TRUE(strings.addString(4504, "list 45, index 4"));
        ASSERT_TRUE(strings.addString(4600, "[1] trades [2] with [1]"));
        ASSERT_TRUE(strings.addString(12345, kLong300));
        ASSERT_TRUE(strings.addString(700000, kLong5000));
        ASSERT_TRUE(strings.addString(4505, "")); // an entry left empty on purpose
        picturePath = dir.write("pictures.kpk", pictures.finish());
        stringPath = dir.write("strings.kpk", strings.finish());
        ASSERT_NE(mgr.OpenPictureLibrary(picturePath), nullptr) << mgr.LastError();
        ASSERT_NE(mgr.OpenStringLibrary(stringPath), nullptr) << mgr.LastError();
        // The old pointer is saved right before the swap, so that TearDown can put it back.
        // TearDown runs before the fixture's members are destroyed, so gResourceMgr is off mgr by
        // the time mgr goes.
        previous = gResourceMgr;
        gResourceMgr = &mgr;
    }
    void TearDown() override { gResourceMgr = previous; }

    // Returns the text found for a list and index. Starting from "stale" proves that the call
    // replaces the string even when there is no such entry. The result 1 is expected for missing
    // entries too, so it does not tell found from missing. EXPECT is used since ASSERT needs a
    // function returning void.
    std::string Ind(std::int16_t list, std::int16_t index) {
        std::string s = "stale";
        EXPECT_EQ(mgr.GetIndString(s, list, index), 1);
        return s;
    }
    std::string Str(std::int32_t id) {
        std::string s = "stale";
        EXPECT_EQ(mgr.GetString(s, id), 1);
        return s;
    }

    // Declared before mgr and therefore destroyed after it: the folder object outlives the manager
    // that opened packs in it.
    packtest::Scratch dir;
    std::string picturePath, stringPath;
    TResourceMgr mgr;
    TResourceMgr* previous = nullptr;
};

} // namespace

TEST_F(ResourceMgrTest, PictureStaysCachedExactlyWhileReferenced) {
    CDib* first = mgr.GetPicture(950);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 8);
    // A second lookup hands out the same bitmap and counts as another holder, so two releases are
    // needed below.
    EXPECT_EQ(mgr.GetPicture(950), first);
    EXPECT_EQ(mgr.ReferenceCount(950), 2);

    mgr.ReleasePictureById(950);
    EXPECT_EQ(mgr.ReferenceCount(950), 1) << "one holder is left";
    mgr.ReleasePictureById(950);
    EXPECT_EQ(mgr.ReferenceCount(950), 0);
    EXPECT_EQ(mgr.CachedCount(), 0u);

    CDib* fresh = mgr.GetPicture(950);
    // Only width and count are checked on the new bitmap. Its address is not compared with first,
    // which must not be used once the last reference is gone.
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Width(), 8);
    EXPECT_EQ(mgr.ReferenceCount(950), 1);
}

TEST_F(ResourceMgrTest, RetainAndReleaseByBitmapOrIdIgnoreWhatIsNotCached) {
    CDib* dib = mgr.GetPicture(1234);
    ASSERT_NE(dib, nullptr);
    // Retaining by bitmap and by id act on the same count: 1 from GetPicture and 2 retains make 3,
    // and two releases leave 1.
    mgr.RetainPictureByDib(dib);
    mgr.RetainPicture(1234);
    EXPECT_EQ(mgr.ReferenceCount(1234), 3);
    mgr.ReleasePictureByDib(dib);
    mgr.ReleasePictureByDib(dib);
    EXPECT_EQ(mgr.ReferenceCount(1234), 1);

    // A bitmap on the stack that the manager does not know. Releasing it must leave it alone, as
    // deleting it would be an error. The count of 1 below also shows that retaining the unknown id
    // 4242 neither loaded nor added anything.
    CDib stranger;
    mgr.RetainPicture(4242);
    mgr.ReleasePictureById(4242);
    mgr.RetainPictureByDib(&stranger);
    mgr.ReleasePictureByDib(&stranger);
    mgr.ReleasePictureByDib(nullptr);
    EXPECT_EQ(mgr.CachedCount(), 1u);
    mgr.ReleasePictureByDib(dib);
    EXPECT_EQ(mgr.CachedCount(), 0u);
}

TEST_F(ResourceMgrTest, NamedPictureComesBeforeNumberedOne) {
    struct Case {
        std::int16_t id;
        int width; // 0: no such picture
    } const cases[] = {
        {77, 7},   // both "77.BMP" and number 77: the named one
        {1234, 12}, // only by number
        {-1, 2},   // looked up as the unsigned number 65535
        {4242, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The references taken here are not given back; each test has its own manager, so they do
        // not reach another test.
        CDib* dib = mgr.GetPicture(c.id);
        if (c.width == 0) {
            EXPECT_EQ(dib, nullptr);
            EXPECT_EQ(mgr.ReferenceCount(c.id), 0) << "a missing picture is not cached";
        } else {
            ASSERT_NE(dib, nullptr);
            EXPECT_EQ(dib->Width(), c.width);
        }
    }
}

TEST_F(ResourceMgrTest, GamePaletteIsBuiltOnceAndLeavesPicture950Uncached) {
    CDibPalette* palette = mgr.GetGamePalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(mgr.GetGamePalette(), palette);
    // Building the palette needs picture 950 for a moment, but no reference to it may remain.
    EXPECT_EQ(mgr.ReferenceCount(950), 0);
    ASSERT_EQ(palette->GetEntryCount(), 256);
    const PaletteEntry e = palette->Entries()[200];
    EXPECT_EQ(e.red, 200);
    EXPECT_EQ(e.green, 55);
    EXPECT_EQ(e.blue, 100);
    ASSERT_NE(mgr.GetGamePaletteEntries(), nullptr);
    EXPECT_EQ(mgr.GetGamePaletteEntries()->size(), 256u);
}

TEST_F(ResourceMgrTest, GamePaletteLeavesAHeldPicture950AsItWas) {
    // Here the picture is already held when the palette is built. The count must come back to 1,
    // not 0, or the holder would be left with a released bitmap.
    CDib* held = mgr.GetPicture(950);
    ASSERT_NE(mgr.GetGamePalette(), nullptr);
    EXPECT_EQ(mgr.ReferenceCount(950), 1);
    EXPECT_EQ(mgr.GetPicture(950), held);
}

TEST_F(ResourceMgrTest, StringsByListAndIndexAndByNumberWithTheirLimits) {
    // A list entry is stored under list * 100 + index: 45 and 3 give 4503, 123 and 45 give 12345.
    // The same long string can thus be read both ways below, once cut and once whole.
    EXPECT_EQ(Ind(45, 3), "list 45, index 3");
    EXPECT_EQ(Ind(45, 4), "list 45, index 4");
    EXPECT_EQ(Ind(123, 45), kLong300.substr(0, 255)) << "a list lookup is cut to 255 characters";
    EXPECT_EQ(Str(12345), kLong300) << "a lookup by number is not";
    // Lookup by number has a limit as well, at 4095 characters, which the 5000 character string
    // exceeds.
    EXPECT_EQ(Str(700000), kLong5000.substr(0, 4095));
    EXPECT_EQ(Ind(45, 9), "") << "a missing entry is empty";
    EXPECT_EQ(Ind(-45, 3), "");
    EXPECT_EQ(Str(-1), "");
}

TEST_F(ResourceMgrTest, PackedIdsAndTemplates) {
    std::string s;
    // A packed id holds the list in the high byte and the index in the low byte: 45 << 8 | 3 is
    // 11523, which leads to string 4503. The shift binds tighter than the bar, so no brackets are
    // needed.
    GetIndStringPacked(s, 45 << 8 | 3);
    EXPECT_EQ(s, "list 45, index 3");

    const std::vector<std::string> args = {"Ruthenia", "coal"};
    // Arguments are numbered from 1. A single digit with no argument behind it is replaced by
    // nothing, which leaves the spaces around it; a letter, two digits or an unclosed bracket stay
    // as written.
    struct Case {
        const char* templ;
        const char* expect;
    } const cases[] = {
        {"[1] sells [2].", "Ruthenia sells coal."},
        {"[2][1]", "coalRuthenia"},
        {"[0] and [3] name no argument", " and  name no argument"},
        {"[x] [12] [1", "[x] [12] [1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        ExpandTemplate(s, c.templ, args);
        EXPECT_EQ(s, c.expect) << c.templ;
    }

    // The template is string 4600, "[1] trades [2] with [1]". Its arguments are packed ids too,
    // looked up as 4503 and 4504, and the first is used twice.
    const std::uint16_t argIds[] = {45 << 8 | 3, 45 << 8 | 4};
    ExpandTemplateFromStrings(s, 46 << 8 | 0, argIds);
    EXPECT_EQ(s, "list 45, index 3 trades list 45, index 4 with list 45, index 3");
}

TEST_F(ResourceMgrTest, PaletteIndexColoursBecomeRgbOnceThePaletteExists) {
    // Must come before GetGamePalette: without a palette the value comes back unchanged.
    EXPECT_EQ(PaletteIndexToRGB(0x01000000u | 200), 0x01000000u | 200) << "no palette yet";
    ASSERT_NE(mgr.GetGamePalette(), nullptr);
    // Top byte 01 marks a palette index, here 200. The result has top byte 02 and then blue 0x64
    // (100), green 0x37 (55) and red 0xC8 (200), the colours of entry 200. Values with top byte 00
    // or 02 pass through.
    EXPECT_EQ(PaletteIndexToRGB(0x01000000u | 200), 0x02643700u | 200);
    EXPECT_EQ(PaletteIndexToRGB(0x00123456u), 0x00123456u) << "an RGB value stays";
    EXPECT_EQ(PaletteIndexToRGB(0x02123456u), 0x02123456u);
}

TEST_F(ResourceMgrTest, NewPaletteDibIsCachedWithTheGamePalette) {
    // No palette was asked for earlier in this test, so the call has to get the game palette
    // itself. The new bitmap is cached under the given id with one reference, which the caller
    // must release.
    CDib* dib = NewPaletteDib(-5, 30, 10, false);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(mgr.ReferenceCount(-5), 1);
    EXPECT_EQ(dib->Width(), 30);
    // Rows are padded to a multiple of 4 bytes: 30 pixels take 32, and 10 rows make 320.
    EXPECT_EQ(dib->ImageSize(), 320u);
    const std::uint8_t* bits = static_cast<const CDib*>(dib)->Bits();
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[255], 255);
    // The ramp runs on through the whole buffer, row padding included, and wraps at 256, so byte
    // 300 holds 44.
    EXPECT_EQ(bits[300], 300 % 256);
    EXPECT_EQ(dib->ColorTable()[200].green, 55) << "colours of the game palette";

    CDib* pattern = NewPaletteDib(-6, 9, 9, true);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(*pattern->PixelAddress(4, 2), 16) << "background is the transparent key";
    EXPECT_EQ(*pattern->PixelAddress(4, 4), 8) << "the diagonals cross in the middle";

    // A width of 0 gives no bitmap and caches nothing; the zero CachedCount at the end covers id
    // -7 as well.
    EXPECT_EQ(NewPaletteDib(-7, 0, 5, false), nullptr);
    mgr.ReleasePictureByDib(dib);
    mgr.ReleasePictureByDib(pattern);
    EXPECT_EQ(mgr.CachedCount(), 0u);
}

TEST_F(ResourceMgrTest, AddPictureToATakenIdAddsAReferenceAndDropsTheOffer) {
    CDib* cached = mgr.GetPicture(1234);
    // The offered bitmap is deleted (a leak or double delete would show under the sanitizer).
    EXPECT_EQ(AddPicture(1234, new CDib(4, 4, 8)), cached);
    EXPECT_EQ(mgr.ReferenceCount(1234), 2);
    // Offering the bitmap that is already cached under the id only adds a reference. It must not
    // be deleted like the other offer, since it is the cached one.
    EXPECT_EQ(AddPicture(1234, cached), cached);
    EXPECT_EQ(mgr.ReferenceCount(1234), 3);
    CDib* own = new CDib(3, 3, 8);
    // Id 600 is free, so the manager keeps this very bitmap with one reference, and the test must
    // not delete it.
    EXPECT_EQ(AddPicture(600, own), own);
    EXPECT_EQ(mgr.ReferenceCount(600), 1);
}

// The game palette is asked for before the picture library is open (the program's cursors
// fall back to a grey ramp then): that wait is not a missing picture.
TEST(ResourceMgrLibraryTest, AskingForThePaletteBeforeThePicturesAreOpenIsNotTallied) {
    // The tallies outlive any one manager, so they are cleared before the test, and again after it
    // to leave no count behind.
    plat::ResetTallies();
    TResourceMgr mgr;
    EXPECT_EQ(mgr.GetGamePalette(), nullptr);
    EXPECT_EQ(plat::RunTallies().missingPictures, 0u);
    EXPECT_EQ(mgr.GetPicture(950), nullptr) << "asked for to be drawn";
    EXPECT_EQ(plat::RunTallies().missingPictures, 1u);
    plat::ResetTallies();
}

TEST(ResourceMgrLibraryTest, WithoutLibrariesEveryLookupFindsNothing) {
    packtest::Scratch dir;
    TResourceMgr mgr;
    EXPECT_EQ(mgr.GetPicture(950), nullptr);
    EXPECT_EQ(mgr.GetGamePalette(), nullptr);
    std::string s = "stale";
    mgr.GetIndString(s, 45, 3);
    EXPECT_EQ(s, "");

    // A file that is there but is no pack, and below a path where nothing was written, both make
    // the open call return null. LastError names the file, and lookups go on finding nothing.
    EXPECT_EQ(mgr.OpenPictureLibrary(dir.write("bad.kpk", std::string("not a pack at all, not at all"))), nullptr);
    EXPECT_NE(mgr.LastError().find("bad.kpk"), std::string::npos) << mgr.LastError();
    EXPECT_EQ(mgr.OpenStringLibrary(dir.file("none.kpk")), nullptr);
    EXPECT_EQ(mgr.GetPicture(950), nullptr);
}

// A picture or string asked for to be shown and not in the packs is counted in the run's
// tallies; one that is there, an entry left empty, and the lookups made to probe are not.
TEST_F(ResourceMgrTest, OnlyAPictureOrStringShownAndMissingIsTallied) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table capture nothing and get the
        // manager as an argument.
        void (*lookUp)(TResourceMgr&);
        std::uint32_t pictures;
        std::uint32_t strings;
        std::int32_t named; // the id the tallies name, 0: none
    };
    // The missing list entry 46, 1 and its packed form both count as string 4601, that is 46 * 100
    // + 1. Rows that get a picture also release it, because the loop expects an empty cache after
    // each row.
    const std::vector<Case> cases{
        {"picture there", [](TResourceMgr& m) { m.ReleasePictureByDib(m.GetPicture(1234)); }, 0, 0, 0},
        {"picture by name", [](TResourceMgr& m) { m.ReleasePictureByDib(m.GetPicture(77)); }, 0, 0, 0},
        {"picture missing", [](TResourceMgr& m) { EXPECT_EQ(m.GetPicture(4321), nullptr); }, 1, 0, 4321},
        {"picture missing twice", [](TResourceMgr& m) { m.GetPicture(4321); m.GetPicture(4321); }, 2, 0, 4321},
        {"optional picture missing", [](TResourceMgr& m) { EXPECT_EQ(m.GetOptionalPicture(4321), nullptr); }, 0, 0, 0},
        {"optional picture there",
         [](TResourceMgr& m) {
             CDib* dib = m.GetOptionalPicture(1234);
             EXPECT_NE(dib, nullptr);
             m.ReleasePictureByDib(dib);
         }, 0, 0, 0},
        {"probing pictures",
         [](TResourceMgr& m) {
             EXPECT_TRUE(m.HasPicture(1234));
             EXPECT_TRUE(m.HasPicture(77));
             EXPECT_FALSE(m.HasPicture(4321));
             EXPECT_EQ(m.CachedCount(), 0u) << "a probe loads nothing";
         }, 0, 0, 0},
        {"string there", [](TResourceMgr& m) { std::string s; m.GetString(s, 4503); }, 0, 0, 0},
        {"string left empty", [](TResourceMgr& m) { std::string s; m.GetString(s, 4505); }, 0, 0, 0},
        {"string missing", [](TResourceMgr& m) { std::string s; m.GetString(s, 4599); }, 0, 1, 4599},
        {"list entry missing", [](TResourceMgr& m) { std::string s; m.GetIndString(s, 46, 1); }, 0, 1, 4601},
        {"packed entry missing", [](TResourceMgr&) { std::string s; GetIndStringPacked(s, 46 << 8 | 1); }, 0, 1, 4601},
        {"optional string missing",
         [](TResourceMgr& m) {
             std::string s = "stale";
             EXPECT_FALSE(m.GetOptionalString(s, 4599));
             EXPECT_EQ(s, "");
         }, 0, 0, 0},
        {"optional string there",
         [](TResourceMgr& m) {
             std::string s;
             EXPECT_TRUE(m.GetOptionalString(s, 4503));
             EXPECT_EQ(s, "list 45, index 3");
             EXPECT_TRUE(m.GetOptionalString(s, 4505)) << "an empty entry is there";
         }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::ResetTallies();
        c.lookUp(mgr);
        const plat::Tallies& t = plat::RunTallies();
        EXPECT_EQ(t.missingPictures, c.pictures);
        EXPECT_EQ(t.missingStrings, c.strings);
        // No row misses both kinds, so the expected picture count decides which list holds the id.
        // For rows that miss nothing the list is not looked at.
        const auto& names = c.pictures ? t.firstMissingPictures : t.firstMissingStrings;
        if (c.named) {
            ASSERT_FALSE(names.empty());
            EXPECT_EQ(names.front(), c.named);
        }
        EXPECT_EQ(mgr.CachedCount(), 0u) << "every reference taken was given back";
    }
    plat::ResetTallies();
}

// The pixels of released pictures rest in memory up to the budget, the longest released
// giving their pages back first; a picture asked for again leaves the rest, and one whose
// pages went back reads its pixels again from the pack.
TEST(ResourceMgrRestTest, ReleasedPicturesRestUpToTheBudgetTheLongestReleasedGoingFirst) {
    constexpr int kSide = 512;
    constexpr std::size_t kBytes = std::size_t{kSide} * kSide;
    constexpr auto kFit = static_cast<std::int16_t>(TResourceMgr::kRestingBytes / kBytes);
    // The budget must be a whole number of pictures, so that a full rest equals kRestingBytes
    // exactly and the steps can compare for equality.
    static_assert(kFit >= 3 && TResourceMgr::kRestingBytes % kBytes == 0);
    // The value is cut to 8 bits. As 7 is odd, ids less than 256 apart get different fills, so
    // pixels of a wrong picture would show.
    const auto fill = [](std::int16_t id) { return static_cast<std::uint8_t>(id * 7 + 1); };
    gfx::PackWriter pictures;
    for (std::int16_t id = 1; id <= kFit + 2; ++id)
        ASSERT_TRUE(pictures.add(PackType::Bitmap, static_cast<std::uint16_t>(id), packtest::MakeBitmap(kSide, kSide, fill(id))));
    packtest::Scratch dir;
    TResourceMgr mgr;
    ASSERT_NE(mgr.OpenPictureLibrary(dir.write("large.kpk", pictures.finish())), nullptr) << mgr.LastError();
    // Takes a reference and keeps it, so each call needs a later release. The first, middle and
    // last bytes are compared, to catch pixels read back only in part.
    const auto shows = [&](std::int16_t id) {
        const CDib* dib = mgr.GetPicture(id);
        const bool right = dib && dib->ImageSize() == kBytes && dib->Bits()[0] == fill(id) && dib->Bits()[kBytes / 2] == fill(id) &&
                           dib->Bits()[kBytes - 1] == fill(id);
        return right;
    };
    // Two pictures more than the budget holds are loaded and held, so that later releases can push
    // others out.
    for (std::int16_t id = 1; id <= kFit + 2; ++id) ASSERT_TRUE(shows(id)) << id;
    EXPECT_EQ(mgr.RestingBytes(), 0u) << "nothing rests while it is held";

    struct Step {
        const char* what;
        std::function<void()> act;
        std::size_t resting;
    };
    // The steps share one manager and must run in this order. Releasing 1 to kFit fills the
    // budget, and kFit + 1 pushes out 1. Asking for 2 takes it out of the rest; asking for 1 reads
    // the pack and leaves the total alone. Releasing kFit + 2 fills the budget again.
    const std::vector<Step> steps{
        {"as many as fit released", [&] { for (std::int16_t id = 1; id <= kFit; ++id) mgr.ReleasePictureById(id); },
         TResourceMgr::kRestingBytes},
        {"one more released: the first goes", [&] { mgr.ReleasePictureById(kFit + 1); }, TResourceMgr::kRestingBytes},
        {"a resting one asked for again", [&] { EXPECT_TRUE(shows(2)); }, TResourceMgr::kRestingBytes - kBytes},
        {"the first asked for again, from the pack", [&] { EXPECT_TRUE(shows(1)); }, TResourceMgr::kRestingBytes - kBytes},
        {"the last released", [&] { mgr.ReleasePictureById(kFit + 2); }, TResourceMgr::kRestingBytes},
        {"both held ones released: the oldest resting go", [&] {
             // The budget is full with 3 to kFit + 2 resting, so releasing 1 pushes out 3 and
             // releasing 2 pushes out 4. The total stays the same.
             mgr.ReleasePictureById(1);
             mgr.ReleasePictureById(2);
         }, TResourceMgr::kRestingBytes},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(mgr.RestingBytes(), step.resting);
    }
    // Resting pictures do not count as cached: the budget is full here, yet no picture has a
    // holder.
    EXPECT_EQ(mgr.CachedCount(), 0u);
    // Goes through pictures that still rest and others whose pages went back, and the caller
    // cannot tell them apart by their pixels. Each is released at once, which keeps changing what
    // rests as the loop runs.
    for (std::int16_t id = 1; id <= kFit + 2; ++id) {
        EXPECT_TRUE(shows(id)) << id << ": the pixels are the pack's, resting or read again";
        mgr.ReleasePictureById(id);
    }
}

} // namespace resource_mgr_test
