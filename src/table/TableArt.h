#pragma once
// Every picture the table scene and its result screen draw, by sprite name, with its natural size.
// The window backend generates the pixels for these names; the table only names them. Card faces
// and the card back come from cards/CardFaces.h, avatars ("U_1" ...) from the global state.
#include <array>

#include "engine/Math.h"

namespace TableArt {

struct SpriteInfo {
    const char* name;
    engine::Vec2 size;
};

// Table.
inline constexpr const char* kTableBg = "table_bg";                // full-screen felt
inline constexpr const char* kSeatPanel = "seat_panel";            // panel behind a seat's avatar and texts
inline constexpr const char* kSeatTurnGlow = "seat_turn_glow";     // ring shown around the seat whose turn it is
inline constexpr const char* kDiscardArea = "discard_area";        // outline of the drop area round the pile
inline constexpr const char* kDeckSlot = "deck_slot";              // faint card outline under deck and pile
inline constexpr const char* kPot = "pot_chips";                   // chip stack of the pot
inline constexpr const char* kBootChip = "boot_chip";              // one flying boot chip
inline constexpr const char* kBonusCoin = "bonus_coin";            // one coin of the level-bonus shower
inline constexpr const char* kHintArrow = "hint_arrow";            // arrow pointing at deck or pile (points down)
inline constexpr const char* kSpreadHint = "spread_hint";          // "tap here to spread" plate on the table
inline constexpr const char* kHitMarker = "hit_marker";            // pulsing slot where a hit would go
inline constexpr const char* kCountdown = "countdown";             // "get ready" disc before the deal
inline constexpr const char* kDeadwoodBg = "deadwood_bg";          // plate of the player's deadwood number
inline constexpr const char* kModePlate = "mode_plate";            // plate of the table mode text
inline constexpr const char* kFigurePlate = "figure_plate";        // plate under a figure on the felt
inline constexpr const char* kButtonKnock = "button_knock";        // knock button (tinted when unavailable)
inline constexpr const char* kButtonSort = "button_sort";          // sort button
inline constexpr const char* kButtonBack = "button_back";          // round "leave table" button
inline constexpr const char* kButtonHelp = "button_help";          // round "rules" button
inline constexpr const char* kButtonLeaderboard = "button_leaderboard";  // round leaderboard button

// Flying labels, by label index 0-5.
inline constexpr const char* kLabelWin = "label_win";              // automatic win or empty deck: the winner
inline constexpr const char* kLabelSpread = "label_spread";
inline constexpr const char* kLabelHit = "label_hit";
inline constexpr const char* kLabelKnock = "label_knock";
inline constexpr const char* kLabelTonk = "label_tonk";
inline constexpr const char* kLabelLost = "label_lost";            // automatic win or empty deck: the others
inline constexpr std::array<const char*, 6> kLabels{kLabelWin, kLabelSpread, kLabelHit, kLabelKnock, kLabelTonk, kLabelLost};

// Tonk hammer.
inline constexpr const char* kHammer = "tonk_hammer";

// Result screen.
inline constexpr const char* kWinDim = "win_dim";                  // full-screen dimmed background
inline constexpr const char* kWinPanel = "win_panel";              // body of the result screen
inline constexpr const char* kWinTitleLost = "win_title_lost";     // title when the player did not win
inline constexpr const char* kWinTitleWon = "win_title_won";       // title when the player won
inline constexpr const char* kWinRow = "win_row";                  // one player's row
inline constexpr const char* kBadgeTonk = "badge_tonk";            // tonk badge of a row
inline constexpr const char* kBadgeKnock = "badge_knock";          // knock badge of a row
inline constexpr const char* kButtonContinue = "button_continue";  // back to the lobby
inline constexpr const char* kButtonPlay = "button_play";          // another hand

inline constexpr std::array<SpriteInfo, 36> kSprites{{
    {kTableBg, {1280, 720}},
    {kSeatPanel, {210, 150}},
    {kSeatTurnGlow, {110, 110}},
    {kDiscardArea, {400, 170}},
    {kDeckSlot, {82, 116}},
    {kPot, {64, 64}},
    {kBootChip, {48, 48}},
    {kBonusCoin, {48, 48}},
    {kHintArrow, {48, 48}},
    {kSpreadHint, {280, 52}},
    {kHitMarker, {80, 115}},
    {kCountdown, {200, 200}},
    {kDeadwoodBg, {150, 50}},
    {kModePlate, {170, 40}},
    {kFigurePlate, {96, 28}},
    {kButtonKnock, {140, 60}},
    {kButtonSort, {140, 60}},
    {kButtonBack, {56, 56}},
    {kButtonHelp, {56, 56}},
    {kButtonLeaderboard, {56, 56}},
    {kLabelWin, {220, 80}},
    {kLabelSpread, {220, 80}},
    {kLabelHit, {220, 80}},
    {kLabelKnock, {220, 80}},
    {kLabelTonk, {220, 80}},
    {kLabelLost, {220, 80}},
    {kHammer, {180, 180}},
    {kWinDim, {1280, 720}},
    {kWinPanel, {940, 600}},
    {kWinTitleLost, {380, 90}},
    {kWinTitleWon, {380, 90}},
    {kWinRow, {860, 130}},
    {kBadgeTonk, {96, 40}},
    {kBadgeKnock, {96, 40}},
    {kButtonContinue, {220, 64}},
    {kButtonPlay, {220, 64}},
}};

// Registers every table sprite name with the engine's registry (idempotent).
void registerSprites();

}  // namespace TableArt
