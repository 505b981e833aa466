#pragma once
// The short cinematic at the entrance of the archdemon's level: once the hero
// walks past the trigger line an angel lands before him and speaks, the hero
// answers, the angel takes off and the controller removes itself.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "game/dungeon/objects/kry_dung_obj.h"

namespace Vek {
class SoundStream;
}

class KryAngelObj;

class KryArchdemonIntroCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryArchdemonIntroCtrlObj)
public:
    enum State : s32 { kWaiting = 0, kLanding = 1, kSpeaking = 2, kReply = 7 };

    KryArchdemonIntroCtrlObj();
    ~KryArchdemonIntroCtrlObj() override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    Vek::Point2D_f32 GetAimPos() override { return {m_X, m_Y - 80.0f}; }
    // The timer (a running one as -0.1), the type and the trigger point.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void EnterState(s32 state);

    Vek::RefPtr<Vek::SoundStream> m_Voice;
    Vek::WeakPtr<KryDungObj> m_Angel;
    s32 m_State = kWaiting;
    // Nothing happens while it is 0 or below.
    f32 m_Timer = -2.0f;
    f32 m_SavedTimer = 0;
    Vek::Point2D_f32 m_Trigger;
    // 0 "angel_1", 1 "angel_2".
    s32 m_Type = 0;
    bool m_VoicePaused = false;
};
