#pragma once
// The golden keys a quest's tier (its quest level) costs: to master it, and
// to retry it after a death.

#include "engine/core/types.h"

u32 KryQuestKeyPrice(u32 tier);
