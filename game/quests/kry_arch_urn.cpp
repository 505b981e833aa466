/*
 * Lets urns react to the boss of the quest finale. An urn looks him up through the quest
 * controller, throws a bolt between itself and him when he comes close, and after a short
 * countdown breaks in Crush, which swaps it for its remains and may set a monster free. Remains of
 * such a strike make a second bolt and can give the boss a heart; those of an urn broken by
 * something else don't. Both classes hold the boss weakly and test him before use. Drawing and
 * bolts use y divided by the level's vertical scale.
 */
#include "game/quests/kry_arch_urn.h"

#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/lightning_fx.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/quests/kry_quest_finale.h"
#include "game/spells/kry_spell_kit.h"

#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryArchUrnObj, "KryArchUrnObj", Vek::ClassSpec<KryArchUrnObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryArchUrnCrashObj, "KryArchUrnCrashObj",
                    Vek::ClassSpec<KryArchUrnCrashObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// The level record that first keeps the urn's own fields.
constexpr u8 kUrnRecordVersion = 11;

// Null counts as dead, so the content of a weak pointer can be passed straight in.
bool Alive(KryDungObj* obj) { return obj && !obj->IsDead(); }

void RenderBolt(const std::unique_ptr<Vek::VekLightningFX>& bolt) {
    if (bolt) bolt->Render(0);
}

// The points are in drawn coordinates, and the middle one is raised by lift: from (0, 0) to (200,
// 0) with a lift of 100 it is (100, -100).
std::unique_ptr<Vek::VekLightningFX> Bolt(const char* preset, Vek::Point2D_f32 a, Vek::Point2D_f32 b, f32 lift) {
    return std::make_unique<Vek::VekLightningFX>(VekString("fx"), VekString(preset), a.m_X, a.m_Y,
                                                 (a.m_X + b.m_X) / 2, (a.m_Y + b.m_Y) / 2 - lift, b.m_X, b.m_Y);
}

}  // namespace

// ---- urn ------------------------------------------------------------------------------

KryArchUrnObj::KryArchUrnObj() {
    m_Flags = 0x17D58;
    m_Radius = 20.0f;
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\dungeon.tex"), true);
    m_Texture = t;
    // Gives back the reference obtained from GetResource, after m_Texture has been set.
    if (t) t->Release();
}

KryArchUrnObj::~KryArchUrnObj() = default;

void KryArchUrnObj::Init(f32 x, f32 y, Vek::RandomEngine& random) {
    SetPos(x, y);
    // Gives 561, 562 or 563, the range Serialize enforces on loading. The look depends on the
    // state of the caller's engine.
    m_Sprite = 561 + s32(random.Next() % 3);
}

void KryArchUrnObj::OnAddToDungeon(KryDungeonBase* dungeon) {
    if (dungeon && !m_PropEffect.Get())
        m_PropEffect.Reset(dungeon->AddFxToObj("effects\\prop_arch_barrel.vek", this, true, true, 0.0f));
}

bool KryArchUrnObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // The version alone decides the layout that is read, so a change to the fields needs a new
    // version and a branch for the old one.
    if (RecordVersion(dungeon) < kUrnRecordVersion) {
        // Levels saved before the urns could break kept only the sprite.
        u32 sprite = u32(m_Sprite);
        if (!io.U32(sprite).Ok()) return false;
        m_Sprite = s32(sprite);
    } else if (!io.F32(m_CrushTimer).S32(m_Sprite).Bool(m_NoMonster).Ok()) {
        return false;
    }
    if (io.Loading() && (m_Sprite < 561 || m_Sprite > 563)) m_Sprite = 561;
    return true;
}

void KryArchUrnObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    // Tried again on each update while empty, since the urn may be in the level before the finale
    // has a living boss.
    if (!m_Boss.Get())
        if (KryCookQuestCtrlObj* finale = KryCookQuestCtrlObj::Get(); finale && Alive(finale->Boss()))
            m_Boss.Reset(finale->Boss());
    if (m_Lightning) m_Lightning->Update(dt);
    auto* boss = Vek::VekCast<KryMonsterObj>(m_Boss.Get());
    // A timer at or below -1 means the urn is waiting. The strike sets it to 0.2, which keeps the
    // following updates from starting another one.
    if (Alive(boss) && m_CrushTimer <= -1.0f &&
        (boss->GetState() == DMS_IDLE || boss->GetState() == DMS_MOVE_TO_DEST) &&
        DistSq(this, boss) < kStrikeRange * kStrikeRange) {
        m_CrushTimer = 0.2f;
        const f32 vs = VerticalScale(dungeon);
        // The end points are fixed here, 30 above the urn's position and at the boss's place of
        // this moment.
        m_Lightning = Bolt("Urn Crush", {m_X, m_Y / vs - 30.0f}, {boss->m_X, boss->m_Y / vs}, 100.0f);
        PlayCategoryAt(dungeon, 80, boss->m_X, boss->m_Y);
    }
    if (m_CrushTimer > 0) {
        m_CrushTimer -= dt;
        if (m_CrushTimer < 0) {
            // Crush takes the urn out of the level, which may drop the last other reference; this
            // one keeps the object alive until the call has returned.
            Vek::RefPtr<KryArchUrnObj> hold(this);
            Crush(dungeon, !m_NoMonster, false);
        }
    }
}

// Replaces the urn by its remains. With byOther set, the break sound is left out and the remains
// won't heal the boss. The returned pointer doesn't own the remains, and it is null without a
// level.
KryArchUrnCrashObj* KryArchUrnObj::Crush(KryDungeonBase* dungeon, bool releaseMonster, bool byOther) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryArchUrnCrashObj> debris(new KryArchUrnCrashObj());
    debris->Init(m_Boss.Get(), !byOther, m_X, m_Y);
    dungeon->AddObject(debris.Get(), false);
    if (!byOther) PlayCategoryAt(dungeon, 81, m_X, m_Y);
    if (releaseMonster) {
        Vek::RandomEngine& rng = Vek::GetRandomEngine();
        // Drawn before Init uses the same engine; only the low four bits count, a number from 0 to
        // 15.
        const u32 word = rng.Next();
        Vek::RefPtr<KryMonsterObj> monster(new KryMonsterObj());
        monster->Init(112, u8(word & 15), rng, DMS_APPEAR, false, 0, -100, false, m_X, m_Y);
        if (dungeon->AddObject(monster.Get(), false)) monster->m_DecisionTimer = 0.1f;
    }
    if (auto* fx = Vek::VekCast<KryPartFXObj>(m_PropEffect.Get())) {
        // The effect is cut loose from the urn before it is ended, so it doesn't go on following
        // an object that leaves the level.
        fx->m_Followed.Reset(nullptr);
        fx->m_Following = false;
        fx->Kill();
    }
    m_PropEffect.Reset(nullptr);
    dungeon->RemoveObject(this, 0);
    return debris.Get();
}

void KryArchUrnObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (m_Texture && dungeon)
        m_Texture->DrawSprite(m_X, m_Y / VerticalScale(dungeon), u32(m_Sprite), 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
}

void KryArchUrnObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    m_Texture->DrawSprite(m_X, y, 567, 0, 4, 4, 0, Vek::Color(0xFFFFFFFFu));
    m_Texture->DrawSprite(m_X, y, 568, 0, 2, 2, 0, Vek::Color(0xFFFFFFFFu));
    m_Texture->DrawSprite(m_X, y, 569, 0, 2, 2, 0, Vek::Color(0xFFFFFFFFu));
}

void KryArchUrnObj::RenderFront(VekTime, KryDungeonBase*) { RenderBolt(m_Lightning); }

// ---- remains ----------------------------------------------------------------------------

KryArchUrnCrashObj::KryArchUrnCrashObj() : m_Sprite(564 + s32(Vek::GetRandomEngine().Next() % 3)) {}

KryArchUrnCrashObj::~KryArchUrnCrashObj() = default;

void KryArchUrnCrashObj::Init(KryDungObj* boss, bool heal, f32 x, f32 y) {
    SetPos(x, y);
    m_Flags = 0xD78;
    m_EffectSpeed = Vek::RandFloat(1.2f, 1.45f);
    m_Appear = 0;
    m_Boss.Reset(boss);
    m_Heal = heal ? 1 : 0;
    // Of the 101 possible values 20 pass, so about one in five remains is kept.
    m_Keep = Vek::GetRandomEngine().Next() % 101 < 20 ? 1 : 0;
    m_Effect = KryObj::MakeEffect("effects\\dung_urn_fx.vek");
    // Has to come after m_Flags is assigned above, which would overwrite the bit.
    if (m_Keep) m_Flags |= kDungObjSerializable;
}

bool KryArchUrnCrashObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    // Kept remains are the ones marked for saving, so loaded ones count as kept, and a full
    // m_Appear skips the flash and hop in RenderGround.
    if (ser->IsLoading()) {
        m_Keep = 1;
        m_Appear = 1.0f;
    }
    return true;
}

void KryArchUrnCrashObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    if (m_Lightning) m_Lightning->Update(dt);
    const f32 before = m_Appear;
    if (m_Appear < 1.0f) m_Appear = std::min(1.0f, m_Appear + 5.0f * dt);
    KryDungObj* boss = m_Boss.Get();
    const f32 vs = VerticalScale(dungeon);
    // Holds only in the update where m_Appear crosses 0.2, so one bolt is made. With steps of
    // 0.016 it goes 0.08, 0.16, 0.24, and the third update makes it.
    if (Alive(boss) && m_Heal && !m_Lightning && before < 0.2f && m_Appear >= 0.2f)
        m_Lightning = Bolt("Urn Heal", {boss->m_X, boss->m_Y / vs}, {m_X, m_Y / vs - 30.0f}, 200.0f);
    if (m_Effect) m_Effect->Update(dt * m_EffectSpeed, 0, m_X, m_Y / vs, 0, 1.0f);
    // Kept remains stay in the level and don't get to the removals below.
    if (m_Keep) return;
    if (!m_Heal) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    // A finished effect can still have live particles, so both are checked before the remains may
    // go.
    const bool effectDone = !m_Effect || (m_Effect->IsFinished() && m_Effect->GetParticleCount() == 0);
    // A boss dead before the bolt left has none to send: the remains go
    // once their effect has finished.
    const bool boltDone = m_Lightning ? m_Lightning->m_Reveal >= 1.0f : !Alive(boss) && m_Appear >= 1.0f;
    if (!boltDone || !effectDone) return;
    // The boss is tested again because he may have died while the bolt was under way.
    if (auto* m = Vek::VekCast<KryMonsterObj>(boss); m && Alive(m) && m_Lightning) {
        // Added in u32 so that a u8 count can't wrap, then capped: 9 of 10 becomes 10, and 10 of
        // 10 stays 10.
        m->SetHearts(u8(std::min<u32>(m->GetHearts() + 1u, m->GetFullHearts())), m->GetFullHearts());
        PlayAt(dungeon, "sound_kry\\volume_light_short.ogg", m->m_X, m->m_Y);
    }
    dungeon->RemoveObject(this, 0);
}

void KryArchUrnCrashObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (m_Effect && dungeon) m_Effect->FlushPendingUpdate(0, m_X, m_Y / VerticalScale(dungeon), 0, 1.0f);
}

void KryArchUrnCrashObj::RenderFront(VekTime, KryDungeonBase*) { RenderBolt(m_Lightning); }

void KryArchUrnCrashObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->m_DungeonTexture) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    if (m_Appear < 1.0f) {
        // The flash fades as the remains appear: 255 at first, 127 halfway, gone after a fifth of
        // a second.
        const u32 alpha = u32(255.0f - 255.0f * m_Appear);
        dungeon->m_DungeonTexture->DrawSprite(m_X, y, 567, 0, 2, 2, 0, Vek::Color((alpha << 24) | 0xFFFFFFu));
    }
    if (m_Keep) {
        // A small hop: the sprite is 7.5 up at the halfway point, about 0.1 seconds in, and back
        // on the floor at the end.
        const f32 h = m_Appear < 1.0f ? 7.5f * std::sin(kPi * m_Appear) : 0.0f;
        dungeon->m_DungeonTexture->DrawSprite(m_X, y - h, u32(m_Sprite), 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    }
}
