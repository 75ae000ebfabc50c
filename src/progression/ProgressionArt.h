#pragma once
// Sprite names the level-up and quest pop-ups use; the render backend draws each one.
namespace progression_art {

// Level-up pop-up.
inline constexpr const char* LevelDim = "progression/level_dim";          // full-screen dim
inline constexpr const char* LevelPanel = "progression/level_panel";      // the pop-up panel
inline constexpr const char* LevelStar = "progression/level_star";        // the big star
inline constexpr const char* LevelBanner = "progression/level_banner";    // ribbon behind the level text
inline constexpr const char* LevelCoin = "progression/level_coin";        // chip pile beside the message

// Quest pop-up.
inline constexpr const char* QuestDim = "progression/quest_dim";          // blurred background
inline constexpr const char* QuestPanel = "progression/quest_panel";      // the pop-up panel
inline constexpr const char* QuestTitleDaily = "progression/title_daily"; // Titles[0]
inline constexpr const char* QuestTitleMilestone = "progression/title_milestone";  // Titles[1]
inline constexpr const char* QuestClose = "progression/close_button";     // round close button
inline constexpr const char* QuestRow = "progression/quest_row";          // a row's plate
inline constexpr const char* QuestBarBack = "progression/bar_back";       // progress bar trough
inline constexpr const char* QuestBarFill = "progression/bar_fill";       // progress bar fill
inline constexpr const char* QuestClaim = "progression/claim_button";     // green claim button
inline constexpr const char* QuestBonusChips = "progression/bonus_chips"; // chip stack icon

}  // namespace progression_art
