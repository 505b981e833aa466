#pragma once
// A local stand-in for the peripheral-lighting kit: what the program asks of the
// lights is kept in memory (and logged), as a device with per-key colours would show it.

#include "compat/log_handler.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lighting {

constexpr int kBitmapWidth = 21;
constexpr int kBitmapHeight = 6;
// Four bytes a key, in the order blue, green, red, alpha.
constexpr int kBitmapBytes = kBitmapWidth * kBitmapHeight * 4;
// Device kind for SetTargetDevice: keyboards with a colour per key.
constexpr int kDevicePerKeyRgb = 4;
// Every kind of device, for the zone calls.
constexpr int kDeviceAll = 7;
// Device kinds addressed by zone.
constexpr int kZoneMouse = 3, kZoneMousemat = 4, kZoneHeadset = 8, kZoneSpeaker = 14;
constexpr int kMaxExcludedKeys = 100;

// Percentages 0..100.
struct Rgb {
    int m_R = 0, m_G = 0, m_B = 0;
    bool operator==(const Rgb&) const = default;
};

struct State {
    bool m_Initialised = false;
    int m_TargetDevices = 0;
    Rgb m_Whole;
    // Keys lit one by one, by scan code.
    std::map<int, Rgb> m_Keys;
    // Key names the last bitmap left alone.
    std::vector<int> m_Excluded;
    std::array<std::uint8_t, kBitmapBytes> m_Bitmap{};
    int m_BitmapUpdates = 0;
    // Zones lit by {device kind, zone}, while every kind was targeted.
    std::map<std::pair<int, int>, Rgb> m_Zones;
};

bool Init();
void Shutdown();
bool SetTargetDevice(int devices);
// The whole lighting, in percent.
bool SetLighting(int red, int green, int blue);
bool SetLightingForKeyWithScanCode(int scanCode, int red, int green, int blue);
// Key names (scan code, plus 0x100 for extended keys) the next bitmaps leave alone.
bool ExcludeKeysFromBitmap(const int* keyNames, int count);
// kBitmapBytes bytes, row after row.
bool SetLightingFromBitmap(const std::uint8_t* bitmap);

// A zone of a device kind, in percent; only while every kind is targeted.
bool SetLightingForTargetZone(int deviceKind, int zone, int red, int green, int blue);
// The per-game options the user sets in the kit's own software: the
// default until the user has set one.
bool GetConfigOptionBool(const char* name, bool defaultValue);
int GetConfigOptionRange(const char* name, int defaultValue, int minimum, int maximum);
// What the user chose for an option (a yes/no option is 0 or 1).
void SetUserOption(const char* name, int value);

State GetState();
compat::LogChannel& Log();

}  // namespace lighting
