#include "platform/render/SpriteCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Sprites.h"
#include "platform/render/ArtFactory.h"
#include "platform/render/Pixmap.h"
#include "platform/render/TransformCache.h"

namespace platform {

SDL_Texture* uploadPixmap(SDL_Renderer* renderer, const Pixmap& p) {
    // Streaming: the software renderer's transform cache reads the pixels back.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, p.width(), p.height());
    if (!t) {
        engine::log::warn("cannot create a {}x{} texture: {}", p.width(), p.height(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, p.pixels().data(), p.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    assignTextureSerial(t);
    return t;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, ArtFactory& art, const engine::SpriteRegistry* registry)
    : renderer_(renderer), art_(art), registry_(registry) {}

SpriteCache::~SpriteCache() {
    for (auto& [n, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

const SpriteCache::Entry& SpriteCache::put(const std::string& name, const Pixmap& pixels) {
    Entry& e = entries_[name];
    if (e.texture) {
        SDL_DestroyTexture(e.texture);
        bytes_ -= size_t(e.w) * e.h * 4;
    }
    e.texture = uploadPixmap(renderer_, pixels);
    e.w = pixels.width();
    e.h = pixels.height();
    e.opaque = pixels.opaque();
    bytes_ += size_t(e.w) * e.h * 4;
    return e;
}

const SpriteCache::Entry& SpriteCache::get(const std::string& name, engine::Vec2 drawSize) {
    if (auto it = entries_.find(name); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    auto pic = registry_ ? registry_->picture(name) : nullptr;
    if (pic && pic->rgba.size() == size_t(pic->width) * pic->height * 4) {
        Pixmap p(pic->width, pic->height);
        const uint8_t* src = pic->rgba.data();
        for (uint32_t& px : p.pixels()) {
            px = uint32_t(src[3]) << 24 | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 | src[2];
            src += 4;
        }
        const Entry& e = put(name, p);
        entries_[name].picture = true;
        entries_[name].lastUsed = frame_;
        return e;
    }
    engine::Vec2 size = registry_ ? registry_->size(name) : engine::Vec2{};
    ArtKind kind = ArtFactory::classify(name);
    if (size.x <= 0 || size.y <= 0) size = drawSize;
    if (size.x <= 0 || size.y <= 0) size = ArtFactory::defaultSize(kind);
    // Large pictures get less than the art scale rather than more than the largest texture.
    const float k = std::max(0.01f, std::min({artScale_, kMaxTexture / std::max(1.f, size.x), kMaxTexture / std::max(1.f, size.y)}));
    int w = std::clamp(int(size.x * k + 0.5f), 2, kMaxTexture), h = std::clamp(int(size.y * k + 0.5f), 2, kMaxTexture);
    art_.setUnit(std::max(k, 1e-3f));
    std::optional<Pixmap> p = art_.paint(name, w, h);
    bool fallback = !p;
    if (fallback) {
        engine::log::warn("no art for sprite '{}': drawing a stand-in", name);
        unknown_.insert(name);
        p = art_.fallback(name, w, h);
    }
    art_.setUnit(1);
    const Entry& e = put(name, *p);
    entries_[name].fallback = fallback;
    entries_[name].scale = std::min(w / std::max(1.f, size.x), h / std::max(1.f, size.y));
    entries_[name].lastUsed = frame_;
    return e;
}

const SpriteCache::Entry& SpriteCache::paperTinted(const std::string& name, engine::Vec2 drawSize, engine::Color tint) {
    Rgba t = toRgba(tint);
    std::string key = name + "\x01paper" + std::to_string((t.r << 16) | (t.g << 8) | t.b);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    const Entry& base = get(name, drawSize);
    const float scale = base.scale;
    art_.setUnit(scale);
    std::optional<Pixmap> p = base.fallback ? std::nullopt : art_.paint(name, base.w, base.h);
    art_.setUnit(1);
    if (!p) return base;
    const Entry& e = put(key, tintPaper(*p, {tint.r, tint.g, tint.b, 1}));
    entries_[key].scale = scale;
    entries_[key].lastUsed = frame_;
    return e;
}

void SpriteCache::endFrame(uint64_t maxAge, size_t largeBytes) {
    ++frame_;
    if (frame_ % 10 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        size_t b = size_t(it->second.w) * it->second.h * 4;
        // A run-time picture the game has let go is never drawn again.
        const bool dropped = it->second.picture && !(registry_ && registry_->picture(it->first));
        if (dropped || (b >= largeBytes && frame_ - it->second.lastUsed > maxAge)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            bytes_ -= b;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

float SpriteCache::artScaleFor(float letterboxScale) {
    // A target smaller than the canvas gets art at exactly its scale: unscaled sprites are then
    // plain copies, with no resampled copy of each kept beside the painted one.
    if (letterboxScale < 1) return std::max(letterboxScale, kMinArtScale);
    // Rounded up: art a little larger than drawn stays sharp; the small allowance keeps a target a
    // hair over the canvas size at the art's own size.
    const float quarters = std::ceil(letterboxScale * 4 - 0.05f);
    return std::clamp(quarters / 4, 1.f, kMaxArtScale);
}

void SpriteCache::setArtScale(float k) {
    if (k == artScale_) return;
    artScale_ = k;
    // Painted art is painted again at the new scale when next drawn; run-time pictures stay.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.picture) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        bytes_ -= size_t(it->second.w) * it->second.h * 4;
        it = entries_.erase(it);
    }
}

void SpriteCache::preload(const std::set<std::string>& names) {
    for (auto& n : names) get(n);
}

}  // namespace platform
