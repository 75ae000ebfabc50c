#pragma once
// Textures for sprite names, painted by the art factory the first time a name is drawn.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine { class SpriteRegistry; }

namespace platform {

class ArtFactory;
class Pixmap;

class SpriteCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;       // texture pixels
        float scale = 1;        // texture pixels per unit of the picture's natural size
        bool opaque = false;
        bool fallback = false;  // the name is unknown: a stand-in is shown
        bool picture = false;   // pixels of a run-time picture (a download), not painted art
        uint64_t lastUsed = 0;  // frame of the last draw
    };

    SpriteCache(SDL_Renderer* renderer, ArtFactory& art, const engine::SpriteRegistry* registry);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture for a name; `drawSize` (canvas units) sizes names the registry does not know.
    const Entry& get(const std::string& name, engine::Vec2 drawSize = {});
    // A card face with its paper tinted and its ink kept (tintPaper), for selection tints.
    const Entry& paperTinted(const std::string& name, engine::Vec2 drawSize, engine::Color tint);
    // Uploads a picture as a named texture (replacing one of the same name).
    const Entry& put(const std::string& name, const Pixmap& pixels);
    // Paints the names now instead of at their first draw.
    void preload(const std::set<std::string>& names);
    // Paints art at `k` pixels per canvas unit from now on (a window larger than the canvas gets
    // art at its own resolution); a new scale drops the art painted at the old one.
    void setArtScale(float k);
    float artScale() const { return artScale_; }
    // The art scale for a letterbox scale: above 1, whole quarters rounded up, never above
    // kMaxArtScale; below 1, the letterbox scale itself (never below kMinArtScale).
    static float artScaleFor(float letterboxScale);
    static constexpr float kMinArtScale = 0.1f, kMaxArtScale = 3;
    static constexpr int kMaxTexture = 4096;
    // Names drawn with the stand-in so far.
    const std::set<std::string>& unknownNames() const { return unknown_; }
    // Ends a frame: large pictures not drawn for `maxAge` frames (the backdrop of a screen that has
    // closed) are released, painted again if drawn again.
    void endFrame(uint64_t maxAge = 30, size_t largeBytes = 1u << 20);
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

private:
    SDL_Renderer* renderer_;
    ArtFactory& art_;
    const engine::SpriteRegistry* registry_;
    std::unordered_map<std::string, Entry> entries_;
    std::set<std::string> unknown_;
    size_t bytes_ = 0;
    float artScale_ = 1;
    uint64_t frame_ = 0;
};

// Creates a texture from a picture (nullptr on failure).
SDL_Texture* uploadPixmap(SDL_Renderer* renderer, const Pixmap& p);

}  // namespace platform
