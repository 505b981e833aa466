#pragma once
// The winged mana orb at the lower right of the HUD ("Mana"): two bands of
// liquid (ordinary mana over green mana) full of shards that follow the
// mana shard by shard, the numbers, the points added to the maximum, and
// the mana burn with its three stack markers and its fire.

#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "game/gui/widgets/kry_gui_ball.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_mana_band.h"

#include <memory>
#include <vector>

class KryGUIManaBall : public KryGUIBall, public Vek::SingletonEx<KryGUIManaBall> {
    VEK_DECLARE_CLASS(KryGUIManaBall)
    explicit KryGUIManaBall(const VekString& name = VekString("unnamed"));
    ~KryGUIManaBall() override;
    static KryGUIManaBall* Get() { return Vek::SingletonEx<KryGUIManaBall>::Get(); }

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    Vek::Point2D_f32 GetAnchor() const;
    Vek::Point2D_f32 GetOrbCentre() const { return GetAnchor(); }
    // The wings' sound after the effects.
    void RaiseWings(bool playSound) override;
    void AddManaBurn();
    void UpdateManaBurn(VekTime dt);
    void BurnShard();
    void ResetBandLevels();
    void SyncShards(f32 height, s32 kind);
    void DrawManaBurn();
    void SetOffset(const Vek::Point2D_f32& offset) { m_Offset = offset; }
    Vek::Point2D_f32 GetOffset() const { return m_Offset; }
    // The burn tick time T ("manaburn_tick_time").
    static f32 TickTime();

    s32 m_Max = 100;
    s32 m_Green = 30;
    s32 m_Current = 50;
    f32 m_Badge = 0;
    f32 m_BurnOverlay = 0;
    f32 m_BurnClock = 0;
    Vek::Point2D_f32 m_Offset{225, 101};
    KryHudEffect m_Flame;
    s32 m_CurrentDelta = 0, m_GreenDelta = 0;
    std::vector<std::unique_ptr<KryManaBand>> m_Bands;
    std::vector<Vek::Point2D_f32> m_Drops;
    bool m_Wide = true;

protected:
    // Into the right square of the orbs' liquid target.
    void DrawLiquid(const Vek::ClipRect& shown) override;
};
