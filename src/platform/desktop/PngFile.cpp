#include "platform/desktop/PngFile.h"

#include <png.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/Log.h"
#include "platform/desktop/AtomicFile.h"

namespace platform {

namespace {

// Encodes w × h pixels whose rows `fillRow(y, out)` writes as w RGBA quads; empty on failure.
std::vector<uint8_t> encode(int w, int h, const std::function<void(int, uint8_t*)>& fillRow) {
    std::vector<uint8_t> out;
    if (w <= 0 || h <= 0) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return out;
    }
    std::vector<uint8_t> row(size_t(w) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pictures are written once; a middle compression level keeps them quick and small.
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        fillRow(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool store(const std::string& path, int w, int h, const std::function<void(int, uint8_t*)>& fillRow) {
    const std::vector<uint8_t> bytes = encode(w, h, fillRow);
    if (bytes.empty()) {
        engine::log::error("PNG encoding of {} ({}x{}) failed", path, w, h);
        return false;
    }
    std::string error;
    // Pictures are caches and screenshots: replaced whole, without waiting for the disk.
    if (!writeFileAtomically(path, bytes, error, /*flushToDisk=*/false)) {
        engine::log::error("cannot write {}: {}", path, error);
        return false;
    }
    return true;
}

}  // namespace

bool writePngArgb(const std::string& path, const uint32_t* pixels, int w, int h, int pitchPixels) {
    return store(path, w, h, [&](int y, uint8_t* out) {
        const uint32_t* src = pixels + size_t(y) * size_t(pitchPixels);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = src[x];
            out[size_t(x) * 4 + 0] = uint8_t(v >> 16);
            out[size_t(x) * 4 + 1] = uint8_t(v >> 8);
            out[size_t(x) * 4 + 2] = uint8_t(v);
            out[size_t(x) * 4 + 3] = uint8_t(v >> 24);
        }
    });
}

namespace {
std::function<void(int, uint8_t*)> rgbaRows(const uint8_t* rgba, int w) {
    return [rgba, w](int y, uint8_t* out) { std::memcpy(out, rgba + size_t(y) * size_t(w) * 4, size_t(w) * 4); };
}
}  // namespace

bool writePngRgba(const std::string& path, const uint8_t* rgba, int w, int h) { return store(path, w, h, rgbaRows(rgba, w)); }

std::vector<uint8_t> encodePngRgba(const uint8_t* rgba, int w, int h) { return encode(w, h, rgbaRows(rgba, w)); }

}  // namespace platform
