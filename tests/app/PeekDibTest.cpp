// The developer's bitmap peek: pictures by number, worlds' bitmaps by identity, edges marked
// on a copy, and nothing but the message for a number that names no bitmap.

#include "app/PeekDib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/DialogTestSupport.h"
#include "gfx/Dib.h"
#include "gfx/DibRegistry.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"

namespace peek_dib_test {

namespace {

// Each case swaps a private resource manager into the global gResourceMgr, calls PeekDib with a
// request and a recording shower, and then checks what was shown and which message boxes appeared.
// The recorder takes the place of the display, so a case can examine the bitmap, caption and
// options PeekDib passed on. Cases that need a bitmap from a world register one through NewGWorld
// and name it by its registered identity.
class PeekDibTest : public DialogFixture {
protected:
    // The address is taken in the body, after fResources is constructed; the destructor body puts
    // the old manager back before fResources is destroyed, so the global never points at a dead
    // member.
    PeekDibTest() : fSaved(gResourceMgr) { gResourceMgr = &fResources; }
    ~PeekDibTest() override { gResourceMgr = fSaved; }

    // The pixels are copied during the call because a bitmap made for the peek need not outlive
    // it. Afterwards dib serves only for comparing addresses.
    struct Shown {
        const CDib* dib;
        std::string caption;
        DibPeekOptions options;
        std::vector<std::uint8_t> bits;
    };
    DibPeekShower Recorder() {
        return [this](CDib* dib, const std::string& caption, const DibPeekOptions& options) {
            const std::uint8_t* bits = dib->Bits();
            fShown.push_back({dib, caption, options, std::vector<std::uint8_t>(bits, bits + dib->ImageSize())});
        };
    }

    TResourceMgr fResources;
    TResourceMgr* fSaved;
    std::vector<Shown> fShown;
};

TEST_F(PeekDibTest, APictureIsShownWithTheChosenOptionsAndThePeeksReferenceIsReturned) {
    CDib* picture = NewPaletteDib(712, 16, 8, false);
    ASSERT_NE(picture, nullptr);
    PeekDibRequest request;
    request.number = 712;
    request.outline = true;
    request.transparent = true;
    EXPECT_TRUE(PeekDib(request, Recorder()));
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_EQ(fShown[0].dib, picture);
    EXPECT_EQ(fShown[0].caption, "The DIB you requested");
    EXPECT_TRUE(fShown[0].options.outline);
    EXPECT_FALSE(fShown[0].options.fill);
    EXPECT_TRUE(fShown[0].options.transparent);
    EXPECT_EQ(fResources.ReferenceCount(712), 1) << "only the cache's own reference is left";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PeekDibTest, EdgesAreMarkedOnACopyAndTheWorldsMaskStaysAsItWas) {
    const Rect bounds{0, 0, 8, 8};
    GWorldPtr world = nullptr;
    NewGWorld(&world, 1, &bounds, nullptr, nullptr, 0);
    CDib* mask = world->dib;
    const int stride = mask->RowBytes();
    // The leftmost pixel is the top bit, so x = 3 is 0x80 >> 3 = 0x10.
    mask->Bits()[3 * stride] = 0x10; // one set pixel, x = 3, in memory row 3
    const std::vector<std::uint8_t> before(mask->Bits(), mask->Bits() + mask->ImageSize());
    // The expected result comes from a separate copy, made before the peek, so the original can
    // still be compared with `before`.
    CDib expected(*mask);
    ASSERT_TRUE(expected.MarkMaskEdges());

    PeekDibRequest request;
    request.number = RegisteredDibIdentity(mask);
    request.detectEdges = true;
    EXPECT_TRUE(PeekDib(request, Recorder()));
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_NE(fShown[0].dib, mask) << "a copy is shown";
    EXPECT_EQ(fShown[0].bits, std::vector<std::uint8_t>(expected.Bits(), expected.Bits() + expected.ImageSize()));
    // 0x28 is bits 0x20 and 0x08, x = 2 and x = 4; the set pixel at x = 3 is itself cleared.
    EXPECT_EQ(fShown[0].bits[3 * stride], 0x28) << "the neighbours left and right are marked";
    EXPECT_EQ(std::vector<std::uint8_t>(mask->Bits(), mask->Bits() + mask->ImageSize()), before);
    DisposeGWorld(world);
}

TEST_F(PeekDibTest, ANumberThatNamesNoBitmapShowsOnlyTheMessage) {
    const Rect bounds{0, 0, 4, 4};
    GWorldPtr world = nullptr;
    NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0);
    // The identity must be read while the world still exists; after DisposeGWorld it is a number
    // that once named a bitmap.
    const std::int32_t gone = RegisteredDibIdentity(world->dib);
    DisposeGWorld(world);
    for (const std::int32_t number : {-1, -70000, 713, 19999, gone, INT32_MAX}) {
        SCOPED_TRACE(number);
        // Boxes are cleared on each pass so that the count of one belongs to this number alone.
        fHeadless.boxes().clear();
        PeekDibRequest request;
        request.number = number;
        request.detectEdges = true;
        EXPECT_FALSE(PeekDib(request, Recorder()));
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, "You Fool!");
        EXPECT_EQ(Boxes()[0].caption, "That's No Dib");
    }
    EXPECT_TRUE(fShown.empty());
    EXPECT_EQ(fResources.CachedCount(), 0u);
}

} // namespace

} // namespace peek_dib_test
