#pragma once
// Writes pictures as PNG files (libpng).
#include <string>

struct SDL_Surface;

namespace platform {

class Pixmap;

class PngWriter {
public:
    // Writes 0xAARRGGBB pixels as an RGBA PNG; false (with a logged reason) on failure.
    static bool write(const std::string& path, const uint32_t* pixels, int w, int h, int pitchPixels);
    static bool write(const std::string& path, const Pixmap& p);
    // Any surface; converted to ARGB8888 first when needed.
    static bool write(const std::string& path, SDL_Surface* surface);
};

}  // namespace platform
