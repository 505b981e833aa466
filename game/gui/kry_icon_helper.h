#pragma once
// Which button a text or a world object shows: for each pad action of the
// game's store action set "KrYControls" the controller buttons (origins)
// bound to it, shown in turn when there are several, as sprites of the skin
// atlas "textures\gui_kry.tex" (the store's glyph sets start at 1832 and
// 2028, by origin; the plain pad glyphs and the keyboard and mouse glyphs
// are frames of their own). It also rewrites the entries of an inline-icon
// table laid out like the game drawer's, for the input used last.
//
// Digital actions: 0 X, 1 Y, 2 A, 3 B, 4 right trigger, 5 left trigger,
// 6 right shoulder, 7 left shoulder, 8-11 pad left, right, up, down,
// 12 menu, 13 view, 14 right stick, 15 left stick, 16-25 generic.
// Analog actions: 0 move, 1 camera, 2 right trigger, 3 left trigger.

#include "engine/core/root/singleton.h"
#include "engine/core/types.h"

namespace Vek {
class SpriteInfoArray;
}

class KryIconHelper : public Vek::Singleton<KryIconHelper> {
public:
    static constexpr u32 kPadX = 0, kPadY = 1, kPadA = 2, kPadB = 3;
    static constexpr s32 kGlyphX = 1066, kGlyphY = 1067, kGlyphB = 1056;
    static constexpr u32 kDigitalActions = 26, kAnalogActions = 4, kMaxOrigins = 8;
    // The first sprites of the store's two glyph sets.
    static constexpr u32 kStoreGlyphs = 1832, kStoreInlineGlyphs = 2028;
    static constexpr f32 kCycleSeconds = 6.0f;

    // Asks the store's controller interface (when there is one) for the action set.
    KryIconHelper();
    // The helper, made on first use.
    static KryIconHelper& Get() { return *Vek::Singleton<KryIconHelper>::Get(); }

    // The origin shown now for the action (each bound one in turn), 0 for none.
    s32 GetActionGlyph(u32 action) const;
    s32 GetAnalogActionGlyph(u32 action) const;
    // The glyph sprite of a digital action; 0 while the pad is not the
    // device in use, or when the plain pad glyphs have none for the action.
    s32 GetPadIconSprite(u32 action) const;
    // The game's frame: refills the game drawer's table, reads the bound
    // origins while the store's pads are the input, and moves the clock on.
    void Refresh(VekTime dt);
    // The glyph entries of the table for the keyboard and mouse, the store's
    // pads or another pad (forcePad: a pad look even while the keyboard is used).
    void FillGlyphTable(Vek::SpriteInfoArray* table, bool forcePad) const;

    // The last input came from a pad.
    static bool IsPadActive();
    // The pad in use is driven by the store.
    static bool UsesStoreGlyphs();

    u64 m_ActionSet = 0;
    s32 m_DigitalOrigins[kDigitalActions][kMaxOrigins] = {};
    s32 m_AnalogOrigins[kAnalogActions][kMaxOrigins] = {};
    s32 m_DigitalCount[kDigitalActions] = {};
    s32 m_AnalogCount[kAnalogActions] = {};
    f32 m_Clock = 0;
};

// Fills the game root's slots of the helper.
void KryInstallIconHelper();
