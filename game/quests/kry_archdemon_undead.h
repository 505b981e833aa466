#pragma once
// The undead heroes of the archdemon's level: a glowing sarcophagus that
// holds one, the spark that summons it when the sarcophagus is opened, and
// the controller that follows the summoned boss and leaves a shard where it
// fell. A lighter controller only marks a sarcophagus with the glow.

#include "engine/core/object/auto_instance_list.h"
#include "game/dungeon/objects/kry_dung_obj.h"

// No prize booked.
constexpr s8 kKryNoPrize = -100;

class KryArchdemonUndeadHeroCtrlObj : public KryDungObj, public Vek::AutoInstanceList<KryArchdemonUndeadHeroCtrlObj> {
    VEK_DECLARE_CLASS(KryArchdemonUndeadHeroCtrlObj)
public:
    KryArchdemonUndeadHeroCtrlObj();
    // The sarcophagus within 300 units of the search point, its glow and the prize.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    Vek::Point2D_f32 GetAimPos() override { return {m_X, m_Y - 80.0f}; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void OnLoaded(KryDungeonBase* dungeon) override;
    // Summons the boss and hands it to a shard controller; false when no
    // spark found a place.
    bool SpawnUndeadHero(KryDungeonBase* dungeon);
    // The boss type for the character's class with n undead heroes left.
    static s32 BossType(u8 characterClass, u32 n);
    static u8 BossLevel(u8 questLevel);

    Vek::WeakPtr<KryDungObj> m_Sarcophagus;
    Vek::WeakPtr<KryDungObj> m_Glow;
    Vek::Point2D_f32 m_SarcoSearch;
    s32 m_Reserved = 0;
    s8 m_PrizeIndex = kKryNoPrize;
    bool m_ReservedFlag = false;

private:
    KryDungObj* FindSarcophagus(KryDungeonBase* dungeon) const;
};

class KryArchdemonShardSpawnCtrl : public KryDungObj {
    VEK_DECLARE_CLASS(KryArchdemonShardSpawnCtrl)
public:
    // Seconds the boss is looked for once its spark is gone.
    static constexpr f32 kSearchTime = 5.0f;
    KryArchdemonShardSpawnCtrl();
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void DropShard(KryDungeonBase* dungeon);

    Vek::WeakPtr<KryDungObj> m_Boss;
    Vek::WeakPtr<KryDungObj> m_Spark;
    f32 m_DropTimer = -1.0f;
    s8 m_PrizeIndex = kKryNoPrize;
    // Time spent looking for the boss (not saved).
    f32 m_SearchTime = 0;

private:
    void Follow(KryDungeonBase* dungeon, KryDungObj* obj);
};

class KryArchdemonSarcoCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryArchdemonSarcoCtrlObj)
public:
    KryArchdemonSarcoCtrlObj();
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    Vek::Point2D_f32 GetAimPos() override { return {m_X, m_Y - 80.0f}; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void OnLoaded(KryDungeonBase* dungeon) override;

    u8 m_ReservedByte = 0;
    Vek::WeakPtr<KryDungObj> m_Sarcophagus;
    Vek::WeakPtr<KryDungObj> m_Glow;
    Vek::WeakPtr<KryDungObj> m_DoorObj;
    s32 m_ReservedA = 0;
    f32 m_Timer = -2.0f;
    f32 m_SavedTimer = 0;
    Vek::Point2D_s32 m_ReservedPoint;
    Vek::Point2D_f32 m_Trigger;
    Vek::Point2D_f32 m_Door;
    s32 m_ReservedB = 0;
    s8 m_PrizeIndex = kKryNoPrize;
    bool m_ReservedFlag = false;
};
