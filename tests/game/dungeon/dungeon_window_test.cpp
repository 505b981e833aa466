#include "engine/core/root/root.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using KryTest::TestDungeon;
using KryTest::TestObj;

void SetView(KryDungeonBase& d, f32 w, f32 h) {
    const f32 view[4] = {0, 0, w, h};
    std::copy(view, view + 4, d.m_ViewRect);
}

// On a 1280 x 720 view at zoom 1 with the camera at (2000, 2000) the window
// is columns 0..9 and rows 1..8 of a large enough grid.
TEST(DungeonWindow, ActiveWindowAroundTheView) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->CreateGrid(20, 20);
    SetView(*d, 1280, 720);
    d->m_CameraX = d->m_CameraY = 2000;
    s32 x0, x1, y0, y1;
    d->ComputeActiveWindow(x0, x1, y0, y1);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 9);
    EXPECT_EQ(y0, 1);
    EXPECT_EQ(y1, 8);
    // A positive countdown widens it by the margin; otherwise the margin resets.
    d->m_WindowCountdown = 1;
    d->m_WindowMargin = 800;
    d->ComputeActiveWindow(x0, x1, y0, y1);
    EXPECT_EQ(x1, (640 + 2000 + 800) / 400 + 3);
    d->m_WindowCountdown = -1;
    d->ComputeActiveWindow(x0, x1, y0, y1);
    EXPECT_EQ(d->m_WindowMargin, 300);
    EXPECT_EQ(x1, 9);
    // Clamped to a small grid.
    Vek::RefPtr<TestDungeon> s(new TestDungeon);
    s->CreateGrid(4, 3);
    SetView(*s, 1280, 720);
    s->m_CameraX = s->m_CameraY = 2000;
    s->ComputeActiveWindow(x0, x1, y0, y1);
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(y1, 2);
}

// The first update activates the window's objects; moving the window tells
// the objects of the cells that leave or enter; the steps follow the flags.
TEST(DungeonWindow, UpdatesActivationAndSteps) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->CreateGrid(30, 10);
    SetView(*d, 800, 400);
    d->m_CameraX = 1000;
    d->m_CameraY = 1000;
    Vek::RefPtr<TestObj> near(new TestObj(1100, 1000)), far(new TestObj(11000, 1000));
    Vek::RefPtr<TestObj> player(new TestObj(1200, 1000, 20, kDungObjPlayerStep));
    Vek::RefPtr<TestObj> fast(new TestObj(1300, 1000, 20, kDungObjIgnoreGameSpeed));
    for (TestObj* o : {near.Get(), far.Get(), player.Get(), fast.Get()}) d->AddObject(o, false);
    EXPECT_EQ(near->m_Activated, 0);
    d->m_GameSpeedFactor = 0.5f;
    d->Update(0.1f);
    EXPECT_EQ(near->m_Activated, 1);
    EXPECT_EQ(far->m_Activated, 0);
    EXPECT_EQ(d->m_LevelEvents, 1);
    EXPECT_EQ(near->m_Updates, 1);
    EXPECT_EQ(far->m_Updates, 0);
    EXPECT_FLOAT_EQ(near->m_LastStep, 0.05f);
    EXPECT_FLOAT_EQ(fast->m_LastStep, 0.1f);
    EXPECT_FLOAT_EQ(player->m_LastStep, 0.05f);
    EXPECT_EQ(d->Cell(2, 2).m_ActiveStamp, d->m_LevelClock);
    // Cinematic mode: only objects with 0x1000 get a step.
    d->m_CinematicMode = true;
    d->Update(0.1f);
    EXPECT_EQ(near->m_LastStep, 0);
    EXPECT_FLOAT_EQ(player->m_LastStep, 0.05f);
    d->m_CinematicMode = false;
    Vek::Root::Get()->GetInput().m_InputBlocked = 0;
    // The camera moves far: near leaves, far enters.
    d->m_CameraX = 11000;
    d->Update(0.1f);
    EXPECT_EQ(near->m_Deactivated, 1);
    EXPECT_EQ(far->m_Activated, 1);
    EXPECT_EQ(far->m_Updates, 1);
    // Inserting into an active cell and moving out of the window tell the object.
    Vek::RefPtr<TestObj> late(new TestObj(10900, 1000));
    d->AddObject(late.Get(), false);
    EXPECT_EQ(late->m_Activated, 1);
    d->MoveObject(late.Get(), -8000, 0);
    EXPECT_EQ(late->m_Deactivated, 1);
    d->RemoveObject(far.Get(), 0);
    EXPECT_EQ(far->m_Deactivated, 1);
}

TEST(DungeonWindow, ScreenAndWorldTransforms) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    const f32 view[4] = {100, 50, 1380, 770};
    std::copy(view, view + 4, d->m_ViewRect);
    d->m_CameraX = 3000;
    d->m_CameraY = 2000;
    d->m_VerticalScale = 1.25f;
    d->m_Zoom1 = 0.8f;
    const Vek::Point2D_f32 centre = d->ScreenToWorld(740, 410);
    EXPECT_FLOAT_EQ(centre.m_X, 3000);
    EXPECT_FLOAT_EQ(centre.m_Y, 2000);
    const Vek::Point2D_f32 corner = d->ScreenToWorld(100, 50);
    EXPECT_FLOAT_EQ(corner.m_X, 3000 - 640 / 0.8f);
    EXPECT_FLOAT_EQ(corner.m_Y, 2000 - 360 / 0.8f * 1.25f);
    for (Vek::Point2D_f32 p : {Vek::Point2D_f32(0, 0), {333, 777}, {1380, 50}, {-20, 1000.5f}}) {
        const Vek::Point2D_f32 back = d->WorldToScreen(d->ScreenToWorld(p.m_X, p.m_Y).m_X, d->ScreenToWorld(p.m_X, p.m_Y).m_Y);
        EXPECT_NEAR(back.m_X, p.m_X, 0.01f);
        EXPECT_NEAR(back.m_Y, p.m_Y, 0.01f);
    }
}

// The fixture room in an 800 x 600 view, the cursor on its middle (600, 400).
Vek::RefPtr<TestDungeon> CursorOnTheRoomsMiddle() {
    Vek::Root* root = Vek::Root::Get();
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    KryTest::BuildFixtureRoom(*d);
    SetView(*d, 800, 600);
    d->m_CameraX = 600;
    d->m_CameraY = 400;
    root->m_CursorInWindow = 1;
    root->GetInput().m_CursorX = 400;
    root->GetInput().m_CursorY = 300;
    return d;
}

// The hover search: one hit is hovered (and in range when the level says
// so); among several the front-most that passes the pixel test wins, and is
// in range only when the level says so of it.
TEST(DungeonWindow, HoveredObjects) {
    Vek::Root* root = Vek::Root::Get();
    Vek::RefPtr<TestDungeon> d = CursorOnTheRoomsMiddle();
    Vek::RefPtr<TestObj> behind(new TestObj(600, 390, 20, kDungObjHoverable));
    Vek::RefPtr<TestObj> front(new TestObj(600, 410, 20, kDungObjHoverable));
    Vek::RefPtr<TestObj> other(new TestObj(620, 400, 20, 0));
    for (TestObj* o : {behind.Get(), front.Get(), other.Get()}) d->AddObject(o, false);
    d->UpdateHoveredObject();
    EXPECT_EQ(d->GetHoveredObject(), front.Get());
    EXPECT_EQ(d->GetHoveredInRangeObject(), front.Get());
    d->m_OutOfRange = {front.Get()};
    d->UpdateHoveredObject();
    EXPECT_EQ(d->GetHoveredObject(), front.Get());
    EXPECT_EQ(d->GetHoveredInRangeObject(), nullptr);
    d->m_OutOfRange.clear();
    front->m_HitPixel = false;
    d->UpdateHoveredObject();
    EXPECT_EQ(d->GetHoveredObject(), behind.Get());
    EXPECT_EQ(d->GetHoveredInRangeObject(), behind.Get());
    behind->m_HitBounds = false;
    d->UpdateHoveredObject();
    EXPECT_EQ(d->GetHoveredObject(), front.Get());
    EXPECT_EQ(d->GetHoveredInRangeObject(), front.Get());
    // Cinematic mode and a cursor outside the window clear both.
    d->m_CinematicMode = true;
    d->UpdateHoveredObject();
    EXPECT_EQ(d->GetHoveredObject(), nullptr);
    d->m_CinematicMode = false;
    root->m_CursorInWindow = 0;
    d->UpdateHoveredObject();
    EXPECT_EQ(d->GetHoveredObject(), nullptr);
}

// Two objects under the cursor, one in front of the other: a click acts on
// the one pointed at, and only in reach, never on another in reach behind
// or in front of it (a click on a drop out of reach took the stairs it lay
// on).
TEST(DungeonWindow, OnlyTheObjectPointedAtTakesAClick) {
    Vek::Root* root = Vek::Root::Get();
    Vek::RefPtr<TestDungeon> d = CursorOnTheRoomsMiddle();
    Vek::RefPtr<TestObj> behind(new TestObj(600, 390, 20, kDungObjHoverable));
    Vek::RefPtr<TestObj> front(new TestObj(600, 410, 20, kDungObjHoverable));
    for (TestObj* o : {behind.Get(), front.Get()}) d->AddObject(o, false);
    struct Case {
        const char* m_What;
        bool m_FrontPixel, m_BehindPixel, m_FrontInRange, m_BehindInRange;
        TestObj *m_Hovered, *m_InRange;
    };
    for (const Case& c : {
             Case{"the front one pointed at out of reach", true, true, false, true, front.Get(), nullptr},
             Case{"on no picture, the front one out of reach", false, false, false, true, front.Get(), nullptr},
             Case{"on no picture, the front one in reach", false, false, true, false, front.Get(), front.Get()},
             Case{"the one behind pointed at in reach", false, true, false, true, behind.Get(), behind.Get()},
             Case{"the one behind pointed at out of reach", false, true, true, false, behind.Get(), nullptr},
         }) {
        SCOPED_TRACE(c.m_What);
        front->m_HitPixel = c.m_FrontPixel;
        behind->m_HitPixel = c.m_BehindPixel;
        d->m_OutOfRange.clear();
        if (!c.m_FrontInRange) d->m_OutOfRange.push_back(front.Get());
        if (!c.m_BehindInRange) d->m_OutOfRange.push_back(behind.Get());
        d->UpdateHoveredObject();
        EXPECT_EQ(d->GetHoveredObject(), c.m_Hovered);
        EXPECT_EQ(d->GetHoveredInRangeObject(), c.m_InRange);
    }
    root->m_CursorInWindow = 0;
}

TEST(DungeonWindow, ForcedActiveObjects) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    Vek::RefPtr<TestObj> a(new TestObj), b(new TestObj);
    d->AddForcedActiveObj(a.Get());
    d->AddForcedActiveObj(a.Get());
    d->AddForcedActiveObj(b.Get());
    EXPECT_EQ(d->m_ForcedActive.size(), 2u);
    EXPECT_TRUE(d->IsForcedActiveObj(a.Get()));
    d->RemoveForcedActiveObj(a.Get());
    EXPECT_FALSE(d->IsForcedActiveObj(a.Get()));
    EXPECT_EQ(d->m_ForcedActive.size(), 1u);
    b = nullptr;
    d->Update(0.1f);
    EXPECT_TRUE(d->m_ForcedActive.empty());
}

}  // namespace

namespace {

// The camera follows the aim point of its target; the player is the target.
TEST(DungeonCamera, FollowsTheTarget) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->CreateGrid(10, 10);
    SetView(*d, 800, 600);
    Vek::RefPtr<TestObj> hero(new TestObj(1234.7f, 987.2f));
    d->m_CameraTarget.Reset(hero.Get());
    EXPECT_EQ(d->GetPlayer(), hero.Get());
    d->Update(0.1f);
    EXPECT_EQ(d->m_CameraX, 1234);
    EXPECT_EQ(d->m_CameraY, 987);
    Vek::Point2D_f32 cursor;
    Vek::Root::Get()->GetInput().m_CursorX = 400;
    Vek::Root::Get()->GetInput().m_CursorY = 300;
    d->GetCursorWorldPos(cursor);
    EXPECT_EQ(cursor, Vek::Point2D_f32(1234, 987));
    hero = nullptr;
    EXPECT_EQ(d->GetPlayer(), nullptr);
    d->NotifyStartGame(true);
}

}  // namespace
