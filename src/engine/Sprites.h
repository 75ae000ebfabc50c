#pragma once
// Sprites known by name. The registry holds names and natural sizes only; a render backend
// supplies the pixels for each name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Picture.h"

namespace engine {

// Card faces in four colours (each suit its own ink) are named with this prefix before the face's
// own name; the game's deck and the renderer's art both read it.
inline constexpr const char* kFourColourFacePrefix = "4c_";

// A picture reference: the sprite's name (empty = none).
struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

class SpriteRegistry {
public:
    // Room for the game's whole art set, so registering it never regrows the table.
    SpriteRegistry() { sizes_.reserve(512); }
    // Registers a name or sets the size of one known already (a screen registers its art each
    // time it is built, so a known name costs a lookup and nothing more).
    void add(std::string_view name, Vec2 size = {100, 100});
    bool has(std::string_view name) const { return sizes_.find(name) != sizes_.end(); }
    // Natural size, or {0, 0} when unknown.
    Vec2 size(std::string_view name) const;
    Sprite get(const std::string& name) const { return Sprite{name}; }
    // Every known name, in order.
    std::vector<std::string> names() const;

    // A screen registers the same fixed list of its art each time it is built. After the list at
    // `list` was registered here (noteRegistered), registeredUnchanged is true until a known
    // name's size changes or a name goes, so registering the list again would change nothing.
    bool registeredUnchanged(const void* list) const;
    void noteRegistered(const void* list);
    // Registers a screen's fixed list of {name, size} entries, skipped while registeredUnchanged.
    // A name known already keeps its size unless `resize`.
    template <class List>
    void addFixedList(const List& list, bool resize) {
        if (registeredUnchanged(&list)) return;
        for (const auto& entry : list)
            if (resize || !has(entry.name)) add(entry.name, entry.size);
        noteRegistered(&list);
    }

    // Draws every sprite named `from` as `to` (a look the player chose, such as four-colour
    // faces); an empty `to` removes the alias.
    void setAlias(const std::string& from, const std::string& to);
    // The name a sprite is drawn as: its alias, else itself.
    const std::string& drawnAs(const std::string& name) const;
    // Whether any sprite is drawn as another.
    bool hasAliases() const { return !aliases_.empty(); }

    // A picture made at run time (a download) under a new name; the name's natural size is the
    // picture's. The renderer draws these pixels instead of painting the name.
    void addPicture(const std::string& name, std::shared_ptr<const Picture> picture);
    // The run-time picture of a name, or null.
    std::shared_ptr<const Picture> picture(const std::string& name) const;
    // Forgets a run-time picture (the renderer lets its texture go).
    void removePicture(const std::string& name);
    size_t pictureCount() const { return pictures_.size(); }

private:
    // Looked up by any string-like key without making a std::string of it. Names are short, so
    // a byte-at-a-time hash (FNV-1a) beats the library's block hash.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const {
            uint64_t h = 14695981039346656037ull;
            for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
            return static_cast<size_t>(h);
        }
    };
    std::unordered_map<std::string, Vec2, NameHash, std::equal_to<>> sizes_;
    uint64_t edits_ = 0;  // sizes of known names changed and names removed, ever
    std::vector<std::pair<const void*, uint64_t>> lists_;  // a registered list and edits_ then
    std::map<std::string, std::string> aliases_;
    std::map<std::string, std::shared_ptr<const Picture>> pictures_;
};

}  // namespace engine
