#include "game/gui/kry_icon_helper.h"

#include "engine/core/root/root.h"
#include "game/app/kry_game_hooks.h"

KryIconHelper& KryIconHelper::Get() {
    static KryIconHelper helper;
    return helper;
}

bool KryIconHelper::IsPadActive() {
    Vek::Root* root = Vek::Root::Get();
    if (!root) return false;
    const Vek::InputState& input = root->GetInput();
    return input.m_PadInput && input.m_PadCursorCounter >= 0;
}

s32 KryIconHelper::GetPadIconSprite(u32 action) const {
    if (!IsPadActive()) return 0;
    switch (action) {
        case kPadX: return kGlyphX;
        case kPadY: return kGlyphY;
        case kPadB: return kGlyphB;
        default: return 0;
    }
}

void KryIconHelper::Refresh(VekTime dt) {
    m_Clock += f32(dt);
    if (m_Clock > 100000.0f) m_Clock -= 100000.0f;
}

void KryInstallIconHelper() {
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_GetPadIconSprite = [](u32 action) { return KryIconHelper::Get().GetPadIconSprite(action); };
    hooks.m_UpdateIconHelper = [](VekTime dt) { KryIconHelper::Get().Refresh(dt); };
}
