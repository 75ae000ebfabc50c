// The game's icon, drawn in code.
#include "state/RgbaImage.h"

#include <gtest/gtest.h>

namespace {

TEST(RgbaImage, GameIconIsOpaqueInsideWithRoundedCorners) {
    for (int size : {16, 64, 256}) {
        RgbaImage icon = RgbaImage::gameIcon(size);
        ASSERT_EQ(icon.pixels.size(), size_t(size) * size * 4);
        EXPECT_EQ(icon.pixels[3], 0) << size;                                   // rounded corner
        EXPECT_EQ(icon.pixels[(size_t(size / 2) * size + size / 2) * 4 + 3], 255) << size;  // centre
    }
    EXPECT_TRUE(RgbaImage::gameIcon(0).empty());
}

}  // namespace
