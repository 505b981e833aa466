#pragma once
// The audio script interface (feature bit 0x80): the reference type "Sound"
// and the functions of the namespace "SoundManager".

#include "engine/core/script/angel_script.h"

namespace Vek {

void RegisterSoundScriptInterface(asIScriptEngine* engine);

}  // namespace Vek
