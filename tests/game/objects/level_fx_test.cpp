// The hell's figure in its fire pool, flat effects on the floor and spider
// threads on the game level: the figure is pointed at on its sprites above
// its base line only, and a use sinks it once for six seconds (a saved
// sinking figure sinks again from the start); a floor effect follows its
// object until it goes and removes itself after its layers; a thread
// lowers for two and a half seconds, hangs while its spider lives and
// retracts when it is lost, also when that happens while it is lowering.

#include "game/objects/kry_ground_sprite_fx.h"
#include "game/objects/kry_spider_thread.h"
#include "game/objects/kry_terminator_obj.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/record_serializator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace KryTest {
namespace {

class LevelFx : public ObjectsTest {
protected:
    // The figure at (600, 400) with its two body sprites 100 wide and 200
    // high standing on the base line.
    KryTerminatorObj* Figure() {
        auto* figure = new KryTerminatorObj();
        figure->SetPos(600, 400);
        figure->m_Texture = SpriteSheet("figure.tex", 295, {291u, 292u}, 100, 200);
        return Add(figure);
    }
};

TEST_F(LevelFx, TheFigureIsPointedAtOnItsSpritesAboveItsBaseLineOnly) {
    m_Dungeon->m_VerticalScale = 1.0f;
    KryTerminatorObj* figure = Figure();
    ASSERT_TRUE(figure);
    struct Case {
        f32 m_X, m_Y;
        bool m_Hit;
    };
    // The margin of 12 reaches beside and above the sprites, never below the base.
    for (const Case& c : {Case{600, 300, true}, Case{600, 400, true}, Case{600, 401, false}, Case{600, 410, false},
                          Case{660, 300, true}, Case{663, 300, false}, Case{600, 189, true}, Case{600, 187, false}})
        EXPECT_EQ(figure->HitTest(m_Dungeon.Get(), c.m_X, c.m_Y, true, false), c.m_Hit) << c.m_X << "," << c.m_Y;
}

TEST_F(LevelFx, AUseSinksTheFigureOnceOverSixSeconds) {
    KryTerminatorObj* figure = Figure();
    ASSERT_TRUE(figure);
    // Pointing alone only outlines it.
    PointAt(600, 300);
    Frames(0.05f, 10);
    EXPECT_TRUE(figure->m_Hovered);
    EXPECT_FLOAT_EQ(figure->m_Timer, -2.0f);
    // The use starts the timer at -1 and it runs in the same frame.
    ClickOn(figure);
    EXPECT_NEAR(figure->m_Timer, -0.95f, 1e-5f);
    Step(figure, 0.05f, 1);
    EXPECT_FALSE(figure->m_Hovered) << "no outline once used";
    Step(figure, 0.45f, 2);
    EXPECT_NEAR(figure->m_Timer, 0.0f, 1e-5f);
    Step(figure, 0.5f, 20);
    EXPECT_FLOAT_EQ(figure->m_Timer, 6.0f) << "it stays sunk";
    EXPECT_TRUE(figure->IsInGrid());
    PointAt(600, 300);
    Frames(0.05f, 4);
    ClickOn(figure);
    EXPECT_FLOAT_EQ(figure->m_Timer, 6.0f) << "a second use does nothing";
    EXPECT_FALSE(figure->m_Hovered);
}

TEST_F(LevelFx, AFiguresRecordSinksItAgainFromTheStartAndRefusesNoTime) {
    KryTerminatorObj* figure = Figure();
    ASSERT_TRUE(figure);
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case {
        f32 m_Saved, m_Loaded;
    };
    for (const Case& c : {Case{-2, -2}, Case{-1, -1}, Case{3.5f, 0}, Case{6, 0}, Case{nan, -2}, Case{40, -2}}) {
        figure->m_Timer = c.m_Saved;
        VekTest::RecordSerializator out(false);
        ASSERT_TRUE(figure->Serialize(&out, m_Dungeon.Get()));
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data = out.m_File->m_Data;
        Vek::RefPtr<KryTerminatorObj> back(new KryTerminatorObj());
        ASSERT_TRUE(back->Serialize(&in, m_Dungeon.Get()));
        EXPECT_FLOAT_EQ(back->m_Timer, c.m_Loaded) << c.m_Saved;
    }
}

TEST_F(LevelFx, AFloorEffectFollowsItsObjectUntilItGoesAndEndsAfterItsLayers) {
    KryMonsterObj* m = Place(101, 500, 400, 3);
    ASSERT_TRUE(m);
    auto* fx = new KryGroundSpriteFXObj();
    KryGroundSpriteFXObj::Layer layer;
    layer.m_FadeInLength = 0.25f;
    layer.m_FadeOutStart = 0.5f;
    layer.m_FadeOutLength = 0.5f;
    fx->AddLayer(layer);
    fx->m_RemoveWhenDone = true;
    fx->Follow(m);
    EXPECT_EQ(fx->GetPos(), Vek::Point2D_f32(500, 399));
    ASSERT_TRUE(Add(fx));
    Vek::RefPtr<KryGroundSpriteFXObj> hold(fx);
    m_Dungeon->MoveObject(m, 100, 20);
    Step(fx, 0.1f, 1);
    const Vek::Point2D_f32 aim = m->GetAimPos();
    EXPECT_EQ(fx->GetPos(), Vek::Point2D_f32(aim.m_X, aim.m_Y - 5.0f));
    Remove(m);
    Step(fx, 0.1f, 1);
    EXPECT_FALSE(fx->m_Following);
    EXPECT_EQ(fx->GetPos(), Vek::Point2D_f32(aim.m_X, aim.m_Y - 5.0f)) << "it stays where the object went";
    Step(fx, 0.1f, 7);
    EXPECT_TRUE(fx->IsInGrid()) << "0.9 s of its layer's 1.0";
    Step(fx, 0.1f, 2);
    EXPECT_FALSE(fx->IsInGrid());

    // Without layers it goes at its first update.
    auto* empty = new KryGroundSpriteFXObj();
    empty->m_RemoveWhenDone = true;
    empty->SetPos(300, 400);
    ASSERT_TRUE(Add(empty));
    Step(empty, 0.01f, 1);
    EXPECT_TRUE(All<KryGroundSpriteFXObj>().empty());
}

TEST_F(LevelFx, AThreadLowersHangsWhileItsSpiderLivesAndRetractsWhenItIsLost) {
    struct Case {
        // When the spider goes, seconds after the thread came; it hangs
        // from 2.5 s on.
        f32 m_LostAt;
    };
    for (const Case& c : {Case{3.0f}, Case{1.0f}}) {
        SCOPED_TRACE(c.m_LostAt);
        KryMonsterObj* spider = Place(609, 500, 400, 3);
        ASSERT_TRUE(spider);
        m_Dungeon->AddSpiderThreadToObj(spider, {0, -30});
        std::vector<KrySpiderThreadObj*> threads = All<KrySpiderThreadObj>();
        ASSERT_EQ(threads.size(), 1u);
        KrySpiderThreadObj* thread = threads[0];
        Vek::RefPtr<KrySpiderThreadObj> hold(thread);
        EXPECT_EQ(thread->GetPos(), Vek::Point2D_f32(500, 399));
        m_Dungeon->MoveObject(spider, 40, 0);
        f32 t = 0;
        auto until = [&](f32 end) {
            for (; t < end - 1e-4f; t += 0.1f) Step(thread, 0.1f, 1);
        };
        until(c.m_LostAt);
        EXPECT_EQ(thread->GetPos(), Vek::Point2D_f32(540, 399)) << "it goes along";
        Remove(spider);
        if (c.m_LostAt < 2.5f) {
            until(2.3f);
            EXPECT_EQ(thread->m_Phase, 0) << "a lowering thread lowers on";
        }
        int steps = 0;
        for (; thread->m_Phase != 2 && steps < 10; ++steps) Step(thread, 0.1f, 1);
        EXPECT_EQ(thread->m_Phase, 2);
        EXPECT_LE(steps, c.m_LostAt < 2.5f ? 4 : 1);
        // 0.8 s to retract: halfway it is half as long and half as clear.
        Step(thread, 0.1f, 4);
        f32 length = 0, alpha = 0;
        thread->GetLook(length, alpha);
        EXPECT_NEAR(alpha, 0.5f, 1e-4f);
        EXPECT_NEAR(length, 0.5f, 1e-4f);
        EXPECT_TRUE(thread->IsInGrid());
        Step(thread, 0.1f, 5);
        EXPECT_FALSE(thread->IsInGrid());
        OnlyHero();
    }
}

TEST_F(LevelFx, AThreadRecordReadsBackWithItsSpider) {
    KryMonsterObj* spider = Place(609, 500, 400, 3);
    ASSERT_TRUE(spider);
    m_Dungeon->AddSpiderThreadToObj(spider, {4, -30});
    KrySpiderThreadObj* thread = All<KrySpiderThreadObj>().at(0);
    thread->m_Clock = 0.75f;
    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    std::vector<KrySpiderThreadObj*> back = All<KrySpiderThreadObj>(loaded.Get());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->m_Anchor, Vek::Point2D_f32(4, -30));
    EXPECT_FLOAT_EQ(back[0]->m_Clock, 0.75f);
    EXPECT_TRUE(Vek::VekCast<KryMonsterObj>(back[0]->m_Object.Get()));
    loaded->ClearAllObjects();
}

}  // namespace
}  // namespace KryTest
