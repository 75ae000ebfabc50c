#pragma once
// For the software renderer: copies of scaled or turned pictures, resampled once (bilinear, with
// smooth edges) at the exact size and angle they are drawn at, so that a still table costs plain
// blits. A draw is cached from the second consecutive frame it appears in; moving pictures keep
// being drawn directly.
#include <cstdint>
#include <unordered_map>

#include <SDL.h>

#include "engine/Math.h"

namespace platform {

class TransformCache {
public:
    explicit TransformCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TransformCache();
    TransformCache(const TransformCache&) = delete;
    TransformCache& operator=(const TransformCache&) = delete;

    struct Hit {
        SDL_Texture* texture;
        SDL_Rect dst;
    };
    // A ready copy of `src` drawn into the quad (top-left, top-right, bottom-right, bottom-left
    // corners in target pixels), or a Hit with a null texture when it must be drawn directly.
    Hit lookup(SDL_Texture* src, const SDL_FRect& srcRect, const engine::Vec2 corners[4]);
    // Ends a frame: forgets copies not used for a while and keeps memory under the cap.
    void endFrame();
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

    static constexpr size_t kMaxBytes = 8u << 20;
    static constexpr int kMaxNewPerFrame = 24;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Rect dst{};
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    SDL_Texture* resample(SDL_Texture* src, const SDL_FRect& srcRect, const engine::Vec2 corners[4], SDL_Rect& dst);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<uint64_t, uint64_t> seen_;  // key → frame it was last asked for
    uint64_t frame_ = 1;
    int madeThisFrame_ = 0;
    size_t bytes_ = 0;
};

// A serial number for a texture, stored in its user data: 0 when it has none (not cacheable).
uint64_t textureSerial(SDL_Texture* t);
// Gives a new texture its serial number.
void assignTextureSerial(SDL_Texture* t);

}  // namespace platform
