#pragma once
// What the card widget's files share: the current character, the GUI
// layer's dragged and selected widgets, and colour helpers.

#include "engine/core/root/color.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"

#include <algorithm>

class KryCardWidget;

namespace KryCardWidgetUtil {

inline KryCharacter* CurrentCharacter() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

// A game input action pressed, released or held this frame (false without a game).
inline bool ActionPressed(u32 action) {
    KryvaneGame* g = KryvaneGame::Get();
    return g && g->IsActionPressed(action);
}
inline bool ActionReleased(u32 action) {
    KryvaneGame* g = KryvaneGame::Get();
    return g && g->IsActionReleased(action);
}
inline bool ActionHeld(u32 action) {
    KryvaneGame* g = KryvaneGame::Get();
    return g && g->IsActionHeld(action);
}

inline KryCardWidget* Dragged() {
    auto get = KryGetCardHooks().m_DraggedWidget;
    return get ? get() : nullptr;
}

inline KryCardWidget* Selected() {
    auto get = KryGetCardHooks().m_SelectedWidget;
    return get ? get() : nullptr;
}

inline void SetDragged(KryCardWidget* w) {
    if (auto set = KryGetCardHooks().m_SetDraggedWidget) set(w);
}

inline void SetSelected(KryCardWidget* w) {
    if (auto set = KryGetCardHooks().m_SetSelectedWidget) set(w);
}

inline bool CardsWindowOpen() {
    auto open = KryGetCardHooks().m_CardsWindowOpen;
    return open && open();
}

inline Vek::Color Argb(u32 c) { return Vek::Color(c); }

// The tooltips' colours and the game drawer's inline icons (or null).
inline const Vek::Color kTooltipGrey(164, 164, 164, 255);
inline const Vek::Color kTooltipWhite(255, 255, 255, 255);
inline Vek::SpriteInfoArray* TooltipIcons() {
    auto icons = KryGetCardHooks().m_DrawerIcons;
    return icons ? icons() : nullptr;
}
// The active pad while pad input is on and the input is free, else null.
inline const Vek::VekController* FreePad() {
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    return in.m_PadInput && !in.m_InputBlocked ? in.m_ActiveController : nullptr;
}
// The last input came from a pad.
inline bool PadActive() { return Vek::Root::Get()->GetInput().m_PadInput != 0; }

// The colour's rgb with an alpha of 0..255 (clamped).
inline u32 WithAlpha(u32 rgb, f32 alpha) {
    const u32 a = u32(std::clamp(alpha, 0.0f, 255.0f));
    return (a << 24) | (rgb & 0xFFFFFFu);
}

}  // namespace KryCardWidgetUtil
