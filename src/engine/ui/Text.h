#pragma once
// A text label drawn inside the node's rectangle.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    Text() { raycastTarget = false; }
    explicit Text(std::string t, float size = 28) : text(std::move(t)), fontSize(size) { raycastTarget = false; }

    std::string text;
    float fontSize = 28;
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;
    bool bold = false;
    bool wrap = false;        // wrap at the rectangle's width
    bool shrinkToFit = true;  // scale down to fit the rectangle
};

}  // namespace engine
