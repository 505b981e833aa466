#pragma once
// The process-wide OpenAL output device and context. Every audio operation
// asks IsAvailable first and does nothing while no device is open.

#include "engine/core/root/init_settings.h"

namespace Vek::Audio {

// Opens "Generic Software", else the default device, and makes a context
// current. The root's first VekInit calls it.
bool Init();
// The root's audio start: Init, but a machine without a sound device still
// starts, silently (every audio call then does nothing); always true.
bool InitForRoot();
// The root's later VekInit calls: nothing to change.
bool ReInit(const InitSettings& settings);
// Makes no context current, destroys the context and closes the device.
bool Shutdown();
// True while a device and a context are open and OpenAL has a current context.
bool IsAvailable();

// Opens a device that renders into memory instead of an output (16-bit
// stereo at rate Hz) in place of the output device, for tests and
// benchmarks that read back what is played.
bool InitLoopback(u32 rate);
// Mixes the next frames of the loopback device into out (two s16 per frame);
// false without a loopback device.
bool RenderLoopback(s16* out, u32 frames);

}  // namespace Vek::Audio
