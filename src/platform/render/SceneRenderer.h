#pragma once
// Draws the engine's node trees with an SDL renderer: images (tint, alpha, fill, slicing),
// raw images, text, buttons' pressed and disabled looks, canvas-group alpha, shadows, sliders,
// input fields with a caret, scroll-view clipping, rotation and the y-rotation squash.
//
// A frame is first collected into a list of draw commands; when the list is the same as the last
// frame's, nothing is drawn again (an idle screen costs only the walk over the tree).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "platform/render/Letterbox.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextCache.h"
#include "platform/render/ToastOverlay.h"
#include "platform/render/TransformCache.h"

namespace engine {
class Engine;
class Node;
class Image;
class RawImage;
class Text;
class Slider;
class InputField;
class SpriteRegistry;
}

namespace platform {

class ArtFactory;
class FontLibrary;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts, ArtFactory& art, const engine::SpriteRegistry* registry);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the engine's scene and persistent trees and the overlay onto a target of w × h
    // pixels. Returns false, having drawn nothing, when the frame equals the last one drawn and
    // `force` is false.
    bool render(engine::Engine& engine, int pixelW, int pixelH, bool force = false);
    // Draws any subtree (tests and tools); the same rules as render().
    bool renderTree(engine::Node& root, int pixelW, int pixelH, double realTime, bool force = false);

    ToastOverlay& overlay() { return overlay_; }
    SpriteCache& sprites() { return sprites_; }
    TextCache& texts() { return texts_; }
    // Bytes of resampled copies the software renderer keeps (0 on other renderers).
    size_t resampledBytes() const { return xform_ ? xform_->bytes() : 0; }
    const Letterbox& letterbox() const { return box_; }
    // Draw commands of the last collected frame.
    size_t commandCount() const { return cmds_.size(); }
    // Input fields: the bed under the text, the text and the placeholder (0xRRGGBB).
    static constexpr uint32_t kFieldBed = 0xF7F8FA, kFieldInk = 0x1E2230, kFieldPlaceholder = 0x5E6570;
    // Behind a field's selected text (the ink on it keeps a contrast above 10:1).
    static constexpr uint32_t kFieldSelection = 0xAFCBF5;
    // The keyboard focus ring: a bright band inside a dark edge.
    static constexpr SDL_Color kFocusRing{255, 214, 10, 255}, kFocusRingEdge{20, 20, 20, 255};
    // Where a text of the last frame was drawn, for checks of what the player reads: the part of
    // the target its lines cover (clipped to what shows), its colour with the alpha it was drawn
    // with, and whether it was a drop shadow under another text.
    struct DrawnText {
        std::string text;
        SDL_Rect rect{};
        SDL_Color color{};
        bool shadow = false;
        bool underPopup = false;  // behind the dimmed backdrop of a pop-up: not for reading now
        size_t command = 0;       // where in the frame it was drawn
    };
    // Each frame drawn from now on lists its texts into `log` (cleared at the frame's start);
    // nullptr stops it. Off by default: a frame then costs nothing more.
    void recordTexts(std::vector<DrawnText>* log) { textLog_ = log; }
    // Frames drawn while this is on leave every text out: what lies behind the texts.
    void setTextHidden(bool hidden) { textHidden_ = hidden; }
    // Colour of the bars around the canvas and of the empty canvas.
    SDL_Color clearColor{10, 30, 20, 255};

private:
    struct Cmd {
        enum Kind : uint8_t { Quad, Fill, Fan, Clip } kind = Quad;
        SDL_Texture* tex = nullptr;
        SDL_FRect src{};        // texture pixels (Quad)
        engine::Vec2 p[4];      // target pixels: top-left, top-right, bottom-right, bottom-left
        SDL_Color color{255, 255, 255, 255};
        bool opaque = false;    // texture and colour need no blending
        SDL_Rect clip{};        // Clip: the rectangle; w < 0 turns clipping off
        uint32_t first = 0, count = 0;  // Fan: vertices in fanVerts_
    };

    void beginFrame(int pixelW, int pixelH, double realTime);
    // Overlay, change check and drawing shared by both render entry points; false when unchanged.
    bool finishFrame(bool force);
    void visit(engine::Node& n, const engine::Affine& parent, float alpha);
    void drawImage(engine::Node& n, const engine::Image& img, const engine::Affine& m, float alpha, engine::Color tint,
                   bool paperTint = true);
    void drawRaw(engine::Node& n, const engine::RawImage& img, const engine::Affine& m, float alpha);
    void drawText(engine::Node& n, const engine::Text& t, const engine::Affine& m, float alpha, engine::Vec2 shadowOffset,
                  engine::Color shadowColor);
    void drawSlider(engine::Node& n, const engine::Slider& s, const engine::Affine& m, float alpha);
    void drawField(engine::Node& n, const engine::InputField& f, const engine::Affine& m, float alpha);
    // The toast over everything, clear of the top pop-up's title and buttons.
    void drawOverlay(const std::vector<engine::Rect>& titles, const std::vector<engine::Rect>& buttons);
    void drawFocusRing(engine::Rect ringInCanvas);
    // Text laid into a local rectangle.
    void textBlock(const std::string& text, float fontSize, bool bold, int align, int valign, bool wrap, bool shrink,
                   engine::Rect local, const engine::Affine& m, engine::Color c);
    // Adds a text laid at a local rectangle to the text log.
    void logText(const std::string& text, engine::Rect local, const engine::Affine& m, SDL_Color c);
    // A textured quad over a local rectangle (y up) with a source rectangle in texture pixels.
    void quad(SDL_Texture* tex, SDL_FRect src, engine::Rect local, const engine::Affine& m, SDL_Color c, bool opaque);
    void fill(engine::Rect local, const engine::Affine& m, SDL_Color c);
    void sliced(const SpriteCache::Entry& e, engine::Rect local, const engine::Affine& m, SDL_Color c);
    void pushClip(engine::Rect local, const engine::Affine& m);
    void popClip();
    engine::Vec2 toPixel(const engine::Affine& m, engine::Vec2 local) const;
    // The target pixels a local rectangle covers (its bounding box, whole pixels).
    SDL_Rect pixelBounds(engine::Rect local, const engine::Affine& m) const;
    uint64_t hashFrame() const;
    void execute();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    ArtFactory& art_;
    const engine::SpriteRegistry* registry_;
    SpriteCache sprites_;
    TextCache texts_;
    ToastOverlay overlay_;
    Letterbox box_;
    engine::Affine view_;  // canvas → target pixels (shake included)
    double realTime_ = 0;
    std::vector<Cmd> cmds_;
    std::vector<SDL_Vertex> fanVerts_;
    std::vector<SDL_Rect> clipStack_;
    std::vector<std::pair<size_t, size_t>> backdrops_;  // command ranges of this frame's pop-up backdrops
    // While a toast shows: canvas rectangles of this frame's pop-up title ribbons and buttons, each
    // with the command it was drawn at (the toast keeps clear of those on the top pop-up).
    bool keepClearForToast_ = false;
    std::vector<std::pair<engine::Rect, size_t>> titleRects_, buttonRects_;
    std::vector<size_t> covers_;  // commands of this frame's opaque full-canvas backgrounds
    uint64_t lastHash_ = 0;
    bool drewOnce_ = false;
    // Frames the target has kept its present size: while a window is being resized, art is not
    // painted again at every size it passes through.
    int steadyFrames_ = 0;
    static constexpr int kSteadyFramesForArtScale = 6;
    struct RawEntry {
        engine::AliveWatch watch;
        uint64_t revision = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    std::unordered_map<const engine::RawImage*, RawEntry> raws_;
    std::unique_ptr<TransformCache> xform_;  // software renderer only
    std::vector<DrawnText>* textLog_ = nullptr;
    bool textHidden_ = false;
    bool drawingShadow_ = false;  // the text being laid is a drop shadow
};

}  // namespace platform
