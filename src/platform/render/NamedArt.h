#pragma once
// Painters for sprite names the screens use by their exact name (lobby, splash, pop-ups and
// table pieces); names not listed here fall back to the art factory's reading of the name.
#include <optional>
#include <string>

#include "platform/render/Pixmap.h"

namespace platform {

class ArtFactory;

class NamedArt {
public:
    // The ribbon behind a pop-up's title (the renderer keeps toasts off it).
    static constexpr const char* kTitleRibbon = "popup_titlebar";

    // The picture for an exactly known name at w × h pixels, or nullopt.
    static std::optional<Pixmap> paint(ArtFactory& art, const std::string& name, int w, int h);
    // Whether paint() knows the name.
    static bool knows(const std::string& name);

    static Pixmap backdrop(int w, int h, bool lobby);
    static Pixmap titlePlate(ArtFactory& art, int w, int h);
    static Pixmap ring(int w, int h);
    // `u`: pixels per unit of the natural size (lines and insets keep their width when painted larger).
    static Pixmap bar(int w, int h, engine::Color top, engine::Color bottom, engine::Color border, float u = 1);
    static Pixmap frameRing(int w, int h, float u = 1);
    static Pixmap playTile(ArtFactory& art, int w, int h, int variant);
    static Pixmap roundIcon(ArtFactory& art, const std::string& glyph, int w, int h);
    static Pixmap shine(int w, int h);
    static Pixmap tickBox(int w, int h);
    static Pixmap glowRing(int w, int h, engine::Color c);
    static Pixmap dropArea(int w, int h);
    static Pixmap chipStack(int w, int h);
    static Pixmap plate(int w, int h, engine::Color fill, engine::Color border, float u = 1);
    static Pixmap titleRibbon(ArtFactory& art, const std::string& text, int w, int h, engine::Color base);
    static Pixmap pillBadge(ArtFactory& art, const std::string& text, int w, int h, engine::Color base);
    static Pixmap tickMark(int w, int h);
};

}  // namespace platform
