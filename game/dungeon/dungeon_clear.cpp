// The things left to clear on a level: counted into the current level's
// clean-sweep counter, listed (names and places) for the HUD's hint panel,
// and stepped down and up as the objects stop or start counting.

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>

namespace {

// Runs the level's objects through one ordered chain of class checks and turns the first match
// into a ClearEntry saying whether it counts, what it is called and where it is.
// CollectThingsToClear uses that either to fill the caller's lists or, without a name list, to
// rebuild the counter from zero. DecLevelClearCount and AddLevelClearCount then move the same
// counter, which KryDungeonGame holds, without walking the objects again. These methods do nothing
// unless there is a character and the current level is alive.
struct ClearEntry {
    bool m_Counts = false;
    VekString m_Name;
    bool m_HasName = false;
    bool m_HasPoint = false;
    Vek::Point2D_f32 m_Point;
};

const VekString& Text(const char* id) { return Vek::Root::Get()->GetString(VekString(id)); }

// The first row of the table of things to clear that the object matches;
// the names only when they are wanted.
ClearEntry Classify(KryDungeon& d, KryDungObj* o, bool names) {
    ClearEntry e;
    // Writes the whole entry, so a row that needs another point or no name has to overwrite those
    // fields after calling it.
    auto set = [&](const VekString& name, bool point = true) {
        e.m_Counts = true;
        if (names) e.m_Name = name;
        e.m_HasName = true;
        e.m_HasPoint = point;
        e.m_Point = o->GetPos();
    };
    if (KryIMonster* m = KryAs<KryIMonster>(o)) {
        const bool hidden = m->GetState() == DMS_HIDDEN || (m->GetMonsterFlags() & kMonsterUntargetable);
        auto name = [&](bool held) -> VekString {
            if (!names) return VekString();
            if (!held) return m->GetName();
            const VekString own = m->GetName();
            return Vek::FormatText(Text("kry_csc_monst_holder"), 2, own, Text("kry_csc_monst_hidden"));
        };
        if (o->IsDead()) {
            // A dead monster still counts while in this one state; its name then depends on the
            // untargetable flag alone, and its point stays its own position.
            if (m->GetState() != DMS_DEAD_PRE_EXP) return e;
            set(name((m->GetMonsterFlags() & kMonsterUntargetable) != 0));
            return e;
        }
        set(name(hidden));
        s32 node = -1, link = -1;
        f32 t = 0;
        // A hidden monster with a spawn place is shown on its path link instead of at its own
        // position. The indices are tested for negatives before the cast to size_t, which would
        // turn -1 into a huge value.
        if (hidden && m->GetSpiderSpawnPlace(node, link, t) && node >= 0 && size_t(node) < d.m_PathNodes.size()) {
            const KryPathNode& from = d.m_PathNodes[size_t(node)];
            if (link >= 0 && size_t(link) < from.m_Links.size() &&
                from.m_Links[size_t(link)].m_Target < d.m_PathNodes.size()) {
                const KryPathNode& to = d.m_PathNodes[from.m_Links[size_t(link)].m_Target];
                // Linear step along the link: from (100, 200) to (300, 200) with t 0.25 gives
                // (150, 200).
                e.m_Point = {f32(from.m_X) + f32(to.m_X - from.m_X) * t, f32(from.m_Y) + f32(to.m_Y - from.m_Y) * t};
            }
        }
        return e;
    }
    // From here on a class match returns even when the object does not count, so later rows never
    // see an opened container.
    if (KryIContainer* c = KryAs<KryIContainer>(o)) {
        if (!c->IsOpened()) set(Text(c->GetContainerKind() > 3 ? "kry_csc_chest" : "kry_csc_barrel"));
        return e;
    }
    if (KryIAvalanche* a = KryAs<KryIAvalanche>(o)) {
        if (a->IsActive()) set(Text("kry_csc_gargoyle"));
        return e;
    }
    if (KryICursedChest* c = KryAs<KryICursedChest>(o)) {
        if (!c->IsClosed()) set(Text("kry_csc_cursed"));
        return e;
    }
    KryIClearThing* thing = KryAs<KryIClearThing>(o);
    if (thing && thing->GetClearKind() == KryIClearThing::kSarcophagus) {
        if (o->m_Flags & kDungObjHoverable) set(Text("kry_csc_sarco"));
        return e;
    }
    if (KryIPrizeStand* s = KryAs<KryIPrizeStand>(o)) {
        if (s->IsConsumed()) return e;
        const u8 kind = s->GetStandKind();
        const char* name = kind <= 2                  ? "kry_csc_bookbase"
                           : kind >= 20 && kind <= 22 ? "kry_csc_tome"
                           : kind >= 10 && kind <= 12 ? "kry_csc_shrine"
                                                      : nullptr;
        set(name ? Text(name) : VekString());
        // A stand of another kind, such as 5, still counts and has a point but no name; set() has
        // just claimed one, so this must follow it.
        e.m_HasName = name != nullptr;
        return e;
    }
    if (KryIDrop* drop = KryAs<KryIDrop>(o)) {
        set(drop->GetPickUpText());
        return e;
    }
    if (thing && thing->GetClearKind() == KryIClearThing::kStolenCard) {
        set(Text("pick_up_stolen"));
        return e;
    }
    if (thing && thing->GetClearKind() == KryIClearThing::kSparkSummon) {
        set(Text("kry_csc_summoned"), false);
        return e;
    }
    if (KryILob* lob = KryAs<KryILob>(o)) {
        if (lob->GetLobKind() == 4) set(Text("kry_csc_spore"));
        return e;
    }
    if (KryIErectus* erectus = KryAs<KryIErectus>(o)) {
        if (erectus->GetMode() == 1) set(Text("kry_csc_erectus"));
        return e;
    }
    return e;
}

}  // namespace

void KryDungeon::CollectThingsToClear(std::vector<VekString>* names, std::vector<Vek::Point2D_f32>* points) {
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.IsCurrentLevelAlive()) return;
    // AddLevelClearCount adds to the present value, so without this reset a recount of 7 objects
    // over a counter of 7 would give 14.
    if (!names && game.HasAllocation()) game.SetCleanSweepCounter(0);
    s32 total = 0;
    ForEachObject([&](KryDungObj* o) {
        const ClearEntry e = Classify(*this, o, names != nullptr);
        if (!e.m_Counts) return;
        ++total;
        if (!names) return;
        // The two lists are not parallel: an entry may add a name without a point or a point
        // without a name.
        if (e.m_HasName) names->push_back(e.m_Name);
        if (points && e.m_HasPoint) points->push_back(e.m_Point);
    });
    if (!names) AddLevelClearCount(total);
}

void KryDungeon::DecLevelClearCount() {
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.IsCurrentLevelAlive() || !game.HasAllocation()) return;
    const s32 before = game.GetCleanSweepCounter();
    // Never below 0: a count that already reached 0 stays there.
    if (before <= 0) return;
    const s32 c = before - 1;
    game.SetCleanSweepCounter(c);
    // The notification is tried only on the step from 1 to 0, and a false result skips the
    // achievement and the effect.
    if (c != 0 || !game.AddLevelClearNotification()) return;
    if (LumAchievManager* achievements = LumAchievManager::Get()) achievements->AddProgress(44, 1);
    game.AddSwipeEffect(Vek::Color(0xffff7814u));
}

s32 KryDungeon::AddLevelClearCount(s32 n) {
    KryDungeonGame& game = Game();
    if (n == 0 || !game.HasCharacter() || !game.IsCurrentLevelAlive() || !game.HasAllocation()) return 0;
    // A negative n is clamped: 3 with n = -5 gives 0. Reaching 0 here raises no notification.
    const s32 c = std::max(0, game.GetCleanSweepCounter() + n);
    game.SetCleanSweepCounter(c);
    return c;
}
