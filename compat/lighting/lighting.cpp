#include "compat/lighting/lighting.h"

#include <cstring>
#include <mutex>

namespace lighting {

namespace {

// Constructed before main: usable from the program's exit-time destructors.
std::mutex g_Mutex;
State g_State;
// Options outlive a restart of the kit, as the user's settings do.
std::map<std::string, int> g_Options;

bool InRange(int percent) { return percent >= 0 && percent <= 100; }

}  // namespace

bool SetLightingForTargetZone(int deviceKind, int zone, int red, int green, int blue) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_State.m_Initialised || g_State.m_TargetDevices != kDeviceAll || zone < 0 || !InRange(red) ||
        !InRange(green) || !InRange(blue))
        return false;
    g_State.m_Zones[{deviceKind, zone}] = {red, green, blue};
    return true;
}

bool GetConfigOptionBool(const char* name, bool defaultValue) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    const auto it = g_Options.find(name ? name : "");
    return it == g_Options.end() ? defaultValue : it->second != 0;
}

int GetConfigOptionRange(const char* name, int defaultValue, int minimum, int maximum) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    const auto it = g_Options.find(name ? name : "");
    const int value = it == g_Options.end() ? defaultValue : it->second;
    return value < minimum ? minimum : value > maximum ? maximum : value;
}

void SetUserOption(const char* name, int value) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (name) g_Options[name] = value;
}

compat::LogChannel& Log() {
    static compat::LogChannel channel;
    return channel;
}

bool Init() {
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_State = State();
    g_State.m_Initialised = true;
    Log().Write(2, "lighting: started");
    return true;
}

void Shutdown() {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_State.m_Initialised) return;
    g_State = State();
    Log().Write(2, "lighting: shut down");
}

bool SetTargetDevice(int devices) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_State.m_Initialised) return false;
    // Not logged: the game switches between its targets several times a
    // frame; what the lights show is logged by the colour calls.
    g_State.m_TargetDevices = devices;
    return true;
}

bool SetLighting(int red, int green, int blue) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_State.m_Initialised || !InRange(red) || !InRange(green) || !InRange(blue)) return false;
    g_State.m_Whole = {red, green, blue};
    g_State.m_Keys.clear();
    Log().Write(3, "lighting: all keys %d%%, %d%%, %d%%", red, green, blue);
    return true;
}

bool SetLightingForKeyWithScanCode(int scanCode, int red, int green, int blue) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_State.m_Initialised || !InRange(red) || !InRange(green) || !InRange(blue)) return false;
    const Rgb colour{red, green, blue};
    const auto it = g_State.m_Keys.find(scanCode);
    if (it == g_State.m_Keys.end() || !(it->second == colour))
        Log().Write(3, "lighting: key 0x%X %d%%, %d%%, %d%%", scanCode, red, green, blue);
    g_State.m_Keys[scanCode] = colour;
    return true;
}

bool ExcludeKeysFromBitmap(const int* keyNames, int count) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_State.m_Initialised || count < 0 || count > kMaxExcludedKeys || (count && !keyNames)) return false;
    g_State.m_Excluded.assign(keyNames, keyNames + count);
    return true;
}

bool SetLightingFromBitmap(const std::uint8_t* bitmap) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_State.m_Initialised || !bitmap) return false;
    std::memcpy(g_State.m_Bitmap.data(), bitmap, kBitmapBytes);
    ++g_State.m_BitmapUpdates;
    return true;
}

State GetState() {
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_State;
}

}  // namespace lighting
