#pragma once
// Picture files for download tests: real PNGs of a size, and broken ones.
#include <cstdint>
#include <string>

#include "state/PngEncoder.h"
#include "state/RgbaImage.h"

namespace tonktest {

// A PNG of w × h pixels in one colour.
inline std::string pngFile(int w, int h, uint32_t rgba = 0x2080c0ff) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = uint8_t(rgba >> 24);
        img.pixels[i + 1] = uint8_t(rgba >> 16);
        img.pixels[i + 2] = uint8_t(rgba >> 8);
        img.pixels[i + 3] = uint8_t(rgba);
    }
    auto bytes = PngEncoder::encode(img);
    return std::string(bytes.begin(), bytes.end());
}

// A small valid PNG whose header claims w × h pixels (the header's checksum made to match).
inline std::string pngClaiming(uint32_t w, uint32_t h) {
    std::string png = pngFile(4, 4);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(w >> (24 - 8 * i));
        png[20 + i] = char(h >> (24 - 8 * i));
    }
    const uint32_t crc = PngEncoder::crc32(reinterpret_cast<const uint8_t*>(png.data()) + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

}  // namespace tonktest
