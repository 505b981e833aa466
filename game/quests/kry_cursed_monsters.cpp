/*
 * Passes the damage a cursed monster takes on to the monsters linked to it. Link files the pairs
 * into groups keyed by the cursed monster, the hook installed at the end hands that monster's hits
 * to StrikeLinked, and Update drops dead links and then whole groups. Monsters are held by weak
 * pointers, so they may vanish between calls and a null Get must be expected.
 */
#include "game/quests/kry_cursed_monsters.h"

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_swist_obj.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryCursedMonstersCtrlObj, "KryCursedMonstersCtrlObj",
                    Vek::ClassSpec<KryCursedMonstersCtrlObj>().UnnamedOnly().Base<KryDungObj>())

// Left out of radius searches and not tested against the floor; the links
// are not kept with a saved level.
KryCursedMonstersCtrlObj::KryCursedMonstersCtrlObj() {
    m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest;
    KryICursedMonstersCtrl::s_Instance = this;
}

KryCursedMonstersCtrlObj::~KryCursedMonstersCtrlObj() {
    if (KryICursedMonstersCtrl::s_Instance == this) KryICursedMonstersCtrl::s_Instance = nullptr;
}

void KryCursedMonstersCtrlObj::Init(KryDungObj* player) {
    m_Player = player;
    if (player) SetPos(player->m_X, player->m_Y);
}

KryCursedMonstersCtrlObj::Group* KryCursedMonstersCtrlObj::FindGroup(const KryDungObj* source) {
    // A null source matches nothing; without that test it would match a group whose own source has
    // gone, since that weak pointer gives null too.
    for (Group& g : m_Groups)
        if (source && g.m_Source.Get() == source) return &g;
    return nullptr;
}

const KryCursedMonstersCtrlObj::Group* KryCursedMonstersCtrlObj::FindGroup(const KryDungObj* source) const {
    return const_cast<KryCursedMonstersCtrlObj*>(this)->FindGroup(source);
}

bool KryCursedMonstersCtrlObj::IsSource(const KryDungObj* obj) const { return FindGroup(obj) != nullptr; }

bool KryCursedMonstersCtrlObj::IsLinked(KryDungObj* monster, KryDungObj* target) const {
    const Group* g = FindGroup(target);
    if (!g || !monster) return false;
    return std::any_of(g->m_Links.begin(), g->m_Links.end(),
                       [&](const Vek::WeakPtr<KryDungObj>& l) { return l.Get() == monster; });
}

void KryCursedMonstersCtrlObj::Link(KryDungObj* monster, KryDungObj* target) {
    // A monster with a group of its own cannot be linked to another, so links never close into a
    // ring: after Link(a, b), Link(b, a) is refused because b is a source.
    if (!monster || !target || monster == target || IsSource(monster)) return;
    Group* g = FindGroup(target);
    if (!g) {
        Group fresh;
        fresh.m_Source = target;
        if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent()) {
            Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj);
            light->Init(0.5f, -1.0f, 0.5f, 1.0f, Vek::Color(0xB9FF00FFu), false);
            // The groups are lost on saving, so a saved light would come back with no group to put
            // it out.
            light->m_Flags &= ~u32(kDungObjSerializable);
            light->AttachToObj(target, true);
            if (dungeon->AddObject(light.Get(), false)) fresh.m_Light = light.Get();
        }
        m_Groups.push_back(std::move(fresh));
        g = &m_Groups.back();
    }
    g->m_Links.emplace_back(monster);
}

void KryCursedMonstersCtrlObj::StrikeLinked(KryDungObj* monster, const KryDamageRecord& record) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!dungeon || !monster) return;
    // The swings may end monsters (and their groups): strike a copy.
    std::vector<KryDungObj*> targets;
    for (size_t i = m_Groups.size(); i-- > 0;) {
        if (m_Groups[i].m_Source.Get() != monster) continue;
        for (const Vek::WeakPtr<KryDungObj>& l : m_Groups[i].m_Links) {
            KryDungObj* m = l.Get();
            KryIMonster* face = KryAs<KryIMonster>(m);
            if (m && face && face->IsTargetable() && !m->IsDead()) targets.push_back(m);
        }
    }
    // Just the amount is passed on, with zeros for the rest of the record: a hit of 40 strikes
    // each collected monster with 40.
    for (KryDungObj* m : targets)
        KrySwistObj::Strike(dungeon, m, 12, 0x3000, KryDamageRecord{record.m_Amount, 0, 0}, nullptr, 666, 1.0f);
}

void KryCursedMonstersCtrlObj::Update(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Tested before the clean-up below, so the controller goes one update after its last group,
    // and a new one needs its first Link before its first update.
    if (m_Groups.empty()) {
        dungeon->RemoveObject(this, 0.0f);
        return;
    }
    // Backwards, so that erasing entry i leaves the indices still to be visited valid. Dead links
    // go first, or a group holding nothing else would count as filled.
    for (size_t i = m_Groups.size(); i-- > 0;) {
        Group& g = m_Groups[i];
        std::erase_if(g.m_Links, [](const Vek::WeakPtr<KryDungObj>& l) { return !l.Get() || l.Get()->IsDead(); });
        if (g.m_Source.Get() && !g.m_Source.Get()->IsDead() && !g.m_Links.empty()) continue;
        if (auto* light = Vek::VekCast<KryLightFXObj>(g.m_Light.Get())) light->SetDuration(0.0f);
        m_Groups.erase(m_Groups.begin() + std::ptrdiff_t(i));
    }
    if (KryDungObj* player = m_Player.Get()) dungeon->MoveObject(this, player->m_X - m_X, player->m_Y - m_Y);
}

void KryInstallCursedMonsters() {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    // A handler already in place is kept. The controller is looked up on every hit, so the hook
    // may stay installed through levels that have none.
    if (!hooks.m_CursedMonstersHit)
        hooks.m_CursedMonstersHit = [](KryMonsterObj* monster, KryDamageRecord& record) {
            if (KryCursedMonstersCtrlObj* ctrl = KryCursedMonstersCtrlObj::Get()) ctrl->StrikeLinked(monster, record);
        };
}
