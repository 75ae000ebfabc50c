#pragma once
// Textures of rendered strings, one per (size, weight, wrap width, alignment, string), drawn
// white and tinted at draw time; entries not drawn for a while are released.
#include <cstdint>
#include <string>
#include <deque>
#include <unordered_map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class FontLibrary;

class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    // 0 left, 1 centre, 2 right (for the lines of wrapped text).
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of a string at a pixel size; wrapWidth > 0 wraps at that many pixels, and
    // text with line breaks is always laid out line by line. Null texture for empty text.
    const Entry& get(const std::string& text, int px, bool bold, int wrapWidth = 0, int align = 1);
    // Pixel size of a single line without rendering it.
    void measure(const std::string& text, int px, bool bold, int& w, int& h);
    // Marks the end of a frame; releases entries unused for `maxAge` frames, and at once those
    // made in the last kFreshFrames frames and not drawn in this one (the passing sizes of text
    // being scaled).
    void endFrame(uint64_t maxAge = 240);
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

private:
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    void release(std::unordered_map<std::string, Entry>::iterator it);

    static constexpr uint64_t kFreshFrames = 10;
    std::deque<std::pair<uint64_t, std::string>> fresh_;  // frame made, key
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
    Entry empty_;
};

}  // namespace platform
