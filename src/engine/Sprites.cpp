#include "engine/Sprites.h"

namespace engine {

void SpriteRegistry::add(const std::string& name, Vec2 size) { sizes_[name] = size; }

Vec2 SpriteRegistry::size(const std::string& name) const {
    auto it = sizes_.find(name);
    return it == sizes_.end() ? Vec2{0, 0} : it->second;
}

std::vector<std::string> SpriteRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(sizes_.size());
    for (auto& [name, size] : sizes_) out.push_back(name);
    return out;
}

}  // namespace engine
