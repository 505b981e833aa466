#pragma once
// The life orb at the lower left of the HUD ("Health"): a glass orb of
// liquid in five layers whose level follows the hero's health, with souls
// floating inside, a winged crest, the numbers under it, the poison bottle
// that can be crushed, the antidote's flight and the divine shield. The
// liquid is drawn into the left square of the orbs' liquid target each
// frame and pasted as a disc.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "game/gui/widgets/kry_gui_ball.h"
#include "game/hud/kry_hud_common.h"

#include <memory>
#include <vector>

class KryCard;

struct KryOrbSoul {
    void* operator new(size_t size);
    void operator delete(void* p);

    f32 m_Angle = 0;
    f32 m_Amplitude = 5;
    u32 m_Sprite = 207;
    f32 m_X = 0, m_Y = 0;
    f32 m_XSpeed = 0;
    f32 m_BaseHeight = 12;
    f32 m_Fade = 0;
    s32 m_Loops = 2;
    bool m_Dead = false;
    // 0 rising in, 1 fading in, 2 alive, 3 fading out, 4 popping, 5 finished.
    s32 m_State = 1;
    f32 m_Scale = 1, m_BaseScale = 1;
    f32 m_Timer = 0;
    f32 m_BirthHeight = 0;
    f32 m_Rise = 40;

    bool IsLiving() const { return !m_Dead && m_State >= 0 && m_State <= 2; }
    void Update(f32 dt, f32 level, f32 remaining);
    void Render(Vek::Texture* texture) const;
};

struct KryOrbLayer {
    KryOrbLayer(u32 sprite);
    ~KryOrbLayer();
    std::vector<KryOrbSoul*> m_Souls;
    f32 m_Level = 0;
    f32 m_WaveAngle = 0;
    f32 m_Scroll = 0;
    f32 m_SpeedFactor = 20;
    f32 m_Target = 0;
    f32 m_StartLevel = 0;
    u32 m_Sprite = 213;
    f32 m_Delay = 0;
    f32 m_Velocity = 0;

    u32 CountLiving() const;
    void Update(f32 dt, Vek::Texture* texture);
    // The top of the liquid as it is drawn now.
    f32 Top() const;
    // The rows of this layer's liquid (its sprite's height h, its part
    // down to bottom seen) that the next layer, drawn over it, leaves in
    // view.
    f32 RowsShownUnder(const KryOrbLayer& next, f32 h, f32 bottom) const;
    // Draws the liquid's top rows (all of them when rows is the sprite's
    // height or more), only inside `within` (target units) when given, and
    // the souls.
    void Render(Vek::Texture* texture, bool poisoned, bool chilled, Vek::Color freezeConstant, f32 rows,
                const Vek::ClipRect* within = nullptr) const;
};

class KryGUIHealthBall : public KryGUIBall, public Vek::SingletonEx<KryGUIHealthBall> {
    VEK_DECLARE_CLASS(KryGUIHealthBall)
    explicit KryGUIHealthBall(const VekString& name = VekString("unnamed"));
    ~KryGUIHealthBall() override;
    static KryGUIHealthBall* Get() { return Vek::SingletonEx<KryGUIHealthBall>::Get(); }

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    void SetMaxHealth(s32 maximum);
    Vek::Point2D_f32 GetOrbCentre() const;
    void StartAntidoteFlight();
    void CurePoison();
    // The wings' sound first; the crest rises too unless the poison wave
    // runs or it is rising.
    void RaiseWings(bool playSound) override;
    // The divine shield's glow on the orb, running while the shield lasts.
    void SetDivineEffect(bool running) {
        if (running)
            m_Divine.Reset(false);
        else
            m_Divine.Stop();
    }
    void SetOffset(const Vek::Point2D_f32& offset) { m_Offset = offset; }
    Vek::Point2D_f32 GetOffset() const { return m_Offset; }
    // The souls alive in all layers.
    u32 CountLivingSouls() const;
    // Keeps the number of living souls in step with the shown health.
    void UpdateSouls(s32 n);
    void AddSoul(KryOrbLayer& layer, s32 kind);
    // Points (screen units) of the two hover rectangles contain the cursor.
    bool IsCursorOverOrb() const;

    s32 m_MaxHealth = 100;
    s32 m_ShownHealth = 100;
    f32 m_PoisonFade = 0;
    f32 m_AntidoteBadgeFade = 0;
    f32 m_BottleLevel = 0;
    f32 m_PoisonWavePhase = 0;
    f32 m_HoverGlow = 0;
    f32 m_CrestLift = 0;
    f32 m_PoisonEffectAlpha = 1;
    Vek::Point2D_f32 m_Offset{226, 100};
    KryHudEffect m_LargeEyes, m_Poison, m_PoisonCrushed, m_PoisonCured, m_Divine;
    std::unique_ptr<KryHudEffect> m_AntidoteAppear, m_AntidoteFly, m_AntidoteHit;
    Vek::Point2D_f32 m_FlightStart, m_FlightEnd, m_FlightControl, m_FlightPos;
    Vek::WeakPtr<KryCard> m_AntidoteCard;
    f32 m_FlightClock = 400;
    f32 m_FlightGlowPhase = 1.5707963f;
    s32 m_HealthGained = 0;
    std::vector<std::unique_ptr<KryOrbLayer>> m_Layers;
    bool m_Hover = false;
    bool m_HealthChanged = true;
    bool m_Wide = true;

protected:
    void DrawLiquid(const Vek::ClipRect& shown) override;
};
