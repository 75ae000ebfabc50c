#pragma once
// A card's suit. The letters are the suits' only names; stored values are fixed.
#include <cstdint>

enum class CardType : int32_t { L = 0, K = 1, C = 2, F = 3 };
