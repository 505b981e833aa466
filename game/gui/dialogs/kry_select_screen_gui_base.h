#pragma once
// The decorated bands of a character-selection screen and what such a
// screen animates: the band slide, the swap of the shown character, the
// blinking eyes and the heroes' uneven idle pace. KrySelectScreenGUIBase is
// the registered application object made of these helpers (created by class
// name only); the character select screen uses the same helpers.

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"
#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

namespace Vek {
class AnimObjInstance;
class GUIWidget;
class EffectInstObj;
}  // namespace Vek

namespace KrySelectScreen {

// Sprite of "textures\gui_kry.tex": the band decoration, drawn mirrored
// about the screen's centre at the top and the bottom.
constexpr u32 kBandSprite = 242;

// The quadratic in-out ease over [0, 2]: 0.5 u^2 below 1, else
// 0.5 - 0.5 (u - 1)(u - 3).
f32 EaseInOut2(f32 u);
// The back ease-out with overshoot 1.70158: u^2 (2.70158 u + 1.70158) + 1, u = p - 1.
f32 BackOut(f32 p);
// How far the bands have slid away (0 at rest, up to 80 each).
f32 BandShift(f32 slide);
// The heroes' idle pace at a noise time: 1 + 0.5 noise(t, 0.1 t, 0.33 t).
f32 IdlePace(f32 noiseTime);

// The eyes' blink clock: at or above 0 the seconds until the eyes close,
// below 0 minus the seconds until they open.
struct BlinkClock {
    f32 m_Timer = 0;
    // +1 when the eyes close now, -1 when they open, 0 otherwise.
    s32 Step(f32 dt, Vek::RandomEngine& rng);
};

// Where the two characters of a swap stand and how opaque they are; while
// no swap runs (p = 0) only the current one, at the base x.
struct SwapPlacement {
    f32 m_PreviousX = 0;
    u8 m_PreviousAlpha = 0;
    f32 m_CurrentX = 0;
    u8 m_CurrentAlpha = 255;
};
SwapPlacement PlaceSwap(f32 baseX, f32 progress);

// Where the character's feet stand from the anchor the view is drawn at: x
// -430 on screens narrower than 3:2, else -510; on the anchor's height.
Vek::Point3D_f32 CharacterPosition(f32 aspect);

// One band with its sprite mirrored about the screen's centre, then the
// objects drawn over it from the last to the first.
void DrawBand(Vek::Texture* texture, bool top, Vek::AppObjectGroup& objects, VekTime dt);
// Every sprite widget of the tree without a texture gets this one (the
// frame files name sprites of the interface sheet).
void GiveTexture(Vek::GUIWidget* root, Vek::Texture* texture);
// A texture by path with one reference for the holder; null when missing.
Vek::RefPtr<Vek::Texture> LoadGuiTexture(const char* path);

}  // namespace KrySelectScreen

class KrySelectScreenGUIBase : public Vek::AppObject {
    VEK_DECLARE_CLASS(KrySelectScreenGUIBase)
    explicit KrySelectScreenGUIBase(const VekString& name = VekString("unnamed"));
    ~KrySelectScreenGUIBase() override;

    enum : VekGroup { kGroupTop = 0, kGroupBottom = 1 };

    struct Entry {
        Vek::RefPtr<Vek::AnimObjInstance> m_Instance;
        u8 m_Locked = 0;
    };

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    virtual bool RenderCharacters(VekTime dt, f32 x, f32 y, f32 scale, bool setView);
    virtual bool UpdateLayout(f32 aspect);
    virtual bool OnRenderCharacters() { return false; }
    virtual void OnSlideOutFinished() {}
    virtual void DrawTop(VekTime dt);
    virtual void DrawBottom(VekTime dt);

    Entry* GetCurrent();
    Entry* GetPrevious();
    bool IsLocked(s32 index) const;

    Vek::AppObjectGroup m_Top;
    Vek::AppObjectGroup m_Bottom;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    std::vector<Entry> m_Characters;
    s32 m_Current = 0;
    s32 m_Previous = 0;
    f32 m_SwapProgress = 0;
    f32 m_Slide = -1.0f;
    KrySelectScreen::BlinkClock m_Eyes;
    f32 m_NoiseTime = -10000.0f;
    Vek::Point3D_f32 m_CharacterPos{-430, 56, 0};
    Vek::RefPtr<Vek::EffectInstObj> m_LockedEffect;
    f32 m_ViewX = 0, m_ViewY = 0, m_ViewScale = 1;

private:
    Entry* EntryAt(s32 index);
    void SwitchEyes(bool on);
};
