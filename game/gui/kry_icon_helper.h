#pragma once
// Which button a text or a world object shows for a pad action: the glyph
// sprites of the game's interface sheet ("textures\gui_kry.tex"). The pad
// actions are numbered 0 X, 1 Y, 2 A, 3 B, 4 right trigger, 5 left
// trigger, ... as the engine's pad buttons; the sheet holds the plain pad
// glyphs of X, Y and B.

#include "engine/core/types.h"

class KryIconHelper {
public:
    static constexpr u32 kPadX = 0, kPadY = 1, kPadA = 2, kPadB = 3;
    static constexpr s32 kGlyphX = 1066, kGlyphY = 1067, kGlyphB = 1056;

    // The helper, made on first use.
    static KryIconHelper& Get();
    // The glyph sprite of the action; 0 when the pad is not the device in
    // use or the sheet has no glyph for the action.
    s32 GetPadIconSprite(u32 action) const;
    // The last input came from a pad.
    static bool IsPadActive();
    // The game's frame: the clock glyphs cycle on.
    void Refresh(VekTime dt);

    f32 m_Clock = 0;
};

// Fills the game root's slots of the helper.
void KryInstallIconHelper();
