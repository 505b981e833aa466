// The in-dungeon HUD's frame on the recording device, with the game's own
// packages: the HUD layer's update and draw with the lower bar shown (both
// orbs with their liquids, three cards in the slots, the experience bar),
// the counters, the top band and the menu button, while the hero loses and
// regains health and mana every few frames so that the orbs keep moving.

#include "bench/bench_game.h"
#include "engine/graphics/transforms.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Vek;

struct Hud {
    Hud() {
        if (!VekBench::StartGame(VEK_PROGRAM_FOLDER, m_Game, m_Hero)) return;
        s32 slot = 0;
        for (u32 id : {0u, 1u, 4u})
            if (IKryCard* card = m_Hero->CreateCard(id)) m_Hero->SetCardSlot(slot++, card, nullptr, 0, true, false);
        m_Layer = new KryGUILayer("KryGUI");
        m_Layer->m_TownMode = false;
        if (KryGUILowerBar* bar = KryGUILowerBar::Get()) bar->Show(0);
        // Past the bar's and the counters' fade-ins.
        for (int i = 0; i < 240; ++i) {
            VekBench::BeginRecordedFrame();
            Frame(i);
            Graphics::EndRendering();
        }
        m_Ok = slot == 3;
    }
    void Frame(int n) {
        if (n % 12 == 0) {
            m_Hero->m_HitPoints = u16(n % 24 ? 60 : 100);
            m_Hero->m_Mana = u16(n % 24 ? 15 : 40);
        }
        m_Layer->Update(1.0f / 60);
        m_Layer->Render(1.0f / 60);
        Graphics::FlushBatch();
    }
    RefPtr<KryvaneGame> m_Game;
    RefPtr<KryCharacter> m_Hero;
    RefPtr<KryGUILayer> m_Layer;
    bool m_Ok = false;
};

void BM_HudFrame(benchmark::State& state) {
    static Hud hud;
    if (!hud.m_Ok) {
        state.SkipWithError("the HUD could not be set up");
        return;
    }
    int n = 0;
    u64 quads = 0;
    VekBench::TimeRecordedFrames(state, [&] {
        hud.Frame(n++);
        quads = VekBench::RecordedQuads();
    });
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
