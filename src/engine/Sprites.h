#pragma once
// Sprites known by name. The registry holds names and natural sizes only; a render backend
// supplies the pixels for each name.
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A picture reference: the sprite's name (empty = none).
struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

class SpriteRegistry {
public:
    void add(const std::string& name, Vec2 size = {100, 100});
    bool has(const std::string& name) const { return sizes_.count(name) != 0; }
    // Natural size, or {0, 0} when unknown.
    Vec2 size(const std::string& name) const;
    Sprite get(const std::string& name) const { return Sprite{name}; }
    std::vector<std::string> names() const;

private:
    std::map<std::string, Vec2> sizes_;
};

}  // namespace engine
