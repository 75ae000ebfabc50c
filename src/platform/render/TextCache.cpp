#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fmt/format.h>

#include "platform/render/FontLibrary.h"
#include "platform/render/TransformCache.h"

namespace platform {

TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

void TextCache::measure(const std::string& text, int px, bool bold, int& w, int& h) {
    w = h = 0;
    TTF_Font* f = fonts_.font(px, bold);
    if (!f) return;
    if (text.empty()) {
        h = TTF_FontHeight(f);
        return;
    }
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
}

const TextCache::Entry& TextCache::get(const std::string& text, int px, bool bold, int wrapWidth, int align) {
    if (text.empty()) return empty_;
    bool multi = wrapWidth > 0 || text.find('\n') != std::string::npos;
    std::string key = fmt::format("{}|{}|{}|{}|{}", px, bold ? 1 : 0, multi ? wrapWidth : -1, multi ? align : 0, text);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    Entry e;
    e.lastUsed = frame_;
    if (TTF_Font* f = fonts_.font(px, bold)) {
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = nullptr;
        if (multi) {
            TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                         : TTF_WRAPPED_ALIGN_CENTER);
            s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, uint32_t(wrapWidth > 0 ? wrapWidth : 0));
        } else {
            s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
        }
        SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (argb) {
            e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
            e.w = argb->w;
            e.h = argb->h;
            if (e.texture) {
                SDL_UpdateTexture(e.texture, nullptr, argb->pixels, argb->pitch);
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
                assignTextureSerial(e.texture);
            }
            SDL_FreeSurface(argb);
        }
    }
    if (e.texture) bytes_ += size_t(e.w) * e.h * 4;
    fresh_.emplace_back(frame_, key);
    return entries_.emplace(std::move(key), e).first->second;
}

void TextCache::release(std::unordered_map<std::string, Entry>::iterator it) {
    if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= size_t(it->second.w) * it->second.h * 4;
    }
    entries_.erase(it);
}

void TextCache::endFrame(uint64_t maxAge) {
    // Text made a moment ago and not drawn in this frame was a size passed through while scaling.
    for (const auto& f : fresh_)
        if (auto it = entries_.find(f.second); it != entries_.end() && it->second.lastUsed < frame_) release(it);
    while (!fresh_.empty() && fresh_.front().first + kFreshFrames <= frame_) fresh_.pop_front();
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (frame_ - it->second.lastUsed > maxAge) release(it);
        it = next;
    }
}

}  // namespace platform
