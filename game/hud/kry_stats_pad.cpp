// The stats window under a game pad: its close button and, on the basic
// tab, the level-up button while it can be pressed.

#include "engine/platform/input/pad_emulator.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/hud/kry_gui_stats_frame.h"
#include "game/hud/kry_in_game_menu.h"

// Registers the widgets a game pad can reach, in the cards frame's layer while that frame exists
// and otherwise in the stats frame's own layer. BeginPadNavigation starts a pass: it turns the
// layer's selected index into a widget and empties the old targets. AddTabPadTargets then adds the
// current ones through AddPadTarget. The own layer and m_PadTargetObjects must grow in step,
// because an index from one is looked up in the other.
void KryGUIStatsFrame::AddPadTarget(Vek::Object* widget, f32 x, f32 y, f32 left, f32 top, f32 right, f32 bottom,
                                    f32 weight) {
    if (!widget) return;
    if (KryGUICardsFrame* cards = KryGUICardsFrame::Get()) {
        if (cards->m_PadLayer)
            cards->m_PadLayer->AddTarget(widget == cards->m_PadSelected, reinterpret_cast<std::uintptr_t>(widget), true,
                                         weight, x, y, left, top, right, bottom, 0, 1);
        return;
    }
    if (!m_PadLayer) return;
    m_PadLayer->AddTarget(widget == m_PadSelection.Get(), reinterpret_cast<std::uintptr_t>(widget), true, weight, x, y,
                          left, top, right, bottom, 0, 1);
    m_PadTargetObjects.emplace_back(widget);
}

void KryGUIStatsFrame::BeginPadNavigation() {
    if (KryGUICardsFrame::Get()) {
        if (m_PadLayer) Vek::VekPadEmulator::Get()->PopLayer(m_PadLayer);
        m_PadTargetObjects.clear();
        return;
    }
    if (!m_PadLayer) m_PadLayer = Vek::VekPadEmulator::Get()->PushLayer(0);
    // The index belongs to the targets of the previous pass, so it is read before both lists are
    // cleared. An index out of range leaves m_PadSelection as it was.
    const s32 selected = m_PadLayer->m_Selected;
    if (selected >= 0 && size_t(selected) < m_PadTargetObjects.size())
        m_PadSelection = m_PadTargetObjects[size_t(selected)];
    m_PadLayer->Clear();
    m_PadTargetObjects.clear();
}

void KryGUIStatsFrame::AddTabPadTargets() {
    if (auto* close = KryFindFrameWidget<Vek::GUIButton>(this, "close_button")) {
        const Vek::Point3D_f32 at = close->GetAbsolutePosition();
        // A button at (500, 100) gets the point (540, 120) and the box 440 to 560 by 90 to 150.
        const f32 cx = at.m_X + 40, cy = at.m_Y + 20;
        AddPadTarget(close, cx, cy, cx - 100, cy - 30, cx + 20, cy + 30, m_CurrentTab == kTabExpert ? 0.6f : -1.0f);
    }
    if (m_CurrentTab != kTabBasic) return;
    if (Vek::GUIButton* levelUp = m_LevelUpButton.Get(); levelUp && levelUp->m_Enabled) {
        const Vek::Point3D_f32 at = levelUp->GetAbsolutePosition();
        const f32 cx = at.m_X + 120, cy = at.m_Y + 20;
        AddPadTarget(levelUp, cx, cy, cx - 100, cy - 30, cx + 490, cy + 30, -1.0f);
    }
}
