// The in-dungeon HUD's frame on the recording device, with the game's own
// packages: the HUD layer's update and draw with the lower bar shown (both
// orbs with their liquids, three cards in the slots, the experience bar),
// the counters, the top band and the menu button, while the hero loses and
// regains health and mana every few frames so that the orbs keep moving.

#include "bench/bench_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/transforms.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "program/game_libraries.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

using namespace Vek;

struct Hud {
    Hud() {
        if (chdir(VEK_PROGRAM_FOLDER) != 0) return;
        if (!VekBench::StartRecordingDevice(1920, 1080)) return;
        Root::Get()->m_Settings.m_LogicalWidth = 1920;
        Root::Get()->m_Settings.m_LogicalHeight = 1080;
        KryInstallGameLibraries();
        for (const char* name : {"common.pac", "kry_demo.pac", "kry_full.pac", "kry_lang_en_demo.pac"})
            Root::Get()->InsertObject(new PacPackage(name), kRootPackages, 0);
        Root::Get()->LoadStringTable("kry_demo_main.utf8");
        m_Game = new KryvaneGame("Kryvane Game");
        if (!m_Game->Execute()) return;
        m_Hero = new KryCharacter("warrior", 0);
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
        m_Hero->m_MaxHitPoints = 100;
        m_Hero->m_HitPoints = 100;
        m_Hero->m_MaxMana = 40;
        m_Hero->m_Mana = 40;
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
