// The PNG writer: libpng reads back what it wrote pixel for pixel; a failed write keeps the old file.
#include "platform/desktop/PngFile.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PrefsKillLoop.h"
#include "platform/desktop/DesktopPlatform.h"
#include "state/RgbaImage.h"

namespace {
namespace fs = std::filesystem;
using tonktest::TempDir;

struct Read {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes with libpng's own reader into 8-bit RGBA.
Read readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Read r;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return r;
    image.format = PNG_FORMAT_RGBA;
    r.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, r.rgba.data(), 0, nullptr)) return Read{};
    r.width = int(image.width);
    r.height = int(image.height);
    return r;
}

std::vector<uint8_t> pattern(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7 + 3);
    return px;
}

TEST(PngFile, RgbaPixelsReadBackExactly) {
    TempDir dir;
    for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {200, 201}}) {
        const auto px = pattern(w, h);
        const fs::path file = dir.path() / "p.png";
        ASSERT_TRUE(platform::writePngRgba(file.string(), px.data(), w, h)) << w;
        Read r = readPng(file);
        EXPECT_EQ(r.width, w);
        EXPECT_EQ(r.height, h);
        EXPECT_EQ(r.rgba, px) << w << "x" << h;
    }
}

TEST(PngFile, EncodedInMemoryIsTheFileItWrites) {
    TempDir dir;
    const auto px = pattern(9, 4);
    const fs::path file = dir.path() / "m.png";
    ASSERT_TRUE(platform::writePngRgba(file.string(), px.data(), 9, 4));
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> onDisk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(platform::encodePngRgba(px.data(), 9, 4), onDisk);
    EXPECT_TRUE(platform::encodePngRgba(px.data(), 9, 0).empty());
}

TEST(PngFile, ArgbPixelsWithARowPitchBecomeRgba) {
    TempDir dir;
    // Two rows of two pixels, stored three pixels apart; the third pixel of a row is not picture.
    const uint32_t argb[] = {0xFF102030, 0x80405060, 0xDEADBEEF, 0x00FFFFFF, 0xFF000000, 0xDEADBEEF};
    const fs::path file = dir.path() / "a.png";
    ASSERT_TRUE(platform::writePngArgb(file.string(), argb, 2, 2, 3));
    Read r = readPng(file);
    EXPECT_EQ(r.rgba, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80,
                                            0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF}));
}

TEST(PngFile, ReplacesAnEarlierFileAndAFailedWriteKeepsIt) {
    TempDir dir;
    const fs::path file = dir.path() / "icon.png";
    { std::ofstream(file) << "stale"; }
    const auto px = pattern(4, 4);
    ASSERT_TRUE(platform::writePngRgba(file.string(), px.data(), 4, 4));
    EXPECT_EQ(readPng(file).rgba, px);
    // An empty picture or a missing folder fails and leaves the file as it was.
    EXPECT_FALSE(platform::writePngRgba(file.string(), px.data(), 0, 4));
    EXPECT_FALSE(platform::writePngRgba((dir.path() / "missing" / "x.png").string(), px.data(), 4, 4));
    EXPECT_EQ(readPng(file).rgba, px);
    // A folder in the file's place cannot be replaced.
    fs::create_directories(dir.path() / "taken.png");
    EXPECT_FALSE(platform::writePngRgba((dir.path() / "taken.png").string(), px.data(), 4, 4));
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken.png"));
    for (auto& e : fs::directory_iterator(dir.path())) EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST(PngFile, TheDesktopWritesTheGameIconThroughIt) {
    TempDir dir;
    platform::DesktopPlatform::Options options;
    options.dataDir = dir.path() / "data";
    options.cacheDir = dir.path() / "cache";
    platform::DesktopPlatform p(options);
    const RgbaImage icon = RgbaImage::gameIcon(64);
    const fs::path file = fs::path(p.cacheDir()) / "icon.png";
    ASSERT_TRUE(p.writePng(file.string(), icon.pixels.data(), icon.width, icon.height));
    Read r = readPng(file);
    EXPECT_EQ(r.width, 64);
    EXPECT_EQ(r.rgba, icon.pixels);
}

}  // namespace
