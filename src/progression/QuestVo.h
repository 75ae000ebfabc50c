#pragma once
// Kept for existing includes; the record lives with the global state.
#include "state/QuestVo.h"
