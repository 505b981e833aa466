#pragma once
// Routes the lines of the stand-in platform layers into the root's log.

#include "compat/log_handler.h"

namespace Vek {

// Logs through the root while it exists, else to the error stream.
void LogCompatLine(int level, const char* text);

inline void RouteCompatLog(compat::LogChannel& channel) { channel.SetHandler(&LogCompatLine); }

}  // namespace Vek
