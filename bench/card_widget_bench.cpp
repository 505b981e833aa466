// The card widget's frame cost on the recording device, with the game's own
// packages and drawer: twelve widgets (four of each kind, levels one to
// three) updated and drawn each frame, one of them hovered so that its glow
// and highlight keep moving.

#include "bench/bench_game.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Vek;

struct Cards {
    Cards() {
        if (!VekBench::StartGame(VEK_PROGRAM_FOLDER, m_Game, m_Hero)) return;
        if (auto make = KryGetGameHooks().m_CreateGameDrawer) {
            IGUIDrawer* drawer = make();
            IGUIDrawer::Register(drawer);
            IGUIDrawer::SetCurrent(drawer);
        }
        // Items, artifacts and spells the warrior can hold.
        const u32 ids[12] = {0, 1, 5, 7, 2, 3, 6, 8, 46, 52, 22, 61};
        for (u32 i = 0; i < 12; ++i) {
            auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(ids[i]));
            if (!card) return;
            card->SetVariantState(u8(2 + i % 3), nullptr);
            RefPtr<KryCardWidget> w(new KryCardWidget("card", 200 + 130.0f * f32(i), 500));
            w->SetLocation(KryCardWidget::kLocationPane);
            w->SetCard(card);
            m_Widgets.push_back(w);
        }
        Root::Get()->OnInputEvent(kInputCursorInWindow, 1, 0);
        Root::Get()->m_Input.m_CursorX = 200;
        Root::Get()->m_Input.m_CursorY = 500;
        m_Ok = true;
    }
    void Frame() {
        for (auto& w : m_Widgets) w->UpdateAt(1.0f / 60, 0, 0, 0);
        for (auto& w : m_Widgets) w->RenderAt(1.0f / 60, 0, 0, 0, nullptr);
        Graphics::FlushBatch();
    }
    RefPtr<KryvaneGame> m_Game;
    RefPtr<KryCharacter> m_Hero;
    std::vector<RefPtr<KryCardWidget>> m_Widgets;
    bool m_Ok = false;
};

void BM_TwelveCardWidgets(benchmark::State& state) {
    static Cards cards;
    if (!cards.m_Ok) {
        state.SkipWithError("the cards could not be set up");
        return;
    }
    u64 quads = 0;
    VekBench::TimeRecordedFrames(state, [&] {
        cards.Frame();
        quads = VekBench::RecordedQuads();
    });
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_TwelveCardWidgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
