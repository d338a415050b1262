/*
 * Checks the registry that gives a bitmap a number and finds the bitmap by it again. Creating a
 * world enters its bitmap and disposing of the world removes it, after which the number stays
 * unused.
 */
#include "gfx/DibRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "QDTestSupport.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"

namespace dib_registry_test {

using qdtest::DrawingTest;

namespace {

TEST_F(DrawingTest, AWorldsBitmapIsFoundByItsIdentityOnlyWhileTheWorldLives) {
    const Rect bounds{0, 0, 8, 8};
    GWorldPtr world = nullptr;
    NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0);
    ASSERT_NE(world, nullptr);
    CDib* dib = world->dib;
    const std::int32_t identity = RegisteredDibIdentity(dib);
    EXPECT_GE(identity, kFirstDibIdentity);
    EXPECT_EQ(FindRegisteredDib(identity), dib);

    DisposeGWorld(world);
    // Looked up by the saved number alone, since dib dangles once the world is gone.
    EXPECT_EQ(FindRegisteredDib(identity), nullptr);

    GWorldPtr next = nullptr;
    NewGWorld(&next, 1, &bounds, nullptr, nullptr, 0);
    EXPECT_GT(RegisteredDibIdentity(next->dib), identity) << "an identity is not given twice";
    DisposeGWorld(next);
}

TEST(DibRegistry, NumbersThatNameNoLivingBitmapFindNothing) {
    for (const std::int32_t number : {0, 1, kFirstDibIdentity - 1, -kFirstDibIdentity, INT32_MAX, INT32_MIN})
        EXPECT_EQ(FindRegisteredDib(number), nullptr) << number;
    EXPECT_EQ(RegisterDib(nullptr), 0);
    // Constructing a bitmap does not enter it, so its identity is 0, the same answer RegisterDib
    // gives for null.
    CDib unentered;
    EXPECT_EQ(RegisteredDibIdentity(&unentered), 0);
    UnregisterDib(&unentered); // ignored
}

} // namespace

} // namespace dib_registry_test
