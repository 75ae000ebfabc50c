#pragma once
// Paints every named picture of the game from code: card faces and back, avatars, the felt,
// panels, buttons, chips, coins, flying labels, markers, the hammer, result rows and badges.
#include <optional>
#include <string>

#include "engine/Math.h"
#include "platform/render/Pixmap.h"

namespace platform {

class FontLibrary;

// What a sprite name stands for, decided from the name alone.
enum class ArtKind {
    Unknown, CardFace, CardBack, Avatar, Felt, Panel, SeatPanel, Button, Chip, Coin, FlyingLabel,
    HitMarker, Hammer, HammerBlow, ResultRow, Badge, AlertPanel, DeckCounter, Pot, Glow, Dim, Icon
};

// A card face parsed from a picture name: two-character prefix holding the suit letter, then the
// rank 1..13 as digits (the same reading the game's card record makes).
// A four-colour face carries engine::kFourColourFacePrefix before that name.
struct CardFaceName {
    int suit = 0;  // 0 L hearts, 1 K spades, 2 C diamonds, 3 F clubs
    int rank = 0;  // 1 ace .. 13 king
    bool fourColour = false;  // each suit its own ink (else hearts and diamonds red, the rest black)
};

class ArtFactory {
public:
    explicit ArtFactory(FontLibrary& fonts) : fonts_(fonts) {}

    // Pixels per unit of the picture's natural size for the pictures painted next (1: one pixel
    // per canvas unit). Shapes are laid out as fractions of the size asked for; the few lengths
    // given in pixels (outlines, corner caps, insets) are multiplied by it, so a picture painted
    // larger for a large window keeps its look.
    void setUnit(float u) { unit_ = u; }
    float unit() const { return unit_; }

    // The kind a name stands for (Unknown when nothing matches).
    static ArtKind classify(const std::string& name);
    static std::optional<CardFaceName> parseCardFace(const std::string& name);
    // A sensible natural size for a kind (used when the registry does not know the name).
    static engine::Vec2 defaultSize(ArtKind kind);

    // Paints a picture for the name at a pixel size; nullopt for an unknown name.
    std::optional<Pixmap> paint(const std::string& name, int w, int h);
    // The stand-in for unknown names: a rounded rectangle in a colour derived from the name.
    Pixmap fallback(const std::string& name, int w, int h);

    // Individual painters (public for tests and previews).
    Pixmap cardFace(CardFaceName card, int w, int h);
    Pixmap cardBack(int w, int h);
    Pixmap avatar(int index, int w, int h);
    Pixmap felt(int w, int h);
    Pixmap panel(int w, int h, engine::Color top, engine::Color bottom, engine::Color border);
    // A glossy button face from a base colour, darkened where needed so a light label on it reads.
    Pixmap button(int w, int h, engine::Color base);
    // The lightest point of a button face under its label, as a shade of its base.
    static constexpr float kButtonLightest = 1.3f;
    Pixmap chip(int w, int h, engine::Color base);
    Pixmap coin(int w, int h);
    Pixmap flyingLabel(int index, int w, int h);
    Pixmap hitMarker(int w, int h);
    Pixmap hammer(int w, int h);
    Pixmap hammerBlow(int w, int h);
    Pixmap badge(const std::string& name, int w, int h);
    Pixmap deckCounter(int w, int h);
    Pixmap pot(int w, int h);
    Pixmap glow(int w, int h, engine::Color c);
    Pixmap icon(const std::string& name, int w, int h);

    // Draws a suit symbol centred at (cx, cy), `size` pixels tall; `flip` turns it upside down.
    static void suitPip(Pixmap& p, int suit, float cx, float cy, float size, engine::Color c, bool flip = false);
    static engine::Color suitColor(int suit, bool fourColour = false);
    // Writes text centred at (cx, cy) with an optional outline.
    void text(Pixmap& p, const std::string& s, float cx, float cy, int px, bool bold, const Pixmap::Paint& fill,
              engine::Color outline = engine::Color::clear(), int outlineWidth = 0);

private:
    FontLibrary& fonts_;
    float unit_ = 1;
};

}  // namespace platform
