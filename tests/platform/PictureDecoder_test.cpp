#include "platform/desktop/PictureDecoder.h"

#include <cstdio>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include "platform/TestPictures.h"

namespace {
using platform::decodePicture;
using platform::PictureLimits;

std::string jpegFile(int w, int h) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(w) * 3, 200);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<char*>(buf), size);
    jpeg_destroy_compress(&c);
    free(buf);
    return out;
}

// A JPEG whose frame header claims w × h.
std::string jpegClaiming(int w, int h) {
    std::string j = jpegFile(8, 8);
    const size_t sof = j.find("\xff\xc0");
    j[sof + 5] = char(h >> 8);
    j[sof + 6] = char(h);
    j[sof + 7] = char(w >> 8);
    j[sof + 8] = char(w);
    return j;
}

TEST(PictureDecoder, DecodesPngAndJpegToRgba) {
    auto png = decodePicture(tonktest::pngFile(3, 2, 0x11223344));
    ASSERT_TRUE(png.ok()) << png.error;
    EXPECT_EQ(png.picture.width, 3);
    EXPECT_EQ(png.picture.height, 2);
    ASSERT_EQ(png.picture.rgba.size(), 3u * 2 * 4);
    EXPECT_EQ(png.picture.rgba[0], 0x11);
    EXPECT_EQ(png.picture.rgba[3], 0x44);
    auto jpg = decodePicture(jpegFile(16, 9));
    ASSERT_TRUE(jpg.ok()) << jpg.error;
    EXPECT_EQ(jpg.picture.width, 16);
    EXPECT_EQ(jpg.picture.height, 9);
    EXPECT_EQ(jpg.picture.rgba.size(), 16u * 9 * 4);
    EXPECT_EQ(jpg.picture.rgba[3], 255);
}

TEST(PictureDecoder, RefusesWhatItCannotOrShouldNotDecode) {
    const std::string png = tonktest::pngFile(32, 32);
    const std::string jpg = jpegFile(32, 32);
    PictureLimits small;
    small.maxBytes = 100;
    struct Case { const char* what; std::string bytes; PictureLimits limits; };
    const Case cases[] = {
        {"png claiming 100000 x 100000", tonktest::pngClaiming(100000, 100000), {}},
        {"png claiming 4097 x 1", tonktest::pngClaiming(4097, 1), {}},
        {"jpeg claiming 60000 x 60000", jpegClaiming(60000, 60000), {}},
        {"truncated png", png.substr(0, png.size() / 2), {}},
        {"png cut just before its end", png.substr(0, png.size() - 20), {}},
        {"truncated jpeg", jpg.substr(0, jpg.size() / 2), {}},
        {"png signature only", png.substr(0, 8), {}},
        {"jpeg marker only", "\xff\xd8\xff", {}},
        {"over the byte cap", png, small},
        {"gif", "GIF89a\x01\x00\x01\x00", {}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = decodePicture(c.bytes, c.limits);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.picture.rgba.empty());
    }
}

TEST(PictureDecoder, TheSideLimitIsInclusive) {
    PictureLimits l;
    l.maxSide = 32;
    EXPECT_TRUE(decodePicture(tonktest::pngFile(32, 32), l).ok());
    EXPECT_FALSE(decodePicture(tonktest::pngFile(33, 32), l).ok());
}

}  // namespace
