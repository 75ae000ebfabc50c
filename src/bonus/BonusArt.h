#pragma once
// Pictures of the bonus screens and of the lobby's settings, rules, rating and profile screens, by
// sprite name with their natural size. The window backend paints these names; the game only names
// them.
#include <array>

#include "engine/Math.h"

namespace BonusArt {

struct SpriteInfo {
    const char* name;
    engine::Vec2 size;
};

// Prize wheel.
inline constexpr const char* kWheelDisc = "wheel_disc";            // twelve coloured sectors, edges at multiples of 30°
inline constexpr const char* kWheelRim = "wheel_rim";              // gold rim with a peg at every sector edge
inline constexpr const char* kWheelPointer = "wheel_pointer";      // the fixed pointer above the wheel, tip down
inline constexpr const char* kWheelHub = "wheel_hub";              // the cap at the wheel's centre
inline constexpr const char* kWheelBlur = "wheel_blur";            // motion streaks shown while the wheel turns fast
inline constexpr const char* kWheelWinSector = "wheel_win_sector"; // glow over one sector, apex at the bottom centre
inline constexpr const char* kButtonGrey = "button_grey";          // a button that cannot be pressed now

// Hi-Lo.
inline constexpr const char* kHiLoFelt = "hilo_felt";              // the Hi-Lo table
inline constexpr const char* kArrowUp = "arrow_up";                // "high" guess
inline constexpr const char* kArrowDown = "arrow_down";            // "low" guess

// Settings, rules, rating, profile.
inline constexpr const char* kToggleOn = "toggle_on";
inline constexpr const char* kToggleOff = "toggle_off";
inline constexpr const char* kPageDot = "page_dot";                // one dot per rule page, tinted
inline constexpr const char* kRateStar = "rate_star";              // a star of the rate prompt (tinted lit/unlit)
inline constexpr const char* kRateStarShadow = "rate_star_shadow"; // its glow, shown while lit
inline constexpr const char* kTabOn = "tab_on";                    // the chosen tab
inline constexpr const char* kTabOff = "tab_off";                  // a tab not chosen
inline constexpr const char* kStatPlate = "stat_plate";            // plate behind one statistic
inline constexpr const char* kNameField = "name_field";            // the light field of the name editor

inline constexpr std::array kAll = {
    SpriteInfo{kWheelDisc, {480, 480}},   SpriteInfo{kWheelRim, {520, 520}},   SpriteInfo{kWheelPointer, {64, 84}},
    SpriteInfo{kWheelHub, {110, 110}},    SpriteInfo{kWheelBlur, {480, 480}},  SpriteInfo{kWheelWinSector, {130, 240}},
    SpriteInfo{kButtonGrey, {180, 64}},   SpriteInfo{kHiLoFelt, {1000, 560}},  SpriteInfo{kArrowUp, {64, 64}},
    SpriteInfo{kArrowDown, {64, 64}},     SpriteInfo{kToggleOn, {104, 52}},
    SpriteInfo{kToggleOff, {104, 52}},    SpriteInfo{kPageDot, {22, 22}},      SpriteInfo{kRateStar, {80, 80}},
    SpriteInfo{kRateStarShadow, {104, 104}}, SpriteInfo{kTabOn, {200, 56}},   SpriteInfo{kTabOff, {200, 56}},
    SpriteInfo{kStatPlate, {360, 52}},    SpriteInfo{kNameField, {320, 52}},
};

// Registers every name above with the engine's registry (idempotent).
void registerSprites();

}  // namespace BonusArt
