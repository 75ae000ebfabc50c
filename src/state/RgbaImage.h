#pragma once
// A small picture held as 8-bit RGBA pixels, rows top to bottom.
#include <cstdint>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    static constexpr int kIconSize = 64;  // the icon's usual size in pixels
    // The game's icon: a card on green felt, drawn in code.
    static RgbaImage gameIcon(int size = kIconSize);
    // The icon at its usual size, drawn once: every game state holds it, and a simulation starts
    // a new game for every hand.
    static const RgbaImage& usualGameIcon();
};
