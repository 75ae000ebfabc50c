#include "platform/render/OffscreenRenderer.h"

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/desktop/PngFile.h"
#include "platform/render/ArtFactory.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/SceneRenderer.h"

namespace platform {

OffscreenRenderer::OffscreenRenderer(int w, int h, const std::string& fontPath, const engine::SpriteRegistry* registry)
    : w_(w), h_(h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) engine::log::error("offscreen renderer unavailable: {}", SDL_GetError());
    fonts_ = std::make_unique<FontLibrary>(fontPath);
    art_ = std::make_unique<ArtFactory>(*fonts_);
    scene_ = std::make_unique<SceneRenderer>(renderer_, *fonts_, *art_, registry);
}

OffscreenRenderer::~OffscreenRenderer() {
    scene_.reset();  // textures belong to the renderer: release them first
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::render(engine::Engine& engine) {
    if (renderer_) scene_->render(engine, w_, h_, true);
}

void OffscreenRenderer::render(engine::Node& root, double realTime) {
    if (renderer_) scene_->renderTree(root, w_, h_, realTime, true);
}

uint32_t OffscreenRenderer::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch);
    return row[x] | 0xFF000000u;
}

bool OffscreenRenderer::writePng(const std::string& path) const {
    if (!surface_) return false;
    // The target has no meaningful alpha: write it opaque.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return false;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(copy->pixels) + size_t(y) * copy->pitch);
        for (int x = 0; x < copy->w; ++x) row[x] |= 0xFF000000u;
    }
    bool ok = writePngArgb(path, static_cast<const uint32_t*>(copy->pixels), copy->w, copy->h, copy->pitch / 4);
    SDL_UnlockSurface(copy);
    SDL_FreeSurface(copy);
    return ok;
}

}  // namespace platform
