/*
 * Builds the stats window and drives it frame by frame. The constructor fixes the place and the
 * drawn values, imports the frame with its tab bar, then lets Relayout set the height and load the
 * first tab. A tab change discards the whole content widget, loads another from its own file and
 * fills it with a forced refresh; later frames refresh it without force. UpdateAt handles pad and
 * Escape before the base class, and claims the input under the cursor after it. m_CurrentTab is
 * the shared state that picks the content, and the callers of SetTab keep it in step.
 */
#include "game/hud/kry_gui_stats_frame.h"

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/gui/widgets/kry_gui_tabs.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_in_game_menu.h"

using namespace KryHud;

VEK_IMPLEMENT_CLASS(KryGUIStatsFrame, "KryGUIStatsFrame",
                    Vek::ClassSpec<KryGUIStatsFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr u32 kVkEscape = 27;

// A widget tree read from an object file; null (logged by the caller) when
// it is missing or holds no widget.
Vek::RefPtr<Vek::GUIWidget> LoadWidgetFile(const char* path) {
    // The smart pointer takes its own reference before the loader's is released, so the caller
    // ends up holding the widget. Releasing first could destroy it. The file is released whether
    // or not a widget came out of it.
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString(path), true);
    if (!file) return {};
    Vek::GUIWidget* widget = Vek::LoadGUIWidget(file);
    file->Release();
    Vek::RefPtr<Vek::GUIWidget> held(widget);
    if (widget) widget->Release();
    return held;
}

f32 ScreenAspect() {
    const Vek::Root* root = Vek::Root::Get();
    const s32 h = root->GetScreenHeight();
    // A screen height of zero gives an aspect of 0 instead of a division by zero.
    return h > 0 ? f32(root->GetScreenWidth()) / f32(h) : 0.0f;
}

// The run generator's seed: drawn once per program run.
u32 RunSeed() { return KryCharacter::GetProcessSeed(); }

}  // namespace

KryGUIStatsFrame::KryGUIStatsFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    m_Position = {25, 70, 0};
    m_Size.m_X = 755;
    m_Aspect = ScreenAspect();
    LoadLayout();
    if (Vek::RefPtr<Vek::Font> font = LoadFont("fonts\\fontinsc28pt.vek_fnt")) SetFont(font.Get());
    const KryCharacter* ch = Character();
    // Two generators: one follows the character's seed (0 without a character), so its values
    // return whenever this hero's window opens; the other follows the process seed and stays the
    // same until the program ends.
    Vek::RandomEngine hero(ch ? ch->m_SeedValue : 0u), run(RunSeed());
    auto real = [](Vek::RandomEngine& r, f32 lo, f32 hi) { return lo + (hi - lo) * r.NextFloat01(); };
    auto whole = [](Vek::RandomEngine& r, u32 base, u32 n) { return f32(base + r.NextBelow(n)); };
    // A braced list is evaluated left to right, so an entry's value depends on how many draws its
    // generator made before it. Inserting or reordering entries changes the later values of the
    // same generator. Example: whole(hero, 500, 501) adds a draw below 501 to 500, giving 500 to
    // 1000.
    m_Flavours = {real(hero, 0.5f, 3.0f), real(hero, 0.01f, 0.1f), whole(hero, 500, 501),  real(hero, 0.0f, 1.0f),
                  real(run, 0.0f, 5.0f),  real(run, 0.0f, 1.0f),   whole(run, 20, 41),     whole(run, 10, 81),
                  real(hero, 1.0f, 3.0f), whole(run, 10, 51),      real(hero, 0.0f, 3.0f), whole(hero, 5, 91),
                  real(hero, 0.0f, 2.0f)};
    Relayout();
    Vek::Log(Vek::kLogInfo, "KryGUIStatsFrame -> the stats window opens");
}

KryGUIStatsFrame::~KryGUIStatsFrame() {
    Vek::Log(Vek::kLogInfo, "KryGUIStatsFrame -> closes");
    // Undoes the hiding that UpdateAt repeats while the window is open. The progress bar comes
    // back only if the crosscut screen is present and no town is found; otherwise it is left as it
    // is.
    if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get(); bar && KryHudWindows::Find("KryCrosscutScreen"))
        if (!FindInApp("KryTown")) {
            bar->m_Shown = true;
            bar->m_SlideSpeed = 1.0f / 2.0f;
        }
    for (Vek::WeakPtr<Vek::GUIWidget>& ref : m_Content) ref.Reset(nullptr);
}

Vek::GUITextWidget* KryGUIStatsFrame::ContentText(u32 i) const {
    // Null for an index past the array, for a reference whose widget is gone and for a widget of
    // another type. SetContentText relies on this to skip rows the loaded layout doesn't have.
    return i < kContentRefs ? Vek::VekCast<Vek::GUITextWidget>(m_Content[i].Get()) : nullptr;
}

void KryGUIStatsFrame::SetContentText(u32 i, const VekString& text) {
    if (Vek::GUITextWidget* w = ContentText(i)) {
        w->m_Table = false;
        w->SetLabel(text);
    }
}

void KryGUIStatsFrame::LoadLayout() {
    m_Widgets.Clear(this, Vek::kGuiWidgets);
    // m_Tabs is a raw pointer into the widgets just cleared, so it must be null before any early
    // return below. Without a tab bar the window still works, since the users of m_Tabs test it
    // first.
    m_Tabs = nullptr;
    if (!Import(0, VekString("frames\\stats_window.proto_frm"))) {
        Vek::Log(Vek::kLogError, "KryGUIStatsFrame: Error loading layout!");
        return;
    }
    m_Table = false;
    SetLabel(Text("wnd_stats_title"));
    Vek::GUIWidget* zone = KryFindFrameWidget<Vek::GUIWidget>(this, "tabs_zone");
    Vek::RefPtr<Vek::GUIWidget> loaded = LoadWidgetFile("frames\\stats_window_tabs.vek");
    auto* tabs = Vek::VekCast<KryGUITabs>(loaded.Get());
    if (!zone || !tabs) return;
    // Adds a tab the file lacks, so that the unchecked FindTab calls that set the labels have a
    // tab to return.
    if (!tabs->FindTab(kTabBasic)) tabs->AddTab(VekString("basic"), kTabBasic, VekString());
    if (!tabs->FindTab(kTabExpert)) tabs->AddTab(VekString("expert"), kTabExpert, VekString());
    tabs->FindTab(kTabBasic)->m_Label = Text("wnd_stats_tab_basic");
    tabs->FindTab(kTabExpert)->m_Label = Text("wnd_stats_tab_expert");
    tabs->SetEventID(kEventTabs);
    tabs->SelectTab(m_CurrentTab);
    zone->InsertObject(tabs, Vek::kGuiWidgets, 1);
    m_Tabs = tabs;
}

void KryGUIStatsFrame::Relayout() {
    m_Size.m_Y = Vek::Root::Get()->GetScreenHeight() < 1100 ? 830.0f : 950.0f;
    SetTab(m_CurrentTab);
}

void KryGUIStatsFrame::SetTab(s32 tab) {
    // The old content is found by its name, which is why the new one is renamed to "content" after
    // loading. Without that name the next switch would leave it in place under its successor.
    if (Vek::GUIWidget* old = KryFindFrameWidget<Vek::GUIWidget>(this, "content")) RemoveObject(old, Vek::kGuiWidgets);
    // The same limit as in Relayout: 1099 rows give the short content in a window 830 high, 1100
    // the tall one in 950. The two limits must change together. The expert tab uses one file for
    // both heights.
    const bool tall = Vek::Root::Get()->GetScreenHeight() > 1099;
    const char* file = tab == kTabExpert ? "frames\\stats_window_expert_content.vek"
                       : tall            ? "frames\\stats_window_basic_content_tall.vek"
                                         : "frames\\stats_window_basic_content_short.vek";
    Vek::RefPtr<Vek::GUIWidget> content = LoadWidgetFile(file);
    if (content) {
        content->SetName(VekString("content"));
        InsertObject(content.Get(), Vek::kGuiWidgets, 1);
    } else {
        Vek::Log(Vek::kLogError, tab == kTabExpert ? "Stats Frame: failed to load content (expert)"
                                                   : "Stats Frame: failed to load content (basic)");
    }
    if (tab == kTabExpert) {
        if (content) BuildExpertTab(content.Get());
        RefreshExpertTab(true, 0);
    } else {
        if (content) BuildBasicTab(content.Get());
        RefreshBasicTab(true);
    }
}

bool KryGUIStatsFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Closing may drop the last outside reference to the window during this call; the local one
    // keeps the members valid until the return.
    Vek::RefPtr<KryGUIStatsFrame> self(this);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& in = root->GetInput();
    if (const f32 aspect = ScreenAspect(); aspect != m_Aspect) {
        Relayout();
        m_Aspect = aspect;
    }
    BeginPadNavigation();
    AddTabPadTargets();
    // Tabs by the pad's shoulder buttons while the cursor is over the window.
    if (m_Tabs && PadActive() && in.m_ActiveController && !in.m_InputBlocked &&
        root->IsCursorInRect(m_Position.m_X, m_Position.m_Y, m_Position.m_X + m_Size.m_X,
                             m_Position.m_Y + m_Size.m_Y)) {
        const s32 selected = m_Tabs->GetSelectedTabId();
        // -1 means no change. The right button leads only from basic to expert and the left one
        // only back, so the tabs don't wrap around.
        s32 next = -1;
        if (in.m_ActiveController->IsButtonPressed(Vek::kPadRightShoulder) && selected == kTabBasic) next = kTabExpert;
        if (in.m_ActiveController->IsButtonPressed(Vek::kPadLeftShoulder) && selected == kTabExpert) next = kTabBasic;
        if (next >= 0) {
            m_Tabs->SelectTab(next);
            SetTab(next);
            m_CurrentTab = next;
            in.BlockForFrame();
        }
    }
    if (m_CurrentTab == kTabExpert)
        RefreshExpertTab(false, dt);
    else
        UpdateBasicTab();
    if (!in.m_InputBlocked && in.IsKeyPressed(kVkEscape) && m_State != Vek::kFrameDisappearing) {
        if (KryGUILowerBar* bar = KryGUILowerBar::Get())
            bar->ToggleStatsFrame();
        else
            Close(false);
    }
    // The base update comes before the input is blocked below, so the window's own widgets still
    // get the click. Blocking first would leave them dead, while not blocking would let the click
    // through to what lies behind.
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    if (!in.m_InputBlocked && root->IsCursorInRect(m_Position.m_X, m_Position.m_Y, m_Position.m_X + m_Size.m_X,
                                                   m_Position.m_Y + m_Size.m_Y)) {
        if (in.m_ActiveController && in.m_ActiveController->IsButtonDown(Vek::kPadB) &&
            m_State != Vek::kFrameDisappearing) {
            // The pad's B goes the way of the close button. The null sender can't match the tab
            // bar, which OnEvent tests first, so the event reaches the close branch.
            Vek::GUINotifyEvent close(kEventClose, nullptr);
            OnEvent(close);
        }
        in.BlockForFrame();
    }
    if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get(); bar && bar->m_Shown) {
        bar->m_Shown = false;
        bar->m_SlideSpeed = 1.0f / 4.0f;
    }
    if (KryGUILayer* layer = KryGUILayer::Get())
        for (f32& timer : layer->m_Counters.m_ShowTimer) timer = 1.0f;
    return true;
}

bool KryGUIStatsFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    // The sender is tested before the parameter, so an event of the tab bar counts as a tab change
    // whatever its parameter. Handled events block the input for the frame and return false; the
    // others get the base class's answer.
    if (m_Tabs && event.m_Sender == m_Tabs) {
        m_CurrentTab = m_Tabs->GetSelectedTabId();
        SetTab(m_CurrentTab);
        Vek::Log(Vek::kLogInfo, "KryGUIStatsFrame -> tab %d", m_CurrentTab);
    } else if (event.m_Param == kEventClose) {
        if (KryGUILowerBar* bar = KryGUILowerBar::Get()) bar->ToggleStatsFrame();
        Close(false);
    } else if (event.m_Param == kEventLevelUp) {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->OpenLevelUpFrame();
    } else {
        return Vek::GUIFrame::OnEvent(event);
    }
    in.BlockForFrame();
    return false;
}
