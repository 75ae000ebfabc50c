#include "platform/render/SceneRenderer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/KeyFocus.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/render/ArtFactory.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/NamedArt.h"

namespace platform {

using engine::Affine;
using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

SDL_Color toSdl(Color c, float alpha) {
    auto q = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a * alpha)};
}

Rect localRect(const engine::Node& n) {
    Vec2 s = n.size(), p = n.pivot();
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

// The axis-aligned canvas rectangle that `r` (local units) covers through `m`.
Rect canvasBounds(Rect r, const Affine& m) {
    const Vec2 p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                       m.apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether the node's rectangle covers the whole canvas.
bool coversCanvas(const engine::Node& n, const Affine& m) {
    Rect r = localRect(n);
    Vec2 p0 = m.apply({r.x, r.y}), p1 = m.apply({r.x + r.w, r.y + r.h});
    const float hw = Letterbox::kCanvasW / 2 - 2, hh = Letterbox::kCanvasH / 2 - 2;
    return std::min(p0.x, p1.x) <= -hw && std::max(p0.x, p1.x) >= hw && std::min(p0.y, p1.y) <= -hh &&
           std::max(p0.y, p1.y) >= hh;
}

// A pop-up's dimmed background: a translucent, plain or "dim" picture over the whole canvas.
bool isBackdrop(const engine::Node& n, const engine::Image& img, const Affine& m, float alpha) {
    // A "dim" picture is translucent by itself; a plain one through its colour.
    if (img.sprite.empty() ? alpha * img.color.a >= 0.97f : ArtFactory::classify(img.sprite.name) != ArtKind::Dim) return false;
    return coversCanvas(n, m);
}

// An opaque picture or colour over the whole canvas: a screen's own background, or that of a
// full-screen pop-up (a sponsor clip), which hides everything drawn before it.
bool isCover(const engine::Node& n, const engine::Image& img, const Affine& m, float alpha) {
    if (alpha * img.color.a < 0.97f || (!img.sprite.empty() && ArtFactory::classify(img.sprite.name) == ArtKind::Dim)) return false;
    return coversCanvas(n, m);
}

// Decodes PNG bytes into ARGB8888 pixels (other formats are not supported).
bool decodePng(const std::string& bytes, std::vector<uint32_t>& out, int& w, int& h) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
    img.format = PNG_FORMAT_BGRA;  // little-endian BGRA bytes == 0xAARRGGBB words
    if (img.width == 0 || img.height == 0 || img.width > 4096 || img.height > 4096) {
        png_image_free(&img);
        return false;
    }
    out.assign(size_t(img.width) * img.height, 0);
    if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    w = int(img.width);
    h = int(img.height);
    return true;
}

inline void mixHash(uint64_t& h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

inline uint64_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts, ArtFactory& art, const engine::SpriteRegistry* registry)
    : renderer_(renderer), fonts_(fonts), art_(art), registry_(registry), sprites_(renderer, art, registry), texts_(renderer, fonts) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0)
        xform_ = std::make_unique<TransformCache>(renderer_);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [k, e] : raws_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

void SceneRenderer::beginFrame(int pixelW, int pixelH, double realTime) {
    steadyFrames_ = (pixelW == box_.pixelW && pixelH == box_.pixelH) ? steadyFrames_ + 1 : 0;
    box_ = Letterbox::fit(pixelW, pixelH);
    // Art is painted at the target's resolution, as text is: a large window is sharp, not blown up.
    // The first frame sets it at once; later sizes once the target has stopped changing.
    if (!drewOnce_ || steadyFrames_ >= kSteadyFramesForArtScale) sprites_.setArtScale(SpriteCache::artScaleFor(box_.scale));
    realTime_ = realTime;
    Vec2 shake = overlay_.shakeOffset();
    // canvas (y up, origin centre) → pixels (y down, origin top-left)
    view_ = Affine{box_.scale, 0, 0, -box_.scale, box_.offsetX + (Letterbox::kCanvasW / 2 + shake.x) * box_.scale,
                   box_.offsetY + (Letterbox::kCanvasH / 2 - shake.y) * box_.scale};
    cmds_.clear();
    keepClearForToast_ = overlay_.current() != nullptr;
    titleRects_.clear();
    buttonRects_.clear();
    covers_.clear();
    if (textLog_) textLog_->clear();
    fanVerts_.clear();
    clipStack_.clear();
}

bool SceneRenderer::render(engine::Engine& engine, int pixelW, int pixelH, bool force) {
    beginFrame(pixelW, pixelH, engine.time().realTime);
    visit(engine.sceneRoot(), Affine{}, 1.f);
    visit(engine.persistentRoot(), Affine{}, 1.f);
    if (auto ring = engine.keyFocus().ringRect()) drawFocusRing(*ring);
    return finishFrame(force);
}

void SceneRenderer::drawFocusRing(Rect r) {
    // A bright band inside a dark one, so the ring shows on the felt and on light panels alike.
    auto frame = [&](Rect o, float t, SDL_Color c) {
        fill({o.x, o.y + o.h - t, o.w, t}, Affine{}, c);
        fill({o.x, o.y, o.w, t}, Affine{}, c);
        fill({o.x, o.y + t, t, o.h - 2 * t}, Affine{}, c);
        fill({o.x + o.w - t, o.y + t, t, o.h - 2 * t}, Affine{}, c);
    };
    const float e = engine::KeyFocus::kRingEdge;
    frame({r.x - e, r.y - e, r.w + 2 * e, r.h + 2 * e}, 7, kFocusRingEdge);
    frame(r, 4, kFocusRing);
}

bool SceneRenderer::renderTree(engine::Node& root, int pixelW, int pixelH, double realTime, bool force) {
    beginFrame(pixelW, pixelH, realTime);
    visit(root, Affine{}, 1.f);
    return finishFrame(force);
}

bool SceneRenderer::finishFrame(bool force) {
    if (textLog_ && !backdrops_.empty())
        for (DrawnText& t : *textLog_) t.underPopup = t.command < backdrops_.back().first;
    // Stacked pop-ups: only the topmost backdrop dims, so the screen behind the top pop-up is
    // dimmed once and the top one stays readable.
    for (size_t k = backdrops_.size(); k-- > 1;) {
        auto [from, to] = backdrops_[k - 1];
        cmds_.erase(cmds_.begin() + long(from), cmds_.begin() + long(to));
    }
    // The toast keeps clear of the title ribbons drawn on the top pop-up (or anywhere, with none
    // open) and of that pop-up's buttons. A pop-up is one over a dimmed backdrop, or one over an
    // opaque background of its own drawn after the screen's.
    std::vector<Rect> titles, buttons;
    const bool popupOpen = !backdrops_.empty() || covers_.size() > 1;
    size_t topFrom = backdrops_.empty() ? 0 : backdrops_.back().first;
    // A background after the first one (the screen's own) or after a backdrop starts a pop-up.
    if (!covers_.empty() && (covers_.size() > 1 || (!backdrops_.empty() && covers_.back() > topFrom)))
        topFrom = std::max(topFrom, covers_.back());
    for (const auto& [r, at] : titleRects_)
        if (at >= topFrom) titles.push_back(r);
    if (popupOpen)
        for (const auto& [r, at] : buttonRects_)
            if (at >= topFrom) buttons.push_back(r);
    backdrops_.clear();
    drawOverlay(titles, buttons);
    uint64_t h = hashFrame();
    texts_.endFrame();
    sprites_.endFrame();
    if (!force && drewOnce_ && h == lastHash_) return false;
    lastHash_ = h;
    drewOnce_ = true;
    execute();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tree walk

void SceneRenderer::visit(engine::Node& n, const Affine& parent, float alpha) {
    if (!n.activeSelf() || n.isDestroyed()) return;
    Affine m = parent * n.localMatrix();
    if (n.mayHaveCanvasGroup())
        for (auto& c : n.components())
            if (const engine::CanvasGroup* g = engine::CanvasGroup::inEffect(*c)) alpha *= std::clamp(g->alpha, 0.f, 1.f);
    if (alpha <= 0.002f) return;

    // A button tints its own graphic: darker while held, greyed when it cannot be pressed.
    Color stateTint = Color::white();
    if (auto* b = n.getComponent<engine::Button>(); b && b->enabled()) {
        if (keepClearForToast_) buttonRects_.push_back({canvasBounds(localRect(n), m), cmds_.size()});
        if (!b->interactable) stateTint = {0.62f, 0.62f, 0.62f, 0.8f};
        else if (b->pressed()) stateTint = {0.78f, 0.78f, 0.78f, 1};
    }
    auto* shadow = n.getComponent<engine::Shadow>();
    bool withShadow = shadow && shadow->enabled() && shadow->effectColor.a > 0;

    for (auto& c : n.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* img = dynamic_cast<engine::Image*>(c.get())) {
            if (withShadow) {
                Affine sm = m * Affine{1, 0, 0, 1, shadow->effectDistance.x, shadow->effectDistance.y};
                Color sc = shadow->effectColor;
                drawImage(n, *img, sm, alpha * sc.a * img->color.a, {sc.r, sc.g, sc.b, 1}, false);
            }
            Color t = img->color;
            const size_t before = cmds_.size();
            if (keepClearForToast_ && img->sprite.name == NamedArt::kTitleRibbon)
                titleRects_.push_back({canvasBounds(localRect(n), m), before});
            drawImage(n, *img, m, alpha, {t.r * stateTint.r, t.g * stateTint.g, t.b * stateTint.b, t.a * stateTint.a});
            if (cmds_.size() > before && isBackdrop(n, *img, m, alpha)) backdrops_.push_back({before, cmds_.size()});
            if (keepClearForToast_ && cmds_.size() > before && isCover(n, *img, m, alpha)) covers_.push_back(before);
        } else if (auto* raw = dynamic_cast<engine::RawImage*>(c.get())) {
            drawRaw(n, *raw, m, alpha);
        } else if (auto* txt = dynamic_cast<engine::Text*>(c.get())) {
            drawText(n, *txt, m, alpha, withShadow ? shadow->effectDistance : Vec2{},
                     withShadow ? shadow->effectColor : Color::clear());
        } else if (auto* sl = dynamic_cast<engine::Slider*>(c.get())) {
            // A slider built with its own track, fill and knob pictures draws through them.
            if (n.childCount() == 0 && !n.getComponent<engine::Image>()) drawSlider(n, *sl, m, alpha);
        } else if (auto* f = dynamic_cast<engine::InputField*>(c.get())) {
            drawField(n, *f, m, alpha);
        }
    }

    auto* scroll = n.getComponent<engine::ScrollView>();
    bool clip = scroll && scroll->enabled();
    if (clip) pushClip(localRect(n), m);
    for (auto& ch : n.children()) visit(*ch, m, alpha);
    if (clip) popClip();
}

// ---------------------------------------------------------------------------------------------
// Widgets

void SceneRenderer::drawImage(engine::Node& n, const engine::Image& img, const Affine& m, float alpha, Color tint,
                              bool paperTint) {
    Rect r = localRect(n);
    if (r.w <= 0 || r.h <= 0) return;
    SDL_Color col = toSdl(tint, alpha);
    if (col.a == 0) return;
    if (img.sprite.empty()) {
        if (img.type == engine::Image::Type::Filled) {
            float f = std::clamp(img.fillAmount, 0.f, 1.f);
            if (img.fillMethod == engine::Image::FillMethod::Vertical) r.h *= f;
            else r.w *= f;
        }
        fill(r, m, col);
        return;
    }
    // The player's chosen look (four-colour faces) is an alias of the name.
    const std::string& name = registry_ ? registry_->drawnAs(img.sprite.name) : img.sprite.name;
    // A tinted card face tints its paper only, so a selected card keeps its red ranks red.
    const bool paper = paperTint && (tint.r < 0.995f || tint.g < 0.995f || tint.b < 0.995f) &&
                       ArtFactory::classify(name) == ArtKind::CardFace;
    const SpriteCache::Entry& e = paper ? sprites_.paperTinted(name, n.size(), tint) : sprites_.get(name, n.size());
    if (!e.texture) return;
    if (paper) col = toSdl(Color{1, 1, 1, tint.a}, alpha);
    SDL_FRect src{0, 0, float(e.w), float(e.h)};
    if (img.preserveAspect && e.w > 0 && e.h > 0) {
        float ar = float(e.w) / e.h;
        if (r.w / r.h > ar) {
            float w = r.h * ar;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            float h = r.w / ar;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    bool opaque = e.opaque && col.a == 255;
    switch (img.type) {
    case engine::Image::Type::Sliced: sliced(e, r, m, col); return;
    case engine::Image::Type::Filled: {
        float f = std::clamp(img.fillAmount, 0.f, 1.f);
        if (f <= 0) return;
        if (img.fillMethod == engine::Image::FillMethod::Horizontal) {
            r.w *= f;
            src.w *= f;
        } else if (img.fillMethod == engine::Image::FillMethod::Vertical) {
            r.h *= f;
            src.y = src.h * (1 - f);
            src.h *= f;
        } else if (f < 1) {
            // Radial: a fan from the centre, clockwise from the top.
            Cmd c;
            c.kind = Cmd::Fan;
            c.tex = e.texture;
            c.color = col;
            c.first = uint32_t(fanVerts_.size());
            int steps = std::max(2, int(std::ceil(48 * f)));
            Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
            auto vert = [&](Vec2 local, float u, float v) {
                Vec2 p = toPixel(m, local);
                fanVerts_.push_back(SDL_Vertex{{p.x, p.y}, col, {u, v}});
            };
            for (int i = 0; i < steps; ++i) {
                for (int k = 0; k < 2; ++k) {
                    float a = 2 * 3.14159265f * f * float(i + k) / steps;
                    float dx = std::sin(a), dy = std::cos(a);
                    float t = std::min(0.5f / std::max(1e-6f, std::fabs(dx)), 0.5f / std::max(1e-6f, std::fabs(dy)));
                    float ux = 0.5f + dx * t, uy = 0.5f + dy * t;  // 0..1, y up
                    if (k == 0) vert(centre, 0.5f, 0.5f);
                    vert({r.x + ux * r.w, r.y + uy * r.h}, ux, 1 - uy);
                }
            }
            c.count = uint32_t(fanVerts_.size()) - c.first;
            cmds_.push_back(c);
            return;
        }
        break;
    }
    case engine::Image::Type::Simple: break;
    }
    quad(e.texture, src, r, m, col, opaque);
}

void SceneRenderer::drawRaw(engine::Node& n, const engine::RawImage& img, const Affine& m, float alpha) {
    if (img.bytes.empty()) return;
    RawEntry& e = raws_[&img];
    if (e.watch.expired() || e.revision != img.revision || (!e.texture && e.w == 0)) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = RawEntry{};
        e.watch = img.watch();
        e.revision = img.revision;
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        if (decodePng(img.bytes, px, w, h)) {
            Pixmap p(w, h);
            p.pixels() = std::move(px);
            e.texture = uploadPixmap(renderer_, p);
            e.w = w;
            e.h = h;
        } else {
            e.w = -1;  // undecodable: remembered so it is not retried every frame
        }
    }
    SDL_Color col = toSdl(img.color, alpha);
    if (e.texture) quad(e.texture, {0, 0, float(e.w), float(e.h)}, localRect(n), m, col, false);
    else fill(localRect(n), m, toSdl(hex(0x3A4A5A), alpha));
    // Forget pictures whose components are gone.
    if (raws_.size() > 64) {
        for (auto it = raws_.begin(); it != raws_.end();) {
            if (it->second.watch.expired()) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = raws_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void SceneRenderer::drawText(engine::Node& n, const engine::Text& t, const Affine& m, float alpha, Vec2 shadowOffset,
                             Color shadowColor) {
    if (t.text.empty()) return;
    int align = t.align == engine::Text::Align::Left ? 0 : t.align == engine::Text::Align::Right ? 2 : 1;
    int valign = t.valign == engine::Text::VAlign::Top ? 0 : t.valign == engine::Text::VAlign::Bottom ? 2 : 1;
    Rect r = localRect(n);
    if (shadowColor.a > 0) {
        Affine sm = m * Affine{1, 0, 0, 1, shadowOffset.x, shadowOffset.y};
        drawingShadow_ = true;
        textBlock(t.text, t.fontSize, t.bold, align, valign, t.wrap, t.shrinkToFit, r, sm,
                  shadowColor.withAlpha(shadowColor.a * t.color.a * alpha));
        drawingShadow_ = false;
    }
    textBlock(t.text, t.fontSize, t.bold, align, valign, t.wrap, t.shrinkToFit, r, m, t.color.withAlpha(t.color.a * alpha));
}

void SceneRenderer::textBlock(const std::string& text, float fontSize, bool bold, int align, int valign, bool wrap,
                              bool shrink, Rect r, const Affine& m, Color c) {
    Affine full = view_ * m;
    float sx = std::hypot(full.a, full.b), sy = std::hypot(full.c, full.d);  // pixels per local unit
    if (sx < 1e-3f || sy < 1e-3f || fontSize <= 0) return;
    int px = int(std::lround(fontSize * sy));
    if (px < 3) return;
    int rectW = int(r.w * sx), rectH = int(r.h * sy);
    int wrapW = wrap ? std::max(8, rectW) : 0;
    const TextCache::Entry* e = &texts_.get(text, px, bold, wrapW, align);
    if (shrink && r.w > 0 && r.h > 0) {
        for (int tries = 0; tries < 6 && e->texture && (e->w > rectW + 1 || (wrap && e->h > rectH + 1)); ++tries) {
            float k = wrap ? 0.88f : std::min(0.97f, float(rectW) / float(std::max(1, e->w)));
            int npx = std::max(3, int(px * k));
            if (npx == px) break;
            px = npx;
            e = &texts_.get(text, px, bold, wrapW, align);
        }
    }
    if (!e->texture) return;
    float tw = e->w / sx, th = e->h / sy;  // text size in local units
    float x = align == 0 ? r.x : align == 2 ? r.x + r.w - tw : r.x + (r.w - tw) / 2;
    float y = valign == 0 ? r.y + r.h - th : valign == 2 ? r.y : r.y + (r.h - th) / 2;
    if (textLog_) logText(text, {x, y, tw, th}, m, toSdl(c, 1));
    if (textHidden_) return;
    quad(e->texture, {0, 0, float(e->w), float(e->h)}, {x, y, tw, th}, m, toSdl(c, 1), false);
}

void SceneRenderer::logText(const std::string& text, Rect local, const Affine& m, SDL_Color c) {
    SDL_Rect box = pixelBounds(local, m);
    SDL_Rect shown{0, 0, box_.pixelW, box_.pixelH};
    if (!clipStack_.empty() && !SDL_IntersectRect(&shown, &clipStack_.back(), &shown)) return;
    if (!SDL_IntersectRect(&box, &shown, &box)) return;
    textLog_->push_back({text, box, c, drawingShadow_, false, cmds_.size()});
}

void SceneRenderer::drawSlider(engine::Node& n, const engine::Slider& s, const Affine& m, float alpha) {
    Rect r = localRect(n);
    float v = std::clamp(s.normalizedValue(), 0.f, 1.f);
    float th = std::max(6.f, r.h * 0.3f);
    Rect track{r.x, r.y + (r.h - th) / 2, r.w, th};
    const auto& round = sprites_.get("@round");
    sliced(round, track, m, toSdl(hex(0x0E1A24), alpha * 0.85f));
    Rect filled = track;
    filled.w *= v;
    if (filled.w > 1) sliced(round, filled, m, toSdl(s.interactable ? hex(0xF2C14E) : hex(0x8A8F96), alpha));
    float k = std::max(th * 2.2f, r.h * 0.9f);
    const auto& knob = sprites_.get("@knob");
    quad(knob.texture, {0, 0, float(knob.w), float(knob.h)}, {r.x + r.w * v - k / 2, r.y + (r.h - k) / 2, k, k}, m,
         toSdl(Color::white(), alpha), false);
}

void SceneRenderer::drawField(engine::Node& n, const engine::InputField& f, const Affine& m, float alpha) {
    Rect r = localRect(n);
    bool onPanel = n.getComponent<engine::Image>() != nullptr;
    // The text always sits on a light bed, whatever the field's own picture: dark ink on it has a
    // contrast above 10:1 and the placeholder above 4.5:1.
    float inset = onPanel ? std::min(6.f, r.h * 0.12f) : 0.f;
    sliced(sprites_.get("@round"), {r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset}, m,
           toSdl(hex(kFieldBed), alpha * (onPanel ? 1.f : 0.95f)));
    float pad = std::min(14.f, r.w * 0.05f) + inset;
    Rect inner{r.x + pad, r.y, r.w - 2 * pad, r.h};
    float size = std::clamp(r.h * 0.5f, 10.f, 40.f);
    bool empty = f.text().empty();
    Color ink = hex(kFieldInk);
    const std::string& shown = empty ? f.placeholder : f.text();
    Affine full = view_ * m;
    const float sx = std::hypot(full.a, full.b);
    // Width of the typed text in local units, for the selection and the caret.
    auto typedWidth = [&] {
        int w = 0, h = 0;
        if (!empty) texts_.measure(f.text(), int(std::lround(size * std::hypot(full.c, full.d))), false, w, h);
        return std::min(inner.w, sx > 0 ? w / sx : 0);
    };
    if (f.focused() && f.allSelected())
        fill({inner.x - 2, r.y + r.h * 0.18f, typedWidth() + 4, r.h * 0.64f}, m, toSdl(hex(kFieldSelection), alpha));
    textBlock(shown, size, false, 0, 1, false, true, inner, m, (empty ? hex(kFieldPlaceholder) : ink).withAlpha(alpha));
    if (f.focused() && std::fmod(realTime_, 1.0) < 0.55) {
        float cx = inner.x + std::min(inner.w, typedWidth() + 2);
        fill({cx, r.y + r.h * 0.2f, std::max(2.f, 2.f / std::max(1e-3f, sx)), r.h * 0.6f}, m, toSdl(ink, alpha));
    }
}

void SceneRenderer::drawOverlay(const std::vector<Rect>& titles, const std::vector<Rect>& buttons) {
    const ToastOverlay::Toast* t = overlay_.current();
    if (!t) return;
    float a = overlay_.currentAlpha();
    // Toasts sit above the shake: drawn in plain canvas space.
    Affine saved = view_;
    view_ = Affine{box_.scale, 0, 0, -box_.scale, box_.offsetX + Letterbox::kCanvasW / 2 * box_.scale,
                   box_.offsetY + Letterbox::kCanvasH / 2 * box_.scale};
    const float size = 22;
    int w = 0, h = 0;
    texts_.measure(t->text, int(std::lround(size * box_.scale)), false, w, h);
    float tw = std::min(1000.f, w / box_.scale + 56), th = ToastOverlay::kCanvasHeight;
    Rect pill{-tw / 2, ToastOverlay::placeClear(tw, titles, buttons) - th / 2, tw, th};
    sliced(sprites_.get("@pill"), pill, Affine{}, toSdl(hex(0x16191E), a * 0.88f));
    textBlock(t->text, size, false, 1, 1, false, true, {pill.x + 20, pill.y, pill.w - 40, pill.h}, Affine{},
              Color::white().withAlpha(a));
    view_ = saved;
}

// ---------------------------------------------------------------------------------------------
// Primitives

Vec2 SceneRenderer::toPixel(const Affine& m, Vec2 local) const { return view_.apply(m.apply(local)); }

void SceneRenderer::quad(SDL_Texture* tex, SDL_FRect src, Rect r, const Affine& m, SDL_Color c, bool opaque) {
    if (!tex || c.a == 0) return;
    Cmd cmd;
    cmd.kind = Cmd::Quad;
    cmd.tex = tex;
    cmd.src = src;
    cmd.color = c;
    cmd.opaque = opaque && c.r == 255 && c.g == 255 && c.b == 255;
    cmd.p[0] = toPixel(m, {r.x, r.y + r.h});
    cmd.p[1] = toPixel(m, {r.x + r.w, r.y + r.h});
    cmd.p[2] = toPixel(m, {r.x + r.w, r.y});
    cmd.p[3] = toPixel(m, {r.x, r.y});
    cmds_.push_back(cmd);
}

void SceneRenderer::fill(Rect r, const Affine& m, SDL_Color c) {
    if (c.a == 0) return;
    Cmd cmd;
    cmd.kind = Cmd::Fill;
    cmd.color = c;
    cmd.p[0] = toPixel(m, {r.x, r.y + r.h});
    cmd.p[1] = toPixel(m, {r.x + r.w, r.y + r.h});
    cmd.p[2] = toPixel(m, {r.x + r.w, r.y});
    cmd.p[3] = toPixel(m, {r.x, r.y});
    cmds_.push_back(cmd);
}

void SceneRenderer::sliced(const SpriteCache::Entry& e, Rect r, const Affine& m, SDL_Color c) {
    if (!e.texture) return;
    // Border: a third of the picture's short side, at most 32 units, shown at one canvas unit
    // per unit of the picture and never more than half the rectangle.
    // Art painted at more than one pixel per unit keeps the same border in canvas units.
    const float k = e.scale > 0 ? e.scale : 1.f;
    float b = std::min(32.f, std::min(e.w, e.h) / k / 3.f), tb = b * k;
    float bx = std::min(b, r.w / 2), by = std::min(b, r.h / 2);
    float sxs[4] = {0, tb, e.w - tb, float(e.w)}, sys[4] = {0, tb, e.h - tb, float(e.h)};
    // Local x grows right, y grows up; the picture's first row is the top.
    float lxs[4] = {r.x, r.x + bx, r.x + r.w - bx, r.x + r.w};
    float lys[4] = {r.y + r.h, r.y + r.h - by, r.y + by, r.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            float w = lxs[i + 1] - lxs[i], h = lys[j] - lys[j + 1];
            if (w <= 0.01f || h <= 0.01f) continue;
            quad(e.texture, {sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]}, {lxs[i], lys[j + 1], w, h}, m, c,
                 e.opaque && c.a == 255);
        }
}

SDL_Rect SceneRenderer::pixelBounds(Rect r, const Affine& m) const {
    Vec2 pts[4] = {toPixel(m, {r.x, r.y}), toPixel(m, {r.x + r.w, r.y}), toPixel(m, {r.x, r.y + r.h}),
                   toPixel(m, {r.x + r.w, r.y + r.h})};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (auto& p : pts) { x0 = std::min(x0, p.x); x1 = std::max(x1, p.x); y0 = std::min(y0, p.y); y1 = std::max(y1, p.y); }
    return {int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1 - std::floor(x0))), int(std::ceil(y1 - std::floor(y0)))};
}

void SceneRenderer::pushClip(Rect r, const Affine& m) {
    SDL_Rect rect = pixelBounds(r, m);
    if (!clipStack_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&rect, &clipStack_.back(), &out)) out = {rect.x, rect.y, 0, 0};
        rect = out;
    }
    clipStack_.push_back(rect);
    Cmd c;
    c.kind = Cmd::Clip;
    c.clip = rect;
    cmds_.push_back(c);
}

void SceneRenderer::popClip() {
    clipStack_.pop_back();
    Cmd c;
    c.kind = Cmd::Clip;
    c.clip = clipStack_.empty() ? SDL_Rect{0, 0, -1, -1} : clipStack_.back();
    cmds_.push_back(c);
}

uint64_t SceneRenderer::hashFrame() const {
    uint64_t h = 1469598103934665603ull;
    mixHash(h, uint64_t(box_.pixelW) << 32 | uint64_t(box_.pixelH));
    mixHash(h, bitsOf(sprites_.artScale()));
    for (const Cmd& c : cmds_) {
        mixHash(h, c.kind);
        mixHash(h, reinterpret_cast<uintptr_t>(c.tex));
        mixHash(h, uint64_t(c.color.r) | uint64_t(c.color.g) << 8 | uint64_t(c.color.b) << 16 | uint64_t(c.color.a) << 24);
        for (auto& p : c.p) mixHash(h, bitsOf(p.x) << 32 | bitsOf(p.y));
        mixHash(h, bitsOf(c.src.x) << 32 | bitsOf(c.src.y));
        mixHash(h, bitsOf(c.src.w) << 32 | bitsOf(c.src.h));
        mixHash(h, uint64_t(uint32_t(c.clip.x)) << 32 | uint32_t(c.clip.y));
        mixHash(h, uint64_t(uint32_t(c.clip.w)) << 32 | uint32_t(c.clip.h));
        for (uint32_t i = c.first; i < c.first + c.count; ++i)
            mixHash(h, bitsOf(fanVerts_[i].position.x) << 32 | bitsOf(fanVerts_[i].position.y));
    }
    return h;
}

void SceneRenderer::execute() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A full-screen opaque backdrop drawn first makes clearing the target wasted work.
    bool covered = false;
    if (!cmds_.empty() && cmds_[0].kind == Cmd::Quad && cmds_[0].opaque) {
        const Vec2* p = cmds_[0].p;
        covered = std::fabs(p[0].y - p[1].y) < 0.01f && std::fabs(p[0].x - p[3].x) < 0.01f && p[0].x <= 0.5f &&
                  p[0].y <= 0.5f && p[2].x >= box_.pixelW - 0.5f && p[2].y >= box_.pixelH - 0.5f;
    }
    if (!covered) {
        SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, 255);
        SDL_RenderClear(renderer_);
    }
    for (const Cmd& c : cmds_) {
        switch (c.kind) {
        case Cmd::Clip:
            if (c.clip.w < 0) SDL_RenderSetClipRect(renderer_, nullptr);
            else if (c.clip.w == 0 || c.clip.h == 0) {
                // Nothing may show: a one-pixel clip outside the target.
                SDL_Rect none{-10, -10, 1, 1};
                SDL_RenderSetClipRect(renderer_, &none);
            } else SDL_RenderSetClipRect(renderer_, &c.clip);
            break;
        case Cmd::Fill: {
            const Vec2* p = c.p;
            bool axis = std::fabs(p[0].y - p[1].y) < 0.01f && std::fabs(p[0].x - p[3].x) < 0.01f;
            SDL_SetRenderDrawBlendMode(renderer_, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            if (axis) {
                SDL_FRect d{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x), std::fabs(p[3].y - p[0].y)};
                SDL_RenderFillRectF(renderer_, &d);
            } else {
                SDL_Vertex v[4];
                for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{p[i].x, p[i].y}, c.color, {0, 0}};
                int idx[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
            }
            break;
        }
        case Cmd::Quad: {
            const Vec2* p = c.p;
            SDL_SetTextureColorMod(c.tex, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.tex, c.color.a);
            SDL_SetTextureBlendMode(c.tex, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            bool axis = std::fabs(p[0].y - p[1].y) < 0.01f && std::fabs(p[0].x - p[3].x) < 0.01f;
            bool plain = axis && p[1].x > p[0].x && p[3].y > p[0].y && std::fabs(p[1].x - p[0].x - c.src.w) < 0.5f &&
                         std::fabs(p[3].y - p[0].y - c.src.h) < 0.5f;
            if (xform_ && !plain) {
                TransformCache::Hit hit = xform_->lookup(c.tex, c.src, p);
                if (hit.texture) {
                    SDL_SetTextureColorMod(hit.texture, c.color.r, c.color.g, c.color.b);
                    SDL_SetTextureAlphaMod(hit.texture, c.color.a);
                    SDL_RenderCopy(renderer_, hit.texture, nullptr, &hit.dst);
                    break;
                }
                // Still moving: the cheapest direct draw (no filtering) is good enough in motion.
                SDL_SetTextureScaleMode(c.tex, SDL_ScaleModeNearest);
            }
            if (axis) {
                bool flipH = p[1].x < p[0].x, flipV = p[3].y < p[0].y;
                SDL_FRect d{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x), std::fabs(p[3].y - p[0].y)};
                if (d.w < 0.5f || d.h < 0.5f) break;
                SDL_Rect s{int(std::lround(c.src.x)), int(std::lround(c.src.y)), std::max(1, int(std::lround(c.src.w))),
                           std::max(1, int(std::lround(c.src.h)))};
                if (flipH || flipV) {
                    int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
                    SDL_RenderCopyExF(renderer_, c.tex, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
                } else {
                    SDL_RenderCopyF(renderer_, c.tex, &s, &d);
                }
            } else {
                int tw = 1, th = 1;
                SDL_QueryTexture(c.tex, nullptr, nullptr, &tw, &th);
                float u0 = c.src.x / tw, v0 = c.src.y / th, u1 = (c.src.x + c.src.w) / tw, v1 = (c.src.y + c.src.h) / th;
                SDL_Vertex v[4] = {{{p[0].x, p[0].y}, c.color, {u0, v0}},
                                   {{p[1].x, p[1].y}, c.color, {u1, v0}},
                                   {{p[2].x, p[2].y}, c.color, {u1, v1}},
                                   {{p[3].x, p[3].y}, c.color, {u0, v1}}};
                int idx[6] = {0, 1, 2, 0, 2, 3};
                // Vertex colours carry the tint here.
                SDL_SetTextureColorMod(c.tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.tex, 255);
                SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer_, c.tex, v, 4, idx, 6);
            }
            if (xform_) SDL_SetTextureScaleMode(c.tex, SDL_ScaleModeLinear);
            break;
        }
        case Cmd::Fan:
            SDL_SetTextureColorMod(c.tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.tex, 255);
            SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, c.tex, fanVerts_.data() + c.first, int(c.count), nullptr, 0);
            break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (xform_) xform_->endFrame();
}

}  // namespace platform
