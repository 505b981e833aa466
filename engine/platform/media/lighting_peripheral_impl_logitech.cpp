/*
 * Turns virtual-key codes and a painted frame of cells into calls on the lighting kit. SetKeyColor
 * lights a key at once and notes its name, while SetCell and Fill change only m_Cells until
 * Present sends the whole frame without the noted keys. ClearFrame begins the next frame by
 * dropping both the notes and the colours. The key tables are built at compile time from one
 * layout list.
 */
#include "engine/platform/media/lighting_peripheral_impl_logitech.h"

#include "compat/lighting/lighting.h"
#include "engine/core/root/root.h"
#include "engine/platform/online/store_compat_log.h"

#include <chrono>
#include <thread>

namespace Vek {

namespace {

struct KeyCell {
    u8 m_Key;   // virtual-key code
    u8 m_Row;
    u8 m_Column;  // counted from 1: column 1 is the frame's column 0
    // The low byte is the scan code and 0x100 marks an extended key: Enter has 0x1C, Page Up
    // 0x149.
    s32 m_Name;
};

// Keyboard layout of the frame. The number-pad keys carry their own scan codes.
constexpr KeyCell kKeyCells[] = {
    {0x08, 1, 14, 0xE},   {0x09, 2, 1, 0xF},    {0x0D, 3, 14, 0x1C},  {0x13, 0, 17, 0x145},
    {0x14, 3, 1, 0x3A},   {0x1B, 0, 1, 0x1},    {0x20, 5, 7, 0x39},   {0x21, 1, 17, 0x149},
    {0x22, 2, 17, 0x151}, {0x23, 2, 16, 0x14F}, {0x24, 1, 16, 0x147}, {0x25, 5, 15, 0x14B},
    {0x26, 4, 16, 0x148}, {0x27, 5, 17, 0x14D}, {0x28, 5, 16, 0x150}, {0x2C, 0, 15, 0x137},
    {0x2D, 1, 15, 0x152}, {0x2E, 2, 15, 0x153}, {0x30, 1, 11, 0xB},   {0x31, 1, 2, 0x2},
    {0x32, 1, 3, 0x3},    {0x33, 1, 4, 0x4},    {0x34, 1, 5, 0x5},    {0x35, 1, 6, 0x6},
    {0x36, 1, 7, 0x7},    {0x37, 1, 8, 0x8},    {0x38, 1, 9, 0x9},    {0x39, 1, 10, 0xA},
    {0x41, 3, 2, 0x1E},   {0x42, 4, 7, 0x30},   {0x43, 4, 5, 0x2E},   {0x44, 3, 4, 0x20},
    {0x45, 2, 4, 0x12},   {0x46, 3, 5, 0x21},   {0x47, 3, 6, 0x22},   {0x48, 3, 7, 0x23},
    {0x49, 2, 9, 0x17},   {0x4A, 3, 8, 0x24},   {0x4B, 3, 9, 0x25},   {0x4C, 3, 10, 0x26},
    {0x4D, 4, 9, 0x32},   {0x4E, 4, 8, 0x31},   {0x4F, 2, 10, 0x18},  {0x50, 2, 11, 0x19},
    {0x51, 2, 2, 0x10},   {0x52, 2, 5, 0x13},   {0x53, 3, 3, 0x1F},   {0x54, 2, 6, 0x14},
    {0x55, 2, 8, 0x16},   {0x56, 4, 6, 0x2F},   {0x57, 2, 3, 0x11},   {0x58, 4, 4, 0x2D},
    {0x59, 2, 7, 0x15},   {0x5A, 4, 3, 0x2C},   {0x5B, 5, 2, 0x15B},  {0x60, 5, 19, 0x52},
    {0x61, 4, 18, 0x4F},  {0x62, 4, 19, 0x50},  {0x63, 4, 20, 0x51},  {0x64, 3, 18, 0x4B},
    {0x65, 3, 19, 0x4C},  {0x66, 3, 20, 0x4D},  {0x67, 2, 18, 0x47},  {0x68, 2, 19, 0x48},
    {0x69, 2, 20, 0x49},  {0x6A, 1, 20, 0x37},  {0x6B, 2, 21, 0x4E},  {0x6D, 1, 21, 0x4A},
    {0x6E, 5, 20, 0x53},  {0x6F, 1, 19, 0x135}, {0x70, 0, 3, 0x3B},   {0x71, 0, 4, 0x3C},
    {0x72, 0, 5, 0x3D},   {0x73, 0, 6, 0x3E},   {0x74, 0, 7, 0x3F},   {0x75, 0, 8, 0x40},
    {0x76, 0, 9, 0x41},   {0x77, 0, 10, 0x42},  {0x78, 0, 11, 0x43},  {0x79, 0, 12, 0x44},
    {0x7A, 0, 13, 0x57},  {0x7B, 0, 14, 0x58},  {0x90, 1, 18, 0x45},  {0x91, 0, 16, 0x46},
    {0xA0, 4, 1, 0x2A},   {0xA1, 4, 14, 0x36},  {0xA2, 5, 1, 0x1D},   {0xA3, 5, 14, 0x11D},
    {0xA4, 5, 3, 0x38},   {0xA5, 5, 11, 0x138}, {0xBA, 1, 1, 0x29},   {0xBC, 4, 11, 0x33},
    {0xBE, 4, 10, 0x34},  {0xBF, 1, 12, 0xC},   {0xC0, 1, 13, 0xD},   {0xDB, 2, 12, 0x1A},
    {0xDC, 2, 13, 0x1B},  {0xDD, 2, 14, 0x2B},  {0xDE, 3, 11, 0x27},  {0xDF, 3, 12, 0x28},
};

constexpr u32 kFirstKey = 0x08;
// 0xDF - 0x08 + 1 = 216 slots. A key outside this range in kKeyCells would index past the tables
// and stop the compile-time build.
constexpr u32 kTableKeys = 0xDF - kFirstKey + 1;

struct KeyTables {
    s32 m_Position[kTableKeys];
    s32 m_Name[kTableKeys];
};

// Fills every slot with Escape's values first, then overwrites the listed keys, so gaps in the
// layout answer as Escape.
constexpr KeyTables BuildKeyTables() {
    KeyTables t{};
    const KeyCell& escape = kKeyCells[5];
    for (u32 i = 0; i < kTableKeys; ++i) {
        t.m_Position[i] = escape.m_Row * 256 + (escape.m_Column - 1);
        t.m_Name[i] = escape.m_Name;
    }
    for (const KeyCell& k : kKeyCells) {
        // Enter (0x0D, row 3, column 14) lands in slot 5 with position 3 * 256 + 13 = 781.
        t.m_Position[k.m_Key - kFirstKey] = k.m_Row * 256 + (k.m_Column - 1);
        t.m_Name[k.m_Key - kFirstKey] = k.m_Name;
    }
    return t;
}

constexpr KeyTables kKeyTables = BuildKeyTables();
// BuildKeyTables takes Escape by its index, so reordering the list has to fail here rather than
// silently change the default key.
static_assert(kKeyCells[5].m_Key == 0x1B);

// The system's scan code of a virtual key (without the extended flag); 0 when unknown.
s32 ScanCode(u16 virtualKey) {
    // Searches the list instead of the tables because an unlisted key must give 0, not Escape. The
    // mask removes the extended flag: 0x149 becomes 0x49.
    for (const KeyCell& k : kKeyCells)
        if (k.m_Key == virtualKey) return k.m_Name & 0xFF;
    return 0;
}

// 6 rows x 21 columns x 4 bytes = 504 bytes; Present fills the kit's bitmap exactly.
static_assert(PeripheralImplLogitech::kRows * PeripheralImplLogitech::kColumns * 4 == lighting::kBitmapBytes);

// Scales 0..255 to 0..100 and rounds down: 255 gives 100, 128 gives 50, and 2 gives 0.
s32 Percent(u32 channel) { return s32(channel * 100 / 255); }

}  // namespace

PeripheralImplLogitech::PeripheralImplLogitech() { RouteCompatLog(lighting::Log()); }

// Also runs after a failed Init, since AddLogitechDevice then deletes the object.
PeripheralImplLogitech::~PeripheralImplLogitech() { lighting::Shutdown(); }

bool PeripheralImplLogitech::Init() {
    if (!lighting::Init()) {
        Root::Get()->Log(kLogInfo, "Couldn't initialize Logitech LED SDK");
        return false;
    }
    // Blocks the calling thread for 10 ms between the kit's start and the first call to the
    // device.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The target is chosen before the colour, so that black goes to the per-key device.
    lighting::SetTargetDevice(lighting::kDevicePerKeyRgb);
    lighting::SetLighting(0, 0, 0);
    return true;
}

// The index is unsigned: a key code below 8 wraps to a huge value and takes the Escape branch like
// one above the table.
s32 PeripheralImplLogitech::GetKeyPosition(u32 index) {
    return kKeyTables.m_Position[index < kTableKeys ? index : 0x1B - kFirstKey];
}

s32 PeripheralImplLogitech::GetKeyName(u32 index) {
    return kKeyTables.m_Name[index < kTableKeys ? index : 0x1B - kFirstKey];
}

void PeripheralImplLogitech::SetKeyColor(u16 virtualKey, u32 colour) {
    // Colour 0xFF8000 is sent as 100, 50 and 0 percent.
    lighting::SetLightingForKeyWithScanCode(ScanCode(virtualKey), Percent((colour >> 16) & 0xFF),
                                            Percent((colour >> 8) & 0xFF), Percent(colour & 0xFF));
    // Beyond kMaxExcluded entries a key still lights up but is not noted, so the next Present no
    // longer spares it. Lighting the same key twice uses two entries.
    if (m_ExcludedCount < s32(kMaxExcluded)) m_Excluded[m_ExcludedCount++] = GetKeyName(u32(virtualKey) - kFirstKey);
}

void PeripheralImplLogitech::SetCell(u32 row, u32 column, u8 red, u8 green, u8 blue) {
    // Cells outside the frame are ignored. Row 2, column 3 is cell 2 * 21 + 3 = 45, stored with
    // full alpha.
    if (row < kRows && column < kColumns) m_Cells[row * kColumns + column] = Color(red, green, blue, 0xFF).m_Value;
}

// Stores the value as it is, alpha included, whereas SetCell forces alpha to 0xFF.
void PeripheralImplLogitech::Fill(u32 value) {
    for (u32& cell : m_Cells) cell = value;
}

void PeripheralImplLogitech::ClearFrame() {
    m_ExcludedCount = 0;
    Fill(0);
}

void PeripheralImplLogitech::Present() {
    // The exclusions go first, so that they are in force when the bitmap arrives; otherwise it
    // would paint over the keys lit one by one.
    lighting::ExcludeKeysFromBitmap(m_Excluded, m_ExcludedCount);
    u8 bitmap[lighting::kBitmapBytes];
    for (u32 i = 0; i < kRows * kColumns; ++i) {
        const Color c(m_Cells[i]);
        // The bitmap wants blue first: cell 0xFF102030 becomes the bytes 30 20 10 FF.
        bitmap[i * 4 + 0] = c.B();
        bitmap[i * 4 + 1] = c.G();
        bitmap[i * 4 + 2] = c.R();
        bitmap[i * 4 + 3] = c.A();
    }
    lighting::SetLightingFromBitmap(bitmap);
}

}  // namespace Vek
