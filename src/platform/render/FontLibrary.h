#pragma once
// The fonts the renderer draws with: one regular and one bold face (one more per outline width),
// each opened once and set to the pixel size asked for.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Pixmap.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// An 8-bit coverage mask of rendered text.
struct TextMask {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
};

class FontLibrary {
public:
    // Opens the fonts: `path` when given and readable, otherwise DejaVu Sans found on the system
    // (any TrueType font as a last resort). ok() is false when no font could be found.
    explicit FontLibrary(const std::string& path = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const { return !regularPath_.empty(); }
    const std::string& regularPath() const { return regularPath_; }
    // The face at a pixel size (clamped to 4..400), with an optional outline width; nullptr when
    // no font file exists. The face is shared by all sizes: use it before asking for another.
    TTF_Font* font(int px, bool bold, int outline = 0);
    // Renders a line of UTF-8 text as a coverage mask.
    TextMask mask(const std::string& text, int px, bool bold, int outline = 0);

    // Searches the usual system folders for a font file name ("DejaVuSans.ttf").
    static std::string findSystemFont(const std::string& fileName);

private:
    std::string regularPath_;
    std::string boldPath_;
    struct Face {
        TTF_Font* font = nullptr;
        int px = 0;  // the size it is set to
    };
    std::map<std::tuple<bool, int>, Face> open_;  // by (bold, outline)
};

}  // namespace platform
