/*
 * Shows a changelog text file as a scrolling list of version titles and bulleted items. The
 * constructor binds the exit button and the list and lays them out; loading then reads the file
 * whole, splits it into lines and turns one version block after another into list rows. The list
 * must be bound and sized before loading, because row widths and wrapped text heights are taken
 * from its size at that moment. The GUI layer reaches the window through a creation hook set
 * during static initialisation.
 */
#include "launcher/menu/lum_window_changelog.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/root/log.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_widget_listbox.h"
#include "launcher/menu/lum_window_helpers.h"
#include "launcher/menu/lum_window_util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kFrameFile = "frames\\window_changelog.proto_frm";
constexpr const char* kBoldOn = "\\^E0E0E0";
constexpr const char* kBoldOff = "\\^^";
constexpr u32 kHeaderColor = 0xFFFFFFFFu;
constexpr u32 kItemColor = 0xFFA0A0A0u;
constexpr u32 kBulletSprite = 12;

bool StartsWith(const VekString& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// Numbers are padded to three digits, so block 4 gives "ver_004" and its item 11 "ver_004_011". A
// format with one number ignores b, and a name longer than the buffer is cut off.
VekString Name(const char* format, s32 a, s32 b = 0) {
    char name[32];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

// The window is returned even when the file can't be opened; its list is then empty.
Vek::GUIFrame* CreateFromFile(const VekString& path) {
    auto* window = new LumWindowChangelog("Changelog");
    window->LoadFile(path);
    return window;
}

// The constant exists for its initialiser, which sets the hook at startup. A hook that is already
// set is kept.
const bool g_HookInstalled = [] {
    if (!LumGUILayer::s_CreateChangelogWindow) LumGUILayer::s_CreateChangelogWindow = &CreateFromFile;
    return true;
}();

}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowChangelog, "LumWindowChangelog",
                    Vek::ClassSpec<LumWindowChangelog>().ByName().Stored().Base<Vek::GUIFrame>())

LumWindowChangelog::LumWindowChangelog(const VekString& name) : Vek::GUIFrame(name) {
    LumImportFrameFile(this, kFrameFile);
    if (auto* exit = LumFind<Vek::GUIButton>(this, "btnExit")) {
        m_ExitButton = exit;
        exit->SetEventID(kExitEvent);
        // Last in the list, so that it is drawn over the other widgets.
        Vek::RefPtr<Vek::GUIButton> hold(exit);
        // The button goes back into its direct parent, which need not be the window itself. The
        // hold above keeps it alive between removal and insertion.
        Vek::ParentLink* link = exit->GetParentLinks();
        if (Vek::GUIWidget* parent = Vek::VekCast<Vek::GUIWidget>(link ? link->m_Parent : nullptr)) {
            parent->RemoveObject(exit, Vek::kGuiWidgets);
            parent->InsertObject(exit, Vek::kGuiWidgets, 1);
        }
    }
    if (auto* list = LumFind<LumWidgetListbox>(this, "lstChanges")) {
        m_List = list;
        if (Vek::GUIScrollbar* bar = list->GetScrollbar()) bar->m_InputFlags |= 2 | 4;
    }
    Relayout();
    CenterFrame();
    // Comes after layout and centring, because the pad target is worked out from the window's and
    // the button's positions. The destructor pops the layer pushed here.
    m_PadNavigation = Vek::VekPadEmulator::Get()->PushLayer(0);
    SetupPadNavigation();
}

LumWindowChangelog::~LumWindowChangelog() {
    if (m_PadNavigation) Vek::VekPadEmulator::Get()->PopLayer(m_PadNavigation);
    m_ExitButton = nullptr;
    m_List = nullptr;
}

// In an 800 by 600 window the button goes to x 742 and the list becomes 701 by 480, leaving 67 on
// its right and 50 below. Both pointers are tested because SetSize can come before they are bound.
void LumWindowChangelog::Relayout() {
    const f32 w = m_Size.m_X, h = m_Size.m_Y;
    if (Vek::GUIButton* exit = m_ExitButton.Get()) exit->SetPosition(Vek::Point3D_f32(w - 58, 20, 0));
    if (LumWidgetListbox* list = m_List.Get()) {
        list->SetPosition(Vek::Point3D_f32(32, 70, 0));
        list->SetSize(w - 99, h - 120);
    }
}

void LumWindowChangelog::SetSize(f32 width, f32 height) {
    Vek::GUIFrame::SetSize(width, height);
    Relayout();
}

// Makes the exit button the layer's one target, a 60 by 60 box round its centre. With the window
// at (100, 50) and a 40 by 40 button at (742, 20), the centre is (862, 90). Clearing first lets a
// repeated call replace the target instead of adding another.
void LumWindowChangelog::SetupPadNavigation() {
    Vek::GUIButton* exit = m_ExitButton.Get();
    if (!exit || !m_PadNavigation) return;
    m_PadNavigation->Clear();
    const f32 cx = m_Position.m_X + exit->m_Position.m_X + exit->m_Size.m_X * 0.5f;
    const f32 cy = m_Position.m_Y + exit->m_Position.m_Y + exit->m_Size.m_Y * 0.5f;
    m_PadNavigation->AddTarget(true, std::uintptr_t(exit), true, -1, cx, cy, cx - 30, cy - 30, cx + 30, cy + 30, 0,
                               0);
}

bool LumWindowChangelog::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == kExitEvent) {
        Close(false);
        return false;
    }
    return true;
}

bool LumWindowChangelog::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (IsClickedOutside(x, y, z) || LumAnswerDialogKeys(this, kLumDialogKeyCloses, kLumDialogKeyCloses)) {
        // Close is called only from the shown state, so a window already on its way out isn't
        // closed again. Scrolling and the base update are left out for this frame.
        if (m_State == Vek::kFrameShown) Close(false);
        return false;
    }
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    LumWidgetListbox* list = m_List.Get();
    Vek::GUIScrollbar* bar = list ? list->GetScrollbar() : nullptr;
    if (bar && input.m_ActiveController && input.IsPadMode() && !input.m_PadNavigation) {
        const f32 stick = input.m_ActiveController->m_LeftStickY;
        // Scaling by dt keeps the speed independent of the frame rate: a half-pushed stick with a
        // dt of 0.02 moves 52 units. Deflections up to 0.1 are ignored. A positive stick lowers
        // the position, which is held at 0 because it is converted to unsigned.
        const f32 amount = 5200 * dt * std::fabs(stick);
        if (std::fabs(stick) > 0.1f) {
            const f32 at = f32(bar->GetScrollPosition());
            const f32 to = stick > 0.1f ? std::max(0.0f, at - amount) : std::min(at + amount, f32(bar->GetResolution()));
            bar->SetScrollPosition(u32(to));
        }
    }
    const f32 left = m_Position.m_X + x, top = m_Position.m_Y + y;
    if (bar && Vek::Root::Get()->IsCursorInRect(left, top, left + m_Size.m_X, top + m_Size.m_Y)) {
        const s32 step = s32(-150 * input.GetWheelDelta());
        if (step != 0) {
            // Worked out in signed 64 bits, so a step above the top can't wrap round: position 100
            // with a wheel delta of 1 gives -50, which is clamped to 0.
            const s64 range = std::max<s64>(0, bar->GetRange());
            bar->SetScrollPosition(u32(std::clamp<s64>(s64(bar->GetScrollPosition()) + step, 0, range)));
        }
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

// --- The file ----------------------------------------------------------------------

std::vector<VekString> LumWindowChangelog::SplitLines(const VekString& text) {
    // Accepts LF, CR and CRLF, the last as one break. Empty lines are kept, but a break at the
    // very end adds none: "a\r\nb\n\nc\n" gives "a", "b", "" and "c".
    std::vector<VekString> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

VekString LumWindowChangelog::ReplaceBoldMarkup(const VekString& text) {
    VekString out = text;
    // Starts behind the three characters of the "[*]" marker, which the caller has already
    // checked. Each round replaces the nearer tag and goes on after the inserted code, so that
    // isn't searched again. Tags needn't come in pairs.
    size_t at = 3;
    while (at < out.size()) {
        const size_t on = out.find("[b]", at), off = out.find("[/b]", at);
        if (on == VekString::npos && off == VekString::npos) break;
        if (on != VekString::npos && (off == VekString::npos || on < off)) {
            out.replace(on, 3, kBoldOn);
            at = on + std::char_traits<char>::length(kBoldOn);
        } else {
            out.replace(off, 4, kBoldOff);
            at = off + std::char_traits<char>::length(kBoldOff);
        }
    }
    return out;
}

bool LumWindowChangelog::LoadFile(const VekString& path) {
    if (!m_List.Get()) {
        Vek::Log(Vek::kLogError, "Changelog window: list widget not found");
        return false;
    }
    Vek::RefPtr<Vek::DiskFile> file(Vek::DiskFile::Create(path, "rb"));
    if (!file->IsOpen()) {
        // Removes what an earlier file left in the list, so old entries don't stand in for the
        // missing one.
        m_List->Clear();
        Vek::Log(Vek::kLogError, "Changelog window: failed to open file '%s'", path.c_str());
        return false;
    }
    LoadFromFile(file.Get());
    return false;
}

void LumWindowChangelog::LoadFromFile(Vek::File* file) {
    LumWidgetListbox* list = m_List.Get();
    if (!list) {
        Vek::Log(Vek::kLogError, "Changelog window: list widget not found");
        return;
    }
    list->Clear();
    // A null file counts as size -1 and is refused like an oversized one, with the list already
    // cleared. Size 0 is accepted and simply gives no blocks.
    const s32 size = file ? file->GetSize() : -1;
    if (size < 0 || size > kMaxFileSize) {
        Vek::Log(Vek::kLogError, "Changelog window: file of %d bytes not read", size);
        return;
    }
    VekString text(size_t(size), '\0');
    file->Seek(0, SEEK_SET);
    const s32 read = size > 0 ? file->Read(text.data(), u32(size)) : 0;
    // A short read drops the unused zero bytes, and a negative result counts as nothing read.
    text.resize(size_t(std::clamp(read, 0, size)));
    // Left in place, the mark would keep the first line from starting with "Version", and that
    // title would be skipped.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        Vek::Log(Vek::kLogWarning, "Changelog file has BOM");
        text.erase(0, 3);
    }
    const std::vector<VekString> lines = SplitLines(text);
    size_t next = 0;
    // The work is done in the condition: next carries the reading position from block to block,
    // and block only numbers the widget names.
    for (s32 block = 0; ParseVersionBlock(lines, next, block); ++block) {
    }
    Relayout();
}

// Reads one block, from a line starting with "Version" to its "[/list]", and leaves next on the
// line after. Returns false only when no title is left, so a malformed block is logged and reading
// goes on. Without "[/list]" the block runs to the end of the file, and items of later versions
// land under this title.
bool LumWindowChangelog::ParseVersionBlock(const std::vector<VekString>& lines, size_t& next, s32 block) {
    while (next < lines.size() && !StartsWith(lines[next], "Version")) ++next;
    if (next >= lines.size()) return false;
    const VekString header = lines[next++];
    LumWidgetListbox* list = m_List.Get();
    Vek::GUIWidget* title = CreateTextItem(Name("ver_%03d", block), header, 2, kHeaderColor, 0, 15, 0, false);
    title->AddRef();
    list->AddItem(title, 0, 15);
    bool open = false, closed = false;
    s32 item = 0;
    for (; next < lines.size() && !closed; ++next) {
        const VekString& line = lines[next];
        if (!open) {
            open = StartsWith(line, "[list]");
        } else if (StartsWith(line, "[/list]")) {
            closed = true;
        } else if (StartsWith(line, "[*]")) {
            VekString text = ReplaceBoldMarkup(line);
            // The marker is still in front, since the bold replacement leaves it alone. It is cut
            // off with the blanks after it, and a bare marker gives an empty item.
            const size_t start = text.find_first_not_of(" \t", 3);
            text = start == VekString::npos ? VekString() : text.substr(start);
            const f32 width = list->GetSize().m_X;
            Vek::RefPtr<Vek::GUIWidget> row(new Vek::GUIWidget(Name("ver_%03d_%03d", block, item++)));
            auto* icon = new Vek::GUISpriteWidget("icon", "textures\\launcher_gui.tex", kBulletSprite, 10, 19);
            row->InsertObject(icon, Vek::kGuiWidgets, 1);
            Vek::GUIWidget* label = CreateTextItem("text", text, 1, kItemColor, 28, 5, 10, true);
            row->InsertObject(label, Vek::kGuiWidgets, 1);
            // The label is built first because its measured height, which grows with wrapping,
            // sets the height of the row.
            row->SetSize(width, label->GetSize().m_Y);
            // This reference is counted apart from the one the local RefPtr gives up at the end of
            // the branch.
            row->AddRef();
            list->AddItem(row.Get(), 0, 0);
        } else {
            Vek::Log(Vek::kLogError, "Changelog window: parsing version item error (%s)", header.c_str());
        }
    }
    if (!closed) Vek::Log(Vek::kLogError, "Changelog window: parsing version error (%s)", header.c_str());
    // The 30-unit gap after a version is added to incomplete blocks too.
    auto* foot = new Vek::GUIWidget(Name("ver_%03d_foot", block));
    foot->SetSize(list->GetSize().m_X, 30);
    foot->AddRef();
    list->AddItem(foot, 0, 0);
    return true;
}

Vek::GUIWidget* LumWindowChangelog::CreateTextItem(const VekString& name, const VekString& text, s32 font, u32 color,
                                                   f32 x, f32 y, f32 margin, bool wrap) {
    LumWidgetListbox* list = m_List.Get();
    // For an item in a list 701 wide this is 701 - 28 - 10 = 663. The text is measured at that
    // width, with a height limit too large to matter, so wrapping and widget height agree.
    const f32 width = (list ? list->GetSize().m_X : m_Size.m_X) - x - margin;
    Vek::Font* face = nullptr;
    if (LumGUIDrawer* drawer = LumGUIDrawer::Get()) face = drawer->GetFont(font);
    const u32 flags = wrap ? u32(Vek::kTextWrap) : 0u;
    f32 height = 0;
    if (face) height = face->GetTextHeightInRect(Vek::TextRect{0, 0, width, 100000}, 0, flags, text.c_str());
    // The height includes the offset above the text and 5 below: an item with 40 of text gets 5 +
    // 40 + 5 = 50. Without a drawer or font the text counts as 0 high.
    auto* widget = new Vek::GUITextWidget(name, text, false, nullptr, x, y, 0, Vek::Color(color), flags, width,
                                          y + height + 5);
    widget->SetFont(face);
    widget->SetFontScale(1);
    return widget;
}
