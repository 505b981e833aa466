#include "game/hud/kry_level_triggers.h"

#include "engine/particles/particle_io.h"

VEK_IMPLEMENT_CLASS(KryTutorialObj, "KryTutorialObj", Vek::ClassSpec<KryTutorialObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryDialogueTriggerObj, "KryDialogueTriggerObj",
                    Vek::ClassSpec<KryDialogueTriggerObj>().UnnamedOnly().Base<KryDungObj>())

KryTutorialObj::KryTutorialObj() { m_Flags = kDungObjSerializable | kDungObjNeverTarget | kDungObjNoFloorTest; }

bool KryTutorialObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.S32(m_Id).F32(m_Progress).Ok();
}

KryDialogueTriggerObj::KryDialogueTriggerObj() {
    m_Radius = 20.0f;
    m_Flags = kDungObjSerializable;
}

void KryDialogueTriggerObj::SetLines(const VekString& text, const VekString& textArcher, const VekString& textMage,
                                     const VekString& audio, const VekString& audioArcher,
                                     const VekString& audioMage) {
    m_Text[0] = text;
    m_Text[1] = textArcher;
    m_Text[2] = textMage;
    m_Audio[0] = audio;
    m_Audio[1] = audioArcher;
    m_Audio[2] = audioMage;
}

bool KryDialogueTriggerObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    for (int i = 0; i < 3; ++i) io.String(m_Text[i]).String(m_Audio[i]);
    return io.Ok();
}
