#include "cards/CardFaces.h"

namespace cardfaces {

std::string faceName(char suitLetter, int rank) {
    std::string name;
    name += suitLetter;
    name += '_';
    name += std::to_string(rank);
    return name;
}

}  // namespace cardfaces

const std::vector<engine::Sprite>& cardFaceSprites() {
    static const std::vector<engine::Sprite> faces = [] {
        std::vector<engine::Sprite> list;
        list.reserve(52);
        for (char suit : {'L', 'K', 'C', 'F'})
            for (int rank = 1; rank <= 13; ++rank) list.push_back(engine::Sprite{cardfaces::faceName(suit, rank)});
        return list;
    }();
    return faces;
}

void registerCardSprites(engine::SpriteRegistry& registry) {
    const engine::Vec2 size{cardfaces::kCardWidth, cardfaces::kCardHeight};
    for (const engine::Sprite& face : cardFaceSprites()) {
        registry.add(face.name, size);
        registry.add(engine::kFourColourFacePrefix + face.name, size);
    }
    registry.add(cardfaces::kCardBackName, size);
}

void useFourColourFaces(engine::SpriteRegistry& registry, bool on) {
    // Every new game applies the options; turning the faces off with no alias set has nothing to remove.
    if (!on && !registry.hasAliases()) return;
    for (const engine::Sprite& face : cardFaceSprites())
        registry.setAlias(face.name, on ? engine::kFourColourFacePrefix + face.name : std::string());
}
