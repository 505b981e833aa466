// Target picking on the fixture level: the nearest monster and its three
// distances, the pad hover and selection, the nearest target of missiles,
// and the point along the player's path.

#include "engine/core/root/root.h"
#include "game/objects/kry_level_objects.h"
#include "tests/game/dungeon/level_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

// A pickable object with a given answer.
class PickObj : public KryDungObj {
public:
    PickObj(f32 x, f32 y) {
        SetPos(x, y);
        m_Flags = kDungObjHoverable;
    }
    bool IsPickable() override { return m_Pickable; }
    bool IsDamageable() override { return m_Damageable; }
    bool m_Pickable = true, m_Damageable = false;
};

class LevelTargets : public LevelTest {
protected:
    Vek::RefPtr<KryDungeon> Level() {
        Vek::RefPtr<KryDungeon> d = MakeLevel();
        d->UpdateViewRect();
        d->UpdateCamera(0);
        return d;
    }
};

// The player stands at (200, 400).
TEST_F(LevelTargets, NearestMonster) {
    Vek::RefPtr<KryDungeon> d = Level();
    TestMonster* jumping = AddMonster(*d, 399, 400);
    jumping->m_State = DMS_JUMP;
    TestMonster* stone = AddMonster(*d, 200, 250);
    stone->m_State = DMS_STONESKIN;
    TestMonster* hidden = AddMonster(*d, 200, 530);
    hidden->m_MonsterFlags = kMonsterUntargetable;
    d->UpdateNearestMonster(d->GetPlayer());
    EXPECT_EQ(d->m_NearestMonster.Get(), jumping);
    EXPECT_FLOAT_EQ(d->m_NearestMonsterDist, 130);
    EXPECT_FLOAT_EQ(d->m_NearestLiveMonsterDist, 130);
    // A boss counts for the live distance, not for the non-boss one.
    stone->m_MonsterFlags = kMonsterBossMark;
    hidden->m_AcceptsDamage = jumping->m_AcceptsDamage = false;
    d->UpdateNearestMonster(d->GetPlayer());
    EXPECT_FLOAT_EQ(d->m_NearestLiveMonsterDist, 150);
    EXPECT_EQ(d->m_NearestNonBossDist, KryDungeon::kNoMonster);
    // A dead monster alone: only the first distance.
    Vek::RefPtr<KryDungeon> e = Level();
    TestMonster* dead = AddMonster(*e, 300, 400);
    dead->m_State = DMS_DEAD;
    e->UpdateNearestMonster(e->GetPlayer());
    EXPECT_FLOAT_EQ(e->m_NearestMonsterDist, 100);
    EXPECT_EQ(e->m_NearestLiveMonsterDist, KryDungeon::kNoMonster);
    EXPECT_EQ(e->m_NearestNonBossDist, KryDungeon::kNoMonster);
    EXPECT_EQ(e->m_NearestMonster.Get(), nullptr);
    // Without a player nothing is near.
    e->UpdateNearestMonster(nullptr);
    EXPECT_EQ(e->m_NearestMonsterDist, KryDungeon::kNoMonster);
    // Further than 500 units changes no distance.
    dead->SetPos(800, 400);
    dead->m_State = DMS_IDLE;
    e->UpdateNearestMonster(e->GetPlayer());
    EXPECT_EQ(e->m_NearestMonsterDist, KryDungeon::kNoMonster);
    EXPECT_EQ(e->FindNearestMonsterTo(e->GetPlayer()), nullptr);
    dead->SetPos(600, 400);
    EXPECT_EQ(e->FindNearestMonsterTo(e->GetPlayer()), dead);
}

// The pad hovers the pickable object nearest to its pointer; a selection
// stays while it lives and is near, and the next one prefers the candidate
// nearest to where the last one stood.
TEST_F(LevelTargets, PadSelection) {
    m_Game.m_Constants["click_dist_sqr"] = 250000;
    Vek::RefPtr<KryDungeon> d = Level();
    Vek::RefPtr<PickObj> a(new PickObj(300, 400)), b(new PickObj(350, 420)), far(new PickObj(900, 400));
    for (PickObj* o : {a.Get(), b.Get(), far.Get()}) d->AddObject(o, false);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    Vek::VekController pad;
    input.m_ActiveController = &pad;
    input.m_PadInput = 1;
    m_Game.m_PadPointer = Vek::Point2D_f32{360, 400};
    d->UpdatePadHover();
    EXPECT_EQ(d->GetHoveredObject(), b.Get());
    EXPECT_EQ(d->m_PadSelection.Get(), b.Get());
    EXPECT_FLOAT_EQ(d->m_PadSelectionX, 350);
    // A fading pointer hovers nothing.
    m_Game.m_PadPointerFade = 0.6f;
    d->UpdatePadHover();
    EXPECT_EQ(d->GetHoveredObject(), nullptr);
    d->UpdatePadSelection();
    EXPECT_EQ(d->m_PadSelection.Get(), b.Get());
    // Not pickable any more: dropped; the search then takes the one nearest
    // to the last place.
    b->m_Pickable = false;
    d->UpdatePadSelection();
    EXPECT_EQ(d->m_PadSelection.Get(), nullptr);
    d->UpdatePadSelection();
    EXPECT_EQ(d->m_PadSelection.Get(), a.Get());
    // Cinematic mode drops it.
    d->m_CinematicMode = true;
    d->UpdatePadSelection();
    EXPECT_EQ(d->m_PadSelection.Get(), nullptr);
    input.m_ActiveController = nullptr;
}

TEST_F(LevelTargets, NearestTarget) {
    Vek::RefPtr<KryDungeon> d = Level();
    TestMonster* near = AddMonster(*d, 500, 400);
    TestMonster* nearer = AddMonster(*d, 460, 420);
    TestMonster* excluded = AddMonster(*d, 420, 400);
    TestMonster* untargetable = AddMonster(*d, 410, 400);
    untargetable->m_MonsterFlags = kMonsterUntargetable;
    Vek::WeakPtr<KryDungObj> out;
    EXPECT_TRUE(d->FindNearestTarget(out, true, 0, excluded, true, 400, 400, 300));
    EXPECT_EQ(out.Get(), nearer);
    // A damageable pad selection at 0.6 of the radius is passed over; within
    // half the radius it is taken.
    Vek::RefPtr<PickObj> pointed(new PickObj(580, 400));
    pointed->m_Damageable = true;
    d->AddObject(pointed.Get(), false);
    d->SetPadSelection(pointed.Get());
    EXPECT_TRUE(d->FindNearestTarget(out, false, 0, excluded, true, 400, 400, 300));
    EXPECT_EQ(out.Get(), nearer);
    pointed->SetPos(540, 400);
    EXPECT_TRUE(d->FindNearestTarget(out, false, 0, excluded, true, 400, 400, 300));
    EXPECT_EQ(out.Get(), pointed.Get());
    // Monsters' missiles aim at the visible player.
    EXPECT_TRUE(d->FindNearestTarget(out, true, 0, nullptr, false, 900, 400, 10));
    EXPECT_EQ(out.Get(), d->GetPlayer());
    d->m_PlayerInvisible = true;
    EXPECT_FALSE(d->FindNearestTarget(out, true, 0, nullptr, false, 900, 400, 10));
    (void)near;
}

// The fixture path runs 200 - 600 - 1000 along y = 400.
TEST_F(LevelTargets, PointAlongThePlayersPath) {
    Vek::RefPtr<KryDungeon> d = Level();
    auto* player = dynamic_cast<TestPlayer*>(d->m_Player.Get());
    const s32 a = d->GetPathNodeFromPoint(200, 400), b = d->GetPathNodeFromPoint(600, 400);
    const s32 c = d->GetPathNodeFromPoint(1000, 400);
    ASSERT_TRUE(a >= 0 && b > 0 && c > 0);
    player->SetPathPlace(b, c, 0.075f);
    s32 from = -1, to = -1;
    f32 offset = 0;
    Vek::Point2D_f32 p = d->GetPointAlongPlayerPath(80, &from, &to, &offset);
    EXPECT_FLOAT_EQ(p.m_X, 710);
    EXPECT_EQ(from, b);
    EXPECT_EQ(to, c);
    EXPECT_FLOAT_EQ(offset, 110);
    p = d->GetPointAlongPlayerPath(-20, &from, &to, &offset);
    EXPECT_FLOAT_EQ(p.m_X, 610);
    EXPECT_EQ(from, c);
    EXPECT_EQ(to, b);
    // 30 short of the path's end, asked for 40: 10 on from the end node, on
    // its only link.
    player->SetPathPlace(b, c, 0.925f);
    p = d->GetPointAlongPlayerPath(40, &from, &to, &offset);
    EXPECT_FLOAT_EQ(p.m_X, 990);
    EXPECT_FLOAT_EQ(p.m_Y, 400);
    EXPECT_EQ(from, c);
    EXPECT_EQ(to, b);
}

}  // namespace
