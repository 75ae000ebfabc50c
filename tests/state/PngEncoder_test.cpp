// The PNG writer: a real PNG that a decoder of stored deflate blocks reads back pixel for pixel.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "state/PngEncoder.h"

namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

struct Decoded {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<std::string> chunks;
};

// Walks the chunks (checking every CRC) and inflates stored blocks (checking the Adler sum).
Decoded decode(const std::vector<uint8_t>& png) {
    Decoded d;
    const uint8_t sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() > 8 && std::equal(sig, sig + 8, png.begin()));
    std::vector<uint8_t> z;
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t len = be32(png, at);
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        EXPECT_EQ(PngEncoder::crc32(png.data() + at + 4, len + 4), be32(png, at + 8 + len)) << type;
        d.chunks.push_back(type);
        if (type == "IHDR") {
            d.width = be32(png, at + 8);
            d.height = be32(png, at + 12);
            EXPECT_EQ(png[at + 16], 8);  // bit depth
            EXPECT_EQ(png[at + 17], 6);  // RGBA
        }
        if (type == "IDAT") z.insert(z.end(), png.begin() + at + 8, png.begin() + at + 8 + len);
        at += 12 + len;
    }
    EXPECT_GE(z.size(), 6u);
    EXPECT_EQ(((z[0] << 8) | z[1]) % 31, 0);  // zlib header check bits
    std::vector<uint8_t> raw;
    size_t p = 2;
    for (bool last = false; !last;) {
        last = z[p] & 1;
        EXPECT_EQ(z[p] & 6, 0);  // stored block
        uint16_t len = static_cast<uint16_t>(z[p + 1] | (z[p + 2] << 8));
        uint16_t nlen = static_cast<uint16_t>(z[p + 3] | (z[p + 4] << 8));
        EXPECT_EQ(static_cast<uint16_t>(~len), nlen);
        raw.insert(raw.end(), z.begin() + p + 5, z.begin() + p + 5 + len);
        p += 5 + len;
    }
    EXPECT_EQ(PngEncoder::adler32(raw.data(), raw.size()), be32(z, p));
    const size_t stride = d.width * 4;
    for (size_t y = 0; y < d.height; ++y) {
        EXPECT_EQ(raw[y * (stride + 1)], 0);  // filter none
        d.pixels.insert(d.pixels.end(), raw.begin() + y * (stride + 1) + 1, raw.begin() + (y + 1) * (stride + 1));
    }
    return d;
}

TEST(PngEncoder, KnownChecksums) {
    const std::string s = "123456789";
    EXPECT_EQ(PngEncoder::crc32(reinterpret_cast<const uint8_t*>(s.data()), s.size()), 0xCBF43926u);
    const std::string w = "Wikipedia";
    EXPECT_EQ(PngEncoder::adler32(reinterpret_cast<const uint8_t*>(w.data()), w.size()), 0x11E60398u);
}

TEST(PngEncoder, RoundTripsPixelsSmallAndAcrossSeveralDeflateBlocks) {
    for (int size : {1, 3, 200}) {  // 200 × 200 × 4 needs three stored blocks
        RgbaImage img;
        img.width = size;
        img.height = size + 1;
        for (int i = 0; i < img.width * img.height * 4; ++i) img.pixels.push_back(static_cast<uint8_t>(i * 7 + 3));
        Decoded d = decode(PngEncoder::encode(img));
        EXPECT_EQ(d.width, static_cast<uint32_t>(img.width));
        EXPECT_EQ(d.height, static_cast<uint32_t>(img.height));
        EXPECT_EQ(d.pixels, img.pixels);
        EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    }
}

TEST(PngEncoder, RefusesAnEmptyOrInconsistentImage) {
    EXPECT_TRUE(PngEncoder::encode(RgbaImage{}).empty());
    RgbaImage bad;
    bad.width = bad.height = 4;
    bad.pixels.resize(10);
    EXPECT_TRUE(PngEncoder::encode(bad).empty());
}

TEST(PngEncoder, GameIconIsOpaqueInsideAndWritesToAFile) {
    RgbaImage icon = RgbaImage::gameIcon(64);
    ASSERT_EQ(icon.pixels.size(), 64u * 64 * 4);
    EXPECT_EQ(icon.pixels[3], 0);                            // rounded corner
    EXPECT_EQ(icon.pixels[(32 * 64 + 32) * 4 + 3], 255);     // centre
    auto dir = std::filesystem::temp_directory_path() / "tonk-png-test";
    std::filesystem::remove_all(dir);
    std::string path = (dir / "sub" / "icon.png").string();
    ASSERT_TRUE(PngEncoder::writeFile(icon, path));
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(bytes, PngEncoder::encode(icon));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A folder where the file should be cannot be replaced.
    std::filesystem::create_directories(dir / "taken.png");
    EXPECT_FALSE(PngEncoder::writeFile(icon, (dir / "taken.png").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
