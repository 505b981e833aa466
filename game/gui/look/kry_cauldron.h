#pragma once
// The prize cauldron: a bubbling bowl whose liquid holds the character's
// cauldron count as gems in base 3 (every third bronze gem merges into a
// silver one, every third silver gem into a gold one). It keeps the gems in
// step with the character, animates new gems with splashes, opens them one
// at a time (each pays out its rolled prizes) and plays the collection, in
// which every gem becomes a padlock that breaks and leaves an
// emptied bowl. Every cauldron is listed while it lives, so that a change of
// the character's counters re-syncs all of them.

#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"
#include "game/gui/look/kry_break_widget.h"
#include "game/gui/look/kry_cauldron_prize.h"
#include "game/gui/widgets/kry_hud_effect.h"

#include <vector>

class KryCharacter;

class KryCauldron : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryCauldron)
    static constexpr f32 kPadlockScale[3] = {1.5f, 1.7f, 1.9f};
    explicit KryCauldron(const VekString& name = VekString("unnamed"), f32 x = 600, f32 y = 400);
    ~KryCauldron() override;

    // Every live cauldron that syncs by itself re-syncs at its next update.
    static void MarkAllForSync();
    static const std::vector<KryCauldron*>& Instances();

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    // Moves the live particles of the steam and the stars along.
    void SetPosition(const Vek::Point3D_f32& position) override;

    // Rebuilds or extends the gems from the character's cauldron count.
    void SyncPrizes();
    void PlaySplash();
    // Rolls the prizes of every gem from the character's draws.
    void RollPrizes();
    void OpenRandomGem();
    // The next update turns the gems into padlocks and breaks them.
    void StartCollecting();
    void SetBallBalance(u32 health, u32 mana);

    u32 ShownUnits() const;
    // The character's drops that this cauldron holds: those its collection
    // took in stay the character's, but it shows them no more.
    u32 HeldDrops() const;
    s32 GetOpenedUnits() const;
    bool AreAllGemsOpen() const;
    bool IsCollecting() const { return m_Collecting; }
    bool IsAdding() const { return m_AddingInProgress; }
    // The steam's tint for the balance shown now.
    Vek::Color GetSteamTint() const;
    // The centre of the gem area at the offset.
    Vek::Point2D_f32 GemAreaCentre(f32 x, f32 y) const;
    const std::vector<Vek::RefPtr<KryCauldronPrize>>& Gems() const { return m_Gems; }

    Vek::RefPtr<Vek::Texture> m_Texture;
    KryHudEffect m_Steam;
    KryHudEffect m_Stars;
    f32 m_BalanceTarget = 0.5f, m_BalanceFrom = 0.5f, m_BalanceProgress = 1.0f;
    std::vector<Vek::RefPtr<KryCauldronPrize>> m_Gems;
    std::vector<Vek::RefPtr<KryBreakWidget>> m_Padlocks;
    std::vector<bool> m_PadlockBroken;
    Vek::WeakPtr<KryCauldronPrize> m_ActiveGem;
    f32 m_OpenFade = 0;
    Vek::RandomEngine m_Generator{5489u};
    f32 m_Clock = 0;
    f32 m_GemsAreaRadius = 85.0f;
    f32 m_GemsAreaYOffset = -70.0f;
    f32 m_GemsSizeScale = 1.0f;
    f32 m_TiltAngle = 0;
    Vek::Point2D_f32 m_Shake;
    f32 m_CollectTimer = 0;
    bool m_AutoOpen = false;
    bool m_DrawCauldron = true;
    bool m_DrawSteam = true;
    bool m_DrawGems = true;
    bool m_GemsAnimation = true;
    bool m_AutoSync = true;
    bool m_GemsAddingAnimation = false;
    bool m_SyncPending = false;
    bool m_AddingInProgress = false;
    bool m_Collecting = false;
    // The drops the last collection took in, of the character it took them
    // from; fewer drops since mean they were spent, and all count again.
    u32 m_TakenIn = 0;
    Vek::WeakPtr<KryCharacter> m_TakenFrom;

private:
    Vek::Point2D_f32 PickGemPosition();
    void UpdateGems(VekTime dt, Vek::Point2D_f32 centre);
    void UpdateCollecting(VekTime dt, Vek::Point2D_f32 centre);
    void AddGem(s32 tier, bool animated, Vek::Point2D_f32 centre);
};

// The cauldron's slots of the character: every cauldron re-syncs when its
// counters change.
void KryInstallCauldronWidgets();
