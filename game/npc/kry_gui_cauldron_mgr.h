#pragma once
// The HUD cauldron: the prize cauldron on the right edge of the screen, in
// the dungeon and in town. It hides off screen and slides in, tilting with
// an overshoot, while something asks for it (the cursor over it, a prize or
// a level-up point flying into it, a collection waiting or running). After
// a death the scene transitions schedule the collection of the run's drops:
// once the delay has run down and the cauldron is fully in, its gems turn
// into padlocks and break. The drops stay the character's, for the
// barmaid's cauldron; this cauldron shows them no more.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_widget.h"
#include "game/gui/look/kry_cauldron.h"

class KryGUICauldronMgr : public Vek::GUIWidget, public Vek::SingletonEx<KryGUICauldronMgr> {
    VEK_DECLARE_CLASS(KryGUICauldronMgr)
    explicit KryGUICauldronMgr(const VekString& name = VekString("unnamed"));
    ~KryGUICauldronMgr() override;
    static KryGUICauldronMgr* Get() { return Vek::SingletonEx<KryGUICauldronMgr>::Get(); }

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // One show request more (on) or less; a duration above 0 sets the slide
    // speed, 0 or less jumps.
    void RequestShow(bool on, f32 duration);
    // A conversion waits or runs.
    bool IsBusy() const;
    // The cauldron takes in the run's drops after the delay (convert), or nothing waits.
    void ScheduleConversion(f32 delay, bool convert);
    Vek::Point3D_f32 GetShownPosition() const;
    Vek::Point3D_f32 GetMouthPosition() const;
    // The cauldron's tooltip at the screen point: its life, mana and prizes.
    void ShowTooltip(f32 x, f32 y);
    KryCauldron* GetCauldron() const { return m_Cauldron.Get(); }

    Vek::RefPtr<KryCauldron> m_Cauldron;
    f32 m_Slide = 0;
    f32 m_SlideSpeed = 1.0f;
    s32 m_ShowRequests = 0;
    f32 m_Fade = 1.0f;
    f32 m_AddingDelay = 0;
    bool m_AddingScheduled = false;
};

// The town windows' cauldron slots of the game root.
void KryInstallCauldronMgr();
