#pragma once
// The town scene as far as the game root and its scene transitions use it
// for now: "town", read from "data\town.vek", updated and drawn while it is
// active, with the camera frame it was last moved to.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

class KryTown : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryTown)
    explicit KryTown(const VekString& name = VekString("unnamed"));

    // 7 "Hero", 8 "Town Mid", 9 "CrossCut", 12 "Portal" to "Town Mid" over
    // 0.7 s, 15 "PreHero" to "Hero" over 0.6 s.
    void MoveToCameraFrame(s32 frame) { m_CameraFrame = frame; }
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    bool m_Active = false;
    s32 m_CameraFrame = 0;
};

class KryTownClassic : public KryTown, public Vek::SingletonEx<KryTownClassic> {
    VEK_DECLARE_CLASS(KryTownClassic)
    explicit KryTownClassic(const VekString& name = VekString("unnamed"));
    static KryTownClassic* Get() { return Vek::SingletonEx<KryTownClassic>::Get(); }
};

// The town's start-up call: fills the game root's slots for it.
void KryInstallTown();
