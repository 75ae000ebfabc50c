#pragma once
// Minimal PNG writer: 8-bit RGBA, no filtering, zlib stored (uncompressed) blocks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/RgbaImage.h"

class PngEncoder {
public:
    // The complete PNG file for the image (empty for an empty image).
    static std::vector<uint8_t> encode(const RgbaImage& image);
    // Writes the PNG to `path` through a temporary file renamed into place; false on failure.
    static bool writeFile(const RgbaImage& image, const std::string& path);

    static uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0);
    static uint32_t adler32(const uint8_t* data, size_t n);
};
