#include "platform/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool readable(const std::string& p) {
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

}  // namespace

std::string FontLibrary::findSystemFont(const std::string& fileName) {
    static const char* dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                                 "/usr/local/share/fonts", "/usr/share/fonts"};
    for (const char* d : dirs) {
        std::string p = std::string(d) + "/" + fileName;
        if (readable(p)) return p;
    }
    std::error_code ec;
    for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == fileName) return it->path().string();
    return {};
}

FontLibrary::FontLibrary(const std::string& path) {
    if (!TTF_WasInit()) TTF_Init();
    if (readable(path)) {
        regularPath_ = boldPath_ = path;
    } else {
        if (!path.empty()) engine::log::warn("font {} not found; using the system font", path);
        regularPath_ = findSystemFont("DejaVuSans.ttf");
        boldPath_ = findSystemFont("DejaVuSans-Bold.ttf");
        if (regularPath_.empty()) {
            std::error_code ec;
            for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end; it.increment(ec))
                if (it->path().extension() == ".ttf") { regularPath_ = it->path().string(); break; }
        }
        if (boldPath_.empty()) boldPath_ = regularPath_;
    }
    if (regularPath_.empty()) engine::log::error("no TrueType font found: text will not be drawn");
}

FontLibrary::~FontLibrary() {
    if (!TTF_WasInit()) return;
    for (auto& [k, f] : open_)
        if (f.font) TTF_CloseFont(f.font);
}

TTF_Font* FontLibrary::font(int px, bool bold, int outline) {
    if (!ok()) return nullptr;
    px = std::clamp(px, 4, 400);
    // One face per weight and outline: a face per size would keep every size text has passed
    // through (scaling text visits many), each with its own glyph cache.
    auto [it, fresh] = open_.try_emplace(std::make_tuple(bold, outline));
    Face& face = it->second;
    if (fresh) {
        face.font = TTF_OpenFont(bold ? boldPath_.c_str() : regularPath_.c_str(), px);
        face.px = px;
        if (face.font) {
            TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
            if (outline > 0) TTF_SetFontOutline(face.font, outline);
        } else {
            engine::log::warn("cannot open font {}: {}", regularPath_, TTF_GetError());
        }
    } else if (face.font && face.px != px) {
        if (TTF_SetFontSize(face.font, px) != 0) {
            engine::log::warn("cannot set font size {}: {}", px, TTF_GetError());
            return nullptr;
        }
        face.px = px;
    }
    return face.font;
}

TextMask FontLibrary::mask(const std::string& text, int px, bool bold, int outline) {
    TextMask m;
    TTF_Font* f = font(px, bold, outline);
    if (!f || text.empty()) return m;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return m;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!conv) return m;
    m.w = conv->w;
    m.h = conv->h;
    m.alpha.resize(size_t(m.w) * m.h);
    SDL_LockSurface(conv);
    for (int y = 0; y < m.h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + size_t(y) * conv->pitch);
        for (int x = 0; x < m.w; ++x) m.alpha[size_t(y) * m.w + x] = uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return m;
}

}  // namespace platform
