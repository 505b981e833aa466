/*
 * Links monsters to a cursed one, draws the links as beams and passes hits on the cursed monster
 * along them. The shared state is the list of groups, which hold their monsters weakly, so one
 * that has gone reads as null until Update sweeps it out. A hit comes in through the monsters'
 * hook to StrikeLinked, which sets the link's flash; Update moves the link's values on, and
 * RenderGround turns them into length, colour and shake. An update that finds no groups removes
 * the controller, so the first link must be added before the controller is updated.
 */
#include "game/spells/kry_cursed_monsters.h"

#include "engine/core/root/noise.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/particle_io.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_skill_bubble.h"
#include "game/objects/kry_swist_obj.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryCursedMonstersCtrlObj, "KryCursedMonstersCtrlObj",
                    Vek::ClassSpec<KryCursedMonstersCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// A universal card parameter of the kind is active.
bool ParamActive(u32 kind) {
    // With no game running a parameter counts as inactive, so callers need no check of their own.
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game && game->m_PassiveBonus.Int(kind) != 0;
}

// The wider test is used for the cursed monster: its beams start to fade while it is still
// disappearing, but a linked monster's beam fades only once that monster is hidden. An object that
// is not a monster never counts as hidden.
bool Hidden(KryDungObj* o, bool orDisappearing) {
    const auto* m = Vek::VekCast<KryMonsterObj>(o);
    return m && (m->m_State == DMS_HIDDEN || (orDisappearing && m->m_State == DMS_DISAPPEAR));
}

// A dead object still in the level.
bool Dead(KryDungObj* o) { return o && o->IsDead(); }

}  // namespace

KryCursedMonstersCtrlObj::KryCursedMonstersCtrlObj() {
    m_Flags = 0x960;
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\dung_link.tex"), true);
    m_LinkTexture = t;
    // The member has taken its own reference by now, so the one that came with GetResource can be
    // given up. Releasing before the assignment could free the texture.
    if (t) t->Release();
}

KryCursedMonstersCtrlObj::~KryCursedMonstersCtrlObj() = default;

// The result points into m_Groups and holds only until a group is added or erased.
KryCurseGroup* KryCursedMonstersCtrlObj::GroupOf(const KryDungObj* source) {
    for (KryCurseGroup& g : m_Groups)
        if (g.m_Source.Get() == source) return &g;
    return nullptr;
}

void KryCursedMonstersCtrlObj::BindToPlayer(KryDungObj* object) {
    auto* player = Vek::VekCast<KryPlayerObj>(object);
    // An object that is not a player clears the link and leaves the controller where it is.
    m_Player.Reset(player);
    if (!player) return;
    const Vek::Point2D_f32 p = player->GetRenderPos();
    SetPos(p.m_X, p.m_Y);
}

bool KryCursedMonstersCtrlObj::IsSource(const KryDungObj* object) const {
    return object && std::any_of(m_Groups.begin(), m_Groups.end(),
                                 [object](const KryCurseGroup& g) { return g.m_Source.Get() == object; });
}

bool KryCursedMonstersCtrlObj::HasLink(const KryDungObj* monster, const KryDungObj* source) const {
    for (const KryCurseGroup& g : m_Groups) {
        if (g.m_Source.Get() != source) continue;
        // The search ends with the first group of this source, as AddLink keeps a single group for
        // each.
        return std::any_of(g.m_Links.begin(), g.m_Links.end(),
                           [monster](const KryCurseLink& l) { return l.m_Monster.Get() == monster; });
    }
    return false;
}

bool KryCursedMonstersCtrlObj::IsLinkedOrSource(const KryDungObj* monster) const {
    // Needed because an expired weak pointer also reads as null, and a null monster would match
    // it.
    if (!monster) return false;
    for (const KryCurseGroup& g : m_Groups) {
        if (g.m_Source.Get() == monster) return true;
        for (const KryCurseLink& l : g.m_Links)
            if (l.m_Monster.Get() == monster) return true;
    }
    return false;
}

void KryCursedMonstersCtrlObj::AddLink(KryDungObj* monster, KryDungObj* source) {
    // Refusing a source as the linked end keeps two cursed monsters from being linked to each
    // other, which could send a hit back and forth. A linked monster may still become a source
    // later, and then passes on what it receives. An existing link is not looked for here; HasLink
    // answers that, and a second link for the same pair would repeat the hit twice.
    if (!monster || !source || IsSource(monster)) return;
    const bool interrupt = ParamActive(123);
    KryCurseGroup* group = GroupOf(source);
    if (!group) {
        m_Groups.emplace_back();
        group = &m_Groups.back();
        group->m_Source.Reset(source);
        Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj());
        light->Init(0.5f, -1.0f, 0.5f, 1.0f, Vek::Color(0xB9FF00FFu), false);
        // Serialize stores no reference to the light, so a saved light would load with no group
        // pointing at it.
        light->m_Flags &= ~u32(kDungObjSerializable);
        light->AttachToObj(source, true);
        group->m_Light.Reset(light.Get());
        if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent()) dungeon->AddObject(light.Get(), false);
        // The source's cast is interrupted only when its group is made, not again with each
        // further link.
        if (interrupt) InterruptCast(source);
    }
    if (interrupt) InterruptCast(monster);
    KryCurseLink link;
    link.m_Monster.Reset(monster);
    group->m_Links.push_back(link);
}

void KryCursedMonstersCtrlObj::InterruptCast(KryDungObj* object) {
    auto* monster = Vek::VekCast<KryMonsterObj>(object);
    if (!monster || !(monster->m_Status & kMnstHasSkills) || monster->m_State != DMS_CASTING) return;
    auto* cast = Vek::VekCast<KryMonsterCastingObj>(monster->m_CastingObj.Get());
    if (!cast || cast->AreBubblesDone(false)) return;
    // Slots can be empty, so a null bubble is skipped and does not end the search. One call
    // finishes at most one bubble.
    for (u32 i = 0; i < KryMonsterCastingObj::kMaxBubbles; ++i) {
        KrySkillBubble* bubble = cast->m_Bubbles[i].Get();
        if (bubble && !bubble->m_Finished) {
            cast->FinishBubble(1, i);
            return;
        }
    }
}

bool KryCursedMonstersCtrlObj::StrikeLinked(KryDungObj* monster, const KryDamageRecord& damage) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!dungeon) return false;
    const u32 flags = ParamActive(111) ? 0x203000u : 0x3000u;
    KryDamageRecord record;
    // Only the amount is carried over; the rest of the incoming record does not reach the linked
    // monsters.
    record.m_Amount = damage.m_Amount;
    for (size_t g = m_Groups.size(); g-- > 0;) {
        if (m_Groups[g].m_Source.Get() != monster) continue;
        for (KryCurseLink& link : m_Groups[g].m_Links) {
            auto* linked = Vek::VekCast<KryMonsterObj>(link.m_Monster.Get());
            if (!linked || !linked->CanBeTargeted() || linked->IsDead()) continue;
            KrySwistObj::Strike(dungeon, linked, 12, flags, record, nullptr, 666, 1.0f);
            // At 2 a second this flash lasts a quarter of a second.
            link.m_Flash = 0.5f;
        }
    }
    return false;
}

void KryCursedMonstersCtrlObj::FollowPlayer(KryDungeonBase* dungeon) {
    KryDungObj* player = dungeon->GetPlayerObj();
    if (!player) return;
    const Vek::Point2D_f32 p = player->GetPos();
    // MoveObject takes an offset, not a place, and is used while the level's grid holds the
    // controller; outside the grid the position can be set directly.
    if (IsInGrid())
        dungeon->MoveObject(this, p.m_X - m_X, p.m_Y - m_Y);
    else
        SetPos(p.m_X, p.m_Y);
    m_Player.Reset(player);
}

void KryCursedMonstersCtrlObj::NotifyStartGame(KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->GetPlayerObj()) return;
    FollowPlayer(dungeon);
    BindToPlayer(dungeon->GetPlayerObj());
}

void KryCursedMonstersCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    if (m_Groups.empty()) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    // Runs backward so that erasing group g does not shift the groups still to be visited.
    for (size_t g = m_Groups.size(); g-- > 0;) {
        KryCurseGroup& group = m_Groups[g];
        // This drops links whose monster object no longer exists. One that is dead but still in
        // the level keeps its link, so that the beam can draw back.
        std::erase_if(group.m_Links, [](const KryCurseLink& l) { return !l.m_Monster.Get(); });
        KryDungObj* source = group.m_Source.Get();
        for (KryCurseLink& link : group.m_Links) {
            KryDungObj* linked = link.m_Monster.Get();
            if (source && linked) {
                // From 20 the life takes 3.8 s to reach 1 and another 0.2 s to reach 0; the beam
                // shortens only in that last part.
                if (Dead(source) || Dead(linked)) link.m_Life -= 5.0f * dt;
                if (Hidden(linked, false) || Hidden(source, true))
                    link.m_Visibility = std::max(0.0f, link.m_Visibility - 3.0f * dt);
                else
                    link.m_Visibility = std::min(1.0f, link.m_Visibility + 3.0f * dt);
            }
            // Reaches 0 after 3 s and goes on below it; RenderGround reads a negative value as
            // fully grown.
            link.m_Grow -= dt / 3.0f;
            link.m_Flash = std::max(0.0f, link.m_Flash - 2.0f * dt);
        }
        if (source && !group.m_Links.empty()) continue;
        if (auto* light = Vek::VekCast<KryLightFXObj>(group.m_Light.Get())) {
            // The light was made to follow the source, so it is ended and detached here, before
            // the group's pointer to it is lost.
            light->SetDuration(0);
            light->m_Target.Reset(nullptr);
            light->m_Follow = false;
        }
        m_Groups.erase(m_Groups.begin() + std::ptrdiff_t(g));
    }
    FollowPlayer(dungeon);
}

void KryCursedMonstersCtrlObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    if (m_Groups.empty() || !dungeon) return;
    const f32 vs = VerticalScale(dungeon);
    Vek::Graphics::SetTexture(m_LinkTexture ? m_LinkTexture->GetDeviceTexture() : nullptr);
    Vek::Graphics::SetBlendMode(1);
    const f32 w = m_LinkTexture && m_LinkTexture->GetWidth() ? f32(m_LinkTexture->GetWidth()) : 16.0f;
    for (const KryCurseGroup& group : m_Groups) {
        KryDungObj* source = group.m_Source.Get();
        if (!source) continue;
        const Vek::Point2D_f32 s = source->GetPos();
        for (const KryCurseLink& link : group.m_Links) {
            KryDungObj* linked = link.m_Monster.Get();
            if (!linked) continue;
            const Vek::Point2D_f32 m = linked->GetRenderPos();
            // The unit vector points from the linked monster to the cursed one.
            const Vek::Point2D_f32 u = Unit(s.m_X - m.m_X, s.m_Y - m.m_Y);
            // 28.5 units short of the linked monster.
            const Vek::Point2D_f32 e{m.m_X + 28.5f * u.m_X, m.m_Y + 28.5f * u.m_Y};
            // Share of the full length, measured from the cursed monster. A failing life comes
            // before growth: life 0.5 gives half the beam, and with full life a growth value of
            // 0.25 gives three quarters.
            const f32 k = link.m_Life < 1.0f ? std::max(0.0f, link.m_Life) : link.m_Grow >= 0 ? 1.0f - link.m_Grow : 1.0f;
            Vek::Point2D_f32 far{s.m_X + (e.m_X - s.m_X) * k, s.m_Y + (e.m_Y - s.m_Y) * k};
            Vek::Point2D_f32 near{s.m_X - 10.0f * u.m_X, s.m_Y - 10.0f * u.m_Y};
            const f32 alpha = std::clamp(std::min(1.0f - link.m_Grow, 1.0f) * link.m_Visibility, 0.0f, 1.0f);
            // A fresh flash of 0.5 makes the sine 1 and takes all the blue out, so the beam turns
            // from magenta to red and comes back as the flash falls to 0.
            const f32 blue = std::clamp(1.0f - std::sin(kPi * link.m_Flash), 0.0f, 1.0f);
            const Vek::Color color((u32(alpha * 255.0f) << 24) | 0xFF0000u | u32(blue * 255.0f));
            if (link.m_Flash > 0) {
                const f32 a = Vek::PerlinNoise3D(link.m_Flash + far.m_Y, 50.5f * link.m_Flash, near.m_X);
                const f32 b = Vek::PerlinNoise3D(0.3f - 40.33f * link.m_Flash, link.m_Flash + 0.2f,
                                                 20.5f * link.m_Flash + 0.1f);
                // Both ends move by the same offset, so the beam shakes without turning and the
                // direction u still fits it.
                for (Vek::Point2D_f32* p : {&far, &near}) *p = {p->m_X + 5.0f * a, p->m_Y + 2.5f * b};
            }
            // The far end decides for the whole beam: if it is off the floor, nothing of this link
            // is drawn.
            if (!dungeon->IsPointOnFloor(far.m_X, far.m_Y)) continue;
            KryDungeon::DrawTexturedBeam(m_LinkTexture.Get(), color, vs, near, far, u, {u.m_Y * w, -u.m_X * w},
                                         dungeon->m_LevelClock);
        }
    }
}

bool KryCursedMonstersCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    u32 groups = u32(m_Groups.size());
    if (!io.U32(groups).Ok()) return false;
    // Each group takes at least eight bytes, each link four.
    if (io.Loading()) {
        // The count is tested before the vector is sized, so a damaged save cannot ask for a huge
        // allocation. The eight bytes are a group's source reference and its link count.
        if (groups > 4096 || !io.Fits(groups, 8)) return false;
        m_Groups.assign(groups, KryCurseGroup{});
    }
    for (KryCurseGroup& g : m_Groups) {
        if (!SerializeRef(dungeon, ser, g.m_Source)) return false;
        u32 links = u32(g.m_Links.size());
        if (!io.U32(links).Ok()) return false;
        if (io.Loading()) {
            if (links > 4096 || !io.Fits(links, 4)) return false;
            // Only the monsters are stored. Life, visibility, flash and growth start from their
            // defaults, so after a load the beams grow out anew.
            g.m_Links.assign(links, KryCurseLink{});
        }
        for (KryCurseLink& l : g.m_Links)
            if (!SerializeRef(dungeon, ser, l.m_Monster)) return false;
    }
    return SerializeRef(dungeon, ser, m_Player);
}

void KryInstallCursedMonsters() {
    KryMonsterHooks& h = KryGetMonsterHooks();
    // The controller is looked up at each call because it comes and goes with the curses; while
    // there is none, hits are not repeated and no cast is vetoed.
    Vek::SetHookIfEmpty(h.m_CursedMonstersHit, +[](KryMonsterObj* monster, KryDamageRecord& record) {
        if (KryCursedMonstersCtrlObj* c = KryCursedMonstersCtrlObj::Get()) c->StrikeLinked(monster, record);
    });
    Vek::SetHookIfEmpty(h.m_CursedMonstersVetoCast, +[](KryMonsterObj* monster) {
        KryCursedMonstersCtrlObj* c = KryCursedMonstersCtrlObj::Get();
        return c && c->IsLinkedOrSource(monster);
    });
}
