#include "platform/render/ArtFactory.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/Sprites.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/NamedArt.h"

namespace platform {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Small deterministic noise for cloth and wood textures.
float noise(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h & 0xFFFF) / 65535.f;
}

int trailingNumber(const std::string& s) {
    size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    if (i == s.size() || s.size() - i > 4) return -1;
    return std::stoi(s.substr(i));
}

const char* rankText(int rank) {
    static const char* t[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return (rank >= 1 && rank <= 13) ? t[rank] : "?";
}

Pixmap::Sdf flipY(Pixmap::Sdf s, float cy) {
    return [s = std::move(s), cy](float x, float y) { return s(x, 2 * cy - y); };
}

// Star outline points, alternating tips and inner corners, for polygons made of wedges.
std::vector<std::vector<Vec2>> starWedges(float cx, float cy, float outer, float inner, int points, float spin = 0) {
    std::vector<std::vector<Vec2>> wedges;
    for (int i = 0; i < points; ++i) {
        float a = spin + i * 2 * kPi / points - kPi / 2;
        float a0 = a - kPi / points, a1 = a + kPi / points;
        wedges.push_back({{cx, cy},
                          {cx + inner * std::cos(a0), cy + inner * std::sin(a0)},
                          {cx + outer * std::cos(a), cy + outer * std::sin(a)},
                          {cx + inner * std::cos(a1), cy + inner * std::sin(a1)}});
    }
    return wedges;
}

Pixmap::Sdf starSdf(float cx, float cy, float outer, float inner, int points, float spin = 0) {
    Pixmap::Sdf s = Pixmap::circleSdf(cx, cy, inner * 0.95f);
    for (auto& w : starWedges(cx, cy, outer, inner, points, spin)) {
        // Each wedge is split into two convex triangles (the quad is a dart, not convex).
        s = Pixmap::unite(std::move(s), Pixmap::polygonSdf({w[0], w[1], w[2]}));
        s = Pixmap::unite(std::move(s), Pixmap::polygonSdf({w[0], w[2], w[3]}));
    }
    return s;
}

void star(Pixmap& p, float cx, float cy, float outer, float inner, int points, const Pixmap::Paint& paint) {
    p.fillShape(starSdf(cx, cy, outer, inner, points), {cx - outer, cy - outer, 2 * outer, 2 * outer}, paint);
}

const Color kGold = hex(0xF2C14E);
const Color kGoldDark = hex(0xA8781E);
const Color kInk = hex(0x1E2230);
const Color kRed = hex(0xD0283A);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names

std::optional<CardFaceName> ArtFactory::parseCardFace(const std::string& full) {
    const std::string_view prefix = engine::kFourColourFacePrefix;
    const bool fourColour = full.compare(0, prefix.size(), prefix) == 0;
    const std::string name = fourColour ? full.substr(prefix.size()) : full;
    if (name.size() < 3 || name.size() > 4) return std::nullopt;
    for (size_t i = 2; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    int rank = std::stoi(name.substr(2));
    if (rank < 1 || rank > 13) return std::nullopt;
    // The prefix must be letters or an underscore, so "U_1" style avatar names do not qualify
    // by accident: avatars are checked first by the caller.
    for (int i = 0; i < 2; ++i)
        if (!std::isalpha(static_cast<unsigned char>(name[i])) && name[i] != '_') return std::nullopt;
    CardFaceName c;
    c.rank = rank;
    c.fourColour = fourColour;
    if (name.find('F') != std::string::npos) c.suit = 3;
    else if (name.find('K') != std::string::npos) c.suit = 1;
    else if (name.find('C') != std::string::npos) c.suit = 2;
    else c.suit = 0;
    return c;
}

ArtKind ArtFactory::classify(const std::string& name) {
    if (name.size() >= 3 && name[0] == 'U' && name[1] == '_' && trailingNumber(name) > 0 &&
        name.find_first_not_of("0123456789", 2) == std::string::npos)
        return ArtKind::Avatar;
    if (parseCardFace(name)) return ArtKind::CardFace;
    std::string n = lower(name);
    if (has(n, "avatar")) return ArtKind::Avatar;
    if (has(n, "cardback") || has(n, "card_back") || (has(n, "back") && has(n, "card")) || n == "deckcard")
        return ArtKind::CardBack;
    if (has(n, "felt") || has(n, "tablebg") || has(n, "table_bg") || n == "table" || has(n, "background"))
        return ArtKind::Felt;
    if (has(n, "blow") || has(n, "impact") || has(n, "burst")) return ArtKind::HammerBlow;
    if (has(n, "hammer")) return ArtKind::Hammer;
    if (has(n, "label") || has(n, "lbl")) return ArtKind::FlyingLabel;
    if (has(n, "hit") && (has(n, "marker") || has(n, "indicat"))) return ArtKind::HitMarker;
    if (has(n, "seat") || has(n, "hud")) return ArtKind::SeatPanel;
    if (has(n, "deckcount") || has(n, "deck_count") || has(n, "counter")) return ArtKind::DeckCounter;
    if (has(n, "pot")) return ArtKind::Pot;
    if (has(n, "coin")) return ArtKind::Coin;
    if (has(n, "chip")) return ArtKind::Chip;
    if (has(n, "badge") || has(n, "medal") || has(n, "ribbon") || has(n, "crown")) return ArtKind::Badge;
    if (has(n, "row")) return ArtKind::ResultRow;
    if (has(n, "alert") || has(n, "popup") || has(n, "dialog")) return ArtKind::AlertPanel;
    if (has(n, "btn") || has(n, "button")) return ArtKind::Button;
    if (has(n, "glow") || has(n, "highlight") || has(n, "turn")) return ArtKind::Glow;
    if (has(n, "dim") || has(n, "shade") || has(n, "blur")) return ArtKind::Dim;
    if (has(n, "panel") || has(n, "frame") || has(n, "box") || has(n, "bar")) return ArtKind::Panel;
    if (has(n, "icon") || has(n, "star") || has(n, "arrow") || has(n, "sort") || has(n, "close")) return ArtKind::Icon;
    return ArtKind::Unknown;
}

Vec2 ArtFactory::defaultSize(ArtKind kind) {
    switch (kind) {
    case ArtKind::CardFace:
    case ArtKind::CardBack: return {100, 140};
    case ArtKind::Avatar: return {96, 96};
    case ArtKind::Felt: return {1280, 720};
    case ArtKind::Panel: return {320, 120};
    case ArtKind::SeatPanel: return {240, 96};
    case ArtKind::Button: return {180, 64};
    case ArtKind::Chip:
    case ArtKind::Coin: return {48, 48};
    case ArtKind::FlyingLabel: return {320, 110};
    case ArtKind::HitMarker: return {100, 140};
    case ArtKind::Hammer: return {220, 220};
    case ArtKind::HammerBlow: return {260, 260};
    case ArtKind::ResultRow: return {900, 110};
    case ArtKind::Badge: return {96, 96};
    case ArtKind::AlertPanel: return {640, 380};
    case ArtKind::DeckCounter: return {56, 56};
    case ArtKind::Pot: return {220, 72};
    case ArtKind::Glow: return {128, 128};
    case ArtKind::Dim: return {64, 64};
    case ArtKind::Icon: return {64, 64};
    case ArtKind::Unknown: break;
    }
    return {100, 100};
}

std::optional<Pixmap> ArtFactory::paint(const std::string& name, int w, int h) {
    std::string n = lower(name);
    // The renderer's own shapes, tinted at draw time.
    if (name == "@round") {
        Pixmap p(48, 48);
        p.roundRect(0.5f, 0.5f, 47, 47, 14, Color::white());
        return p;
    }
    if (name == "@pill") {
        Pixmap p(64, 52);
        p.roundRect(0.5f, 0.5f, 63, 51, 25, Color::white());
        return p;
    }
    if (name == "@knob") {
        Pixmap p(48, 48);
        p.circle(24, 25.5f, 22, hex(0x000000, 0.35f));
        p.circle(24, 24, 21, Pixmap::radial(19, 17, 30, hex(0xFFFFFF), hex(0xC9CED6)));
        p.strokeCircle(24, 24, 21, 2, hex(0xF2C14E));
        return p;
    }
    if (auto known = NamedArt::paint(*this, name, w, h)) return known;
    switch (classify(name)) {
    case ArtKind::CardFace: return cardFace(*parseCardFace(name), w, h);
    case ArtKind::CardBack: return cardBack(w, h);
    case ArtKind::Avatar: return avatar(std::max(1, trailingNumber(name)), w, h);
    case ArtKind::Felt: return felt(w, h);
    case ArtKind::SeatPanel: return panel(w, h, hex(0x22364A, 0.92f), hex(0x142231, 0.92f), kGold);
    case ArtKind::Panel: return panel(w, h, hex(0x2A3C50, 0.95f), hex(0x18232F, 0.95f), hex(0x6D8199));
    case ArtKind::AlertPanel: {
        Pixmap p = panel(w, h, hex(0x2E4258), hex(0x1A2634), kGold);
        float bar = std::min(64.f, h * 0.2f);
        p.fillShape(Pixmap::roundRectSdf(6, 6, w - 12.f, bar, std::min(18.f, h * 0.08f)), {6, 6, w - 12.f, bar},
                    Pixmap::vertical(6, 6 + bar, hex(0x3D5A78), hex(0x2A4058)));
        return p;
    }
    case ArtKind::ResultRow: {
        bool win = has(n, "win") || has(n, "gold") || has(n, "first");
        return panel(w, h, win ? hex(0x5A4A1E, 0.92f) : hex(0x2A3C50, 0.85f), win ? hex(0x3A2E10, 0.92f) : hex(0x1A2634, 0.85f),
                     win ? kGold : hex(0x5C7088));
    }
    case ArtKind::Button: {
        Color base = hex(0x2E9E4F);
        if (has(n, "knock") || has(n, "red") || has(n, "cancel") || has(n, "no")) base = hex(0xD9552B);
        if (has(n, "sort") || has(n, "blue") || has(n, "info") || has(n, "help")) base = hex(0x2F7BD0);
        if (has(n, "gold") || has(n, "play") || has(n, "yes") || has(n, "ok") || has(n, "collect")) base = hex(0xE9A21F);
        if (has(n, "grey") || has(n, "gray") || has(n, "disabled") || has(n, "off")) base = hex(0x7B8794);
        if (has(n, "purple") || has(n, "drop") || has(n, "discard")) base = hex(0x8C4FD6);
        return button(w, h, base);
    }
    case ArtKind::Chip: {
        static const std::array<uint32_t, 5> cols{0xC62828, 0x1565C0, 0x2E7D32, 0x212121, 0x6A1B9A};
        int k = std::max(0, trailingNumber(name));
        return chip(w, h, hex(cols[size_t(k) % cols.size()]));
    }
    case ArtKind::Coin: return coin(w, h);
    case ArtKind::FlyingLabel: {
        int idx = trailingNumber(name);
        if (has(n, "win")) idx = 0;
        else if (has(n, "spread")) idx = 1;
        else if (has(n, "hit")) idx = 2;
        else if (has(n, "knock")) idx = 3;
        else if (has(n, "tonk")) idx = 4;
        else if (has(n, "lost")) idx = 5;
        return flyingLabel(idx, w, h);
    }
    case ArtKind::HitMarker: return hitMarker(w, h);
    case ArtKind::Hammer: return hammer(w, h);
    case ArtKind::HammerBlow: return hammerBlow(w, h);
    case ArtKind::Badge: return badge(name, w, h);
    case ArtKind::DeckCounter: return deckCounter(w, h);
    case ArtKind::Pot: return pot(w, h);
    case ArtKind::Glow: return glow(w, h, has(n, "turn") ? hex(0x7CFC9A) : hex(0xFFE680));
    case ArtKind::Dim: {
        Pixmap p(w, h);
        p.clear(hex(0x000000, 0.6f));
        return p;
    }
    case ArtKind::Icon: return icon(name, w, h);
    case ArtKind::Unknown: break;
    }
    return std::nullopt;
}

Pixmap ArtFactory::fallback(const std::string& name, int w, int h) {
    uint32_t hh = hashName(name);
    Color base{0.35f + (hh & 0xFF) / 255.f * 0.4f, 0.35f + ((hh >> 8) & 0xFF) / 255.f * 0.4f,
               0.35f + ((hh >> 16) & 0xFF) / 255.f * 0.4f, 1};
    Pixmap p(w, h);
    float r = std::min(w, h) * 0.18f;
    p.roundRect(0.5f, 0.5f, w - 1.f, h - 1.f, r, Pixmap::vertical(0, float(h), shade(base, 1.15f), shade(base, 0.8f)));
    p.strokeRoundRect(1.5f, 1.5f, w - 3.f, h - 3.f, r, 2, shade(base, 0.55f));
    return p;
}

// ---------------------------------------------------------------------------------------------
// Shared pieces

Color ArtFactory::suitColor(int suit, bool fourColour) {
    // Four colours: hearts red, spades black, diamonds blue, clubs green (each dark enough to read
    // on the card's paper at 4.5:1).
    if (fourColour) {
        static const Color kFour[4] = {kRed, kInk, hex(0x1552B8), hex(0x17743A)};
        return kFour[std::clamp(suit, 0, 3)];
    }
    return (suit == 0 || suit == 2) ? kRed : kInk;
}

void ArtFactory::suitPip(Pixmap& p, int suit, float cx, float cy, float s, Color c, bool flip) {
    using P = Pixmap;
    P::Sdf sdf;
    auto pt = [&](float x, float y) { return Vec2{cx + x * s, cy + y * s}; };
    switch (suit) {
    case 0:  // heart
        sdf = P::unite(P::unite(P::circleSdf(cx - 0.245f * s, cy - 0.17f * s, 0.26f * s),
                                P::circleSdf(cx + 0.245f * s, cy - 0.17f * s, 0.26f * s)),
                       P::polygonSdf({pt(-0.49f, -0.09f), pt(0.49f, -0.09f), pt(0, 0.48f)}));
        break;
    case 2:  // diamond
        sdf = P::polygonSdf({pt(0, -0.5f), pt(0.38f, 0), pt(0, 0.5f), pt(-0.38f, 0)});
        break;
    case 1:  // spade: an upside-down heart on a flared stem
        sdf = P::unite(P::unite(P::circleSdf(cx - 0.24f * s, cy + 0.08f * s, 0.245f * s),
                                P::circleSdf(cx + 0.24f * s, cy + 0.08f * s, 0.245f * s)),
                       P::polygonSdf({pt(-0.475f, 0.0f), pt(0.475f, 0.0f), pt(0, -0.5f)}));
        sdf = P::unite(std::move(sdf), P::polygonSdf({pt(0, 0.05f), pt(0.17f, 0.5f), pt(-0.17f, 0.5f)}));
        break;
    default:  // club
        sdf = P::unite(P::unite(P::circleSdf(cx, cy - 0.24f * s, 0.215f * s), P::circleSdf(cx - 0.245f * s, cy + 0.07f * s, 0.215f * s)),
                       P::circleSdf(cx + 0.245f * s, cy + 0.07f * s, 0.215f * s));
        sdf = P::unite(std::move(sdf), P::circleSdf(cx, cy, 0.12f * s));
        sdf = P::unite(std::move(sdf), P::polygonSdf({pt(0, -0.02f), pt(0.16f, 0.5f), pt(-0.16f, 0.5f)}));
        break;
    }
    if (flip) sdf = flipY(std::move(sdf), cy);
    p.fillShape(sdf, {cx - s / 2, cy - s / 2, s, s}, c);
}

void ArtFactory::text(Pixmap& p, const std::string& s, float cx, float cy, int px, bool bold, const Pixmap::Paint& fill,
                      Color outline, int outlineWidth) {
    TextMask body = fonts_.mask(s, px, bold);
    if (body.w == 0) return;
    int x = int(std::lround(cx - body.w / 2.f)), y = int(std::lround(cy - body.h / 2.f));
    if (outlineWidth > 0 && outline.a > 0) {
        TextMask ring = fonts_.mask(s, px, bold, outlineWidth);
        // An outlined glyph run is larger by the outline on every side.
        int ox = x - (ring.w - body.w) / 2, oy = y - (ring.h - body.h) / 2;
        p.drawMask(ring.alpha, ring.w, ring.h, ox, oy, [outline](float, float) { return outline; });
    }
    p.drawMask(body.alpha, body.w, body.h, x, y, fill);
}

// ---------------------------------------------------------------------------------------------
// Cards

Pixmap ArtFactory::cardFace(CardFaceName card, int w, int h) {
    Pixmap p(w, h);
    float u = w / 100.f;
    float r = 7 * u;
    p.roundRect(0.5f, 0.5f, w - 1.f, h - 1.f, r, Pixmap::vertical(0, float(h), hex(0xFFFFFF), hex(0xF1F0EA)));
    p.strokeRoundRect(unit_, unit_, w - 2 * unit_, h - 2 * unit_, r, std::max(unit_, 1.2f * u), hex(0x9A9A9A));
    Color ink = suitColor(card.suit, card.fourColour);
    auto solid = [ink](float, float) { return ink; };

    // Corner index: rank over a small pip, top-left and (turned) bottom-right.
    int cw = int(20 * u), ch = int(40 * u);
    Pixmap corner(cw, ch);
    {
        int px = int(card.rank == 10 ? 16 * u : 20 * u);
        TextMask m = fonts_.mask(rankText(card.rank), px, true);
        int tx = (cw - m.w) / 2;
        corner.drawMask(m.alpha, m.w, m.h, tx, int(-1 * u), solid);
        suitPip(corner, card.suit, cw / 2.f, 27 * u, 12 * u, ink);
    }
    p.draw(corner, int(2 * u), int(3 * u));
    p.draw(corner, w - cw - int(2 * u), h - ch - int(3 * u), Color::white(), true);

    // Centre: pips in the classic arrangement, a big ace, or a framed court figure.
    float x0 = 33 * u, x1 = w - 33 * u, y0 = 0.12f * h, y1 = 0.88f * h;
    auto at = [&](float fx, float fy) { return Vec2{engine::lerp(x0, x1, fx), engine::lerp(y0, y1, fy)}; };
    if (card.rank == 1) {
        Vec2 c{w / 2.f, h / 2.f};
        if (card.suit == 1) p.strokeCircle(c.x, c.y, 27 * u, 1.5f * u, hex(0xC9A23A));
        suitPip(p, card.suit, c.x, c.y, (card.suit == 1 ? 40 : 46) * u, ink);
    } else if (card.rank <= 10) {
        static const std::vector<std::vector<std::pair<float, float>>> layouts = {
            {}, {},
            {{.5f, 0}, {.5f, 1}},
            {{.5f, 0}, {.5f, .5f}, {.5f, 1}},
            {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {.5f, .5f}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {0, .5f}, {1, .5f}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {.5f, .25f}, {0, .5f}, {1, .5f}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {.5f, .25f}, {0, .5f}, {1, .5f}, {.5f, .75f}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {0, 1 / 3.f}, {1, 1 / 3.f}, {.5f, .5f}, {0, 2 / 3.f}, {1, 2 / 3.f}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {.5f, 1 / 6.f}, {0, 1 / 3.f}, {1, 1 / 3.f}, {0, 2 / 3.f}, {1, 2 / 3.f}, {.5f, 5 / 6.f}, {0, 1}, {1, 1}},
        };
        float s = (card.rank >= 9 ? 16.f : 18.f) * u;
        for (auto [fx, fy] : layouts[size_t(card.rank)]) {
            Vec2 c = at(fx, engine::lerp(0.06f, 0.94f, fy));
            suitPip(p, card.suit, c.x, c.y, s, ink, fy > 0.55f);
        }
    } else {
        // Court card: a tinted frame with a crown, the big letter and the suit.
        bool red = card.suit == 0 || card.suit == 2;
        float fx = 22 * u, fy = 0.1f * h, fw = w - 44 * u, fh = 0.8f * h;
        p.roundRect(fx, fy, fw, fh, 5 * u,
                    Pixmap::vertical(fy, fy + fh, red ? hex(0xFDECEA) : hex(0xE9ECF8), red ? hex(0xF8D7D3) : hex(0xD5DAF0)));
        p.strokeRoundRect(fx, fy, fw, fh, 5 * u, 1.6f * u, hex(0xC9A23A));
        float cx = w / 2.f, top = fy + 0.17f * fh;
        Color crown = hex(0xE8B02A);
        if (card.rank == 13) {  // king: a three-point crown
            p.polygon({{cx - 17 * u, top + 9 * u}, {cx + 17 * u, top + 9 * u}, {cx + 19 * u, top - 8 * u}, {cx - 19 * u, top - 8 * u}}, crown);
            for (float dx : {-19.f, 0.f, 19.f}) {
                p.polygon({{cx + (dx - 7) * u, top - 6 * u}, {cx + (dx + 7) * u, top - 6 * u}, {cx + dx * u, top - 19 * u}}, crown);
                p.circle(cx + dx * u, top - 19 * u, 2.6f * u, crown);
            }
            p.circle(cx, top + 1 * u, 2.8f * u, kRed);
        } else if (card.rank == 12) {  // queen: a tiara of pearls
            p.ellipse(cx, top + 3 * u, 18 * u, 7 * u, crown);
            for (int i = -2; i <= 2; ++i) p.circle(cx + i * 8 * u, top - 6 * u - (2 - std::abs(i)) * 3 * u, 3.2f * u, hex(0xFFF6E0));
            p.circle(cx, top + 3 * u, 3 * u, hex(0x2F7BD0));
        } else {  // jack: a cap with a feather
            p.ellipse(cx, top + 2 * u, 18 * u, 8 * u, red ? hex(0x2F7BD0) : kRed);
            p.line({cx + 8 * u, top}, {cx + 22 * u, top - 16 * u}, 4 * u, crown);
            p.circle(cx - 6 * u, top - 2 * u, 3 * u, crown);
        }
        const char* letter = card.rank == 11 ? "J" : card.rank == 12 ? "Q" : "K";
        text(p, letter, cx, fy + 0.52f * fh, int(48 * u), true, Pixmap::vertical(fy, fy + fh, shade(ink, 1.25f), ink),
             hex(0xFFFFFF), std::max(1, int(1.5f * u)));
        suitPip(p, card.suit, cx, fy + 0.83f * fh, 17 * u, ink);
    }
    return p;
}

Pixmap ArtFactory::cardBack(int w, int h) {
    Pixmap p(w, h);
    float u = w / 100.f, r = 7 * u;
    p.roundRect(0.5f, 0.5f, w - 1.f, h - 1.f, r, hex(0xFBFBF7));
    p.strokeRoundRect(unit_, unit_, w - 2 * unit_, h - 2 * unit_, r, std::max(unit_, 1.2f * u), hex(0x9A9A9A));
    float m = 6 * u;
    Color a = hex(0x9B1B30), b = hex(0x6E0F22), line = hex(0xC94A5C);
    float period = 10 * u;
    p.roundRect(m, m, w - 2 * m, h - 2 * m, 4 * u, [&](float x, float y) {
        float d1 = std::fmod(std::fabs(x + y), period) / period, d2 = std::fmod(std::fabs(x - y + 1000), period) / period;
        bool onLine = d1 < 0.12f || d2 < 0.12f;
        Color base = mix(a, b, std::clamp(std::hypot(x - w / 2.f, y - h / 2.f) / (h * 0.6f), 0.f, 1.f));
        return onLine ? mix(base, line, 0.7f) : base;
    });
    p.strokeRoundRect(m + 2 * u, m + 2 * u, w - 2 * m - 4 * u, h - 2 * m - 4 * u, 3 * u, 1.2f * u, hex(0xE9C46A));
    float cx = w / 2.f, cy = h / 2.f;
    p.circle(cx, cy, 17 * u, Pixmap::radial(cx, cy - 5 * u, 20 * u, hex(0xFFE9A8), hex(0xC98F1C)));
    p.strokeCircle(cx, cy, 17 * u, 1.5f * u, hex(0x7A4E0A));
    star(p, cx, cy, 11 * u, 4.6f * u, 5, [](float, float) { return hex(0x8E1426); });
    return p;
}

// ---------------------------------------------------------------------------------------------
// People and places

Pixmap ArtFactory::avatar(int index, int w, int h) {
    struct Look { uint32_t bg, skin, hair, shirt; int style; };
    static const std::array<Look, 8> looks{{
        {0x4F8FD8, 0xF1C9A5, 0x3B2A20, 0x2F5E9E, 0},
        {0xE0795B, 0xE8B48E, 0x8C3B1C, 0x7A3E8E, 1},
        {0x5DBB8A, 0xC98E63, 0x1E1A18, 0xD9A12B, 2},
        {0x9B6FD3, 0xF5D5B8, 0xE0B34A, 0x2E7D5B, 1},
        {0xE3B33C, 0x8D5A3B, 0x141414, 0xB8323E, 0},
        {0x43A6B8, 0xF0C8A0, 0x9A5A2A, 0x34495E, 3},
        {0xD76A8E, 0xB07650, 0x2B1B12, 0x3E8E7E, 2},
        {0x7A8B99, 0xF3D2B3, 0x6B6B6B, 0x8E5A2B, 3},
    }};
    const Look& L = looks[size_t((index - 1) % 8 + 8) % 8];
    Pixmap p(w, h);
    float s = std::min(w, h) / 100.f, cx = w / 2.f, cy = h / 2.f;
    p.circle(cx, cy, 49 * s, Pixmap::radial(cx, cy - 20 * s, 70 * s, shade(hex(L.bg), 1.2f), shade(hex(L.bg), 0.8f)));
    Pixmap person(w, h);
    person.ellipse(cx, cy + 46 * s, 36 * s, 28 * s, hex(L.shirt));                  // shoulders
    person.roundRect(cx - 8 * s, cy + 4 * s, 16 * s, 16 * s, 4 * s, shade(hex(L.skin), 0.9f));  // neck
    if (L.style == 1 || L.style == 3)  // long hair behind the face
        person.roundRect(cx - 22 * s, cy - 30 * s, 44 * s, 48 * s, 18 * s, hex(L.hair));
    person.ellipse(cx, cy - 8 * s, 19 * s, 22 * s, hex(L.skin));                     // face
    if (L.style == 2) person.ellipse(cx, cy - 28 * s, 20 * s, 10 * s, hex(L.hair));   // short crop
    else person.ellipse(cx, cy - 24 * s, 21 * s, 13 * s, hex(L.hair));
    if (L.style == 0) person.roundRect(cx - 21 * s, cy - 30 * s, 42 * s, 10 * s, 5 * s, hex(L.hair));
    person.circle(cx - 7 * s, cy - 8 * s, 2.4f * s, hex(0x2A2A2A));                  // eyes
    person.circle(cx + 7 * s, cy - 8 * s, 2.4f * s, hex(0x2A2A2A));
    person.line({cx - 6 * s, cy + 3 * s}, {cx + 6 * s, cy + 3 * s}, 2.2f * s, hex(0xA0524A));  // smile
    person.circle(cx - 11 * s, cy - 1 * s, 3 * s, hex(0xF08A8A, 0.35f));
    person.circle(cx + 11 * s, cy - 1 * s, 3 * s, hex(0xF08A8A, 0.35f));
    person.clipTo(Pixmap::circleSdf(cx, cy, 47 * s));
    p.draw(person, 0, 0);
    p.strokeCircle(cx, cy, 47.5f * s, 3 * s, hex(0xFFFFFF, 0.9f));
    return p;
}

Pixmap ArtFactory::felt(int w, int h) {
    Pixmap p(w, h);
    auto& px = p.pixels();
    float cx = w / 2.f, cy = h * 0.46f, rx = w * 0.62f, ry = h * 0.7f;
    Color inner = hex(0x2F8A55), outer = hex(0x0C3A22);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            float t = std::clamp(std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            Color c = mix(inner, outer, t * t);
            float n = (noise(x, y) - 0.5f) * 0.035f + (noise(x / 3, y / 3) - 0.5f) * 0.02f;
            c = {std::clamp(c.r + n, 0.f, 1.f), std::clamp(c.g + n, 0.f, 1.f), std::clamp(c.b + n, 0.f, 1.f), 1};
            Rgba q = toRgba(c);
            px[size_t(y) * w + x] = 0xFF000000u | (uint32_t(q.r) << 16) | (uint32_t(q.g) << 8) | q.b;
        }
    // A faint printed ring marks the playing area, as on a real table cloth.
    float erx = w * 0.4f, ery = h * 0.33f;
    p.strokeShape(Pixmap::ellipseSdf(cx, h * 0.5f, erx, ery), {cx - erx, h * 0.5f - ery, 2 * erx, 2 * ery}, 3, hex(0xFFFFFF, 0.07f));
    return p;
}

Pixmap ArtFactory::panel(int w, int h, Color top, Color bottom, Color border) {
    Pixmap p(w, h);
    const float u = unit_;
    float r = std::min({18.f * u, w * 0.2f, h * 0.25f});
    p.roundRect(u, u, w - 2 * u, h - 2 * u, r, Pixmap::vertical(0, float(h), top, bottom));
    // Soft highlight across the top edge.
    p.roundRect(4 * u, 3 * u, w - 8 * u, std::max(2 * u, h * 0.35f), r * 0.8f,
                Pixmap::vertical(3 * u, 3 * u + h * 0.35f, hex(0xFFFFFF, 0.10f), hex(0xFFFFFF, 0.0f)));
    p.strokeRoundRect(1.5f * u, 1.5f * u, w - 3 * u, h - 3 * u, r, 2 * u, border);
    return p;
}

Pixmap ArtFactory::button(int w, int h, Color base) {
    Pixmap p(w, h);
    const float u = unit_;
    // A light label reads on the face at its lightest, where the gradient and the gloss meet.
    base = darkenedFor(base, hex(0xFFF4D6), kArtContrast, kButtonLightest);
    float r = std::min(h * 0.42f, w * 0.3f);
    // A darker lip under the face gives the button depth.
    p.roundRect(u, 3 * u, w - 2 * u, h - 4 * u, r, shade(base, 0.55f));
    p.roundRect(u, u, w - 2 * u, h - 5 * u, r, Pixmap::vertical(u, h - 4 * u, shade(base, 1.22f), shade(base, 0.9f)));
    p.roundRect(5 * u, 3 * u, w - 10 * u, (h - 5 * u) * 0.45f, r * 0.8f,
                Pixmap::vertical(3 * u, 3 * u + (h - 5 * u) * 0.45f, hex(0xFFFFFF, 0.22f), hex(0xFFFFFF, 0.03f)));
    p.strokeRoundRect(1.5f * u, 1.5f * u, w - 3 * u, h - 4 * u, r, 1.5f * u, shade(base, 0.6f));
    return p;
}

Pixmap ArtFactory::chip(int w, int h, Color base) {
    Pixmap p(w, h);
    float s = std::min(w, h) / 2.f, cx = w / 2.f, cy = h / 2.f;
    p.circle(cx, cy, s - 0.5f, base);
    for (int i = 0; i < 8; ++i) {  // edge inserts
        float a = i * kPi / 4, a0 = a - 0.16f, a1 = a + 0.16f, ro = s - 0.5f, ri = s * 0.72f;
        p.polygon({{cx + ri * std::cos(a0), cy + ri * std::sin(a0)}, {cx + ro * std::cos(a0), cy + ro * std::sin(a0)},
                   {cx + ro * std::cos(a1), cy + ro * std::sin(a1)}, {cx + ri * std::cos(a1), cy + ri * std::sin(a1)}},
                  hex(0xF5F5F5));
    }
    p.circle(cx, cy, s * 0.6f, shade(base, 1.1f));
    p.strokeCircle(cx, cy, s * 0.6f, std::max(unit_, s * 0.06f), hex(0xFFFFFF, 0.85f));
    p.strokeCircle(cx, cy, s - 0.8f, std::max(unit_, s * 0.05f), shade(base, 0.6f));
    star(p, cx, cy, s * 0.32f, s * 0.14f, 5, [](float, float) { return hex(0xFFFFFF, 0.9f); });
    return p;
}

Pixmap ArtFactory::coin(int w, int h) {
    Pixmap p(w, h);
    float s = std::min(w, h) / 2.f, cx = w / 2.f, cy = h / 2.f;
    p.circle(cx, cy, s - 0.5f, hex(0xB07A16));
    p.circle(cx, cy - s * 0.05f, s * 0.9f, Pixmap::radial(cx - s * 0.3f, cy - s * 0.4f, s * 1.5f, hex(0xFFF0A0), hex(0xE0A21E)));
    p.strokeCircle(cx, cy - s * 0.05f, s * 0.7f, std::max(unit_, s * 0.07f), hex(0xC48A14));
    star(p, cx, cy - s * 0.05f, s * 0.42f, s * 0.18f, 5, [](float, float) { return hex(0xC8861A); });
    return p;
}

// ---------------------------------------------------------------------------------------------
// Table events

Pixmap ArtFactory::flyingLabel(int index, int w, int h) {
    static const char* words[] = {"WIN!", "SPREAD", "HIT", "KNOCK", "TONK!", "LOST"};
    static const std::array<std::pair<uint32_t, uint32_t>, 6> fills{{{0xFFF3A0, 0xF0A818},
                                                                     {0xB8F5A0, 0x3DAE3A},
                                                                     {0xA8E0FF, 0x2F86D8},
                                                                     {0xFFD0A0, 0xE8622A},
                                                                     {0xFFE27A, 0xE2361E},
                                                                     {0xE4E9EF, 0x8A97A6}}};
    index = std::clamp(index, 0, int(fills.size()) - 1);
    Pixmap p(w, h);
    auto [top, bottom] = fills[size_t(index)];
    int px = int(h * 0.62f);
    // Shrink long words to fit the width.
    TextMask probe = fonts_.mask(words[index], px, true);
    if (probe.w > w * 0.9f) px = int(px * (w * 0.9f) / probe.w);
    float cy = h / 2.f;
    text(p, words[index], w / 2.f + 3, cy + 4, px, true, [](float, float) { return hex(0x000000, 0.35f); },
         hex(0x000000, 0.35f), std::max(2, px / 10));
    text(p, words[index], w / 2.f, cy, px, true, Pixmap::vertical(cy - px * 0.45f, cy + px * 0.45f, hex(top), hex(bottom)),
         hex(0x3A1E08), std::max(2, px / 12));
    return p;
}

Pixmap ArtFactory::hitMarker(int w, int h) {
    Pixmap p(w, h);
    float u = w / 100.f, r = 7 * u;
    p.roundRect(3, 3, w - 6.f, h - 6.f, r, hex(0xFFE066, 0.22f));
    p.strokeRoundRect(3, 3, w - 6.f, h - 6.f, r, 3 * u, hex(0xFFE066, 0.95f));
    float cx = w / 2.f, cy = h / 2.f, a = 16 * u;
    p.line({cx - a, cy}, {cx + a, cy}, 8 * u, hex(0xFFF3B0));
    p.line({cx, cy - a}, {cx, cy + a}, 8 * u, hex(0xFFF3B0));
    return p;
}

Pixmap ArtFactory::hammer(int w, int h) {
    Pixmap p(w, h);
    float s = std::min(w, h) / 100.f;
    // Drawn leaning right: handle from lower-left to the head at the upper-right.
    Vec2 a{18 * s, 88 * s}, b{66 * s, 36 * s};
    p.line(a, b, 11 * s, hex(0x6B3F1D));
    p.line({a.x + 1.5f * s, a.y - 2 * s}, {b.x + 1.5f * s, b.y - 2 * s}, 4 * s, hex(0xA86B3A));
    p.line(a, {a.x + 10 * s, a.y - 11 * s}, 13 * s, hex(0x2E2E34));  // grip
    // Head: a block across the handle's end, at right angles to it.
    float ang = std::atan2(b.y - a.y, b.x - a.x) + kPi / 2;
    float hl = 30 * s, hw = 13 * s;
    Vec2 d{std::cos(ang), std::sin(ang)}, e{-d.y, d.x};
    auto corner = [&](float i, float j) { return Vec2{b.x + d.x * i * hl + e.x * j * hw, b.y + d.y * i * hl + e.y * j * hw}; };
    p.polygon({corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)},
              Pixmap::vertical(b.y - hl, b.y + hl, hex(0xC8CDD6), hex(0x5A616E)));
    p.polygon({corner(-1.08f, -1.1f), corner(-0.8f, -1.1f), corner(-0.8f, 1.1f), corner(-1.08f, 1.1f)}, hex(0x3C4250));
    p.polygon({corner(0.8f, -1.1f), corner(1.08f, -1.1f), corner(1.08f, 1.1f), corner(0.8f, 1.1f)}, hex(0x3C4250));
    return p;
}

Pixmap ArtFactory::hammerBlow(int w, int h) {
    Pixmap p(w, h);
    float s = std::min(w, h) / 2.f, cx = w / 2.f, cy = h / 2.f;
    p.fillShape(starSdf(cx, cy, s * 0.98f, s * 0.55f, 12), {0, 0, float(w), float(h)},
                Pixmap::radial(cx, cy, s, hex(0xFFF2A8), hex(0xF26A1B)));
    p.fillShape(starSdf(cx, cy, s * 0.7f, s * 0.42f, 12, kPi / 12), {0, 0, float(w), float(h)},
                Pixmap::radial(cx, cy, s * 0.7f, hex(0xFFFFFF), hex(0xFFD84A)));
    return p;
}

Pixmap ArtFactory::badge(const std::string& name, int w, int h) {
    std::string n = lower(name);
    Pixmap p(w, h);
    float s = std::min(w, h) / 100.f, cx = w / 2.f, cy = h * 0.42f;
    Color c = kGold;
    std::string word;
    if (has(n, "tonk")) { c = hex(0xE2361E); word = "TONK"; }
    else if (has(n, "knock")) { c = hex(0xE8622A); word = "KNOCK"; }
    else if (has(n, "lose") || has(n, "lost")) { c = hex(0x7B8794); word = "LOST"; }
    else if (has(n, "win")) { c = kGold; word = "WIN"; }
    // Ribbon tails behind the medal.
    p.polygon({{cx - 26 * s, cy + 10 * s}, {cx - 6 * s, cy + 10 * s}, {cx - 12 * s, cy + 56 * s}, {cx - 22 * s, cy + 48 * s}, {cx - 32 * s, cy + 54 * s}},
              hex(0xC0392B));
    p.polygon({{cx + 6 * s, cy + 10 * s}, {cx + 26 * s, cy + 10 * s}, {cx + 32 * s, cy + 54 * s}, {cx + 22 * s, cy + 48 * s}, {cx + 12 * s, cy + 56 * s}},
              hex(0xC0392B));
    p.circle(cx, cy, 38 * s, shade(c, 0.65f));
    p.circle(cx, cy - 1 * s, 35 * s, Pixmap::radial(cx - 10 * s, cy - 14 * s, 50 * s, shade(c, 1.35f), c));
    p.strokeCircle(cx, cy - 1 * s, 28 * s, 2 * s, hex(0xFFFFFF, 0.6f));
    if (word.empty() || word == "WIN") star(p, cx, cy - 1 * s, 20 * s, 8.5f * s, 5, [](float, float) { return hex(0xFFFFFF, 0.95f); });
    else text(p, word, cx, cy - 1 * s, int(17 * s * (word.size() > 4 ? 0.85f : 1.f)), true, [](float, float) { return hex(0xFFFFFF); },
              hex(0x000000, 0.45f), std::max(1, int(1.5f * s)));
    return p;
}

Pixmap ArtFactory::deckCounter(int w, int h) {
    Pixmap p(w, h);
    float s = std::min(w, h) / 2.f, cx = w / 2.f, cy = h / 2.f;
    p.circle(cx, cy, s - 0.5f, hex(0x7A4E0A));
    p.circle(cx, cy, s - 2.5f, Pixmap::radial(cx, cy - s * 0.4f, s * 1.4f, hex(0x3C5470), hex(0x16222F)));
    p.strokeCircle(cx, cy, s - 2.5f, 2, kGold);
    return p;
}

Pixmap ArtFactory::pot(int w, int h) {
    Pixmap p(w, h);
    float r = h / 2.f;
    p.roundRect(1, 1, w - 2.f, h - 2.f, r, Pixmap::vertical(0, float(h), hex(0x1E2A36, 0.9f), hex(0x0E151C, 0.9f)));
    p.strokeRoundRect(1.5f, 1.5f, w - 3.f, h - 3.f, r, 2, kGoldDark);
    // A little stack of chips at the left end.
    float cs = h * 0.3f, cx = r + 2;
    for (int i = 0; i < 3; ++i) {
        float cy = h * 0.64f - i * cs * 0.38f;
        p.ellipse(cx, cy + 2, cs, cs * 0.45f, hex(0x7A1010));
        p.ellipse(cx, cy, cs, cs * 0.45f, i == 1 ? hex(0x1565C0) : hex(0xC62828));
        p.strokeShape(Pixmap::ellipseSdf(cx, cy, cs * 0.62f, cs * 0.26f), {cx - cs, cy - cs, 2 * cs, 2 * cs}, 1.2f, hex(0xFFFFFF, 0.8f));
    }
    return p;
}

Pixmap ArtFactory::glow(int w, int h, Color c) {
    Pixmap p(w, h);
    float cx = w / 2.f, cy = h / 2.f, rx = w / 2.f, ry = h / 2.f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1 - d, 0.f, 1.f);
            p.blend(x, y, c, a * a * 0.9f);
        }
    return p;
}

Pixmap ArtFactory::icon(const std::string& name, int w, int h) {
    std::string n = lower(name);
    Pixmap p(w, h);
    float s = std::min(w, h) / 100.f, cx = w / 2.f, cy = h / 2.f;
    Color white = hex(0xFFFFFF);
    if (has(n, "close")) {
        p.circle(cx, cy, 46 * s, hex(0xC0392B));
        p.strokeCircle(cx, cy, 44 * s, 4 * s, hex(0xFFFFFF, 0.9f));
        p.line({cx - 18 * s, cy - 18 * s}, {cx + 18 * s, cy + 18 * s}, 10 * s, white);
        p.line({cx - 18 * s, cy + 18 * s}, {cx + 18 * s, cy - 18 * s}, 10 * s, white);
    } else if (has(n, "arrow")) {
        p.polygon({{cx - 30 * s, cy - 14 * s}, {cx + 6 * s, cy - 14 * s}, {cx + 6 * s, cy + 14 * s}, {cx - 30 * s, cy + 14 * s}}, white);
        p.polygon({{cx + 2 * s, cy - 34 * s}, {cx + 38 * s, cy}, {cx + 2 * s, cy + 34 * s}}, white);
    } else if (has(n, "sort")) {
        for (int i = 0; i < 3; ++i)
            p.roundRect(cx - 34 * s + i * 22 * s, cy - 30 * s + i * 6 * s, 26 * s, 56 * s, 5 * s, i == 2 ? hex(0xFFFFFF) : hex(0xE6E6E6));
    } else {
        star(p, cx, cy, 46 * s, 20 * s, 5, Pixmap::radial(cx, cy - 10 * s, 50 * s, hex(0xFFF3A0), hex(0xF0A818)));
    }
    return p;
}

}  // namespace platform
