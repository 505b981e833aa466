#pragma once
// The strip of HUD along the bottom of a run ("Lower Bar"): ten card slots,
// the life and mana orbs, the death-rage orb, the experience bar with its
// bonus icon, the stats, cards and level-up buttons, the cover over the
// locked slots, and the screen overlays that go with the orbs (low health,
// freezing, poison, the hourglass). The HUD layer creates it hidden and
// shows and hides it; W, H are the screen size, B the usable height and n
// the narrow layout's shift (kry_hud_common.h).

#include "engine/core/object/app_object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"
#include "game/hud/kry_hud_common.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

class IKryCard;
class KryCardWidget;
class KryGUIHealthBall;
class KryGUIManaBall;

namespace Vek {
class Sound;
class PadEmuLayer;
}

class KryGUILowerBar : public Vek::AppObject, public Vek::SingletonEx<KryGUILowerBar> {
    VEK_DECLARE_CLASS(KryGUILowerBar)

    static constexpr u32 kSlots = 10;
    enum : VekGroup { kGroupOrbs = 0, kGroupSlots = 1, kGroupGfx = 2, kGroupDisappear = 3 };

    explicit KryGUILowerBar(const VekString& name = VekString("unnamed"), bool visible = true);
    ~KryGUILowerBar() override;
    static KryGUILowerBar* Get() { return Vek::SingletonEx<KryGUILowerBar>::Get(); }

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    bool OnEvent(Vek::Event& event) override;

    // ---- structure, slots and show/hide
    void Show(f32 duration);
    void Hide(f32 duration);
    void Toggle();
    void SyncSlotCards();
    KryCardWidget* FindSlotByCard(IKryCard* card) const;
    void ReapplySlotCards();
    void ResetSlots(bool restore);
    bool DestroyCardsOnDeath();
    void UpdateArtifactReservations();
    void CapSlotTimers();
    void StartPadlock();
    void SetExtraSlotsUnlocked(const u8& value);
    u8 GetExtraSlotsUnlocked() const { return m_ExtraSlots; }
    KryCardWidget* GetSlot(u32 i) const;
    void AddSlotPadTargets(Vek::PadEmuLayer* layer, Vek::Object* selected);

    // ---- per frame, buttons and drawing
    void UpdateButtons(VekTime dt);
    void ToggleStatsFrame();
    void ToggleCardsFrame();
    Vek::TextRect GetStatsButtonRect() const;
    Vek::TextRect GetCardsButtonRect() const;
    f32 GetHideOffset() const;

    // ---- experience, death rage and orb displays
    void PlayDeathRageCharge();
    void PlayDeathRageDischarge();
    void PlayDeathRageRankUp();
    void PlayBonusXpCharge();
    Vek::Point2D_f32 GetBonusXpPos() const;
    void PlayLevelUp();
    s32 PlayLevelUpProp() {
        PlayLevelUp();
        return 0;
    }
    s32 ToggleProp() {
        Toggle();
        return 0;
    }
    void CheckLevelUp(bool reset);
    void DrawXpBar(s32 n);
    void DrawBonusXp(s32 n, bool shimmer);
    void UpdateDeathRageTooltip();
    void UpdateXpIconTooltip();
    void UpdateXpBarTooltip(VekTime dt);
    void UpdateHealthTooltip(VekTime dt);
    void UpdateManaTooltip(VekTime dt);
    Vek::TextRect GetNetworkBarRect() const;
    void UpdateNetworkBar();
    static void PlayPointImpactSound(u32 n);
    Vek::Point2D_f32 GetDeathRageOrbCentre() const;

    // ---- the screen overlays that accompany the orbs
    void UpdateFreeze(VekTime dt);
    void UpdatePoisonVapours(VekTime dt);
    void UpdateHourglassEffect(VekTime dt);
    void UpdateHeartbeat(VekTime dt);
    void DrawHourglassEffect();
    void DrawWidePoisonVapour();
    void DrawPoisonVapours();
    void DrawFreezeOverlay();
    void DrawScreenVignette();
    // The hero was hit.
    void HurtFlash(f32 seconds) { m_HitFlashTimer = std::max(m_HitFlashTimer, seconds); }

    KryGUIHealthBall* HealthBall() const;
    KryGUIManaBall* ManaBall() const;

    // ---- data, in the order of the bar's record
    // Freeze and tint.
    f32 m_FrozenLevel = 0;
    f32 m_ChillLevel = 0;
    // Low health and the hit flash.
    f32 m_LowHealthLevel = 0;
    f32 m_HitFlashLevel = 0;
    f32 m_HitFlashTimer = 0;
    f32 m_HeartbeatPhase = 0;
    Vek::Color m_Tint{0xFFFFFFFFu};
    Vek::Color m_Overlay{0xFF000000u};
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::AppObjectGroup m_Orbs;
    Vek::StdVectorDynGroup<Vek::AppObject> m_SlotGroup;
    Vek::StdVectorDynGroup<Vek::AppObject> m_Gfx;
    Vek::StdVectorDynGroup<Vek::AppObject> m_DisappearFx;
    KryHudEffect m_DustFx;
    KryHudEffect m_VapourHigh, m_Vapour, m_VapourWide;
    std::array<KryHudEffect, kSlots> m_TiltFx;
    KryHudEffect m_LowHealthFx[4];
    Vek::RefPtr<Vek::Sound> m_Heartbeat;
    u32 m_HeartbeatInstance = 0;
    std::unique_ptr<KryHudEffect> m_CardsGlow, m_StatsGlow;
    KryHudEffect m_LevelUpGlow;
    KryHudEffect m_Hourglass;
    Vek::RefPtr<Vek::Font> m_Font;
    f32 m_CoverEdge = 0;
    f32 m_ChargeTimer = -1, m_RankUpTimer = -1, m_BonusTimer = -1;
    s32 m_PadlockSlot = 0;
    s32 m_RememberedPoints = 0;
    f32 m_LevelUpGlowTimer = 0;
    f32 m_UnlockDelay = 0, m_UnlockProgress = 0;
    f32 m_LockedCoverAlpha = 1.0f;
    // The rows of the locks' overlay (157) that show, read from the sheet
    // once; empty: drawn whole.
    std::vector<Vek::ClipRect> m_LockBands;
    bool m_LockBandsRead = false;
    f32 m_Shown = 0;
    f32 m_ShowDuration = 0.6f;
    f32 m_StatsHighlight = 0, m_CardsHighlight = 0;
    f32 m_RageOuterGlow = 0, m_RageInnerGlow = 0, m_BonusGlow = 0;
    f32 m_XpProgress = 0.5f, m_BonusEnd = 0;
    f32 m_XpPulse = 0, m_XpPulsePhase = -1, m_FlashPhase = -1;
    f32 m_CardsGlowFade = 0, m_LevelPointsHighlight = 0, m_ShimmerPhase = 0, m_SlotHintAlpha = 0;
    f32 m_LevelUpButtonAlpha = 0, m_LevelUpButtonHover = 0, m_StatsHover = 0, m_CardsHover = 0;
    f32 m_HealthHover = 0, m_ManaHover = 0, m_XpHover = 0;
    u8 m_ExtraSlots = 0;
    u8 m_ClassSprite = 176;
    u8 m_RageRank = 0;
    bool m_Wide = true;
    bool m_Visible = false;
    bool m_StatsOpen = false, m_CardsOpen = false;
    bool m_RageCharged = false;
    bool m_BonusPresent = false;
    bool m_SlotHint = false;
    bool m_Unlocking = false;
    bool m_LevelUpGlowActive = true;
    bool m_LevelUpPressed = false;
    bool m_FlashDone = false;
    bool m_DustStarted = false;
    bool m_CursorOverBar = false;
    // While it shows the cards lost at a death (the death screen waits).
    bool m_LosingCards = false;
};
