#pragma once
// Table modes; the values are what stored records hold.
#include <cstdint>

enum class gameMode : int32_t { Classic = 0, NoKnock = 1 };
