#pragma once
// A level for the monster benchmarks: the hero walks a circle in its middle
// and takes no harm, and every object counts as within activation range.

#include "bench/bench_package.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <cmath>

namespace VekBench {

class CirclingHero : public KryPlayerObj {
public:
    CirclingHero() { m_Flags = kDungObjRenderMain; }
    s32 Damage(KryDungObj*, KryDamageRecord&, KryDungeonBase*, f32, f32) override { return 1; }
    bool IsDamageable() override { return true; }
    void Update(VekTime dt, KryDungeonBase* d) override {
        m_Angle += dt * 0.4f;
        const f32 x = 2400 + std::cos(m_Angle) * 600, y = 2000 + std::sin(m_Angle) * 500;
        d->MoveObject(this, x - m_X, y - m_Y);
    }
    f32 m_Angle = 0;
};

class HuntedLevel : public KryDungeonBase {
public:
    HuntedLevel() : KryDungeonBase("bench") {}
    KryDungObj* GetPlayer() override { return m_Hero.Get(); }
    bool IsInActivationRange(KryDungObj*) override { return true; }
    // A floor of w x h cells of 400 units walled round, a path across its
    // middle, and the hero on it.
    void Lay(u32 w, u32 h, KryDungObj* hero) {
        CreateGrid(w, h);
        for (u32 x = 0; x < w; ++x)
            for (u32 y = 0; y < h; ++y) {
                KryDungCell& c = Cell(x, y);
                c.m_CenterOnFloor = c.m_SavedCenter = true;
            }
        const f32 fw = w * 400.0f, fh = h * 400.0f;
        AddWallSegment(-1, -1, 0, fw, 0, 0, 0);
        AddWallSegment(-1, -1, 0, 0, 0, 0, fh);
        AddWallSegment(-1, -1, 0, 0, fh, fw, fh);
        AddWallSegment(-1, -1, 0, fw, fh, fw, 0);
        AddPathSegment(400, 2000, 4400, 2000);
        hero->SetPos(3000, 2000);
        AddObject(hero, false);
        m_Hero = hero;
    }
    Vek::WeakPtr<KryDungObj> m_Hero;
};

// Times the level's frames on the recording device (update, draw, flush)
// after 120 untimed ones, past the monsters' first decisions; the quads of
// the last frame go into the "quads" counter.
inline void TimeHuntedFrames(benchmark::State& state, KryDungeonBase& level) {
    const f32 dt = 1.0f / 60;
    auto frame = [&] {
        level.Update(dt);
        level.Render(dt);
        Vek::Graphics::FlushBatch(false);
    };
    for (int i = 0; i < 120; ++i) {
        BeginRecordedFrame();
        frame();
        Vek::Graphics::EndRendering();
    }
    TimeRecordedFrames(state, frame);
    state.counters["quads"] = double(RecordedQuads());
}

}  // namespace VekBench
