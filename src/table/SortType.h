#pragma once
// The order the next hand sort uses.
#include <cstdint>

enum class SortType : int32_t { SortAAA = 0, SortA23 = 1 };
