#pragma once
// The kind of a meld: a pure sequence, a trio (cards of one value), or neither.
#include <cstdint>

enum class GroupType : int32_t { Pure = 0, Trio = 1, None = 2 };
