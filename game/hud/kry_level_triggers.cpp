/*
 * Two kinds of level object measure their distance to the hero on update, act once the hero is
 * near and then ask the dungeon to remove them. The tutorial pickup is driven by m_Progress:
 * negative while it waits, then rising from 0 towards 1 while the scroll shrinks and its glow
 * fades. Update, Render and Serialize all depend on that one value. The dialogue trigger has no
 * such phase: it speaks and goes. Both read saved levels in two field orders, chosen by the
 * dungeon's record version.
 */
#include "game/hud/kry_level_triggers.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/root.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_tutorial.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"

#include <cmath>

VEK_IMPLEMENT_CLASS(KryTutorialObj, "KryTutorialObj", Vek::ClassSpec<KryTutorialObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryDialogueTriggerObj, "KryDialogueTriggerObj",
                    Vek::ClassSpec<KryDialogueTriggerObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// The level record version from which the pickups keep their glow and light
// and both objects write their fields in their present order.
constexpr u8 kOrderVersion = KryDungeonBase::kTriggerOrderVersion;

// No dungeon counts as the present order.
bool OldOrder(KryDungeonBase* dungeon) { return dungeon && dungeon->m_RecordVersion < kOrderVersion; }

// Without tutorials (no manager, or the developer's setting) every
// scroll counts as read.
bool Seen(s32 id) {
    KryTutorial* tutorial = KryTutorial::Get();
    return !tutorial || !KryTutorial::GameTutorialsOn() || tutorial->IsTutorialSeen(id);
}

// Without a character the class is 0, which matches neither class-bound scroll and picks the first
// line of a dialogue trigger.
u8 HeroClass() {
    KryCharacter* ch = KryHud::Character();
    return ch ? ch->m_Class : 0;
}

// Squared, so limits compared with it are squared too: 200 means about 14 units, 10000 means 100.
f32 DistSq(const KryDungObj* a, const KryDungObj* b) {
    const f32 dx = a->m_X - b->m_X, dy = a->m_Y - b->m_Y;
    return dx * dx + dy * dy;
}

}  // namespace

KryTutorialObj::KryTutorialObj(s32 id) : m_Id(id) {
    m_Radius = 20.0f;
    m_Flags = kDungObjSerializable | kDungObjNeverTarget | kDungObjNoFloorTest;
    m_Texture = KryHud::LoadTexture("textures\\dungeon.tex");
}

// Starts the collecting phase. With m_Progress at 0, Update neither makes a new glow or light nor
// collects a second time. Both effects are held weakly, so either may be gone by now.
void KryTutorialObj::Collect(KryDungeonBase* dungeon, KryDungObj* player) {
    m_Progress = 0;
    if (auto* hero = Vek::VekCast<KryPlayerObj>(player); hero && hero->GetPlayerState() == 1) hero->SetState(0.2f, 0);
    if (auto* glow = Vek::VekCast<KryPartFXObj>(m_Glow.Get())) glow->Kill();
    if (auto* light = Vek::VekCast<KryLightFXObj>(m_LightFx.Get())) {
        light->SetDuration(0);
        light->m_Follow = false;
    }
    dungeon->PlayDungSoundByName("sound_kry\\tut_collect.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    // With a controller in use the tutorial is asked for at once; otherwise Update asks when the
    // animation ends.
    if (input.m_PadInput && input.m_PadCursorCounter == 0 && input.m_ActiveController && !Seen(m_Id))
        if (KryTutorial* tutorial = KryTutorial::Get()) tutorial->ShowTutorial(m_Id, false, 0, 0, 0.1f);
}

void KryTutorialObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    m_Age += dt;
    // Keeps this object alive until the method returns, even if RemoveObject drops the dungeon's
    // reference.
    Vek::RefPtr<KryDungObj> hold(this);
    if (Seen(m_Id)) {
        dungeon->RemoveObject(this, 0.1f);
        return;
    }
    const u8 cls = HeroClass();
    if ((m_Id == 117 && cls != 2) || (m_Id == 116 && cls != 1)) dungeon->RemoveObject(this, 0.1f);
    KryDungObj* player = dungeon->GetPlayerObj();
    // The wave covers kWaveSpeed units a second: a scroll 1800 units from the hero lights up once
    // m_Age passes 1800 / 900 = 2 seconds.
    if (player && m_Age > std::sqrt(DistSq(player, this)) / kWaveSpeed) {
        if (!m_Glow.Get() && m_Progress < 0) {
            if (KryDungObj* glow =
                    dungeon->AddFxToObj("effects\\tutorial_pickup_glow.vek", this, true, true, 0.0f, false)) {
                glow->m_Flags = (glow->m_Flags & ~0x8u) | 0x10100u;
                m_Glow.Reset(glow);
            }
        }
        if (!m_LightFx.Get() && m_Progress < 0) {
            Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj());
            light->Init(1.0f, -1.0f, 0.5f, 0.4f, Vek::Color(0x78EB9B0Fu), true);
            // The light is not saved as a level object. Update makes one whenever the reference is
            // empty and the wave has reached a waiting scroll.
            light->m_Flags &= ~u32(kDungObjSerializable);
            light->AttachToObj(this, true);
            dungeon->AddObject(light.Get(), false);
            m_LightFx.Reset(light.Get());
        }
    }
    if (m_Progress < 0 && player && DistSq(player, this) < 200.0f) Collect(dungeon, player);
    // Runs in the frame of the pickup too, since Collect has just set 0. At 3 per second the phase
    // lasts a third of a second: steps of 1/60 s add 0.05 each.
    if (m_Progress >= 0) {
        m_Progress += 3.0f * dt;
        if (m_Progress >= 1.0f) {
            if (!Seen(m_Id))
                if (KryTutorial* tutorial = KryTutorial::Get()) tutorial->ShowTutorial(m_Id, false, 0, 0, 0);
            dungeon->RemoveObject(this, 0.5f);
            return;
        }
        if (auto* glow = Vek::VekCast<KryPartFXObj>(m_Glow.Get())) glow->m_Opacity = 1.0f - m_Progress;
    }
}

void KryTutorialObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon) return;
    const f32 bob = 30.0f + 5.0f * Vek::EaseInOutQuad(std::sin(m_Age));
    const f32 p = m_Progress;
    // Swells a little before it shrinks away: the scale is 1 at p = 0, about 1.1 at p = 0.42 and 0
    // at p = 1.
    const f32 s = p < 0 ? 1.0f : 1.0f + p * p * (1.70158f - 2.70158f * p);
    m_Texture->DrawSprite(m_X, m_Y / dungeon->m_VerticalScale - bob - 24.0f, kSprite, 0, s, s, 0,
                          Vek::Color(0xFFFFFFFFu));
}

void KryTutorialObj::RenderPreview(VekTime, const Vek::Point2D_s32& target) {
    if (m_Texture)
        m_Texture->DrawSprite(f32(target.m_X), f32(target.m_Y) - 30.0f, kSprite, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
}

bool KryTutorialObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!OldOrder(dungeon) && dungeon &&
        !(dungeon->SerializeObjectRef(&m_Glow, ser) && dungeon->SerializeObjectRef(&m_LightFx, ser)))
        return false;
    // Old records hold a progress as well, so it is read in either order to keep the stream in
    // step, even where its value is then replaced.
    if (!io.S32(m_Id).F32(m_Progress).Ok()) return false;
    // Before, no pickup was ever collected: each still waits.
    if (io.Loading() && OldOrder(dungeon)) m_Progress = -1.0f;
    // Written so that NaN fails the test too and leaves the scroll waiting. 1 is excluded because
    // Update removes the scroll on reaching it.
    if (io.Loading() && !(m_Progress >= -1.0f && m_Progress < 1.0f)) m_Progress = -1.0f;
    return true;
}

KryDialogueTriggerObj::KryDialogueTriggerObj() {
    m_Radius = 20.0f;
    m_Flags = kDungObjSerializable;
}

// The slots follow the class number by which Update picks a line: 0, then 1 for archer, 2 for
// mage.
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

void KryDialogueTriggerObj::Update(VekTime, KryDungeonBase* dungeon) {
    KryDungObj* player = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!player || !(DistSq(player, this) < 10000.0f)) return;
    Vek::RefPtr<KryDungObj> hold(this);
    // A class number of 3 or more falls back to slot 0, which keeps the index inside the arrays.
    // The number passed to the voice call is then 2, 3 or 4.
    const u8 cls = HeroClass() < 3 ? HeroClass() : 0;
    if (KryvaneGame* game = KryHud::Game()) game->PlayVoiceLine(cls + 2u, 0, m_Text[cls], 0.1f);
    dungeon->RemoveObject(this, 0.5f);
}

bool KryDialogueTriggerObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (OldOrder(dungeon)) {
        for (int i = 0; i < 3; ++i) io.String(m_Text[i]).String(m_Audio[i]);
    } else {
        // Slot 2 comes before slot 1 in this record. A plain loop would still read without an
        // error but swap the lines of two classes.
        io.String(m_Audio[0]).String(m_Audio[2]).String(m_Audio[1]);
        io.String(m_Text[0]).String(m_Text[2]).String(m_Text[1]);
    }
    return io.Ok();
}
