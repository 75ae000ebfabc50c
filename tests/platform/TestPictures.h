#pragma once
// Picture files for download tests: real PNGs of a size, and broken ones.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/PngFile.h"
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
    auto bytes = platform::encodePngRgba(img.pixels.data(), w, h);
    return std::string(bytes.begin(), bytes.end());
}

// A PNG of w × h pixels of noise, which does not compress: about w * h * 4 bytes.
inline std::string noisyPngFile(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    uint32_t x = 0x9E3779B9u;
    for (auto& b : px) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = uint8_t(x);
    }
    auto bytes = platform::encodePngRgba(px.data(), w, h);
    return std::string(bytes.begin(), bytes.end());
}

// The CRC-32 of a PNG chunk (type and data), bit by bit.
inline uint32_t chunkCrc(const uint8_t* data, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A small valid PNG whose header claims w × h pixels (the header's checksum made to match).
inline std::string pngClaiming(uint32_t w, uint32_t h) {
    std::string png = pngFile(4, 4);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(w >> (24 - 8 * i));
        png[20 + i] = char(h >> (24 - 8 * i));
    }
    const uint32_t crc = chunkCrc(reinterpret_cast<const uint8_t*>(png.data()) + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

}  // namespace tonktest
