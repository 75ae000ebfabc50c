#include "state/RgbaImage.h"

#include <cmath>

namespace {
struct Px { uint8_t r, g, b, a; };

void put(RgbaImage& img, int x, int y, Px c) {
    auto* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

// Inside a rounded rectangle [x0, x1) × [y0, y1) with corner radius r.
bool inRounded(float x, float y, float x0, float y0, float x1, float y1, float r) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    float cx = x < x0 + r ? x0 + r : (x > x1 - r ? x1 - r : x);
    float cy = y < y0 + r ? y0 + r : (y > y1 - r ? y1 - r : y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

RgbaImage drawGameIcon(int size) {
    RgbaImage img;
    if (size <= 0) return img;
    img.width = img.height = size;
    img.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            if (!inRounded(fx, fy, 0, 0, s, s, s * 0.18f)) continue;  // transparent corners
            Px c{20, 110, 60, 255};                                  // felt
            if (inRounded(fx, fy, s * 0.24f, s * 0.14f, s * 0.76f, s * 0.86f, s * 0.07f)) {
                c = {250, 250, 245, 255};                            // card
                // A diamond pip in the card's centre.
                float dx = std::fabs(fx - s * 0.5f), dy = std::fabs(fy - s * 0.5f);
                if (dx / (s * 0.14f) + dy / (s * 0.2f) <= 1.0f) c = {200, 30, 40, 255};
            } else if (inRounded(fx, fy, s * 0.22f, s * 0.12f, s * 0.78f, s * 0.88f, s * 0.08f)) {
                c = {30, 30, 30, 255};                               // card edge
            }
            put(img, x, y, c);
        }
    }
    return img;
}

}  // namespace

const RgbaImage& RgbaImage::usualGameIcon() {
    static const RgbaImage usual = drawGameIcon(kIconSize);
    return usual;
}

RgbaImage RgbaImage::gameIcon(int size) { return size == kIconSize ? usualGameIcon() : drawGameIcon(size); }
