#pragma once
// The end of a quest boss fight, shared by the cook, the antipope and the
// archdemon: when the boss dies the camera glides to it while the world slows,
// the boss's death voice plays, its corpse appears, the camera glides to the
// staircase whose padlock breaks and back to the hero, and the character is
// credited with the kill. The controller also holds the quest light that the
// bosses' scripts lay over the level's ambient colour.

#include "engine/core/root/singleton.h"
#include "game/dungeon/objects/kry_dung_obj.h"

namespace Vek {
class SoundStream;
}

class KryMonsterObj;
class KryQuestBossCorpse;

class KryCookQuestCtrlObj : public KryDungObj, public Vek::SingletonEx<KryCookQuestCtrlObj> {
    VEK_DECLARE_CLASS(KryCookQuestCtrlObj)
public:
    enum Family : u8 { kCook, kAntipope, kArchdemon, kOther };
    static Family FamilyOf(s32 bossType);

    KryCookQuestCtrlObj();
    ~KryCookQuestCtrlObj() override;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // Binds the first boss monster within 200 units unless already bound.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    // Binds the first leading-on staircase within 200 units of its point.
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    void SetBoss(KryDungObj* obj);
    void QuestBossDeath();
    void SetState(s32 state);
    void QuestDungLightColorizeEnable(Vek::Color color);
    void QuestDungLightColorizeDisable() { m_ColorizeOn = 0; }
    // The colour the quest light shows now.
    Vek::Color CurrentColor() const { return m_FromColor.Lerp(m_ToColor, m_ColorBlend); }
    static KryQuestBossCorpse* SpawnQuestBossCorpse(KryDungeonBase* dungeon, s32 bossType, f32 x, f32 y);
    // The dead boss waits while the finale still holds it.
    bool HoldsAfterDeath(KryDungObj* boss) const { return m_State != 0 && m_Boss.Get() == boss; }
    KryMonsterObj* Boss() const;

    Vek::WeakPtr<KryDungObj> m_Boss;
    Vek::WeakPtr<KryDungObj> m_Staircase;
    Vek::WeakPtr<KryDungObj> m_Corpse;
    Vek::RefPtr<Vek::SoundStream> m_Voice;
    Vek::WeakPtr<KryDungObj> m_AngelObj;
    // Set by the tileset element, in world coordinates.
    Vek::Point2D_f32 m_StaircasePos;
    Vek::Point2D_f32 m_DeathPos;
    Vek::Point2D_f32 m_AngelPos;
    s32 m_BossType = -999;
    s32 m_State = 0;
    f32 m_StateTime = 0;
    f32 m_SavedZoom = 1.0f;
    Vek::Color m_FromColor = Vek::Color(0x00FFFFFFu);
    Vek::Color m_ToColor = Vek::Color(0x00FFFFFFu);
    f32 m_ColorizeStrength = 0;
    f32 m_ColorBlend = 0;
    u8 m_ColorizeOn = 0;
    // The kill has been credited to the character in this finale.
    bool m_Credited = false;
    // The death voice is held paused while the in-game menu is open.
    bool m_VoicePaused = false;

private:
    void UpdateState(f32 dt, KryDungeonBase* dungeon);
    void UpdateDeath(f32 dt, KryDungeonBase* dungeon, bool skip);
    void UpdateAngel(KryDungeonBase* dungeon, bool skip);
    void EndFinale(KryDungeonBase* dungeon);
    // The character is told of the kill once per finale.
    void Credit();
    void Glide(KryDungeonBase* dungeon, Vek::Point2D_f32 target);
    void FadeVoice();
};

// The quest finale's start-up: the monsters' slots for a quest boss's death.
void KryInstallQuestFinale();
