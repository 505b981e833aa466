/*
 * Shows the list of display sizes and applies the chosen one. Setup binds the widgets,
 * BuildEntries copies the modes from LumSettings into m_Entries, and FillList makes one row per
 * entry that points into that list; the two therefore run as a pair, also when SetShowAll changes
 * the choice. OnEvent leads the apply button and Enter to Apply, which notes the old display
 * settings, changes them and either opens the confirmation or saves. The pad targets are rebuilt
 * in each UpdateAt.
 */
#include "launcher/menu/lum_window_resolution.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_window_options.h"
#include "launcher/menu/lum_window_resolution_confirm.h"
#include "launcher/menu/lum_window_util.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kFrameFile = "frames\\resolution.proto_frm";
constexpr s32 kCancelEvent = 1;
constexpr s32 kApplyEvent = 2;
constexpr s32 kShowAllEvent = 3;

// A named ratio with an open range around it, so that sizes slightly off still match: 1366x768 is
// 1.7786 and counts as 16:9.
struct Aspect {
    f32 m_Above, m_Below;
    const char* m_Label;
};
// LumIsAdvisedResolution picks rows 0, 2 and 5 by index, so a row added or moved here must be
// matched there. The ranges don't overlap, so at most one label fits.
constexpr Aspect kAspects[] = {{1.768f, 1.788f, "16:9"},  {1.657f, 1.677f, "5:3"}, {1.59f, 1.61f, "16:10"},
                               {1.5525f, 1.5725f, "25:16"}, {1.49f, 1.51f, "3:2"}, {1.323f, 1.343f, "4:3"},
                               {1.24f, 1.26f, "5:4"}};

bool Within(f32 r, const Aspect& a) { return r > a.m_Above && r < a.m_Below; }

// Worked out from the row's y and height: with y 100 and h 40, y moves to 115, the vertical range
// is 109.4 to 121.4 and the last point's y is 120.
LumRowTarget ResolutionRow(f32 x, f32 y, f32 h) {
    y += 0.375f * h;
    return {x, y - 0.14f * h, x + 120, y + 0.16f * h, x + 50, y + 5};
}

}  // namespace

VekString LumResolutionText(u32 width, u32 height) {
    // A height of zero gives ratio 0 and the label "0.00" instead of a division by zero.
    const f32 r = height ? f32(width) / f32(height) : 0.0f;
    VekString label;
    for (const Aspect& a : kAspects)
        if (Within(r, a)) {
            label = a.m_Label;
            break;
        }
    if (label.empty()) {
        // Half a hundredth is added before the split, so a carry reaches the whole part: 1.997
        // becomes 2.002 and prints 2.00. For 2560x1080, 2.370 becomes 2.375 and prints 2.37.
        const f32 rounded = r + 0.005f;
        const s32 whole = s32(rounded);
        char text[32];
        std::snprintf(text, sizeof text, "%d.%02d", whole, s32((rounded - f32(whole)) * 100));
        label = text;
    }
    return LumFormatResolution(s32(width), s32(height)) + " (" + label + ")";
}

bool LumIsAdvisedResolution(u32 width, u32 height) {
    // The size test also keeps a zero height away from the division. 1280x720 passes, 800x600 is
    // too small, and 2560x1080 fails on its ratio.
    if (width < 1024 || height < 720) return false;
    const f32 r = f32(width) / f32(height);
    return Within(r, kAspects[0]) || Within(r, kAspects[2]) || Within(r, kAspects[5]);
}

VEK_IMPLEMENT_CLASS(LumWindowResolution, "LumWindowResolution",
                    Vek::ClassSpec<LumWindowResolution>().ByName().Base<Vek::GUIFrame>())

LumWindowResolution::LumWindowResolution(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    Import(0, kFrameFile);
    if (m_PadLayer) m_PadLayer->m_EmptyLayerCursor = 1;
}

LumWindowResolution::~LumWindowResolution() = default;

bool LumWindowResolution::Import(u32 format, const VekString& path) {
    m_CancelButton.Reset();
    m_ApplyButton.Reset();
    m_List.Reset();
    m_ShowAll.Reset();
    return LumReplaceFrameContents(this, format, path);
}

void LumWindowResolution::Setup() {
    m_CancelButton.Reset(LumFindWidget<Vek::GUIButton>(this, "btnCancel"));
    m_ApplyButton.Reset(LumFindWidget<Vek::GUIButton>(this, "btnApply"));
    m_List.Reset(LumFindWidget<Vek::GUIListbox>(this, "lstResolutions"));
    m_ShowAll.Reset(LumFindWidget<Vek::GUICheckbox>(this, "chkShowAll"));
    BuildEntries();
    FillList();
    if (Vek::GUIButton* cancel = m_CancelButton.Get()) cancel->SetEventID(kCancelEvent);
    if (Vek::GUIButton* apply = m_ApplyButton.Get()) apply->SetEventID(kApplyEvent);
    if (Vek::GUICheckbox* all = m_ShowAll.Get()) {
        all->SetEventID(kShowAllEvent);
        all->m_Checked = LumSettings::Get()->m_AllowBigRes;
    }
    if (Vek::GUIListbox* list = m_List.Get())
        if (Vek::GUIScrollbar* bar = list->GetScrollbar()) bar->SetSmooth(false);
    CenterFrame();
}

// Clearing the entries leaves the old rows' data pointers dangling, so FillList must follow before
// a row is used. The modes are loaded once and then taken from LumSettings while
// m_DisplayModesLoaded stays set.
void LumWindowResolution::BuildEntries() {
    m_Entries.clear();
    LumSettings* settings = LumSettings::Get();
    if (!settings->m_DisplayModesLoaded) {
        settings->LoadDisplayModes(settings->m_DisplayModes, settings->m_SuggestedWidth, settings->m_SuggestedHeight,
                                   settings->m_AllowBigRes);
        settings->m_DisplayModesLoaded = 1;
    }
    for (const Vek::Graphics::DisplayMode& mode : settings->m_DisplayModes)
        m_Entries.push_back({LumResolutionText(mode.m_Width, mode.m_Height), mode});
}

void LumWindowResolution::FillList() {
    Vek::GUIListbox* list = m_List.Get();
    if (!list) return;
    Vek::GUIScrollbar* bar = list->GetScrollbar();
    // Read before the rows are cleared, so the position can be put back at the end.
    const u32 scroll = bar ? bar->GetScrollPosition() : 0;
    list->m_Items.clear();
    list->m_Selected = -1;
    LumSettings* settings = LumSettings::Get();
    Vek::Root* root = Vek::Root::Get();
    s32 current = -1, i = 0;
    for (ResolutionEntry& entry : m_Entries) {
        const Vek::Graphics::DisplayMode& m = entry.m_Mode;
        VekString mark;
        // The suggested size gets this mark even if it would also count as unadvised.
        if (s32(m.m_Width) == settings->m_SuggestedWidth && s32(m.m_Height) == settings->m_SuggestedHeight)
            mark = root->GetString("wnd_res_suggested");
        else if (!LumIsAdvisedResolution(m.m_Width, m.m_Height))
            mark = root->GetString("wnd_res_unadvised");
        if (s32(m.m_Width) == settings->m_Width && s32(m.m_Height) == settings->m_Height) current = i;
        // The row carries the address of its entry's mode for Apply to read; std::list keeps
        // element addresses fixed as entries are added.
        list->AddItem(entry.m_Text.c_str(), mark.empty() ? nullptr : mark.c_str(),
                      reinterpret_cast<uintptr_t>(&entry.m_Mode));
        ++i;
    }
    list->m_Selected = current;
    // The saved position is limited to the new range, as the list may be shorter now: 12 with a
    // range of 5 becomes 5. With a pad in use the list starts at the top.
    if (bar) bar->SetScrollPosition(LumIsPadInUse() ? 0 : u32(std::max(0, std::min(s32(scroll), bar->GetRange()))));
}

// Selects the row of the current size again without rebuilding the rows, as is needed after a
// revert. Entry and row indices agree because FillList adds rows in entry order. With no match the
// selection is -1.
void LumWindowResolution::RefreshSelection() {
    Vek::GUIListbox* list = m_List.Get();
    if (!list) return;
    LumSettings* settings = LumSettings::Get();
    s32 selected = -1, i = 0;
    for (const ResolutionEntry& entry : m_Entries) {
        if (s32(entry.m_Mode.m_Width) == settings->m_Width && s32(entry.m_Mode.m_Height) == settings->m_Height)
            selected = i;
        ++i;
    }
    list->m_Selected = selected;
}

void LumWindowResolution::Apply() {
    Vek::GUIListbox* list = m_List.Get();
    if (!list || list->m_Selected < 0 || size_t(list->m_Selected) >= list->m_Items.size()) return;
    const auto* mode =
        reinterpret_cast<const Vek::Graphics::DisplayMode*>(list->m_Items[size_t(list->m_Selected)].m_UserData);
    LumSettings* settings = LumSettings::Get();
    if (s32(mode->m_Width) == settings->m_Width && s32(mode->m_Height) == settings->m_Height) {
        Close(false);
        return;
    }
    // Must come before SetResolution, as it records the settings a revert goes back to.
    LumNoteDisplaySettings();
    settings->SetResolution(s32(mode->m_Width), s32(mode->m_Height), false);
    settings->ApplyDisplaySettings();
    LumNotifyDisplayChanged(this);
    CenterFrame();
    if (LumWindowOptions* options = LumWindowOptions::Get()) {
        Vek::ScreenChangedEvent changed(1, this);
        options->OnEvent(changed);
    }
    if (settings->m_WindowMode != 0) {
        Vek::RefPtr<LumWindowResolutionConfirm> confirm(LumWindowResolutionConfirm::Create());
        LumSwapTo(this, confirm.Get());
        return;
    }
    settings->Save();
    Close(false);
}

void LumWindowResolution::SetShowAll(bool showAll) {
    if (m_PadLayer) m_PadLayer->m_Selected = -1;
    LumSettings::Get()->SetAllowBigRes(showAll);
    BuildEntries();
    FillList();
}

bool LumWindowResolution::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        CenterFrame();
        return false;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return false;
    switch (event.m_Param) {
        case kCancelEvent:
            LumNotifyDisplayChanged(this);
            Close(false);
            break;
        case kApplyEvent: Apply(); break;
        case kShowAllEvent:
            if (Vek::GUICheckbox* all = m_ShowAll.Get()) SetShowAll(all->m_Checked);
            break;
        default: break;
    }
    return false;
}

bool LumWindowResolution::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<LumWindowResolution> self(this);
    // Centring comes first, because the pad targets add m_Position to the widgets' positions.
    CenterFrame();
    UpdatePadTargets();
    if (m_State == Vek::kFrameShown) {
        const bool outside = LumClickedOutsideInLauncher(this, x, y, z);
        if (LumEscapePressed() || outside || LumPadButtonHeld(Vek::kPadB)) {
            LumNotifySelf(this, kCancelEvent);
            if (outside) Close(true);
        }
        // The state is tested again because the cancel above may have closed the window, and Enter
        // must not apply a size then.
        if (m_State == Vek::kFrameShown && LumKeyPressed(13)) LumNotifySelf(this, kApplyEvent);
    }
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    LumBlockInput();
    return !LumIsLevelLoaded();
}

void LumWindowResolution::UpdatePadTargets() {
    if (!m_PadLayer) return;
    // Taken before Clear drops the targets, so the same widget can be selected again in the new
    // set.
    const std::uintptr_t remembered = LumSelectedPadTarget(this);
    m_PadLayer->Clear();
    for (const char* name : {"btnCancel", "btnApply", "chkShowAll"}) {
        auto* w = LumFindWidget<Vek::GUIWidget>(this, name);
        if (!w) continue;
        const f32 x = m_Position.m_X + w->m_Position.m_X, y = m_Position.m_Y + w->m_Position.m_Y;
        // The check box's point lies 110 left of its middle: for a width of 300 that is 40 from
        // its left edge.
        const f32 dx = VekString(name) == "chkShowAll" ? -110.0f : 0.0f;
        LumAddPadTarget(this, reinterpret_cast<std::uintptr_t>(w), remembered, x, y, x + w->m_Size.m_X,
                        y + w->m_Size.m_Y, x + w->m_Size.m_X / 2 + dx, y + w->m_Size.m_Y / 2);
    }
    Vek::GUIListbox* list = m_List.Get();
    LumAddListRowTargets(this, list, remembered, &ResolutionRow);
    Vek::GUIScrollbar* bar = list ? list->GetScrollbar() : nullptr;
    if (bar && bar->m_Enabled && LumIsPadInUse()) LumEdgeScrollList(this, list);
}
