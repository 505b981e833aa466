/*
 * Drives a keyboard lighting device through the effects object and checks the state that the
 * lighting library recorded. Two paths meet there: cells drawn into a frame go out as one bitmap
 * on Present, while a key coloured by itself goes out at once and is then listed as excluded from
 * the bitmap. Further tests check the table that maps key codes to frame cells, and that repeated
 * calls without a change log nothing.
 */
#include "engine/platform/media/lighting_peripheral_fx.h"

#include "compat/lighting/lighting.h"
#include "engine/platform/media/lighting_peripheral_impl_logitech.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Vek;
using Device = PeripheralImplLogitech;

class LightingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Fx.AddLogitechDevice();
        ASSERT_EQ(m_Fx.m_Devices.size(), 1u);
        // The size check above has to come first, since m_Devices[0] on an empty list would be out
        // of bounds. A failed ASSERT in SetUp also keeps the test body from running with a null
        // m_Device.
        m_Device = static_cast<Device*>(m_Fx.m_Devices[0]);
    }
    // Cell (row, column) of the last presented bitmap as 0xAARRGGBB.
    static u32 Presented(u32 row, u32 column) {
        const lighting::State s = lighting::GetState();
        // Four bytes a cell, in the order blue, green, red, alpha. With 21 columns, cell (5, 20)
        // starts at byte (5 * 21 + 20) * 4 = 500.
        const u8* b = &s.m_Bitmap[(row * Device::kColumns + column) * 4];
        return Color(b[2], b[1], b[0], b[3]).m_Value;
    }
    static std::pair<u32, u32> Cell(u16 key) {
        // The key table starts at code 8, hence the shift. A position packs row * 256 + column:
        // key 0x41 gives 769, which splits into row 3, column 1.
        const s32 pos = Device::GetKeyPosition(u32(key) - 8);
        return {u32(pos) / 256, u32(pos) % 256};
    }

    VekPeripheralFx m_Fx;
    Device* m_Device = nullptr;
};

TEST_F(LightingTest, TheDeviceStartsDarkOnPerKeyKeyboards) {
    const lighting::State s = lighting::GetState();
    EXPECT_TRUE(s.m_Initialised);
    EXPECT_EQ(s.m_TargetDevices, lighting::kDevicePerKeyRgb);
    EXPECT_EQ(s.m_Whole, (lighting::Rgb{0, 0, 0}));
    EXPECT_EQ(m_Fx.FindDevice(1), m_Device);
    EXPECT_EQ(m_Fx.FindDevice(0), nullptr);
    EXPECT_EQ(m_Device->GetRowCount(), 6u);
    EXPECT_EQ(m_Device->GetColumnCount(), 21u);
}

TEST_F(LightingTest, AKeyLitAtOnceInPercentIsLeftAloneByTheNextFrame) {
    m_Fx.SetKeyColorOnAll(0x41, 0xFF8000);
    lighting::State s = lighting::GetState();
    ASSERT_EQ(s.m_Keys.count(0x1E), 1u);
    // Channels are scaled from 0..255 to whole percent: 255 becomes 100, and 128 becomes 50.
    EXPECT_EQ(s.m_Keys[0x1E], (lighting::Rgb{100, 50, 0}));
    m_Device->Present();
    EXPECT_EQ(lighting::GetState().m_Excluded, std::vector<int>{0x1E});

    m_Device->SetKeyColor(0x61, 0x0000FF);  // number pad 1
    m_Device->Present();
    s = lighting::GetState();
    EXPECT_EQ(s.m_Keys[0x4F], (lighting::Rgb{0, 0, 100}));
    // The excluded list carries over from one Present to the next, so the first key is still in
    // it.
    EXPECT_EQ(s.m_Excluded, (std::vector<int>{0x1E, 0x4F}));

    // Repeated sets of one key are not merged. Two entries exist already, so 98 of these calls
    // fill the list to its limit of 100 and the rest add nothing.
    for (int i = 0; i < 120; ++i) m_Device->SetKeyColor(0x42, 0xFFFFFF);
    EXPECT_EQ(m_Device->m_ExcludedCount, 100);
}

TEST_F(LightingTest, CellsOutsideTheFrameChangeNothing) {
    m_Device->Fill(0xFF102030);
    // In a flat array (5, 21) and (6, 0) would both be index 126, one past the end; (5, 20) is the
    // last real cell, index 125.
    m_Device->SetCell(5, 21, 1, 2, 3);
    m_Device->SetCell(6, 0, 1, 2, 3);
    m_Device->SetCell(5, 20, 0xAA, 0xBB, 0xCC);
    m_Device->Present();
    for (u32 r = 0; r < 6; ++r)
        for (u32 c = 0; c < 21; ++c)
            EXPECT_EQ(Presented(r, c), r == 5 && c == 20 ? 0xFFAABBCCu : 0xFF102030u) << r << "," << c;
    // Once presented, the cell no longer reads back the colour that was shown.
    EXPECT_EQ(m_Device->GetCell(5, 20), Color(0));
}

TEST_F(LightingTest, AClearedFrameIsBlackWithNoExcludedKeys) {
    m_Device->SetKeyColor(0x41, 0xFF0000);
    m_Device->Fill(0xFFFFFFFF);
    m_Device->ClearFrame();
    m_Device->Present();
    const lighting::State s = lighting::GetState();
    EXPECT_TRUE(s.m_Excluded.empty());
    for (u8 byte : s.m_Bitmap) EXPECT_EQ(byte, 0);
    // Fill and ClearFrame send no bitmap of their own; the single update is the one from Present.
    EXPECT_EQ(s.m_BitmapUpdates, 1);
}

TEST_F(LightingTest, EveryKeyOfTheLayoutHasItsOwnCellInTheFrame) {
    std::set<std::pair<u32, u32>> cells;
    int keys = 0;
    for (u32 key = 8; key <= 223; ++key) {
        // Name 1 belongs to Escape (0x1B) but is also the answer for codes without an entry, so
        // Escape has to be let through by its key code.
        if (Device::GetKeyName(key - 8) == 1 && key != 0x1B) continue;  // no entry
        ++keys;
        const auto [row, column] = Cell(u16(key));
        EXPECT_LT(row, 6u) << key;
        EXPECT_LT(column, 21u) << key;
        EXPECT_TRUE(cells.insert({row, column}).second) << "two keys share a cell, key " << key;
    }
    EXPECT_EQ(keys, 100);
    EXPECT_EQ(Cell(0x1B), (std::pair<u32, u32>{0, 0}));
    EXPECT_EQ(Cell(0x41), (std::pair<u32, u32>{3, 1}));
    // Unlisted codes and indices outside the table give Escape.
    for (u32 index : {0x0Au - 8, 1000u})
        EXPECT_EQ(std::make_pair(Device::GetKeyPosition(index), Device::GetKeyName(index)), std::make_pair(0, 1));

    // The number pad's plus and minus keys sit in the frame's last column.
    for (u16 key : {u16(0x6B), u16(0x6D)}) {
        m_Device->ClearFrame();
        const auto [row, column] = Cell(key);
        EXPECT_EQ(column, 20u);
        m_Device->SetCell(row, column, 255, 0, 0);
        m_Device->Present();
        EXPECT_EQ(Presented(row, column), 0xFFFF0000u) << key;
    }
}

}  // namespace

// The game sets its keys every frame and switches between its targets
// several times a frame: the stand-in's log tells only what changed in the
// colours, so it does not grow by lines a frame.
TEST(LightingLog, AKeyOrTargetSetAgainUnchangedLogsNothing) {
    // Being static, the counter can be used by the handler without a capture. It is set to 0
    // separately so that a repeated run in one process starts afresh.
    static int lines = 0;
    lines = 0;
    lighting::Log().SetHandler([](int, const char*) { ++lines; });
    ASSERT_TRUE(lighting::Init());
    // Init may log lines itself, so the counts below are taken relative to this one.
    const int started = lines;
    for (int frame = 0; frame < 10; ++frame) {
        lighting::SetTargetDevice(lighting::kDeviceAll);
        lighting::SetLightingForKeyWithScanCode(0x3F, 100, 0, 0);
        lighting::SetTargetDevice(lighting::kDevicePerKeyRgb);
    }
    // Only the first colour of the key is logged; the twenty target switches and nine repeats add
    // nothing.
    EXPECT_EQ(lines - started, 1);
    lighting::SetLightingForKeyWithScanCode(0x3F, 0, 0, 100);
    EXPECT_EQ(lines - started, 2);
    lighting::Shutdown();
    lighting::Log().SetHandler(nullptr);
}
