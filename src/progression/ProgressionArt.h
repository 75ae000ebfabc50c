#pragma once
// Sprite names the level-up and quest pop-ups use; the render backend draws each one. Panels,
// title plates, bars and buttons share the names of the lobby's pop-ups so that every pop-up has
// one look; the rest are this screen's own. Texts (titles, amounts, the claim label) are separate
// text nodes on top of these pictures.
#include "engine/Math.h"

namespace progression_art {

// Level-up pop-up.
inline constexpr const char* LevelDim = "progression/level_dim";          // full-screen dim
inline constexpr const char* LevelPanel = "popup_panel";                  // the pop-up panel (shared look)
inline constexpr const char* LevelStar = "progression/level_star";        // the big star
inline constexpr const char* LevelBanner = "popup_titlebar";              // plate behind the level text (shared look)
inline constexpr const char* LevelCoin = "progression/level_coin";        // chip pile beside the message

// Quest pop-up.
inline constexpr const char* QuestDim = "progression/quest_dim";          // blurred background
inline constexpr const char* QuestPanel = "popup_panel";                  // the pop-up panel (shared look)
inline constexpr const char* QuestTitleDaily = "progression/daily_title_panel";      // Titles[0], under "DAILY QUESTS"
inline constexpr const char* QuestTitleMilestone = "progression/milestone_title_panel";  // Titles[1], under "ACHIEVEMENTS"
inline constexpr const char* QuestClose = "progression/close_icon";       // round close button with a cross
inline constexpr const char* QuestRow = "progression/quest_row";          // a row's plate
inline constexpr const char* QuestBarBack = "bar_bg";                     // progress bar trough (shared look)
inline constexpr const char* QuestBarFill = "bar_fill";                   // progress bar fill, drawn filled from the left (shared look)
inline constexpr const char* QuestClaim = "button_green";                 // green claim button (shared look)
inline constexpr const char* QuestBonusChips = "progression/bonus_chips"; // chip stack icon

// Every name with its natural size, for the sprite registry.
struct Entry {
    const char* name;
    engine::Vec2 size;
};
inline constexpr Entry kAll[] = {
    {LevelDim, {1280, 720}},   {LevelPanel, {620, 420}},   {LevelStar, {150, 150}},
    {LevelBanner, {460, 90}},  {LevelCoin, {110, 90}},     {QuestDim, {1280, 720}},
    {QuestPanel, {1000, 620}}, {QuestTitleDaily, {420, 80}}, {QuestTitleMilestone, {420, 80}},
    {QuestClose, {80, 80}},    {QuestRow, {900, 110}},     {QuestBarBack, {380, 30}},
    {QuestBarFill, {380, 30}}, {QuestClaim, {170, 70}},    {QuestBonusChips, {90, 80}},
};

}  // namespace progression_art
