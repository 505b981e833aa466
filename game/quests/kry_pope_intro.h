#pragma once
// The antipope's entrance as the level starts: he appears before the hero,
// speaks, strikes him with lightning and takes his upgraded cards (one at a
// time, then the rest in a whirlwind), speaks again and teleports back to
// his place, where the fight begins.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "game/dungeon/objects/kry_dung_obj.h"

namespace Vek {
class SoundStream;
}

class KryMonsterObj;

class KryPopeIntroCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryPopeIntroCtrlObj)
public:
    // There is no step 5.
    enum Step : s32 { kStart = 0, kAppear = 1, kSpeech = 2, kSteal = 3, kWhirlwind = 4, kSpeech2 = 6, kLeave = 7 };
    static constexpr f32 kStartTimer = -2.0f;

    KryPopeIntroCtrlObj();
    ~KryPopeIntroCtrlObj() override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime, const Vek::Point2D_s32&) override {}
    // Finds the boss (the last monster with boss data); without one the
    // controller goes. A fresh level starts the cinematic at once.
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    Vek::Point2D_f32 GetAimPos() override { return {m_X, m_Y - 80.0f}; }
    // The timer while it is below 0, else -0.1: a level saved during the
    // intro starts it over shortly after loading.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // The step's entry actions; the timer starts at 0.
    void EnterStep(s32 step);
    // One bolt from the boss's spear to the hero, drawn over the level.
    void StrikeLightning();

    // The boss of the level, shared by the intro's operations.
    static KryMonsterObj* Boss();

    Vek::RefPtr<Vek::SoundStream> m_Voice;
    s32 m_Step = kStart;
    f32 m_Timer = kStartTimer;
    f32 m_SavedTimer = 0;
    f32 m_LightningTimer = 0;
    Vek::Point2D_f32 m_BossPos;
    u8 m_BossDirection = 0;
    bool m_VoicePaused = false;

private:
    void PlayVoice(const char* file, const char* subtitles);
    // The upgraded card taken in step 3; false when none is left.
    bool StealOneCard(KryDungeonBase* dungeon);
    void RestoreBoss(KryDungeonBase* dungeon);
};
