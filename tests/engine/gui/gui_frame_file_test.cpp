// Frame files: the bytes an export writes, imports of every version, files
// that are damaged or name classes that are no widgets, and exports that
// fail on the way.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/disk_file.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_frame.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include <sys/resource.h>

namespace {

using namespace Vek;
using VekTest::Bytes;

// A class that is no widget, counting how often it is made.
class CountedObject : public Object {
    VEK_DECLARE_CLASS(CountedObject)
    explicit CountedObject(const VekString& name) : Object(name) { ++s_Made; }
    static inline int s_Made = 0;
};
VEK_IMPLEMENT_CLASS(CountedObject, "CountedObject", ClassSpec<CountedObject>().ByName().Stored().Base<Object>())

// A widget that cannot be saved.
class UnsavableWidget : public GUIWidget {
    VEK_DECLARE_CLASS(UnsavableWidget)
    using GUIWidget::GUIWidget;
    bool Serialize(ObjectSerializator* ser) override { return ser->IsLoading() && GUIWidget::Serialize(ser); }
};
VEK_IMPLEMENT_CLASS(UnsavableWidget, "UnsavableWidget", ClassSpec<UnsavableWidget>().ByName().Stored().Base<GUIWidget>())

// Reads the little-endian fields of a file in order.
class Reader {
public:
    explicit Reader(const std::string& data) : m_Data(data) {}
    template <class T>
    T Get() {
        T v{};
        if (m_At + sizeof(T) <= m_Data.size()) std::memcpy(&v, m_Data.data() + m_At, sizeof(T));
        m_At += sizeof(T);
        return v;
    }
    std::string Str() { return Raw(Get<u32>()); }
    std::string Raw(size_t n) {
        std::string s = m_At <= m_Data.size() ? m_Data.substr(m_At, n) : std::string();
        m_At += n;
        return s;
    }
    bool AtEnd() const { return m_At == m_Data.size(); }

private:
    const std::string& m_Data;
    size_t m_At = 0;
};

std::string ObjectFileOf(Object* obj) {
    RefPtr<VectorFile> file(VectorFile::Create());
    BasicSerializator ser(file.Get(), false);
    EXPECT_TRUE(ser.SaveHierarchy(obj));
    return VekTest::BytesOf(file.Get());
}

std::vector<std::string> ChildNames(GUIWidget* w) {
    std::vector<std::string> names;
    for (GUIWidget* child : w->m_Widgets) names.push_back(child->GetName());
    return names;
}

class FrameFileTest : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        IGUIDrawer::InstallDefaultDrawer();
    }
    // A frame with the children A (a button) and B (a checkbox), in that order.
    RefPtr<GUIFrame> MakeFrame() {
        RefPtr<GUIFrame> frame(new GUIFrame("dialog", 10, 20, 0));
        frame->SetSize(300, 200);
        frame->SetLabel("title");
        frame->m_Table = true;
        frame->m_FilterColor = Color(0xFF102030u);
        frame->m_CloseOnEscape = false;
        frame->SetBlur(0.5f);
        frame->SetDesaturate(0.25f);
        frame->m_PostProcessColor = Color(0xFFAABBCCu);
        frame->m_NoShaderFadeColor = Color(0x80112233u);
        frame->InsertObject(new GUIButton("A", 5, 6, 0), kGuiWidgets, 1);
        frame->InsertObject(new GUICheckbox("B", 7, 8, 0), kGuiWidgets, 1);
        return frame;
    }
    std::string Export(GUIFrame* frame) {
        RefPtr<VectorFile> file(VectorFile::Create());
        EXPECT_TRUE(frame->ExportToFile(0, file.Get()));
        return VekTest::BytesOf(file.Get());
    }
    bool Import(GUIFrame* frame, const std::string& bytes) {
        RefPtr<VectorFile> file(VekTest::FileOf(bytes));
        return frame->ImportFromFile(0, file.Get());
    }
};

TEST_F(FrameFileTest, AnExportWritesTheFieldsInOrder) {
    RefPtr<GUIFrame> frame = MakeFrame();
    const std::string data = Export(frame.Get());
    const std::string childA = ObjectFileOf(frame->FindObject("A"));
    const std::string childB = ObjectFileOf(frame->FindObject("B"));
    Reader r(data);
    EXPECT_EQ(r.Get<u8>(), 3);
    EXPECT_EQ(r.Get<u8>(), 1);
    EXPECT_EQ(r.Str(), kDebugFontName);
    for (f32 v : {10.0f, 20.0f, 0.0f, 300.0f, 200.0f}) EXPECT_EQ(r.Get<f32>(), v);
    EXPECT_EQ(r.Get<u32>(), 0xFF102030u);
    EXPECT_EQ(r.Get<u8>(), 1);
    EXPECT_EQ(r.Get<u8>(), 0);
    EXPECT_EQ(r.Str(), "dialog");
    EXPECT_EQ(r.Str(), "title");
    EXPECT_EQ(r.Get<u8>(), 1);
    EXPECT_EQ(r.Get<u32>(), 2u);
    EXPECT_EQ(r.Raw(childA.size()), childA);
    EXPECT_EQ(r.Raw(childB.size()), childB);
    EXPECT_EQ(r.Str(), "");
    EXPECT_EQ(r.Get<f32>(), 0.5f);
    EXPECT_EQ(r.Get<f32>(), 0.25f);
    EXPECT_EQ(r.Get<u32>(), 0xFFAABBCCu);
    EXPECT_EQ(r.Get<u32>(), 0x80112233u);
    EXPECT_EQ(r.Get<u8>(), 1);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(childA.substr(0, 4), std::string("vEk\x01", 4));

    // Without font and children: the flag 0 is followed by the position.
    RefPtr<GUIFrame> bare(new GUIFrame("bare"));
    bare->SetFont(nullptr);
    const std::string plain = Export(bare.Get());
    EXPECT_EQ(plain.substr(0, 2), std::string("\x03\x00", 2));
    Reader p(plain);
    p.Raw(2 + 20 + 4 + 2);
    EXPECT_EQ(p.Str(), "bare");
    p.Str();
    p.Get<u8>();
    EXPECT_EQ(p.Get<u32>(), 0u);
}

TEST_F(FrameFileTest, AnImportComesBackWithTheChildrenReversed) {
    RefPtr<GUIFrame> frame = MakeFrame();
    const std::string data = Export(frame.Get());
    RefPtr<GUIFrame> copy(new GUIFrame("unnamed"));
    ASSERT_TRUE(Import(copy.Get(), data));
    EXPECT_EQ(ChildNames(copy.Get()), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(copy->GetName(), "dialog");
    EXPECT_EQ(copy->GetLabel(), "title");
    EXPECT_TRUE(copy->m_Table);
    EXPECT_EQ(copy->m_Position, Point3D_f32(10, 20, 0));
    EXPECT_EQ(copy->GetSize(), Point2D_f32(300, 200));
    EXPECT_EQ(copy->m_FilterColor.m_Value, 0xFF102030u);
    EXPECT_FALSE(copy->m_CloseOnEscape);
    EXPECT_EQ(copy->m_Blur, 0.5f);
    EXPECT_EQ(copy->m_Desaturate, 0.25f);
    EXPECT_EQ(copy->m_PostProcessColor.m_Value, 0xFFAABBCCu);
    EXPECT_EQ(copy->m_NoShaderFadeColor.m_Value, 0x80112233u);
    EXPECT_EQ(VekCast<GUIButton>(copy->FindObject("A"))->m_Position, Point3D_f32(5, 6, 0));
}

TEST_F(FrameFileTest, AHandMadeVersionOneFileLoadsWithFakePadOn) {
    Bytes v1;
    v1.U8(1).Str(kDebugFontName).F32(1).F32(2).F32(3).F32(400).F32(300).U32(0xFF00FF00u).U8(1).U8(1);
    v1.Str("old").Str("caption").U8(0).U32(0).Str("").U8(1).U8(0).U32(0xFF123456u).U32(0x80654321u);
    RefPtr<GUIFrame> frame(new GUIFrame("unnamed"));
    frame->SetFakePadAsMouse(false);
    ASSERT_TRUE(Import(frame.Get(), v1.Data()));
    EXPECT_EQ(frame->GetName(), "old");
    EXPECT_EQ(frame->GetFont(), FontManager::Get()->GetFont(kDebugFontName, false));
    EXPECT_EQ(frame->m_Blur, 1.0f);
    EXPECT_EQ(frame->m_Desaturate, 0.0f);
    EXPECT_EQ(frame->m_NoShaderFadeColor.m_Value, 0x80654321u);
    EXPECT_TRUE(frame->GetFakePadAsMouse());
    EXPECT_EQ(VekTest::Input().m_PadCursorCounter, 1);

    // Version 0 has no font: the frame keeps the one it was made with.
    Bytes v0;
    v0.U8(0).F32(0).F32(0).F32(0).F32(1).F32(1).U32(0).U8(0).U8(0).Str("zero").Str("").U8(0).U32(0).Str("");
    v0.U8(0).U8(0).U32(0).U32(0);
    RefPtr<GUIFrame> zero(new GUIFrame("unnamed"));
    zero->SetFont(nullptr);
    ASSERT_TRUE(Import(zero.Get(), v0.Data()));
    EXPECT_EQ(zero->GetName(), "zero");
    EXPECT_EQ(zero->GetFont(), nullptr);
}

TEST_F(FrameFileTest, AVersionFourFileIsRefusedAndChangesNothing) {
    RefPtr<GUIFrame> frame(new GUIFrame("kept"));
    std::string data = Export(MakeFrame().Get());
    data[0] = 4;
    VekTest::LogCapture log;
    EXPECT_FALSE(Import(frame.Get(), data));
    EXPECT_EQ(log.Count("Frame import version error"), 1);
    EXPECT_EQ(frame->GetName(), "kept");
    EXPECT_EQ(frame->m_Widgets.Size(), 0u);
}

TEST_F(FrameFileTest, ADamagedFileIsAnErrorAndLeavesTheFrameEmpty) {
    const std::string data = Export(MakeFrame().Get());
    VekTest::LogCapture log;
    // Every cut through the file.
    for (size_t length = 0; length < data.size(); ++length) {
        RefPtr<GUIFrame> frame(new GUIFrame("kept"));
        EXPECT_FALSE(Import(frame.Get(), data.substr(0, length))) << length;
        EXPECT_EQ(frame->GetName(), "kept") << length;
        EXPECT_EQ(frame->m_Widgets.Size(), 0u) << length;
    }
    EXPECT_GT(log.Count("Damaged frame file"), 0);

    // Counts that the file cannot hold, and a child that is no object file.
    Bytes huge;
    huge.U8(3).U8(0).F32(0).F32(0).F32(0).F32(1).F32(1).U32(0).U8(0).U8(0).Str("x").Str("").U8(0).U32(0xFFFFFFFFu);
    RefPtr<GUIFrame> frame(new GUIFrame("kept"));
    EXPECT_FALSE(Import(frame.Get(), huge.Data()));
    Bytes notAFile;
    notAFile.U8(3).U8(0).F32(0).F32(0).F32(0).F32(1).F32(1).U32(0).U8(0).U8(0).Str("x").Str("").U8(0).U32(1);
    notAFile.Raw("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", 32);
    EXPECT_FALSE(Import(frame.Get(), notAFile.Data()));
    EXPECT_EQ(frame->GetName(), "kept");
}

TEST_F(FrameFileTest, AChildOfAClassThatIsNoWidgetIsNeverMade) {
    Bytes b;
    b.U8(3).U8(0).F32(0).F32(0).F32(0).F32(1).F32(1).U32(0).U8(0).U8(0).Str("frame").Str("").U8(0).U32(3);
    b.Append(VekTest::ObjectFile("CountedObject", "intruder", ""));
    b.Append(VekTest::ObjectFile("NoSuchClass", "ghost", "abc"));
    b.Append(ObjectFileOf(RefPtr<GUIButton>(new GUIButton("real")).Get()));
    b.Str("").F32(0).F32(0).U32(0).U32(0).U8(1);
    RefPtr<GUIFrame> frame(new GUIFrame("unnamed"));
    const int made = CountedObject::s_Made;
    VekTest::LogCapture log;
    ASSERT_TRUE(Import(frame.Get(), b.Data()));
    EXPECT_EQ(CountedObject::s_Made, made);
    EXPECT_EQ(ChildNames(frame.Get()), (std::vector<std::string>{"real"}));
    EXPECT_EQ(frame->GetName(), "frame");
}

TEST_F(FrameFileTest, AChildThatCannotBeSavedIsLeftOutOfTheCount) {
    RefPtr<GUIFrame> frame = MakeFrame();
    frame->InsertObject(new UnsavableWidget("broken"), kGuiWidgets, 1);
    VekTest::LogCapture log;
    const std::string data = Export(frame.Get());
    EXPECT_EQ(log.Count("BasicSerializator::SaveHierarchy(broken/UnsavableWidget) -> Failed"), 1);
    RefPtr<GUIFrame> copy(new GUIFrame("unnamed"));
    ASSERT_TRUE(Import(copy.Get(), data));
    EXPECT_EQ(ChildNames(copy.Get()), (std::vector<std::string>{"B", "A"}));
}

// A file that stops taking bytes after a few.
class ShortFile : public VectorFile {
public:
    s32 Write(const void* source, u32 count) override { return VectorFile::Write(source, std::min<u32>(count, 10)); }
};

TEST_F(FrameFileTest, AnExportThatFailsOnTheWayLeavesTheOldFile) {
    RefPtr<GUIFrame> frame = MakeFrame();
    RefPtr<ShortFile> shortFile(new ShortFile());
    EXPECT_FALSE(frame->ExportToFile(0, shortFile.Get()));

    VekTest::TempDir dir;
    const std::filesystem::path path = dir.Path() / "menu.proto_frm";
    ASSERT_TRUE(frame->Export(0, path.string()));
    const std::string good = VekTest::ReadFileBytes(path);
    EXPECT_EQ(good, Export(frame.Get()));

    // The disk takes no more than 64 bytes of a file: the new file cannot be
    // written whole, and the old one stays.
    frame->SetLabel("a title long enough to change the file");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    VekTest::LogCapture log;
    const bool exported = frame->Export(0, path.string());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(exported);
    EXPECT_EQ(VekTest::ReadFileBytes(path), good);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

// A frame that counts the notifications of its controls.
class CountingFrame : public GUIFrame {
public:
    using GUIFrame::GUIFrame;
    bool OnEvent(Event& event) override {
        if (event.Is(GUINotifyEvent::Kind)) ++m_Notified;
        return GUIFrame::OnEvent(event);
    }
    int m_Notified = 0;
};

TEST_F(FrameFileTest, AButtonOfALoadedFrameTakesAClickWithinOneFrame) {
    RefPtr<GUIFrame> source(new GUIFrame("menu", 100, 100, 0));
    source->InsertObject(new GUIButton("ok", 10, 10, 0), kGuiWidgets, 1);
    const std::string data = Export(source.Get());
    source = nullptr;

    VekTest::TestDrawer* drawer = VekTest::UseTestDrawer();
    RefPtr<CountingFrame> frame(new CountingFrame("unnamed"));
    ASSERT_TRUE(Import(frame.Get(), data));
    frame->m_State = kFrameShown;
    auto* ok = VekCast<GUIButton>(frame->FindObject("ok"));
    ASSERT_NE(ok, nullptr);
    drawer->m_Events.clear();
    drawer->m_EventWidgets.clear();
    VekTest::MoveCursor(150, 125);
    VekTest::Press(VK_LBUTTON);
    VekTest::Release(VK_LBUTTON);
    frame->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(drawer->m_Events,
              (std::vector<s32>{kGuiEventButtonHover, kGuiEventButtonPressed, kGuiEventButtonActivated}));
    EXPECT_EQ(frame->m_Notified, 1);
    EXPECT_FALSE(ok->m_Pressed);
}

}  // namespace
