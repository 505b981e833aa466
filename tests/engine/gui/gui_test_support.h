#pragma once
// Helpers of the GUI tests: a drawer that records what widgets ask of it, a
// fixture that starts every test with a fresh root input state, no drawer
// and a tooltip system, and builders for hand-made records and files.

#include "engine/core/files/object_file.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_widget.h"
#include "tests/engine/graphics/graphics_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace VekTest {

// A drawer that draws nothing and records the GUI event codes, the frame
// hooks and the draw calls it is asked for. Its scales and tooltip delay
// are set by the test.
class TestDrawer : public Vek::IGUIDrawer {
public:
    bool DrawButton(Vek::GUIButton*, VekTime, f32, f32, f32, const Vek::ClipRect*) override;
    bool DrawFrame(Vek::GUIFrame*, VekTime, f32, f32, f32, const Vek::ClipRect*) override;
    bool DrawFrameBackground(Vek::GUIFrame*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool DrawInputbox(Vek::GUIInputbox*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool DrawKeySelectBox(Vek::GUIKeySelectBox*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool DrawCheckbox(Vek::GUICheckbox*, VekTime, f32, f32, f32, const Vek::ClipRect*) override;
    bool DrawScrollbar(Vek::GUIScrollbar*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool DrawListbox(Vek::GUIListbox*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool DrawSlider(Vek::GUISlider*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool DrawProgressbar(Vek::GUIProgressbar*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool DrawSeparator(Vek::GUISeparator*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool DrawInnerFrame(Vek::GUIInnerFrame*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool UpdateButton(Vek::GUIButton*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateTextWidget(Vek::GUITextWidget*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateSpriteWidget(Vek::GUISpriteWidget*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateInputbox(Vek::GUIInputbox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateKeySelectBox(Vek::GUIKeySelectBox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateFrame(Vek::GUIFrame*, VekTime, f32, f32, f32) override;
    bool UpdateCheckbox(Vek::GUICheckbox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateListbox(Vek::GUIListbox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateScrollbar(Vek::GUIScrollbar*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateReserved(Vek::GUIWidget*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateSlider(Vek::GUISlider*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateSeparator(Vek::GUISeparator*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateInnerFrame(Vek::GUIInnerFrame*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateProgressbar(Vek::GUIProgressbar*, VekTime, f32, f32, f32) override { return true; }
    void OnGuiEvent(Vek::GUIWidget* w, const s32* event, f32, f32, f32, s32) override;
    Vek::Font* GetFont(s32) override { return nullptr; }
    void DrawTooltipBackground(f32, f32, Vek::Color, f32) override { ++m_TooltipsDrawn; }
    void DrawTooltipFrame(f32, f32, Vek::Color, f32) override {}
    void DrawTooltipDelimiter(const VekString&, s32, f32, f32, f32, f32, f32, Vek::Color, f32, bool) override {}
    f32 GetDelimiterHeight(const Vek::ToolTipDelimiter*) override { return 4; }
    f32 GetTooltipDelay() override { return m_TooltipDelay; }
    void SetTooltipDelay(f32 seconds) override { m_TooltipDelay = seconds; }
    s32 GetTooltipOffsetX() override { return 2; }
    s32 GetTooltipOffsetY() override { return 2; }
    Vek::Color GetColor(s32) override { return Vek::Color(0xFFFFFFFFu); }
    f32 GetScale(s32 kind) override;
    void PrepareInlineIcons(s32) override { ++m_Prepared; }

    // The codes in the order raised, and the widgets that raised them.
    std::vector<s32> m_Events;
    std::vector<Vek::GUIWidget*> m_EventWidgets;
    std::vector<std::string> m_Drawn;
    std::map<s32, f32> m_Scales;
    f32 m_TooltipDelay = 0.5f;
    int m_FrameHooks = 0;
    int m_TooltipsDrawn = 0;
    int m_Prepared = 0;
};

// A parent that records what its children notify: "<kind> <sender>", the
// kind's name as the event records name it. It answers m_Accept.
class EventLog : public Vek::GUIWidget {
public:
    explicit EventLog(const VekString& name = VekString("log")) : GUIWidget(name) {}
    bool OnEvent(Vek::Event& event) override;
    // Inserts the widget as a child (appended) and returns it.
    template <class W>
    W* Add(W* w) {
        InsertObject(w, Vek::kGuiWidgets, 1);
        return w;
    }
    std::vector<std::string> m_Heard;
    bool m_Accept = true;
};

// The state every GUI test starts and ends with: a fresh input state with
// the cursor in a 1024 x 768 window, no drawer, no focus, a tooltip system;
// at the end the counters that frames keep are back at 0.
void StartGuiState();
void StopGuiState();
// A recording drawer, listed and made current.
TestDrawer* UseTestDrawer();
// The cursor inside the window at (x, y), as the window reports it.
void MoveCursor(s32 x, s32 y);
// The root's key-down and key-up events.
void Press(u32 key);
void Release(u32 key);
// The end of a frame: the frame bits of the keys clear, input unblocks.
void EndFrame();
inline Vek::InputState& Input() { return Vek::Root::Get()->GetInput(); }

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override { StartGuiState(); }
    void TearDown() override { StopGuiState(); }
};

// The same on the renderer's recording device (1024 x 768).
class GuiGraphicsTest : public RecordingGraphics {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Little-endian fields appended to a byte string.
class Bytes {
public:
    Bytes& U8(u8 v) { return Raw(&v, 1); }
    Bytes& U32(u32 v) { return Raw(&v, 4); }
    Bytes& S32(s32 v) { return Raw(&v, 4); }
    Bytes& F32(f32 v) { return Raw(&v, 4); }
    Bytes& Str(const std::string& s) {
        U32(u32(s.size()));
        m_Data += s;
        return *this;
    }
    Bytes& Raw(const void* p, size_t n) {
        m_Data.append(static_cast<const char*>(p), n);
        return *this;
    }
    Bytes& Append(const std::string& s) {
        m_Data += s;
        return *this;
    }
    const std::string& Data() const { return m_Data; }

private:
    std::string m_Data;
};

// An object file of one record without children: header, class, identity
// 1, name, block size, the block and a child count of 0.
std::string ObjectFile(const std::string& className, const std::string& name, const std::string& block);

// The data of a version-1 widget block: position, size, event id, label,
// table flag, tooltip text.
std::string WidgetBlockV1(f32 x, f32 y, f32 w, f32 h, s32 eventId, const std::string& label);

// The object file of the tree (expects the save to succeed).
std::string SaveObject(Vek::Object* root);
// The tree of an object file with the root's class T, one reference held by
// the handle; null when the file does not load.
template <class T>
Vek::RefPtr<T> LoadObject(const std::string& bytes);

// A file over the bytes, read from the start.
Vek::VectorFile* FileOf(const std::string& bytes);
std::string BytesOf(Vek::VectorFile* file);

template <class T>
Vek::RefPtr<T> LoadObject(const std::string& bytes) {
    Vek::RefPtr<Vek::VectorFile> file(FileOf(bytes));
    Vek::RefPtr<T> loaded(Vek::LoadObjectFile<T>(file.Get()));
    // The loader's reference besides the handle's.
    if (loaded) loaded->Release();
    return loaded;
}

}  // namespace VekTest
