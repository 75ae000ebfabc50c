#pragma once
// Where the table's objects sit on the 1280x720 canvas (origin at the centre, y up). Chosen so
// that a full table (six spreads, a raised six-card hand, every button) does not overlap.
#include <array>

#include "engine/Math.h"

namespace TableLayout {

struct SeatLayout {
    engine::Vec3 avatar;                 // the panel's centre (also where chips and labels leave)
    engine::Vec3 hand;                   // the hand container's origin
    float factor;                        // x step of the hand
    std::array<engine::Vec3, 2> areas;   // the two spread areas
    std::array<float, 2> addFactor;      // their x steps (negative grows to the left)
};

// Card sizes: in the player's hand, in a robot's hand, on the deck and the pile.
inline constexpr engine::Vec2 kHandCard{131, 188};
inline constexpr engine::Vec2 kRobotCard{80, 110};
inline constexpr engine::Vec2 kPileCard{78, 112};

// Spread cards are hand-sized views shown at this scale: large enough to read at a glance.
inline constexpr float kSpreadScale = 0.61f;
// x step between two cards of a spread: each card's left strip, with its rank, stays in view.
inline constexpr float kSpreadStep = 28;
// What a spread card covers on screen; the hit marker has the same size.
inline constexpr engine::Vec2 kSpreadCard{kHandCard.x * kSpreadScale, kHandCard.y * kSpreadScale};

// Seat 0 is the player (bottom), seat 1 the left robot, seat 2 the right robot. A hand is
// centred on x = 2.5 × factor inside its container. Every seat's spreads lie in front of it:
// the player's in a row above the hand, each robot's in a column below its panel.
inline constexpr std::array<SeatLayout, 3> kSeats{{
    {{-528, -268, 0}, {-225, -265, 0}, 90, {{{-330, -44, 0}, {330, -44, 0}}}, {kSpreadStep, -kSpreadStep}},
    {{-528, 250, 0}, {-405, 250, 0}, 24, {{{-618, 95, 0}, {-618, -30, 0}}}, {kSpreadStep, kSpreadStep}},
    {{528, 250, 0}, {250, 250, 0}, 24, {{{618, 95, 0}, {618, -30, 0}}}, {-kSpreadStep, -kSpreadStep}},
}};
// Each robot's caption of its last turn, under its hand, clear of the turn hints (none for seat 0).
inline constexpr std::array<engine::Vec3, 3> kLastMove{{{0, 0, 0}, {-262, 199, 0}, {262, 199, 0}}};
inline constexpr engine::Vec2 kLastMoveSize{300, 40};
// A seat panel's size.
inline constexpr engine::Vec2 kSeatPanel{210, 150};

inline constexpr engine::Vec3 kDeck{-75, 105, 0};
inline constexpr engine::Vec3 kPile{75, 105, 0};
inline constexpr engine::Vec3 kDropCentre{0, 105, 0};
inline constexpr engine::Vec2 kDropSize{400, 140};
// The turn hints point down at the deck and the pile from just above them.
inline constexpr engine::Vec3 kHintAbove{0, 94, 0};
inline constexpr engine::Vec3 kPot{0, 252, 0};
// In the top bar beside the option buttons, clear of the turn hints.
inline constexpr engine::Vec3 kModePlate{-230, 325, 0};
// The spread prompt in the player's spread row, between the two areas.
inline constexpr engine::Vec3 kSpreadHint{0, -44, 0};
inline constexpr engine::Vec2 kSpreadHintSize{280, 52};
inline constexpr engine::Vec3 kKnock{560, -300, 0};
inline constexpr engine::Vec3 kSort{560, -215, 0};
inline constexpr engine::Vec3 kHintBtn{560, -130, 0};     // the hint control, above Sort
inline constexpr engine::Vec3 kHintLine{-45, -118, 0};    // the hint's reason, above the hand
inline constexpr engine::Vec2 kHintLineSize{730, 30};
inline constexpr engine::Vec3 kDeadwood{400, -300, 0};
inline constexpr engine::Vec2 kDeadwoodSize{150, 50};
// The status line in the strip under the hand, its log button beside it, and the log panel that
// opens over the hand.
inline constexpr engine::Vec3 kStatusLine{-45, -347, 0};  // its strip ends at the canvas bottom
inline constexpr engine::Vec2 kStatusSize{730, 26};
inline constexpr engine::Vec3 kMovesButton{395, -346, 0};
inline constexpr engine::Vec3 kMoveLogPanel{0, -200, 0};
inline constexpr engine::Vec2 kMoveLogSize{660, 200};
inline constexpr engine::Vec3 kBack{-70, 325, 0};
inline constexpr engine::Vec3 kHelp{0, 325, 0};
inline constexpr engine::Vec3 kLeaderboard{70, 325, 0};
inline constexpr engine::Vec3 kCoinLayer{0, 120, 0};
inline constexpr engine::Vec3 kHammer{0, 40, 0};
inline constexpr std::array<engine::Vec3, 4> kLevelCurve{{{0, 252, 0}, {-300, 320, 0}, {-640, 40, 0}, {-540, -330, 0}}};

}  // namespace TableLayout
