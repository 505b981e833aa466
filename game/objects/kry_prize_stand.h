#pragma once
// The level's prize stands (bookcases, shrines and ancient tomes, one of
// each per tileset), which the level's prize table tracks: seen when the hero
// comes within 1200 units, used by a click or a pad hold, then consumed with
// their treasure released; and the corpse a quest boss leaves, which drops
// into place with a bounce.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_drop_holder.h"

class KryPrizeStandObj : public KryDropHolderHelper<KryVisualBaseObj>, public KryIPrizeStand, public KryIClickTarget {
    VEK_DECLARE_CLASS(KryPrizeStandObj)
    KryPrizeStandObj();

    // 0..2 bookcase, 10..12 shrine, 20..22 ancient tome (the last digit the
    // tileset): body, light, facing (bit 7 of the direction: a random one).
    void Init(u8 type, Vek::RandomEngine& random, s8 direction, bool consumed, f32 x, f32 y);
    void Setup(u8 type, Vek::RandomEngine& random, s8 direction, bool consumed, f32 x, f32 y) {
        Init(type, random, direction, consumed, x, y);
    }
    bool IsShrine() const { return m_Kind >= 10 && m_Kind <= 12; }
    bool IsTome() const { return m_Kind >= 20 && m_Kind <= 22; }

    u8 GetStandKind() const override { return m_Kind; }
    bool IsConsumed() const override { return m_Consumed; }

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    // Registers the stand's prize with the level.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    void OnLoaded(KryDungeonBase* dungeon) override;
    bool IsPickable() override { return !m_Consumed; }
    // Until taken: its treasure is released (a tome wakes the statue).
    bool TakesClick() override { return !m_Consumed; }
    void ActOnClick(KryDungeonBase* dungeon) override { Use(dungeon); }
    u32 GetSlotCount() override { return 1; }
    bool IsBoss() override { return true; }
    // The holder's record, then type, consumed, prize index and seen.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    f32 m_HoldProgress = 0;
    u8 m_Kind = 0;
    u8 m_PrizeIndex = 255;
    bool m_Seen = false;
    bool m_Consumed = false;
    bool m_Hovered = false;

private:
    void Use(KryDungeonBase* dungeon);
};

// The corpse of a quest boss: its figure in the "death" state of the boss's
// hierarchy, appearing after a delay with stomp and blood effects.
class KryQuestBossCorpse : public KryVisualBaseObj {
    VEK_DECLARE_CLASS(KryQuestBossCorpse)
    KryQuestBossCorpse(u32 bossId = 0, f32 delay = 0);
    // The hierarchy of the bosses table's row whose "BID" is the id.
    bool SetupFromBossId(u32 bossId);
    void Appear(KryDungeonBase* dungeon);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // The dungeon-object record and the boss id; loading rebuilds the body.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u32 m_BossId = 0;
    f32 m_Delay = 0;
    bool m_NoUpdate = false;
    bool m_NoDraw = false;
    // 0..1 after the appearance; negative before it.
    f32 m_BounceTime = -1.0f;
};

namespace KryObj {
// Enters the object into the level's prize table with the code: its index,
// 255 when the level keeps no prizes.
u8 RegisterPrize(KryDungeonBase* dungeon, KryDungObj* obj, u8 code);
// Points the level's prize handle of the index at the object again.
void ReattachPrize(KryDungeonBase* dungeon, KryDungObj* obj, u8 index);
// The level's prize of the index changes state (1 seen, 2 taken).
void SetPrizeState(KryDungeonBase* dungeon, u8 index, u8 state);
// Switches the body to a hierarchy state, fading over the seconds.
void SetBodyState(KryVisualBaseObj* obj, const char* state, f32 fade);
// Shows or hides the body's "select" parts.
void ShowSelectParts(KryVisualBaseObj* obj, bool show);
}  // namespace KryObj
