/*
 * Owns one OpenAL device and one context through file-level pointers, and enters its start,
 * restart, shutdown and pause functions into the root's hooks during static initialisation. Init
 * and InitLoopback both call Shutdown first, so either can replace whatever was open, and both
 * finish in StartContext. A failed start goes back through Shutdown, which leaves the pointers
 * null and IsAvailable false. RenderLoopback delivers samples only after a successful
 * InitLoopback.
 */
#include "engine/platform/media/audio_device.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_features.h"
#include "engine/core/script/script_manager.h"
#include "engine/platform/media/sound_manager.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstring>

namespace Vek::Audio {

namespace {

ALCdevice* g_Device = nullptr;
ALCcontext* g_Context = nullptr;
LPALCRENDERSAMPLESSOFT g_RenderSamples = nullptr;  // set while the device is a loopback device

void PauseHook(bool running) {
    if (SoundManager* manager = SoundManager::GetIfExists()) manager->SetPaused(running);
}

// Adapts Shutdown, which returns a bool, to a hook without a result.
void ShutdownHook() { Shutdown(); }

// The audio module's root hooks, filled at start while still empty.
struct HookRegistrar {
    HookRegistrar() {
        RootHooks& hooks = GetRootHooks();
        SetHookIfEmpty(hooks.m_AudioInit, &InitForRoot);
        SetHookIfEmpty(hooks.m_AudioReInit, &ReInit);
        SetHookIfEmpty(hooks.m_AudioShutdown, &ShutdownHook);
        SetHookIfEmpty(hooks.m_Pause, &PauseHook);
    }
} g_HookRegistrar;

void LogDevices() {
    const ALCchar* names = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    const ALCchar* name = names ? names : "";
    do {
        Root::Get()->Log(kLogInfo, "AL Device enumeration: %s", name);
        // The list is a run of zero-terminated names ended by an empty one: for "A\0B\0\0" this
        // steps from A to B and then to the final zero, which ends the loop.
        name += std::strlen(name) + 1;
    } while (*name);
    const ALCchar* def = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    Root::Get()->Log(kLogInfo, "Default audio device: %s", def ? def : "");
}

// Creates the context on the open device and makes it current; shuts the
// device down again when OpenAL reports an error.
bool StartContext(const ALCint* attributes) {
    g_Context = alcCreateContext(g_Device, attributes);
    if (g_Context) alcMakeContextCurrent(g_Context);
    // alGetError reads the error of the current context, so it is asked only after the context
    // exists and was made current.
    if (!g_Context || alcGetError(g_Device) != ALC_NO_ERROR || alGetError() != AL_NO_ERROR) {
        Root::Get()->Log(kLogError, "Failed to init OpenAL Audio...");
        // Closes the device as well, so callers of StartContext have nothing to clean up.
        Shutdown();
        return false;
    }
    return true;
}

}  // namespace

bool Init() {
    LogScope scope(kLogInfo, "Audio::Init()");
    // The audio script interface, when the script manager's features ask for it.
    if (ScriptManager* scripts = Singleton<ScriptManager>::GetIfExists())
        scripts->RegisterStageFeatures(kAudioScriptFeatures);
    Shutdown();
    alGetError();

    LogDevices();
    g_Device = alcOpenDevice("Generic Software");
    if (!g_Device) {
        Root::Get()->Log(kLogInfo, "Failed to open OpenAL Audio device with Generic Software...");
        // A null name asks OpenAL for the system's default device.
        g_Device = alcOpenDevice(nullptr);
        if (!g_Device) {
            Root::Get()->Log(kLogError, "Failed to open OpenAL Audio device with default device...");
            return false;
        }
    }
    // Sound goes to the listener directly: no voice needs room for effect sends.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    return StartContext(attributes);
}

bool InitForRoot() {
    if (!Init()) Root::Get()->Log(kLogWarning, "Audio::Init() -> no sound device, running without sound");
    return true;
}

bool ReInit(const InitSettings&) { return true; }

bool Shutdown() {
    // The order matters: a context is released from use before it is destroyed, and a device can
    // be closed only once its contexts are gone. The null checks let this run when nothing is
    // open.
    alcMakeContextCurrent(nullptr);
    if (g_Context) alcDestroyContext(g_Context);
    if (g_Device) alcCloseDevice(g_Device);
    g_Context = nullptr;
    g_Device = nullptr;
    g_RenderSamples = nullptr;
    return true;
}

bool IsAvailable() { return g_Device && g_Context && alcGetCurrentContext(); }

bool InitLoopback(u32 rate) {
    Shutdown();
    alGetError();
    // Both functions are looked up without a device, because the first of them is what opens one.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render || !(g_Device = open(nullptr))) {
        Root::Get()->Log(kLogError, "Audio::InitLoopback -> no loopback device");
        return false;
    }
    // Key and value pairs ended by 0. A loopback device has no hardware to take a format from, so
    // channels, sample type and rate are all given.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, ALCint(rate), 0};
    if (!StartContext(attributes)) return false;
    // Set last, since Shutdown clears it: a non-null pointer means the loopback context started.
    g_RenderSamples = render;
    return true;
}

// The caller provides room for frames x 2 samples: 480 frames write 960 s16 values, 1920 bytes.
bool RenderLoopback(s16* out, u32 frames) {
    if (!g_RenderSamples || !g_Device) return false;
    g_RenderSamples(g_Device, out, ALCsizei(frames));
    return true;
}

}  // namespace Vek::Audio
