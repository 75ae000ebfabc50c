#pragma once
// Kinds of game events a quest counts; the values are what the stored record holds.
#include <cstdint>

enum class QuestType : int32_t {
    None = 0,
    PlayGame = 1,
    WonGame = 2,
    WatchVideo = 3,
    RedOrBlackPlay = 4,
    GameMode = 5,
    PlayGameChips = 6,
    WonGameChips = 7,
    RedOrBlackWon = 8,
};
