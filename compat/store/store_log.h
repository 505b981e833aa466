#pragma once
// The log channel of the store layer.

#include "compat/log_handler.h"

namespace store {

compat::LogChannel& Log();

}  // namespace store
