#pragma once
// The HUD's objects that tileset elements put into a level: tutorial
// pickups and the triggers of spoken lines.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryTutorialObj : public KryDungObj, public KryITutorialPickup {
    VEK_DECLARE_CLASS(KryTutorialObj)
    KryTutorialObj();
    void SetTutorialId(s32 id) override { m_Id = id; }
    // Id and pickup progress.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    s32 m_Id = 0;
    f32 m_Progress = 0;
};

class KryDialogueTriggerObj : public KryDungObj, public KryIDialogueTrigger {
    VEK_DECLARE_CLASS(KryDialogueTriggerObj)
    KryDialogueTriggerObj();
    void SetLines(const VekString& text, const VekString& textArcher, const VekString& textMage,
                  const VekString& audio, const VekString& audioArcher, const VekString& audioMage) override;
    // The six lines.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // Warrior, rogue, mage: the voice line and its audio name.
    VekString m_Text[3], m_Audio[3];
};
