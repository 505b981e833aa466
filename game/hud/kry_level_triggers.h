#pragma once
// The HUD's objects that tileset elements put into a level: tutorial
// pickups and the triggers of spoken lines.
//
// Records (after the level object's), from level record version 13 on:
// pickup: glow reference, light reference, s32 id, f32 pickup progress;
// trigger: the strings audio, audio mage, audio archer, text, text mage,
// text archer. Before 13: pickup s32 id, f32 progress; trigger text and
// audio of the warrior, the rogue, the mage in turn.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

// A glowing scroll: it shows when the wave from the hero's start reaches
// it, and the hero walking over it collects it and asks for its tutorial.
// One already seen, or of another hero's class (116 rogue, 117 mage), goes.
class KryTutorialObj : public KryDungObj, public KryITutorialPickup {
    VEK_DECLARE_CLASS(KryTutorialObj)
    explicit KryTutorialObj(s32 id = 0);
    void SetTutorialId(s32 id) override { m_Id = id; }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime dt, const Vek::Point2D_s32& target) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    static constexpr u32 kSprite = 552;
    static constexpr f32 kWaveSpeed = 900.0f;

    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::WeakPtr<KryDungObj> m_Glow;
    Vek::WeakPtr<KryDungObj> m_LightFx;
    s32 m_Id = 0;
    f32 m_Age = 0;
    // -1 before the pickup, then 0 to 1.
    f32 m_Progress = -1.0f;

private:
    void Collect(KryDungeonBase* dungeon, KryDungObj* player);
};

// Plays the hero's class's line with subtitles once the hero comes within
// 100 units, then goes.
class KryDialogueTriggerObj : public KryDungObj, public KryIDialogueTrigger {
    VEK_DECLARE_CLASS(KryDialogueTriggerObj)
    KryDialogueTriggerObj();
    void SetLines(const VekString& text, const VekString& textArcher, const VekString& textMage,
                  const VekString& audio, const VekString& audioArcher, const VekString& audioMage) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // Warrior, rogue, mage: the voice line and its audio name.
    VekString m_Text[3], m_Audio[3];
};
