#pragma once
// Object files of the launcher menu: the animated logo's gates, one gate
// and its stroke points ("gate ENTRY DURATION x,y,width ..."), the points
// listed in drawing order.

#include "engine/core/types.h"
#include "tools/content/content_context.h"

#include <string>
#include <vector>

namespace VekContent {

bool BuildGate(Context& ctx, const VekString& entry, f32 duration, const std::vector<std::string>& points);

}  // namespace VekContent
