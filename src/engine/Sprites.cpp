#include "engine/Sprites.h"

#include <algorithm>

namespace engine {

void SpriteRegistry::add(std::string_view name, Vec2 size) {
    if (auto it = sizes_.find(name); it != sizes_.end()) {
        if (it->second != size) ++edits_;
        it->second = size;
    } else {
        sizes_.emplace(std::string(name), size);
    }
}

bool SpriteRegistry::registeredUnchanged(const void* list) const {
    for (const auto& [known, edits] : lists_)
        if (known == list) return edits == edits_;
    return false;
}

void SpriteRegistry::noteRegistered(const void* list) {
    for (auto& [known, edits] : lists_)
        if (known == list) {
            edits = edits_;
            return;
        }
    lists_.emplace_back(list, edits_);
}

Vec2 SpriteRegistry::size(std::string_view name) const {
    auto it = sizes_.find(name);
    return it == sizes_.end() ? Vec2{0, 0} : it->second;
}

std::vector<std::string> SpriteRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(sizes_.size());
    for (auto& [name, size] : sizes_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

void SpriteRegistry::addPicture(const std::string& name, std::shared_ptr<const Picture> picture) {
    if (!picture || picture->empty()) return;
    add(name, {float(picture->width), float(picture->height)});
    pictures_[name] = std::move(picture);
}

std::shared_ptr<const Picture> SpriteRegistry::picture(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

void SpriteRegistry::removePicture(const std::string& name) {
    if (!pictures_.erase(name)) return;
    if (auto it = sizes_.find(name); it != sizes_.end()) {
        sizes_.erase(it);
        ++edits_;
    }
}

void SpriteRegistry::setAlias(const std::string& from, const std::string& to) {
    if (to.empty() || to == from) {
        if (!aliases_.empty()) aliases_.erase(from);
    }
    else aliases_[from] = to;
}

const std::string& SpriteRegistry::drawnAs(const std::string& name) const {
    if (aliases_.empty()) return name;
    auto it = aliases_.find(name);
    return it == aliases_.end() ? name : it->second;
}

}  // namespace engine
