#pragma once
// Item cards that spend a charge for an immediate or timed effect: the
// hourglass slows the level's time, the bombs are thrown at the monsters
// near the hero and the town portal arms the hero's portal to the town.

#include "game/cards/kry_card.h"

class KryHourGlassCard : public KryItemCard {
    VEK_DECLARE_CLASS(KryHourGlassCard)
    explicit KryHourGlassCard(const VekString& name = VekString("unnamed"));
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    s32 GetFrameSprite() const override { return 1168; }
    bool Use(KryCharacter* character) override;
    void UpdateActive(VekTime dt) override;
    void OnEffectEnd() override;
    // The slow factor of the active phase at the fraction a: 1 - slow
    // strength between the first and the last second, easing in and out.
    f32 FactorAt(f32 a) const;
    // The loop replaces the playing music, which is remembered.
    void StartLoopMusic();
    // The level's music again at the remembered place; false (and nothing
    // switched) while no loop plays.
    bool StopLoopMusic();
    bool IsLoopPlaying() const { return m_MusicPosition >= 0; }

    f32 m_TimeFactor = 1.0f;
    f32 m_SlowStrength = 0;
    f32 m_MusicPosition = -1.0f;
};

// The portal test the bomb shares: usable here, charged, recharged, and the
// hero in a spell position.
class KryTownPortalCard : public KryItemCard {
    VEK_DECLARE_CLASS(KryTownPortalCard)
    explicit KryTownPortalCard(const VekString& name = VekString("unnamed"));
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool CanUse(KryCharacter* character) override;
    bool MakeEffect(KryCharacter* character) override;
    // The portal time of the card's level.
    f32 GetPortalTime() const { return m_PortalTimes[LevelIndex()]; }
    // The portal test of any item card.
    static bool PortalTest(KryItemCard* card, KryCharacter* character);

    f32 m_PortalTimes[3] = {};
};

// Cards 53, 58 and 60, all with the values of row 53.
class KryBombCard : public KryItemCard {
    VEK_DECLARE_CLASS(KryBombCard)
    static constexpr u32 kBaseRow = 53;
    explicit KryBombCard(const VekString& name = VekString("unnamed"));
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool CanUse(KryCharacter* character) override;
    // A monster (living or not) nearer than the throw range.
    bool HasTarget() const override;
    const char* GetNoTargetTextId() const override { return "card_no_target_range"; }
    bool MakeEffect(KryCharacter* character) override;
    // 5 for the ice bomb (58), 6 for the poison bomb (60), 7 for the others.
    u32 GetBombKind() const;
    f32 GetBlastRadius() const;
    // V0 + V1 x (L - 1) of row 53, never below 0.
    s32 GetBombCount() const;

    f32 m_ThrowRange = 0;
};

// The speed crystal's and the whetstone's active phase is counted in uses:
// the hero's hits (taken or struck) spend one each.
class KryCountedUseCard : public KryItemCard {
    VEK_DECLARE_CLASS(KryCountedUseCard)
    explicit KryCountedUseCard(const VekString& name = VekString("unnamed"));
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    void UpdateCard(VekTime dt) override;
    s32 GetFrameSprite() const override { return 1170; }
    void OnEffectEnd() override { m_UsesLeft = 0; }
    // V0 + V1 x (L - 1), at least 1.
    s32 GetLevelUses() const;
    // One use spent; the last one ends the phase.
    void ReleaseActiveUse();
    // The counted phase began (the follow effects of the speed crystal).
    virtual void OnCountedStart() {}
    bool MakeEffect(KryCharacter* character) override;

    s32 m_UsesLeft = 0;
};

class KrySpeedCard : public KryCountedUseCard {
    VEK_DECLARE_CLASS(KrySpeedCard)
    explicit KrySpeedCard(const VekString& name = VekString("unnamed")) : KryCountedUseCard(name) {}
    void UpdateCard(VekTime dt) override;
    void OnCountedStart() override;
};

class KryWhetstoneCard : public KryCountedUseCard {
    VEK_DECLARE_CLASS(KryWhetstoneCard)
    explicit KryWhetstoneCard(const VekString& name = VekString("unnamed")) : KryCountedUseCard(name) {}
    // V2 + V3 x (L - 1).
    s32 GetExtraHits() const;
    // With its legend 124 the use rings the hero with twelve missiles.
    void OnCountedStart() override;
};

// Curses the hero's target: the farthest monsters within the radius round
// it are linked to it, so that its hits fall on them too.
class KryCurseCard : public KryItemCard {
    VEK_DECLARE_CLASS(KryCurseCard)
    explicit KryCurseCard(const VekString& name = VekString("unnamed"));
    // var0 + var1 x level the radius, var2 + var3 x level the links (level 0..2).
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool CanUse(KryCharacter* character) override;
    const char* GetNoTargetTextId() const override { return "card_no_target"; }
    bool MakeEffect(KryCharacter* character) override;
    f32 Radius() const { return m_Radius + m_RadiusStep * f32(LevelIndex()); }
    s32 LinkCount() const { return m_Count + m_CountStep * s32(LevelIndex()); }

    f32 m_Radius = 0, m_RadiusStep = 0;
    s32 m_Count = 0, m_CountStep = 0;
};

// Throws a fan of traps between the hero and its target.
class KryTrapCard : public KryItemCard {
    VEK_DECLARE_CLASS(KryTrapCard)
    explicit KryTrapCard(const VekString& name = VekString("unnamed"));
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool CanUse(KryCharacter* character) override;
    const char* GetNoTargetTextId() const override { return "card_no_target"; }
    bool MakeEffect(KryCharacter* character) override;
    // The traps' nearest and farthest landing distances for a target d away.
    static void Distances(f32 d, f32& nearest, f32& farthest);
    u32 GetTrapFlags() const;

    s32 m_Counts[3] = {};
    s32 m_TrapKind = 13;
};

// The hero turns invisible until another card is used (unless legend 104
// keeps it) or the invisibility ends.
class KryInvisibilityPotion : public KryItemCard {
    VEK_DECLARE_CLASS(KryInvisibilityPotion)
    explicit KryInvisibilityPotion(const VekString& name = VekString("unnamed"));
    bool OnEvent(Vek::Event& event) override;
    s32 GetFrameSprite() const override { return 1168; }
    bool MakeEffect(KryCharacter* character) override;
    void UpdateActive(VekTime dt) override;
    void OnEffectEnd() override;
};

// Cures the hero's poison, frost and slowing.
class KryAntidoteCard : public KryItemCard {
    VEK_DECLARE_CLASS(KryAntidoteCard)
    explicit KryAntidoteCard(const VekString& name = VekString("unnamed")) : KryItemCard(name) {}
    bool MakeEffect(KryCharacter* character) override;
};
