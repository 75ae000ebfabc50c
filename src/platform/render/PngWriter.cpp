#include "platform/render/PngWriter.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "engine/Log.h"
#include "platform/render/Pixmap.h"

namespace platform {

bool PngWriter::write(const std::string& path, const uint32_t* pixels, int w, int h, int pitchPixels) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        engine::log::error("cannot write {}", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    std::vector<uint8_t> row(size_t(w) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        engine::log::error("PNG encoding of {} failed", path);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screenshots are written once; a middle compression level keeps them quick and small.
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = pixels + size_t(y) * pitchPixels;
        for (int x = 0; x < w; ++x) {
            uint32_t v = src[x];
            row[size_t(x) * 4 + 0] = uint8_t(v >> 16);
            row[size_t(x) * 4 + 1] = uint8_t(v >> 8);
            row[size_t(x) * 4 + 2] = uint8_t(v);
            row[size_t(x) * 4 + 3] = uint8_t(v >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bool ok = std::fclose(f) == 0;
    if (!ok) engine::log::error("cannot finish {}", path);
    return ok;
}

bool PngWriter::write(const std::string& path, const Pixmap& p) {
    return write(path, p.pixels().data(), p.width(), p.height(), p.width());
}

bool PngWriter::write(const std::string& path, SDL_Surface* surface) {
    if (!surface) return false;
    SDL_Surface* s = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return false;
    SDL_LockSurface(s);
    bool ok = write(path, static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
    SDL_UnlockSurface(s);
    if (s != surface) SDL_FreeSurface(s);
    return ok;
}

}  // namespace platform
