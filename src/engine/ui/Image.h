#pragma once
// A sprite drawn into the node's rectangle, tinted, optionally partly filled.
#include <string>

#include "engine/Sprites.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Image() = default;
    explicit Image(std::string spriteName) : sprite{std::move(spriteName)} {}

    Sprite sprite;                 // empty: a plain rectangle of `color`
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;       // 0..1, used when type == Filled
    bool preserveAspect = false;
};

// A picture from raw bytes (a downloaded image); the backend decodes `bytes` on first draw.
class RawImage : public Graphic {
public:
    std::string bytes;     // encoded image (PNG / JPEG)
    uint64_t revision = 0; // bump when bytes change
};

}  // namespace engine
