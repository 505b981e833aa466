/*
 * Marks the place of the hero's death with the hero's own model in its death state, and rewards
 * the hero for coming back to it. Init places the body and its effects, Update watches for the
 * hero or a use of the tombstone, and both Update and ActOnClick end in Collect, which hands out
 * the reward and removes the object. A load does not go through Init: Serialize rebuilds the body
 * from the current character.
 */
#include "game/objects/kry_player_tombstone.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "game/app/character/kry_character.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_trap_control.h"

VEK_IMPLEMENT_CLASS(KryPlayerTombstoneObj, "KryPlayerTombstoneObj",
                    Vek::ClassSpec<KryPlayerTombstoneObj>().UnnamedOnly().Base<KryVisualBaseObj>())

namespace {

constexpr u32 kGuiCursorSprite = 104;
const Vek::Color kGlow(185, 225, 255, 255);

// An effect placed beside the body that shares its frame-time flag and is
// moved to another pass; nothing when the effect does not load.
void PlaceEffect(KryDungeonBase* dungeon, const KryDungObj* owner, const char* name, f32 delay, f32 x, f32 y,
                 u32 pass) {
    if (!dungeon) return;
    Vek::RefPtr<KryPartFXObj> fx(new KryPartFXObj);
    if (!fx->SetEffect(delay, name, 0, 0)) return;
    fx->SetPos(x, y);
    fx->m_Flags |= owner->m_Flags & kDungObjPlayerStep;
    if (!dungeon->AddObject(fx.Get(), false)) return;
    // Done after SetEffect, which sets the main pass flag itself; a pass of 0 leaves the effect
    // there.
    if (pass) fx->m_Flags = (fx->m_Flags & ~u32(kDungObjRenderMain)) | pass;
}

}  // namespace

// A false result leaves a tombstone without a body, which Update and Collect allow for by testing
// m_HierInst.
bool KryPlayerTombstoneObj::SetBody() {
    KryCharacter* c = KryObj::Character();
    if (!c) return false;
    if (!SetHierarchy(c->GetAppearanceFile().c_str(), 0) || !m_HierInst) return false;
    if (Vek::HierHierarchy* h = m_HierInst->GetHierarchy()) h->ApplyState(m_HierInst, VekString("death"), 0);
    return true;
}

void KryPlayerTombstoneObj::Init(f32 x, f32 y) {
    SetBody();
    SetPos(x, y);
    // Set before the effects are placed, because PlaceEffect copies the frame-time flag from here.
    m_Flags = kFlags;
    m_Radius = 25.0f;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    PlaceEffect(dungeon, this, "effects\\stomp_b.vek", 0.35f, x, y - 1.0f, 0);
    PlaceEffect(dungeon, this, "effects\\stomp_f.vek", 0.35f, x, y + 1.0f, 0);
    PlaceEffect(dungeon, this, "effects\\tombstone_blood.vek", 0.4f, x, y - 1.0f, kDungObjRenderGround);
}

void KryPlayerTombstoneObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    KryDungObj* hero = KryObj::Hero(dungeon);
    bool reached = false;
    if (hero) {
        const bool pointed = KryObj::IsHovered(dungeon, this) || KryObj::IsPadSelected(dungeon, this);
        if (pointed) KryObj::SetCursor(kGuiCursorSprite);
        // A living hero collects by walking near; pointing and using, below, has no distance test.
        if (!hero->IsDead() && KryObj::HeroWithin(dungeon, m_X, m_Y, kReachDistanceSq)) reached = true;
        if (pointed && (KryObj::IsUsePressed() || KryObj::IsPadUsePressed())) reached = true;
    }
    if (reached) {
        Collect(dungeon);
        return;
    }
    if (m_HierInst) m_HierInst->Update(f32(vdt), m_X, m_Y / dungeon->m_VerticalScale);
}

void KryPlayerTombstoneObj::ActOnClick(KryDungeonBase* dungeon) {
    if (dungeon && KryObj::Hero(dungeon)) Collect(dungeon);
}

void KryPlayerTombstoneObj::Collect(KryDungeonBase* dungeon) {
    KryDungObj* hero = KryObj::Hero(dungeon);
    // Keeps this object alive to the end of the method, past its removal from the level.
    Vek::RefPtr<KryPlayerTombstoneObj> hold(this);
    if (m_HierInst) {
        Vek::RefPtr<KryVisualFadeObj> body(new KryVisualFadeObj);
        body->Init(m_HierInst, 0, 0, 0, 1.0f, m_X, m_Y);
        // The fading object shows the body from here on, so the tombstone lets go of it.
        m_HierInst = nullptr;
        dungeon->AddObject(body.Get(), false);
    }
    PlaceEffect(dungeon, this, "effects\\tombstone_collect.vek", 0, m_X, m_Y + 1.0f, kDungObjRenderTop);
    if (hero) {
        Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj);
        light->Init(0.5f, 0, 0.5f, 1.0f, Vek::Color(185, 225, 255, 128));
        light->AttachToObj(hero, true);
        dungeon->AddObject(light.Get(), false);
        if (KryIPlayer* player = KryAs<KryIPlayer>(hero); player && player->GetPlayerState() == 1)
            player->StandStill(0);
    }
    // Keeps the press that collected from also giving the hero another order this frame.
    KryObj::ConsumeInput();
    if (KryCharacter* c = KryObj::Character()) {
        c->TombstoneFoundNotify();
        c->StartDivineShield(KryObj::DungeonGlobal("death_rage_immune_span"));
    }
    // Kind 0, size index 4, ring flags 5, damage 1, side 2, no delay, no added radius or speed,
    // knock distance -1; the wave tracks the hero.
    if (KryDungObj* wave = KryObj::AddRingShockwave(dungeon, 0, 4, 5, 1, 2, 0, 0, 0, -1.0f, m_X, m_Y, hero))
        wave->m_Flags |= kDungObjIgnoreGameSpeed;
    dungeon->RemoveObject(this, 0);
}

void KryPlayerTombstoneObj::RenderFront(VekTime, KryDungeonBase* dungeon) {
    // The shift of 30 is taken before the division: y 130 at scale 0.5 gives 200.
    if (dungeon && KryObj::IsPadSelected(dungeon, this))
        KryObj::DrawPadGlyph(dungeon, m_X - 30.0f, (m_Y - 30.0f) / dungeon->m_VerticalScale);
}

bool KryPlayerTombstoneObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    // Calls KryDungObj directly, past the visual base, so this class adds nothing of its own to
    // the record.
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    if (!ser->IsLoading()) return true;
    // The body is the hero's model of now; a found-again tombstone glows.
    SetBody();
    // A light that is already there is kept.
    if (!HasLight()) SetLightParams(2.5f, kGlow, 0, false, false);
    return true;
}
