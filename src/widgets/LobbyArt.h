#pragma once
// Every picture the splash, the lobby and its pop-ups draw, by sprite name, with its natural size.
// The window backend generates the pixels for these names; the game only names them.
#include <array>

#include "engine/Math.h"

namespace LobbyArt {

struct SpriteInfo {
    const char* name;
    engine::Vec2 size;
};

// Splash and preloader.
inline constexpr const char* kSplashBg = "splash_bg";              // full-screen splash backdrop
inline constexpr const char* kSplashLogo = "splash_logo";          // game title plate
inline constexpr const char* kPreloaderRing = "preloader_ring";    // spinning busy ring

// Lobby.
inline constexpr const char* kLobbyBg = "lobby_bg";                // full-screen lobby backdrop
inline constexpr const char* kLobbyHeader = "lobby_header";        // top bar
inline constexpr const char* kLobbyFooter = "lobby_footer";        // bottom bar
inline constexpr const char* kAvatarFrame = "avatar_frame";        // ring around the avatar
inline constexpr const char* kChipIcon = "chip_icon";              // small chip stack beside the balance
inline constexpr const char* kChipCounterBg = "chip_counter_bg";   // pill behind the balance
inline constexpr const char* kLevelStar = "level_star";            // star holding the level number
inline constexpr const char* kBarBg = "bar_bg";                    // empty level bar
inline constexpr const char* kBarFill = "bar_fill";                // filled part of the level bar
inline constexpr const char* kBadge = "badge_red";                 // round count badge
inline constexpr const char* kPlayClassic = "play_classic";        // quick play, Classic
inline constexpr const char* kPlayNoKnock = "play_noknock";        // quick play, No Knock
inline constexpr const char* kPlayTables = "play_tables";          // table list entry
inline constexpr const char* kPlayPrivate = "play_private";        // private table entry
inline constexpr const char* kPlayHiLo = "play_hilo";              // Hi-Lo entry
inline constexpr const char* kIconSettings = "icon_settings";
inline constexpr const char* kIconRules = "icon_rules";
inline constexpr const char* kIconLeaderboard = "icon_leaderboard";
inline constexpr const char* kIconShare = "icon_share";
inline constexpr const char* kIconRate = "icon_rate";
inline constexpr const char* kIconMoreGames = "icon_moregames";
inline constexpr const char* kIconQuest = "icon_quest";
inline constexpr const char* kIconAchievement = "icon_achievement";
inline constexpr const char* kIconProfile = "icon_profile";
inline constexpr const char* kIconFreeChips = "icon_freechips";
inline constexpr const char* kBonusButton = "bonus_button";        // collect-bonus button
inline constexpr const char* kBonusReady = "bonus_ready";          // "collect" face shown while ready
inline constexpr const char* kBonusShine = "bonus_shine";          // rotating shine behind the ready button
inline constexpr const char* kCoin = "coin";                       // one flying coin

// Pop-ups.
inline constexpr const char* kPopupPanel = "popup_panel";          // framed pop-up body
inline constexpr const char* kPopupTitleBar = "popup_titlebar";    // ribbon behind a pop-up title
inline constexpr const char* kButtonGreen = "button_green";        // confirm
inline constexpr const char* kButtonRed = "button_red";            // leave / decline
inline constexpr const char* kButtonBlue = "button_blue";          // neutral
inline constexpr const char* kButtonClose = "button_close";        // round "x"
inline constexpr const char* kTickBox = "tick_box";                // choice box
inline constexpr const char* kTickMark = "tick_mark";              // the tick inside it
inline constexpr const char* kTableRow = "table_row";              // one row of the table list
inline constexpr const char* kSliderTrack = "slider_track";
inline constexpr const char* kSliderFill = "slider_fill";
inline constexpr const char* kSliderKnob = "slider_knob";

inline constexpr std::array kAll = {
    SpriteInfo{kSplashBg, {1280, 720}},     SpriteInfo{kSplashLogo, {560, 220}},
    SpriteInfo{kPreloaderRing, {96, 96}},   SpriteInfo{kLobbyBg, {1280, 720}},
    SpriteInfo{kLobbyHeader, {1280, 96}},   SpriteInfo{kLobbyFooter, {1280, 110}},
    SpriteInfo{kAvatarFrame, {84, 84}},     SpriteInfo{kChipIcon, {36, 36}},
    SpriteInfo{kChipCounterBg, {220, 40}},  SpriteInfo{kLevelStar, {64, 64}},
    SpriteInfo{kBarBg, {180, 22}},          SpriteInfo{kBarFill, {180, 22}},
    SpriteInfo{kBadge, {30, 30}},           SpriteInfo{kPlayClassic, {250, 330}},
    SpriteInfo{kPlayNoKnock, {250, 330}},   SpriteInfo{kPlayTables, {250, 330}},
    SpriteInfo{kPlayPrivate, {250, 330}},   SpriteInfo{kPlayHiLo, {180, 150}},
    SpriteInfo{kIconSettings, {64, 64}},    SpriteInfo{kIconRules, {64, 64}},
    SpriteInfo{kIconLeaderboard, {64, 64}}, SpriteInfo{kIconShare, {64, 64}},
    SpriteInfo{kIconRate, {64, 64}},        SpriteInfo{kIconMoreGames, {64, 64}},
    SpriteInfo{kIconQuest, {80, 80}},       SpriteInfo{kIconAchievement, {80, 80}},
    SpriteInfo{kIconProfile, {80, 80}},     SpriteInfo{kIconFreeChips, {80, 80}},
    SpriteInfo{kBonusButton, {240, 80}},    SpriteInfo{kBonusReady, {240, 80}},
    SpriteInfo{kBonusShine, {300, 300}},    SpriteInfo{kCoin, {64, 64}},
    SpriteInfo{kPopupPanel, {680, 420}},    SpriteInfo{kPopupTitleBar, {420, 64}},
    SpriteInfo{kButtonGreen, {180, 64}},    SpriteInfo{kButtonRed, {180, 64}},
    SpriteInfo{kButtonBlue, {180, 64}},     SpriteInfo{kButtonClose, {56, 56}},
    SpriteInfo{kTickBox, {40, 40}},         SpriteInfo{kTickMark, {34, 34}},
    SpriteInfo{kTableRow, {300, 110}},      SpriteInfo{kSliderTrack, {520, 24}},
    SpriteInfo{kSliderFill, {520, 24}},     SpriteInfo{kSliderKnob, {48, 48}},
};

}  // namespace LobbyArt
