// The town's atmosphere and its song: the wind, the weather, the day light
// and the winter over time for a fixed seed, the song script with the
// functions the town offers it, and the particle billboards.

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/particle_effect.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"
#include "game/town/kry_town_effect.h"
#include "game/town/kry_town_particles.h"
#include "tests/engine/core/resources/resource_test_support.h"
#include "tests/game/app/game_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// A fixture with one town at a time inside the test app. MakeTown builds the town from a fixed
// seed, and the tests then move time on with Run or single Update calls, so that states can be
// checked at exact seconds. The town draws on the global random generator, whose state is put back
// when the fixture goes.
class TownAtmosphere : public KryTest::GameTest {
protected:
    // The game root registers the town's script functions.
    TownAtmosphere() : m_Game(new KryvaneGame("Kryvane Game")) {}
    // The town leaves the app here, in the body, while m_Game and the mounted folder still stand;
    // the members are destroyed only afterwards.
    ~TownAtmosphere() override {
        if (m_Town) m_App->RemoveObject(m_Town.Get());
        m_Town = nullptr;
        Vek::GetRandomEngine() = m_SavedRandom;
    }
    // A town made after the global generator was seeded, so that its seed
    // and every draw of it are fixed.
    void MakeTown(u32 globalSeed) {
        // A second call in one test replaces the town. The earlier one leaves the app first, so
        // pointers into it must not be used after this.
        if (m_Town) m_App->RemoveObject(m_Town.Get());
        Vek::GetRandomEngine().Seed(globalSeed);
        m_Town = new KryTownClassic("town");
        Vek::RefPtr<KryTownCameraFrame> mid(new KryTownCameraFrame(VekString("Town Mid")));
        mid->m_Position = {1300, -200, -6500};
        m_Town->InsertObject(mid.Get(), KryTown::kCameraFrames, 1);
        m_Town->m_Active = true;
        m_App->InsertObject(m_Town.Get(), VEK_GROUP_DEFAULT, 1);
    }
    // Steps the town by dt until the time is used up. The margin of 1e-4 absorbs the rounding of
    // the summed t: Run(1.0f) makes 20 updates of 0.05 s and not a 21st. A time that is no
    // multiple of dt is rounded up, so Run(0.12f) makes 3 updates.
    void Run(f32 seconds, f32 dt = 0.05f) {
        for (f32 t = 0; t < seconds - 1e-4f; t += dt) m_Town->Update(dt);
    }
    // Gives the effects of that name in the order of the town's group, duplicates included. The
    // pointers own nothing, so tests that let time pass mostly ask again instead of keeping them.
    std::vector<KryTownEffectObj*> Effects(const char* name) {
        std::vector<Vek::Object*> all;
        m_Town->EnumObjects(KryTown::kEffects, all);
        std::vector<KryTownEffectObj*> out;
        for (Vek::Object* o : all)
            if (o->GetName() == name) out.push_back(Vek::VekCast<KryTownEffectObj>(o));
        return out;
    }
    // Reads a global variable of the town's compiled script through its address. The cast is
    // unchecked: T must be the type declared in the script, and the name must exist there, since
    // an unknown name yields no address to read.
    template <class T>
    T Global(const char* name) {
        AngelScript::asIScriptModule* m = m_Town->GetScriptModule()->GetEngineModule();
        return *static_cast<T*>(m->GetAddressOfGlobalVar(m->GetGlobalVarIndexByName(name)));
    }

    Vek::RefPtr<KryvaneGame> m_Game;
    // Copied while the fixture is being built, before MakeTown can seed the global generator; the
    // destructor writes it back so that later tests don't inherit the seed.
    Vek::RandomEngine m_SavedRandom = Vek::GetRandomEngine();
    VekTest::MountedFolder m_Folder;
    Vek::RefPtr<KryTownClassic> m_Town;
};

// The state of the town's sky every other second for ten minutes, the winter
// starting at 100 s.
std::string WeatherDump(KryTownClassic* town, const std::function<void(f32)>& run) {
    std::ostringstream out;
    out << "seed " << town->GetTownSeed() << "\n# s wind gust gust-timer rain day-light winter interaction\n";
    char line[160];
    for (int s = 0; s <= 600; s += 2) {
        // The winter starts before the row is written, so the row of second 100 already shows it.
        if (s == 100) town->StartWinter();
        // Values are compared as rounded text, three decimals for the wind and the light and two
        // for the timer, so smaller differences don't show.
        std::snprintf(line, sizeof line, "%d %.3f %d %.2f %d %.3f %d %d\n", s, town->m_Wind, int(town->m_Hurricane),
                      town->m_GustTimer, int(town->IsRaining()), town->GetDayLight(), int(town->IsWinter()),
                      int(town->m_Interaction));
        out << line;
        // The row holds the state at second s; only then does time move on. With s from 0 to 600
        // by twos that gives 301 rows.
        run(2.0f);
    }
    return out.str();
}

TEST_F(TownAtmosphere, TheWindTheWeatherAndTheLightFollowTheSeedOverTime) {
    MakeTown(2027);
    // Run is called with its default step, so each row stands for 40 updates of 0.05 s.
    const std::string dump = WeatherDump(m_Town.Get(), [this](f32 s) { Run(s); });
    const std::string path = std::string(VEK_TEST_DATA_DIR) + "/town_weather.txt";
    std::ifstream in(path);
    // Without the recorded file the dump is written next to its place under a .new name and the
    // test still fails, so a missing record can't pass unnoticed.
    if (!in) std::ofstream(path + ".new") << dump;
    ASSERT_TRUE(in) << "written: " << path << ".new";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(dump, expected.str());
    // The same seed set again gives the same wind and weather from there.
    MakeTown(2027);
    // Compared with the dump in memory and not with the file: this checks that a run repeats
    // itself, whatever the record says.
    EXPECT_EQ(WeatherDump(m_Town.Get(), [this](f32 s) { Run(s); }), dump);
}

TEST_F(TownAtmosphere, TheWinterSnowsStopsAfterFifteenSecondsAndEndsAfterTwentyOne) {
    MakeTown(5);
    m_Town->StartWinter();
    ASSERT_EQ(Effects("snow").size(), 1u);
    ASSERT_EQ(Effects("snow2").size(), 1u);
    EXPECT_FALSE(m_Town->m_Interaction);
    // Read right after the start and compared for equality later: during the winter the timer must
    // not be touched at all, not merely run slowly.
    const f32 gust = m_Town->m_GustTimer;
    Run(15.0f);
    EXPECT_FALSE(Effects("snow")[0]->IsFinished());
    EXPECT_EQ(m_Town->m_GustTimer, gust) << "the gusts wait during the winter";
    // Now 16 s in. The checks at 15 and 16 s enclose the moment the snow stops; those at 21 and 22
    // s enclose the end of the winter in the same way.
    Run(1.0f);
    EXPECT_TRUE(Effects("snow")[0]->IsFinished());
    // The second layer is checked by its flag: it is to be removed once its last particles are
    // gone, not cut off.
    EXPECT_TRUE(Effects("snow2")[0]->m_Flags & Vek::EffectInstanceBase::kRemoveWhenEmpty);
    Run(5.0f);
    EXPECT_TRUE(m_Town->IsWinter());
    Run(1.0f);
    EXPECT_FALSE(m_Town->IsWinter());
    EXPECT_TRUE(m_Town->m_Interaction);
}

// One song for many cases: two effects sharing a name, an effect placed on the screen, a timed
// call with an argument, a call to a function the script lacks, the END mark, and a call due after
// that mark. The counters let the test see from outside which functions ran and with what.
constexpr const char* kSong = R"as(
int steps = 0;
int lastArg = -1;
int late = 0;
void TownSong()
{
    KryTownClassic::AddParticleInstance("spark", "effects\\none.vek", Point3D_f32(1, 2, 3));
    KryTownClassic::AddParticleInstance("spark", "effects\\none.vek", Point3D_f32(4, 5, 6));
    KryTownClassic::AddParticleScreenSpaceInstance("flash", "effects\\none.vek", Point3D_f32(960, 540, 5));
    KryTownClassic::AddFunctionCall("void Step(int)", 7, 1.0f);
    KryTownClassic::AddFunctionCall("void Missing(int)", 1, 0.5f);
    KryTownClassic::AddFunctionCall("END", 0, 2.0f);
    KryTownClassic::AddFunctionCall("void Late(int)", 3, 3.0f);
    KryTownClassic::WindGust(0);
    KryTownClassic::RollCamera(2);
    KryTownClassic::CawCrow(9);
}
void Step(int a)
{
    steps++;
    lastArg = a;
    KryTownClassic::KillParticleInstance("spark");
    KryTownClassic::KillParticleScreenSpaceInstance("flash");
}
void Late(int a) { late++; }
)as";

TEST_F(TownAtmosphere, TheSongScriptDrivesTheTownThroughItsFunctionsAndTimedCalls) {
    m_Folder.Write("data\\town_song.as", kSong);
    MakeTown(11);
    // TownSong itself runs within this call: its effects, shake and timed calls are checked below
    // before any update.
    ASSERT_TRUE(m_Town->PlayTownSong());
    EXPECT_TRUE(m_Town->IsTownSongPlaying());
    EXPECT_FALSE(m_Town->m_Interaction);
    // Two effects of one name: the later stands first in the group.
    std::vector<KryTownEffectObj*> sparks = Effects("spark");
    ASSERT_EQ(sparks.size(), 2u);
    EXPECT_EQ(sparks[0]->m_Position, Vek::Point3D_f32(4, 5, 6));
    EXPECT_EQ(sparks[1]->m_Position, Vek::Point3D_f32(1, 2, 3));
    auto* flash =
        Vek::VekCast<Vek::EffectInstObj>(m_Town->FindObject(VekString("flash"), nullptr, KryTown::kScreenEffects));
    ASSERT_NE(flash, nullptr);
    Vek::Root* root = Vek::Root::Get();
    // The script's point (960, 540, 5) arrives as the middle of whatever screen the test has, with
    // the depth set to 0.
    EXPECT_EQ(flash->m_Position, Vek::Point3D_f32(root->GetScreenWidth() * 0.5f, root->GetScreenHeight() * 0.5f, 0));
    EXPECT_EQ(m_Town->m_ShakeTimer, 2.0f);
    EXPECT_TRUE(m_Town->m_RollShake);
    // The script's gust comes at the next update, the song's calm set aside.
    m_Town->Update(0.05f);
    EXPECT_TRUE(m_Town->m_Hurricane);
    // All four AddFunctionCall entries are still waiting, the unknown function's included: a
    // declaration is not refused when it is added.
    EXPECT_EQ(m_Town->PendingFunctionCalls(), 4u);
    // The single update above puts the clock at 0.55 s here, and at 1.05 and 2.05 s after the next
    // runs. Each check thus falls one step past a due time and doesn't hang on rounding.
    Run(0.5f);
    EXPECT_EQ(m_Town->PendingFunctionCalls(), 3u) << "the unknown declaration is dropped at 0.5 s";
    EXPECT_EQ(Global<int>("steps"), 0);
    Run(0.5f);
    EXPECT_EQ(Global<int>("steps"), 1);
    EXPECT_EQ(Global<int>("lastArg"), 7);
    // The group's first spark is the one added last, at (4, 5, 6), so that is the one the script's
    // single stop reaches.
    EXPECT_TRUE(sparks[0]->IsFinished());
    EXPECT_FALSE(sparks[1]->IsFinished()) << "a stop reaches only the first of the name";
    EXPECT_TRUE(flash->IsFinished());
    // At 2.05 s the END entry is past due; it ends the song and gives the player the town back.
    Run(1.0f);
    EXPECT_FALSE(m_Town->IsTownSongPlaying());
    EXPECT_TRUE(m_Town->m_Interaction);
    // A call still pending after the end waits for the next song.
    Run(3.0f);
    // The clock would stand at 5.05 s, well past the 3 s of Late, yet it hasn't run: timed calls
    // go on only while a song plays.
    EXPECT_EQ(Global<int>("late"), 0);
    EXPECT_EQ(m_Town->PendingFunctionCalls(), 1u);
}

TEST_F(TownAtmosphere, ASongThatDoesNotCompileOrFailsIsLoggedAndTheTownStands) {
    struct Case {
        const char* m_Script;
        const char* m_Logged;
    };
    // The first script fails to compile; the second compiles and fails while running, as it writes
    // to element 3 of an empty array.
    const Case cases[] = {
        {"void TownSong() { int x = ; }", "Town Script not compiled."},
        {"void TownSong() { array<int> a; a[3] = 1; }", "Index out of bounds"},
    };
    for (const Case& c : cases) {
        m_Folder.Write("data\\town_song.as", c.m_Script);
        // The capture stands before the town is made, so a message counts whether it comes from
        // making the town or from playing the song.
        VekTest::LogCapture log;
        MakeTown(3);
        EXPECT_FALSE(m_Town->PlayTownSong()) << c.m_Script;
        EXPECT_TRUE(log.Contains(c.m_Logged)) << c.m_Script;
        // The town goes on, open to the player.
        EXPECT_FALSE(m_Town->IsTownSongPlaying()) << c.m_Script;
        EXPECT_TRUE(m_Town->m_Interaction) << c.m_Script;
        EXPECT_TRUE(m_Town->Update(0.05f));
        EXPECT_TRUE(m_Town->Render(0.05f));
    }
}

}  // namespace

// A particle billboard of the town on an effect of that name.
class TownParticles : public TownAtmosphere {
protected:
    // Makes an effect that has only a name, puts a billboard on it and adds that to the current
    // town, so MakeTown must come first. The name matters, as the billboard takes its gust or joy
    // cue from it. The returned pointer is good only while the billboard stays in the town.
    KrYTownParticleBillboard* Particles(const char* effect) {
        m_Effects.emplace_back(new Vek::ParticleEffect(VekString(effect)));
        Vek::RefPtr<KrYTownParticleBillboard> b(new KrYTownParticleBillboard("particles"));
        b->SetEffect(m_Effects.back().Get());
        // Fog weakens the power handed to the instance, so it starts at none and a test sets its
        // own.
        b->m_Fog = 0;
        b->AttachToTown(m_Town.Get());
        m_Town->InsertObject(b.Get(), KryTown::kBillboards, 1);
        return b.Get();
    }
    // Holds every effect a test made, so that its instances can still be counted after a billboard
    // has left it. The last entry belongs to the latest Particles call.
    std::vector<Vek::RefPtr<Vek::ParticleEffect>> m_Effects;
};

TEST_F(TownParticles, TheRegionsOutlineAndBoundsAreHandedToTheEmitters) {
    MakeTown(1);
    KrYTownParticleBillboard* b = Particles("effects\\fog.vek");
    b->SetPoints({{0, 0}, {100, 0}, {100, 50}});
    KryTownParticleInstance* instance = b->GetInstance();
    ASSERT_NE(instance, nullptr);
    // The outline is closed: 100 and 50 along the sides plus the way back from (100, 50) to (0,
    // 0), the root of 12500 or about 111.8, make about 261.8.
    EXPECT_NEAR(instance->GetPolyLength(), 150.0f + std::sqrt(12500.0f), 1e-3f);
    // Asked twice on purpose: a sum carried over from the first call would give double the length.
    EXPECT_NEAR(instance->GetPolyLength(), 150.0f + std::sqrt(12500.0f), 1e-3f) << "measured afresh";
    EXPECT_EQ(instance->GetPolyMin(), Vek::Point2D_f32(0, 0));
    EXPECT_EQ(instance->GetPolyMax(), Vek::Point2D_f32(100, 50));
    // A coordinate of -1 counts as an unset bound.
    b->SetPoints({{-1, 5}, {3, 7}});
    // The -1 is passed over, so the least x is 3 from the second point, while the least y is 5
    // from the first, whose y still counts.
    EXPECT_EQ(instance->GetPolyMin(), Vek::Point2D_f32(3, 5));
    b->SetPoints({});
    EXPECT_EQ(instance->GetPolyLength(), 0.0f);
}

TEST_F(TownParticles, TheEffectFadesAsTheCameraComesCloseAndStandsStillPastIt) {
    MakeTown(1);
    KrYTownParticleBillboard* b = Particles("effects\\fog.vek");
    b->m_Power = 0.8f;
    const f32 camera = m_Town->GetCameraPosition().m_Z;
    struct Case {
        f32 m_Ahead, m_Fog, m_Power;
    };
    // The power is full from 700 units ahead on and half of it at 350: 0.8 * 350 / 700 = 0.4. Fog
    // takes its share as well: 0.8 * (1 - 0.5) = 0.4 at 1000 units.
    const Case cases[] = {{1000, 0, 0.8f}, {700, 0, 0.8f}, {350, 0, 0.4f}, {1000, 0.5f, 0.4f}};
    for (const Case& c : cases) {
        b->m_Pos.m_Z = camera + c.m_Ahead;
        b->m_Fog = c.m_Fog;
        b->Update(0.05f, 0);
        EXPECT_NEAR(b->GetInstance()->m_Power, c.m_Power, 1e-5f) << c.m_Ahead << " ahead, fog " << c.m_Fog;
    }
    // Level with the camera the instance is not touched.
    b->m_Pos.m_Z = camera;
    // The 0.4 is left over from the last case. A fade worked out at distance 0 would have brought
    // it to 0, so the value shows that the update passed the instance by.
    b->Update(0.05f, 0);
    EXPECT_NEAR(b->GetInstance()->m_Power, 0.4f, 1e-5f);
}

TEST_F(TownParticles, GustAndJoyParticlesPlayOnlyOnTheirCue) {
    MakeTown(1);
    // Two effects with a cue and one without: the first two begin finished and wait, while the fog
    // plays from the start.
    KrYTownParticleBillboard* leaves = Particles("effects\\town_leaves.vek");
    KrYTownParticleBillboard* fireworks = Particles("effects\\town_fireworks.vek");
    KrYTownParticleBillboard* fog = Particles("effects\\fog.vek");
    // All stand 900 units ahead of the camera, beyond the range where closeness weakens them.
    for (KrYTownParticleBillboard* b : {leaves, fireworks, fog}) b->m_Pos.m_Z = m_Town->GetCameraPosition().m_Z + 900;
    EXPECT_TRUE(leaves->m_Gust && leaves->GetInstance()->IsFinished());
    EXPECT_TRUE(fireworks->m_Joy && fireworks->GetInstance()->IsFinished());
    EXPECT_FALSE(fog->m_Gust || fog->m_Joy || fog->GetInstance()->IsFinished());
    m_Town->TriggerWindParticles();
    EXPECT_FALSE(leaves->GetInstance()->IsFinished());
    EXPECT_TRUE(fireworks->GetInstance()->IsFinished());
    // The checks at 0.9 and 1.1 s enclose the gust's one second; those at 2.4 and 2.6 s do the
    // same for the short cheer.
    Run(0.9f);
    EXPECT_FALSE(leaves->GetInstance()->IsFinished());
    Run(0.2f);
    EXPECT_TRUE(leaves->GetInstance()->IsFinished()) << "a gust's leaves fly for a second";
    m_Town->TriggerJoyParticles(false);
    Run(2.4f);
    EXPECT_FALSE(fireworks->GetInstance()->IsFinished());
    Run(0.2f);
    EXPECT_TRUE(fireworks->GetInstance()->IsFinished()) << "a short cheer lasts 2.5 s";
}

TEST_F(TownParticles, AnInstanceLeavesItsEffectWithItsBillboardOrANewEffect) {
    MakeTown(1);
    auto instances = [](Vek::ParticleEffect* e) {
        std::vector<Vek::Object*> out;
        e->EnumObjects(Vek::ParticleEffect::kInstancesGroup, out);
        return out.size();
    };
    KrYTownParticleBillboard* b = Particles("effects\\fog.vek");
    // Points at the effect itself and not at the vector's entry, so it stays valid when the vector
    // grows below.
    Vek::ParticleEffect* first = m_Effects.back().Get();
    EXPECT_EQ(instances(first), 1u);
    m_Effects.emplace_back(new Vek::ParticleEffect(VekString("effects\\mist.vek")));
    b->SetEffect(m_Effects.back().Get());
    EXPECT_EQ(instances(first), 0u) << "the old instance would ask a billboard that may be gone";
    EXPECT_EQ(instances(m_Effects.back().Get()), 1u);
    // The pointer b is not used after this, since the town may have held the last reference.
    m_Town->RemoveObject(b);
    EXPECT_EQ(instances(m_Effects.back().Get()), 0u);
}

// The tavern's sign swings at one radian of phase a second in normal wind,
// three in a full gust, and leans with the gust; the town reaches the
// barmaid through her person number.
TEST_F(TownAtmosphere, TheTavernSignSwingsWithTheWindAndTheTownShowsTheBarmaid) {
    MakeTown(7);
    struct Case {
        f32 wind, phase, lean;
    };
    for (const Case& c : {Case{3.0f, 1.0f, 0.0f}, Case{5.0f, 3.0f, 0.03f}, Case{4.0f, 2.0f, 0.015f}}) {
        SCOPED_TRACE(c.wind);
        Vek::RefPtr<KrYTownBarmaidBillboard> tavern(new KrYTownBarmaidBillboard(VekString("Barmaid")));
        tavern->AttachToTown(m_Town.Get());
        tavern->m_SwingPhase = 0;
        // Only the set wind counts here, as the town itself is not updated and can't change it.
        m_Town->m_Wind = c.wind;
        // Twenty updates of 0.05 s make one second, so the phase reached equals the speed in
        // radians a second.
        for (int i = 0; i < 20; ++i) tavern->Update(0.05f, 0);
        EXPECT_NEAR(tavern->m_SwingPhase, c.phase, 1e-4f);
        EXPECT_EQ(tavern->m_SignKick, 0.0f);
        // At a quarter turn the sine is 1 and the swing is at its widest. For a wind of 4, w is
        // 0.5 and the angle is 0.07 + 0.035 + 0.015 = 0.12.
        tavern->m_SwingPhase = 3.14159265f / 2;
        const f32 w = (c.wind - 3.0f) / 2.0f;
        EXPECT_NEAR(tavern->SignAngle(), 0.07f + 0.07f * w + c.lean, 1e-5f);
    }
    Vek::RefPtr<KrYTownBarmaidBillboard> tavern(new KrYTownBarmaidBillboard(VekString("Barmaid")));
    // She is attached but not put into the billboards group: attaching alone lets the town find
    // her by her person number.
    tavern->AttachToTown(m_Town.Get());
    EXPECT_FALSE(m_Town->IsCharacterShown(kTownBarmaid));
    m_Town->RevealNPC(false, kTownBarmaid);
    EXPECT_TRUE(m_Town->IsCharacterShown(kTownBarmaid));
    EXPECT_TRUE(tavern->m_HouseOpened);
}

namespace {

TEST_F(TownAtmosphere, TheTownCheersAFinishedQuestForTenSecondsHoldingTheInput) {
    MakeTown(7);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // The input state belongs to the root and is shared, so its value is kept and put back at the
    // end.
    const bool blocked = input.m_InputBlocked;
    Vek::RefPtr<KrYTownGypsyBillboard> gypsy(new KrYTownGypsyBillboard(VekString("gypsy")));
    gypsy->AttachToTown(m_Town.Get());
    // A negative tileset starts no cheer.
    m_Town->StartJoy(-1);
    EXPECT_FALSE(m_Town->IsCheering());
    // The cheer is started through the hook table, the way the game's side reaches the town.
    auto celebrate = KryGetGameHooks().m_TownCelebrateQuest;
    ASSERT_NE(celebrate, nullptr);
    celebrate(200);
    EXPECT_FALSE(m_Town->IsCheering()) << "no quest of that tileset";
    celebrate(1);
    EXPECT_TRUE(m_Town->IsCheering());
    EXPECT_FALSE(m_Town->m_Interaction);
    // The fortune teller's closed house opens for her cheer.
    EXPECT_TRUE(gypsy->m_HouseOpened);
    // Cleared by hand after the cheer began: finding it set again later shows that the town blocks
    // the input while it updates, not just once at the start.
    input.m_InputBlocked = false;
    Run(9.9f);
    EXPECT_TRUE(input.m_InputBlocked);
    EXPECT_TRUE(m_Town->IsCheering());
    Run(0.2f);
    EXPECT_FALSE(m_Town->IsCheering());
    EXPECT_TRUE(m_Town->m_Interaction);
    input.m_InputBlocked = blocked;
}

TEST_F(TownAtmosphere, ThePersonsHopForJoyAndTheFortuneTellerCallsTheHeroAfterTheLastTilesetsCheer) {
    Vek::RefPtr<KryCharacter> hero(new KryCharacter("warrior", 0));
    m_Game->InsertObject(hero.Get());
    m_Game->m_CurrentCharacter = hero.Get();
    Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame("0_maze"));
    hero->SetCurrentGame(game.Get());
    KryGameHooks& hooks = KryGetGameHooks();
    const auto savedOpen = hooks.m_OpenNpcWindow;
    // A lambda without captures can write only to static storage. The list therefore outlives each
    // round and is cleared for every case.
    static std::vector<s32> opened;
    hooks.m_OpenNpcWindow = [](s32 person, s32, bool) { opened.push_back(person); };
    struct Case {
        s8 tileset;
        bool calls;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    // Each case has its own town and billboards but the same hero and game. StartJoy gets 2 every
    // time; only the game's own tileset differs, so that is what decides the call.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tileset));
        MakeTown(7);
        opened.clear();
        // Forty states at zero, so that the one checked at the end, number 32, exists and starts
        // unset.
        hero->m_GossipStates.assign(40, 0);
        game->SetTileset(c.tileset);
        Vek::RefPtr<KrYTownBarmaidBillboard> barmaid(new KrYTownBarmaidBillboard(VekString("barmaid")));
        Vek::RefPtr<KrYTownSageBillboard> sage(new KrYTownSageBillboard(VekString("sage")));
        Vek::RefPtr<KrYTownGypsyBillboard> gypsy(new KrYTownGypsyBillboard(VekString("gypsy")));
        for (KrYTownBillboard* b :
             {static_cast<KrYTownBillboard*>(barmaid.Get()), static_cast<KrYTownBillboard*>(sage.Get()),
              static_cast<KrYTownBillboard*>(gypsy.Get())}) {
            b->AttachToTown(m_Town.Get());
            m_Town->InsertObject(b, KryTown::kBillboards, 1);
        }
        gypsy->m_HouseOpened = true;
        m_Town->StartJoy(2);
        // They hop, up and down, from a fifth of a second on.
        f32 lowest = 1e9f, highest = 0;
        for (int i = 0; i < 40; ++i) {
            m_Town->Update(0.05f);
            // The first four updates, 0.2 s, are skipped while the hop builds up; from the fifth
            // on the weight must be full.
            if (i < 4) continue;
            EXPECT_FLOAT_EQ(barmaid->GetJoyWeight(), 1.0f);
            lowest = std::min(lowest, barmaid->JoyLift());
            highest = std::max(highest, barmaid->JoyLift());
        }
        // A low below 8 and a high above 50 within two seconds prove a real up and down, not a
        // steady lift.
        EXPECT_LT(lowest, 8.0f);
        EXPECT_GT(highest, 50.0f);
        EXPECT_EQ(sage->GetJoyWeight(), 1.0f);
        EXPECT_EQ(gypsy->GetJoyWeight(), 1.0f) << "her house was open: she cheers";
        EXPECT_EQ(gypsy->m_Nod, 0.0f);
        // A greeting meanwhile does not end it.
        barmaid->Hello(true);
        Run(7.5f);
        EXPECT_EQ(barmaid->GetJoyWeight(), 1.0f);
        // Stops at the very update that ends the cheer, from 9.5 s on, because the next numbers
        // count from there. The limit of 20 keeps a cheer that never ends from hanging the test.
        for (int i = 0; i < 20 && m_Town->IsCheering(); ++i) m_Town->Update(0.05f);
        // At 10 s each settles back in its own time: the sage in 0.9 s, the
        // barmaid in 1, the fortune teller in 1.1.
        ASSERT_FALSE(m_Town->IsCheering());
        // The ending update already takes its 0.05 s off the barmaid's one second: 1 - 0.05 =
        // 0.95.
        EXPECT_NEAR(barmaid->GetJoyWeight(), 0.95f, 1e-4f);
        // With that first step the settling is 0.85 s old here, 0.95 s after the next run and 1.15
        // s after the last. The sage's 0.9 s ends between the first two, the other two times
        // between the last two.
        Run(0.8f);
        EXPECT_GT(sage->GetJoyWeight(), 0.0f);
        Run(0.1f);
        EXPECT_EQ(sage->GetJoyWeight(), 0.0f);
        EXPECT_GT(barmaid->GetJoyWeight(), 0.0f);
        EXPECT_GT(gypsy->GetJoyWeight(), 0.0f);
        Run(0.2f);
        EXPECT_EQ(barmaid->GetJoyWeight(), 0.0f);
        EXPECT_EQ(gypsy->GetJoyWeight(), 0.0f);
        EXPECT_EQ(barmaid->JoyLift(), 0.0f);
        // In the last tileset she calls him to her wagon.
        EXPECT_EQ(m_Town->m_Interaction, !c.calls);
        EXPECT_EQ(opened, c.calls ? std::vector<s32>{3} : std::vector<s32>{});
        EXPECT_EQ(hero->GetGossipState(32), c.calls ? 1 : 0);
        for (KrYTownBillboard* b :
             {static_cast<KrYTownBillboard*>(barmaid.Get()), static_cast<KrYTownBillboard*>(sage.Get()),
              static_cast<KrYTownBillboard*>(gypsy.Get())})
            m_Town->RemoveObject(b);
    }
    // The hook table and the current character outlive this test's locals, so both are put back
    // before the list's users and the hero go.
    hooks.m_OpenNpcWindow = savedOpen;
    hero->SetCurrentGame(nullptr);
    m_Game->m_CurrentCharacter = nullptr;
}

}  // namespace
