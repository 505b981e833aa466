#pragma once
// A particle effect round the hero for as long as one of the character's
// cards is active (the knock, the speed card, the invisibility), fading out
// afterwards. Two usually go together, one in front of the hero and one
// behind.

#include "engine/core/object/auto_instance_list.h"
#include "engine/particles/effect_instance.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>

class KryKnockGFXCtrl : public KryDungObj, public Vek::AutoInstanceList<KryKnockGFXCtrl> {
    VEK_DECLARE_CLASS(KryKnockGFXCtrl)
    explicit KryKnockGFXCtrl(f32 offsetY = 0, const VekString& effect = VekString(), s32 cardNumber = 17);
    ~KryKnockGFXCtrl() override;

    void SetFollowPlayer(KryDungObj* obj);
    // A living controller of the card number exists.
    static bool ExistsForCard(s32 cardNumber);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    std::unique_ptr<Vek::EffectInstanceBase> m_Effect;
    VekString m_EffectName;
    // The effect was asked for and no package has it: not asked again.
    bool m_EffectMissing = false;
    Vek::WeakPtr<KryDungObj> m_Followed;
    f32 m_Linger = 2.0f;
    f32 m_OffsetY = 0;
    s32 m_CardNumber = 17;

private:
    void Run();
};

// A pair round the hero: the front effect 32 lower, the back one by the offset.
void KryStartKnockGfxPair(KryDungeonBase* dungeon, KryDungObj* player, const char* front, const char* back,
                          f32 backOffset, s32 cardNumber);
