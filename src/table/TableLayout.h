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

// Seat 0 is the player (bottom), seat 1 the left robot, seat 2 the right robot. A hand is
// centred on x = 2.5 × factor inside its container.
inline constexpr std::array<SeatLayout, 3> kSeats{{
    {{-540, -270, 0}, {-225, -265, 0}, 90, {{{-610, -55, 0}, {610, -55, 0}}}, {24, -24}},
    {{-545, 250, 0}, {-415, 250, 0}, 24, {{{-610, 100, 0}, {-610, 25, 0}}}, {24, 24}},
    {{545, 250, 0}, {250, 250, 0}, 24, {{{610, 100, 0}, {610, 25, 0}}}, {-24, -24}},
}};

// Card sizes: in the player's hand, in a robot's hand, on the deck and the pile.
inline constexpr engine::Vec2 kHandCard{131, 188};
inline constexpr engine::Vec2 kRobotCard{80, 110};
inline constexpr engine::Vec2 kPileCard{78, 112};

inline constexpr engine::Vec3 kDeck{-75, 60, 0};
inline constexpr engine::Vec3 kPile{75, 60, 0};
inline constexpr engine::Vec3 kDropCentre{0, 60, 0};
inline constexpr engine::Vec2 kDropSize{400, 170};
inline constexpr engine::Vec3 kPot{0, 252, 0};
inline constexpr engine::Vec3 kModePlate{0, 165, 0};
inline constexpr engine::Vec3 kSpreadHint{0, -62, 0};
inline constexpr engine::Vec3 kKnock{560, -300, 0};
inline constexpr engine::Vec3 kSort{560, -215, 0};
inline constexpr engine::Vec3 kDeadwood{400, -300, 0};
inline constexpr engine::Vec3 kBack{-70, 325, 0};
inline constexpr engine::Vec3 kHelp{0, 325, 0};
inline constexpr engine::Vec3 kLeaderboard{70, 325, 0};
inline constexpr engine::Vec3 kCoinLayer{0, 120, 0};
inline constexpr engine::Vec3 kHammer{0, 40, 0};
inline constexpr std::array<engine::Vec3, 4> kLevelCurve{{{0, 252, 0}, {-300, 320, 0}, {-640, 40, 0}, {-540, -330, 0}}};

}  // namespace TableLayout
