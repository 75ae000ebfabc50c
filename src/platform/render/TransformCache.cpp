#include "platform/render/TransformCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

using engine::Vec2;

namespace {

uint64_t gSerial = 0;

inline void mix(uint64_t& h, uint64_t v) { h = (h ^ v) * 1099511628211ull; }

inline int q8(float v) { return int(std::lround(v * 8)); }

}  // namespace

uint64_t textureSerial(SDL_Texture* t) { return t ? reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(t)) : 0; }

void assignTextureSerial(SDL_Texture* t) {
    if (t) SDL_SetTextureUserData(t, reinterpret_cast<void*>(uintptr_t(++gSerial)));
}

TransformCache::~TransformCache() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

TransformCache::Hit TransformCache::lookup(SDL_Texture* src, const SDL_FRect& s, const Vec2 p[4]) {
    uint64_t serial = textureSerial(src);
    if (!serial) return {nullptr, {}};
    // Same picture, same part, same shape and same sub-pixel placement → same pixels.
    float ox = std::floor(p[0].x), oy = std::floor(p[0].y);
    uint64_t key = 1469598103934665603ull;
    mix(key, serial);
    mix(key, uint64_t(q8(s.x)) << 32 | uint32_t(q8(s.y)));
    mix(key, uint64_t(q8(s.w)) << 32 | uint32_t(q8(s.h)));
    for (int i = 0; i < 4; ++i) mix(key, uint64_t(uint32_t(q8(p[i].x - ox))) << 32 | uint32_t(q8(p[i].y - oy)));
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        Entry& e = it->second;
        // Entries are placed relative to the quad's integer origin.
        return {e.texture, {e.dst.x + int(ox), e.dst.y + int(oy), e.dst.w, e.dst.h}};
    }
    auto seen = seen_.find(key);
    bool steady = seen != seen_.end() && seen->second + 1 >= frame_;
    seen_[key] = frame_;
    if (!steady || madeThisFrame_ >= kMaxNewPerFrame) return {nullptr, {}};
    Vec2 local[4];
    for (int i = 0; i < 4; ++i) local[i] = {p[i].x - ox, p[i].y - oy};
    SDL_Rect dst{};
    SDL_Texture* t = resample(src, s, local, dst);
    if (!t) return {nullptr, {}};
    ++madeThisFrame_;
    Entry e;
    e.texture = t;
    e.dst = dst;
    e.lastUsed = frame_;
    e.bytes = size_t(dst.w) * dst.h * 4;
    bytes_ += e.bytes;
    entries_[key] = e;
    seen_.erase(key);
    return {t, {dst.x + int(ox), dst.y + int(oy), dst.w, dst.h}};
}

SDL_Texture* TransformCache::resample(SDL_Texture* src, const SDL_FRect& s, const Vec2 p[4], SDL_Rect& dst) {
    int tw = 0, th = 0;
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(src, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return nullptr;
    float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    int bx = int(std::floor(x0)), by = int(std::floor(y0));
    int w = int(std::ceil(x1)) - bx, h = int(std::ceil(y1)) - by;
    if (w <= 0 || h <= 0 || w > 2048 || h > 2048) return nullptr;
    // Inverse of the quad's axes: pixel → (u, v) in 0..1 over the source rectangle.
    float ax = p[1].x - p[0].x, ay = p[1].y - p[0].y, cx = p[3].x - p[0].x, cy = p[3].y - p[0].y;
    float det = ax * cy - ay * cx;
    if (std::fabs(det) < 1e-6f) return nullptr;
    float ia = cy / det, ib = -cx / det, ic = -ay / det, id = ax / det;

    void* raw = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(src, nullptr, &raw, &pitch) != 0) return nullptr;
    const auto* pixels = static_cast<const uint8_t*>(raw);
    int sx0 = std::max(0, int(std::floor(s.x))), sy0 = std::max(0, int(std::floor(s.y)));
    int sx1 = std::min(tw, int(std::ceil(s.x + s.w))), sy1 = std::min(th, int(std::ceil(s.y + s.h)));
    auto fetch = [&](int x, int y, float* out) {  // premultiplied, 0 outside the source part
        if (x < sx0 || y < sy0 || x >= sx1 || y >= sy1) {
            out[0] = out[1] = out[2] = out[3] = 0;
            return;
        }
        uint32_t v = reinterpret_cast<const uint32_t*>(pixels + size_t(y) * pitch)[x];
        float a = float(v >> 24) / 255.f;
        out[0] = a;
        out[1] = float((v >> 16) & 0xFF) * a;
        out[2] = float((v >> 8) & 0xFF) * a;
        out[3] = float(v & 0xFF) * a;
    };
    std::vector<uint32_t> outPx(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = bx + x + 0.5f - p[0].x, py = by + y + 0.5f - p[0].y;
            float u = ia * px + ib * py, v = ic * px + id * py;
            if (u < -0.02f || v < -0.02f || u > 1.02f || v > 1.02f) continue;
            float fx = s.x + u * s.w - 0.5f, fy = s.y + v * s.h - 0.5f;
            int ix = int(std::floor(fx)), iy = int(std::floor(fy));
            float tx = fx - ix, ty = fy - iy;
            float c00[4], c10[4], c01[4], c11[4];
            fetch(ix, iy, c00);
            fetch(ix + 1, iy, c10);
            fetch(ix, iy + 1, c01);
            fetch(ix + 1, iy + 1, c11);
            float c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = (c00[k] * (1 - tx) + c10[k] * tx) * (1 - ty) + (c01[k] * (1 - tx) + c11[k] * tx) * ty;
            if (c[0] <= 0.002f) continue;
            auto ch = [&](float v) { return uint32_t(std::clamp(v / c[0], 0.f, 255.f) + 0.5f); };
            outPx[size_t(y) * w + x] = uint32_t(std::clamp(c[0] * 255.f, 0.f, 255.f) + 0.5f) << 24 | ch(c[1]) << 16 | ch(c[2]) << 8 | ch(c[3]);
        }
    SDL_UnlockTexture(src);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, outPx.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    dst = {bx, by, w, h};
    return t;
}

void TransformCache::endFrame() {
    ++frame_;
    madeThisFrame_ = 0;
    if (frame_ % 30 == 0)
        for (auto it = seen_.begin(); it != seen_.end();) it = it->second + 2 < frame_ ? seen_.erase(it) : std::next(it);
    bool over = bytes_ > kMaxBytes;
    if (!over && frame_ % 30 != 0) return;
    // Drop what has not been drawn for two seconds; past the cap, the least recently used first.
    std::vector<std::pair<uint64_t, uint64_t>> order;
    for (auto& [k, e] : entries_) order.push_back({e.lastUsed, k});
    std::sort(order.begin(), order.end());
    for (auto& [used, k] : order) {
        bool stale = used + 120 < frame_;
        if (!stale && bytes_ <= kMaxBytes) break;
        if (used == frame_ - 1 && !stale && bytes_ <= kMaxBytes) break;
        Entry& e = entries_[k];
        bytes_ -= e.bytes;
        SDL_DestroyTexture(e.texture);
        entries_.erase(k);
    }
}

}  // namespace platform
