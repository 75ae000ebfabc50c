#pragma once
// Renders the node trees into a software surface in memory: screenshots, tests, benchmarks.
// Needs no display.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {
class Engine;
class Node;
class SpriteRegistry;
}

namespace platform {

class FontLibrary;
class ArtFactory;
class SceneRenderer;

class OffscreenRenderer {
public:
    // A w × h target; `fontPath` empty = the system font.
    explicit OffscreenRenderer(int w = 1280, int h = 720, const std::string& fontPath = {},
                               const engine::SpriteRegistry* registry = nullptr);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return w_; }
    int height() const { return h_; }

    // Draws the engine's trees (always, even when unchanged).
    void render(engine::Engine& engine);
    // Draws one subtree at a real time (caret blink).
    void render(engine::Node& root, double realTime = 0);
    // Pixel as 0xAARRGGBB.
    uint32_t pixel(int x, int y) const;
    SDL_Surface* surface() const { return surface_; }
    bool writePng(const std::string& path) const;
    SceneRenderer& scene() { return *scene_; }

private:
    int w_, h_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<ArtFactory> art_;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace platform
