#pragma once
// The deck's face pictures as named sprites.
//
// Names: a two-character prefix holding the suit letter, then the rank "1".."13":
//   "L_1".."L_13", "K_1".."K_13", "C_1".."C_13", "F_1".."F_13".
// Suits for drawing: L hearts, K spades, C diamonds, F clubs. The back is "card_back".
// Natural size of every face and of the back: 100 x 140 canvas units (kCardWidth x kCardHeight);
// table views resize them as they need.
#include <string>
#include <vector>

#include "engine/Sprites.h"

namespace cardfaces {

inline constexpr float kCardWidth = 100.0f;
inline constexpr float kCardHeight = 140.0f;
inline constexpr const char* kCardBackName = "card_back";

// Sprite name of a face: suit letter 'L', 'K', 'C' or 'F' and rank 1..13.
std::string faceName(char suitLetter, int rank);

}  // namespace cardfaces

// The 52 face pictures in a fixed order: suits L, K, C, F, each from rank 1 to 13 (made once: every
// new game and every change of the deck's look reads them).
const std::vector<engine::Sprite>& cardFaceSprites();
// Registers the 52 faces, their four-colour versions and the back, each at the card size.
void registerCardSprites(engine::SpriteRegistry& registry);
// Draws every face in four colours (each suit its own ink) or in the usual two.
void useFourColourFaces(engine::SpriteRegistry& registry, bool on);
