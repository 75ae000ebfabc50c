#pragma once
// The game's one PNG writer (libpng): screenshots, the share icon and the desktop icons.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes 0xAARRGGBB pixels (`pitchPixels` apart from row to row) as an 8-bit RGBA PNG. The file
// is encoded in memory and renamed into place, so a failed write leaves any earlier file whole
// (without a flush to disk: these are caches and screenshots).
// False, with a logged reason, on failure.
bool writePngArgb(const std::string& path, const uint32_t* pixels, int w, int h, int pitchPixels);
// The same for 8-bit RGBA bytes, rows top to bottom and w * 4 bytes apart.
bool writePngRgba(const std::string& path, const uint8_t* rgba, int w, int h);
// Those RGBA bytes as the bytes of a PNG file (empty on failure), for a picture that is sent
// rather than stored.
std::vector<uint8_t> encodePngRgba(const uint8_t* rgba, int w, int h);

}  // namespace platform
