#pragma once
// The channel through which the video kit reports damaged or unplayable data.

#include "compat/log_handler.h"

namespace video {

compat::LogChannel& Log();

}  // namespace video
