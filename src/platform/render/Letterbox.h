#pragma once
// Maps the logical canvas (1280 × 720, origin at the centre, y up) onto a pixel target,
// scaled to fit and centred with bars on the long sides.
#include "engine/Math.h"

namespace platform {

struct Letterbox {
    static constexpr float kCanvasW = 1280, kCanvasH = 720;

    float scale = 1;          // pixels per canvas unit
    float offsetX = 0, offsetY = 0;  // pixel position of the canvas's top-left corner
    int pixelW = 1280, pixelH = 720;

    // Fits the canvas into a target of w × h pixels.
    static Letterbox fit(int w, int h) {
        Letterbox l;
        l.pixelW = w;
        l.pixelH = h;
        l.scale = (w > 0 && h > 0) ? std::fmin(w / kCanvasW, h / kCanvasH) : 1.f;
        l.offsetX = (w - kCanvasW * l.scale) / 2;
        l.offsetY = (h - kCanvasH * l.scale) / 2;
        return l;
    }
    // Canvas point → target pixel.
    engine::Vec2 toPixel(engine::Vec2 c) const {
        return {offsetX + (c.x + kCanvasW / 2) * scale, offsetY + (kCanvasH / 2 - c.y) * scale};
    }
    // Target pixel → canvas point (points in the bars map outside the canvas).
    engine::Vec2 toCanvas(engine::Vec2 p) const {
        return {(p.x - offsetX) / scale - kCanvasW / 2, kCanvasH / 2 - (p.y - offsetY) / scale};
    }
};

}  // namespace platform
