// The level's start (tutorials, gossips, monster removers, the objects told
// that the game starts, the doors, the staff look) and the player entering
// and leaving it.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

#include <cfloat>

namespace {

// Squared, so callers compare with a squared range: 500 units are 250000.
f32 DistSq(const KryDungObj* a, const KryDungObj* b) {
    const f32 dx = a->m_X - b->m_X, dy = a->m_Y - b->m_Y;
    return dx * dx + dy * dy;
}

}  // namespace

// Each step passes null on, so an object with no visual, instance or hierarchy is quietly left
// alone.
void KryDungeon::ApplyHierState(KryDungObj* obj, const char* state, f32 blend) {
    auto* visual = dynamic_cast<KryVisualBaseObj*>(obj);
    Vek::HierHierarchyInstance* inst = visual ? visual->GetHierInst() : nullptr;
    if (Vek::HierHierarchy* h = inst ? inst->GetHierarchy() : nullptr) h->ApplyState(inst, state, blend);
}

// Moves a gossip from state 0 to 1 and returns true only for that change, so a caller can tie
// further gossips to the first raise.
bool KryDungeon::RaiseGossip(u32 id) {
    if (Game().GetGossipState(id) != 0) return false;
    Game().SetGossipState(id, 1);
    return true;
}

// Runs for new and read levels alike. Monster removers do their work before the objects are told,
// so a removed monster neither gets the call nor locks its cards.
void KryDungeon::NotifyStartGame(bool loaded) {
    SetCurrent(this);
    s_PlayerMoved = false;
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeon::NotifyStartGame");
    Vek::Log(Vek::kLogInfo, "Game Was Loaded = %d", loaded ? 1 : 0);
    KryDungeonGame& game = Game();
    auto tutorial = [&game](u32 id, bool when) {
        if (when && !game.IsTutorialSeen(id)) game.ShowTutorial(id, 3.0f);
    };
    // Takes the low four bits as a signed number: 0x12 gives 2 and 0x0F gives -1.
    const s32 tileset = s32(s8(u8(game.GetGameTilesetByte() << 4))) >> 4;
    tutorial(125, game.HasOpenGame() && tileset == 2);
    tutorial(126, game.GetGameCount() == 3);
    tutorial(117, game.GetCharacterClass() == 2);
    tutorial(116, game.GetCharacterClass() == 1);
    // These two depend on the monsters placed in a new level and are not tried again when it is
    // read from a file.
    if (!loaded) {
        // The walk cannot stop early, so after the first match the remaining objects are skipped
        // by a null monster.
        auto findMonster = [this](auto&& test) {
            bool found = false;
            ForEachObject([&](KryDungObj* o) {
                KryIMonster* m = found ? nullptr : KryAs<KryIMonster>(o);
                KryMonsterTypeInfo type;
                if (m && m->GetTypeInfo(type) && test(m, type)) found = true;
            });
            return found;
        };
        // The place found is not used; it matters only that one exists.
        tutorial(124, findMonster([](KryIMonster* m, const KryMonsterTypeInfo& t) {
                     s32 node, link;
                     f32 fraction;
                     return t.m_Kind == 5 && m->GetSpiderSpawnPlace(node, link, fraction);
                 }));
        tutorial(133, findMonster([](KryIMonster*, const KryMonsterTypeInfo& t) {
                     return (t.m_Flags & kMonsterTypeTutorial133) != 0;
                 }));
    }
    s_LevelWasLoaded = loaded;

    const s32 path = game.GetCurrentPathIndex();
    // Strictly past the middle: for a range of 20 to 40 a total of 30 is not enough and 31 is.
    // Without a range the answer is no.
    auto pastMiddle = [&game] {
        f32 start = 0, end = 0;
        return game.GetCurrentPathModRange(start, end) && game.GetTotalMod() > (start + end) / 2;
    };
    // A negative path index counts as the first path here.
    if (game.GetGossipState(11) == 0 && path <= 0 && pastMiddle()) RaiseGossip(11);
    game.UpdateHudLayout();
    // RaiseGossip stands last in the test because it changes state: it may run only once the other
    // conditions hold. The two that follow are raised with it.
    if (game.GetGossipState(14) == 0 && path == 1 && pastMiddle() && RaiseGossip(14)) {
        RaiseGossip(2);
        RaiseGossip(15);
    }
    if (game.GetGossipState(17) == 0 && path == 2 && pastMiddle()) RaiseGossip(17);

    if (!loaded) {
        // The objects are gathered first because RemoveObject must not change the list during a
        // walk over it. The references keep removed objects alive until the loops end.
        std::vector<Vek::RefPtr<KryDungObj>> removers, monsters;
        ForEachObject([&](KryDungObj* o) {
            if (KryAs<KryIMonsterRemover>(o)) removers.emplace_back(o);
        });
        if (!removers.empty()) {
            ForEachObject([&](KryDungObj* o) {
                if (KryAs<KryIMonster>(o)) monsters.emplace_back(o);
            });
            for (const Vek::RefPtr<KryDungObj>& obj : monsters) {
                KryIMonster* m = KryAs<KryIMonster>(obj.Get());
                for (const Vek::RefPtr<KryDungObj>& r : removers) {
                    // A monster that holds card locks is spared unless the remover takes all
                    // monsters.
                    const bool applies =
                        KryAs<KryIMonsterRemover>(r.Get())->RemovesAllMonsters() || m->GetCardLocks().empty();
                    // The edge itself is outside: with a radius of 100, a monster at 99 goes (9801
                    // < 10000) and one at 100 stays.
                    if (!applies || !(DistSq(obj.Get(), r.Get()) < r->m_Radius * r->m_Radius)) continue;
                    KryMonsterTypeInfo type;
                    // A counted monster that is removed must also leave the level's count. The
                    // count stops at zero, and a mismatch there is only logged.
                    if (m->GetTypeInfo(type) && game.IsCurrentLevelAlive() &&
                        (m->GetMonsterFlags() & kMonsterCounted)) {
                        const u32 lid = game.GetMonsterLID(type.m_TypeId);
                        s32 count = 0;
                        if (game.FindMonsterCount(lid, count)) {
                            if (count > 0) {
                                game.SetMonsterCount(lid, count - 1);
                                m->SetMonsterFlags(m->GetMonsterFlags() | kMonsterCountedCleared);
                            } else {
                                Vek::Log(Vek::kLogWarning, "MonsterKilledNotify -> Monster count mismatch (%d)",
                                         s32(lid));
                            }
                        }
                    }
                    // Leaving the loop at once keeps a monster that stands in two removers from
                    // being removed and counted twice.
                    RemoveObject(obj.Get(), 0);
                    break;
                }
            }
            // The removers go as well, so a later save of this level does not contain them.
            for (const Vek::RefPtr<KryDungObj>& r : removers) RemoveObject(r.Get(), 0);
            CollectThingsToClear(nullptr, nullptr);
        }
    }

    // Walks a copy, since NotifyStartGame on an object may add or remove others. Objects added
    // during the loop are not told here.
    std::vector<Vek::RefPtr<KryDungObj>> objects;
    ForEachObject([&objects](KryDungObj* o) { objects.emplace_back(o); });
    for (const Vek::RefPtr<KryDungObj>& o : objects) {
        o->NotifyStartGame(this);
        if (KryIMonster* m = KryAs<KryIMonster>(o.Get()); m && !m->GetCardLocks().empty()) {
            for (u32 card : m->GetCardLocks()) game.LockCard(card);
        } else if (KryAs<KryIDoor>(o.Get())) {
            m_Doors.emplace_back(o.Get());
        }
    }
    if (KryDungObj* player = GetPlayer(); player && game.IsCardSlotted(32, "KryStaffOfLightning"))
        ApplyHierState(player, "staff_el_on", 0.3f);
    game.SetSlottedCardsFlag(game.AnyOpenSlotHoldsUnlockedCard());
    KryDungeonBase::NotifyStartGame(loaded);
    game.NotifyBotLevelStart(this);
}

// FLT_MAX for a missing player or object makes any "less than" range test fail, which
// IsInActivationRange relies on.
f32 KryDungeon::DistanceSqToPlayer(KryDungObj* obj) {
    if (!m_Player || !obj) return FLT_MAX;
    return DistSq(obj, m_Player.Get());
}

// Classes are matched exactly, so a derived class falls through to the general click distance at
// the end. All limits are squared.
bool KryDungeon::IsInActivationRange(KryDungObj* obj) {
    if (!obj) return false;
    using namespace KryClassName;
    // About 663 units.
    if (KryIsExactly(obj, kEntrance)) return m_Player && DistSq(obj, m_Player.Get()) < 440000.0f;
    if (KryIsExactly(obj, kErectus) || KryIsExactly(obj, kDoor))
        return DistanceSqToPlayer(obj) < Game().GetConstant("door_stairs_click_dist_sqr");
    // Monsters have a range of 500 units, and none is in range while the player is invisible.
    if (KryIsExactly(obj, kMonsterCasting) || KryIsExactly(obj, kMonster))
        return !m_PlayerInvisible && m_Player && DistanceSqToPlayer(obj) < 250000.0f;
    return DistanceSqToPlayer(obj) < Game().GetConstant("click_dist_sqr");
}

KryDungObj* KryDungeon::FindTombstone() {
    KryDungObj* found = nullptr;
    ForEachObject([&found](KryDungObj* o) {
        if (!found && KryIsKindOf(o, KryClassName::kPlayerTombstone)) found = o;
    });
    return found;
}

// Makes the player and places it at the portal or the entrance. An existing player is left as it
// is, so a second call changes little more than the camera offset.
void KryDungeon::PlayerEnterLevel(KryDungObj* entrance, KryDungObj* portal, bool first) {
    Vek::Log(Vek::kLogInfo, "KryDungeon::PlayerEnterLevel(portal=%d,first=%d)", portal ? 1 : 0, first ? 1 : 0);
    m_CameraOffsetX = m_CameraOffsetVelocity = 0;
    if (m_Player) {
        Vek::Log(Vek::kLogError, "KryDungeon::PlayerEnterLevel() -> Player object already created..");
        return;
    }
    KryDungeonGame& game = Game();
    // Only level state 4 arrives through the portal. In any other state the portal is closed and
    // forgotten, and the entrance is used.
    if (game.GetLevelState() != 4) {
        if (portal) RemoveObject(portal, 0);
        game.ClearPortalLevel();
        portal = nullptr;
    }
    Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kPlayer);
    KryIPlayer* player = KryAs<KryIPlayer>(made.Get());
    if (!player) {
        Vek::Log(Vek::kLogError, "KryDungeon::PlayerEnterLevel -> no player object");
        return;
    }
    // Set only once the made object is known to be a player, so a failure above leaves the level
    // without one.
    m_Player = made;
    KryIEntrance* e = KryAs<KryIEntrance>(entrance);
    if (!e || portal) {
        player->Init(this, 0, 0, 0);
        if (KryITownPortal* p = KryAs<KryITownPortal>(portal)) {
            // Holds the portal through the arrival call and its own removal.
            Vek::RefPtr<KryDungObj> holdPortal(portal);
            // The map position and the place on the path are both taken from the portal; setting
            // just one would leave them in disagreement.
            m_Player->SetPos(portal->m_X, portal->m_Y);
            s32 from = 0, to = 0;
            f32 fraction = 0;
            p->GetPathPlace(from, to, fraction);
            player->SetPathPlace(from, to, fraction);
            p->OnPlayerArrived(m_Player.Get(), this);
            RemoveObject(portal, 0);
            game.ClearPortalLevel();
        }
    } else {
        player->Init(this, e->GetPathNode(), e->GetEntranceDirection(), first ? -1.1f : 0.0f);
        if (game.IsPortalLevelCurrent()) game.ClearPortalLevel();
    }
    if (!entrance) Vek::Log(Vek::kLogError, "KryDungeon::PlayerEnterLevel -> entry is NULL !!!");
    // Added only after it has its place, since Init and SetPos ran above.
    AddObject(m_Player.Get(), false);
    m_CameraTarget.Reset(m_Player.Get());
    m_Entrance = entrance;
    // With no tombstone in its own level there is nothing left to find, so the game is told that
    // it was found.
    if (game.IsCorpseLevelCurrent() && !FindTombstone()) game.TombstoneFoundNotify();
    if (game.GetCharacterClass() == 0) player->ChooseAttackLook();
}

// Takes the player out and starts the transition. Only an exit of kind 0 advances; any other, or
// none, does not.
void KryDungeon::ExitPlayer(KryDungObj* exit) {
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeon::ExitPlayer");
    if (!m_Player) {
        Vek::Log(Vek::kLogError, "KryDungeon::ExitPlayer -> No player in level");
        return;
    }
    KryDungeonGame& game = Game();
    UntriggerBosses();
    // m_Player still holds the object during the removal and lets go of it afterwards.
    RemoveObject(m_Player.Get(), 0);
    m_Player = nullptr;
    game.SetLevelState(1);
    bool advance = false;
    if (KryIEntrance* e = KryAs<KryIEntrance>(exit); e && e->GetEntranceKind() == 0) {
        // The file name is fixed before the transition starts, while the game still names the
        // level being left.
        if (game.HasOpenGame() && game.IsCurrentLevelAlive())
            m_LevelFileName = "dung\\" + game.GetGameName() + "_" + game.GetCurrentLevelName() + ".dung";
        advance = true;
    }
    game.LowerBarCapCooldowns(0.25f);
    game.StartCrosscutTransition(advance);
}
