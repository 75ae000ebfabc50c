#pragma once
// Painters for the pictures of the bonus screens (prize wheel, Hi-Lo) and of the settings, rules,
// rating and profile screens, by their exact sprite names.
#include <optional>
#include <string>

#include "platform/render/Pixmap.h"

namespace platform {

class ArtFactory;

class PopupArt {
public:
    // The picture for an exactly known name at w × h pixels, or nullopt.
    static std::optional<Pixmap> paint(ArtFactory& art, const std::string& name, int w, int h);
    static bool knows(const std::string& name);

    // The wheel's twelve sectors; sector n spans the angles 60 − 30n to 90 − 30n degrees
    // (counter-clockwise from the right), so the pointer above the wheel shows sector n while the
    // wheel is turned between 30n and 30n + 30 degrees.
    static Pixmap wheelDisc(int w, int h);
    static Pixmap wheelRim(int w, int h);
    static Pixmap wheelPointer(int w, int h);
    static Pixmap wheelHub(int w, int h);
    static Pixmap wheelBlur(int w, int h);
    static Pixmap winSector(int w, int h);
    static Pixmap arrow(int w, int h, bool up);
    static Pixmap toggle(int w, int h, bool on);
    static Pixmap star(int w, int h, engine::Color inner, engine::Color outer);
    static Pixmap tab(int w, int h, bool chosen, float u = 1);
};

}  // namespace platform
