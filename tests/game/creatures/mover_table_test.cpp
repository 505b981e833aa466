// Every creature mover played on the figure with scripted times: the entries
// of every part that has left its rest pose (offset from the draw position,
// scales, turn, multiply and add colours), the instance's direction and
// whether the mover has ended, against the readable table stored in
// tests/data/game/creatures/mover_table.txt. VEK_UPDATE_DUMPS=1 writes the
// table anew; a mismatch leaves the new one in the build folder.

#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/movers/floor_appear_movers.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/movers/sequence_movers.h"
#include "game/creatures/movers/teleport_movers.h"
#include "tests/game/creatures/creature_fixture.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace {

using namespace Vek;
using namespace KryTest;

// Plays a list of movers one after another and gathers what they do to the figure in one text,
// which is compared as a whole at the end. Scenarios() supplies a title, a factory and sample
// times for each; the test steps a new instance to each time and hands its poses to Rows(), which
// folds equal ones together. The random engine and the ground bob are shared with other code, so
// the test sets both itself: the bob once, the seed again for each scenario. The order of
// scenarios, of sample times and of figure parts all shape the text, so changing one changes the
// stored table.
constexpr f32 kDt = 0.05f;
constexpr const char* kTablePath = VEK_TEST_DATA_DIR "/game/creatures/mover_table.txt";

// A factory is kept instead of a finished mover because the mover must be made after the random
// engine is seeded. The times must ascend: the test steps by the difference from the previous one
// and cannot go back.
struct Scenario {
    const char* m_Title;
    std::function<HierMover*()> m_Make;
    // Seconds after insertion at which the entries are written.
    std::vector<f32> m_Times;
};

std::vector<Scenario> Scenarios() {
    // At 0.05 s an update these are frames 0, 5, 10, 15 and 20. The entry at 0 shows the mover as
    // inserted, before time has passed.
    const std::vector<f32> second = {0, 0.25f, 0.5f, 0.75f, 1.0f};
    const std::vector<f32> twoSeconds = {0, 0.5f, 1.0f, 1.5f, 2.0f};
    return {
        // Appear and disappear.
        {"KryAppearBounceMover (height 100, duration 1)", [] { return new KryAppearBounceMover(100, 1); }, second},
        {"KryAppearElasticMover (height 100, speed 1)", [] { return new KryAppearElasticMover(100, 1); }, second},
        {"KryAppearEalasticBounceMover (height 100, middle 50)",
         [] { return new KryAppearEalasticBounceMover(100, 50); },
         {0, 0.4f, 0.8f, 0.9f, 1.0f}},
        {"KryAppearSmoothFallMover (100, fall 0.8, bounce 30 over 0.2, ease 1)",
         [] { return new KryAppearSmoothFallMover(100, 0.8f, 30, 0.2f, 1); },
         {0, 0.4f, 0.8f, 0.9f, 1.0f}},
        {"KryAppearBounceScaleMover (speed 1)", [] { return new KryAppearBounceScaleMover(1); }, second},
        {"KryAppearScaleMover", [] { return new KryAppearScaleMover; }, {0, 0.2f, 0.4f, 0.6f, 0.7f}},
        {"KryDisappearBounceScaleMover (duration 1)", [] { return new KryDisappearBounceScaleMover(1); }, second},
        {"KryDisappearSpiderStyleMover (height 100, duration 1)",
         [] { return new KryDisappearSpiderStyleMover(100, 1); },
         {0, 0.25f, 0.55f, 0.75f, 0.9f}},
        {"KryFloorAppearMover (height 100, ease 10)", [] { return new KryFloorAppearMover(100, 10); }, second},
        {"KryFloorAppearMover reversed (height 100, ease 10)",
         [] {
             // Reversing is a field set after construction, so it needs a block of its own; height
             // and ease match the entry before, which leaves the direction as the one difference
             // between the two.
             auto* m = new KryFloorAppearMover(100, 10);
             m->m_Reverse = true;
             return m;
         },
         second},
        {"KryFloorAppearMoverJump (height 200, ease 1)",
         [] { return new KryFloorAppearMoverJump(200, 1); },
         {0, 0.25f, 0.6f, 0.8f, 0.95f}},
        {"KryMageElectroDisappear", [] { return new KryMageElectroDisappear; }, {0, 0.1f, 0.2f, 0.5f}},
        {"KryTeleportMover (disappear)", [] { return new KryTeleportMover(1, false, false, 0, 0); }, second},
        {"KryTeleportMover (appear)", [] { return new KryTeleportMover(1, true, false, 0, 0); }, second},
        {"KryTeleportBoltMover (appear, blue)",
         [] { return new KryTeleportBoltMover(true, Color(0xFF2040FFu), 0, 0); },
         {0, 0.1f, 0.2f, 0.35f}},
        // Jumps, leaps, falls and flight.
        {"KryJumpMover (height 100, duration 0.6)",
         [] { return new KryJumpMover(100, 0.6f, true); },
         {0, 0.15f, 0.3f, 0.45f, 0.6f}},
        {"KryKangarooJumpMover (height 100, duration 0.6)",
         [] { return new KryKangarooJumpMover(100, 0.6f); },
         {0, 0.15f, 0.3f, 0.45f, 0.6f}},
        {"KryJumpFloatMover (50; rise 0.5, float 2, fall 0.2)",
         [] { return new KryJumpFloatMover(50, 0.5f, 2, 0.2f); },
         {0, 0.25f, 0.5f, 1.5f, 2.6f}},
        {"KryJumpFlexMover (power 0.25, speed 1, for the player, delay 0.1)",
         [] { return new KryJumpFlexMover(0.25f, 1, true, 0.1f); },
         {0, 0.1f, 0.15f, 0.25f, 0.35f}},
        {"KryLeapMover (height 100, speed 2, offset (60, -30))",
         [] { return new KryLeapMover(100, 2, 60, -30); },
         {0, 0.15f, 0.3f, 0.4f, 0.45f}},
        {"KryLeapMover (strength 2 along (0.6, 0.8), no level)",
         [] { return new KryLeapMover(s8(2), 0.6f, 0.8f); },
         {0, 0.1f, 0.25f, 0.35f, 0.45f}},
        {"KryFallDownMover (height 150, duration 1, right)", [] { return new KryFallDownMover(150, 1, true, 0); },
         second},
        {"KryAccelMover (duration 1, acceleration (40, -100))", [] { return new KryAccelMover(1, 0, 40, -100); },
         second},
        {"KrySmashMover (height 100, duration 0.5)",
         [] { return new KrySmashMover(100, 0.5f, 0); },
         {0, 0.2f, 0.4f, 0.45f, 0.5f}},
        {"KryRotateMover (duration 1, 8 steps, clockwise)",
         [] { return new KryRotateMover(1, 8, true, 0); },
         {0, 0.25f, 0.5f, 0.75f, 0.95f}},
        {"KryFlyingMover (speed 1, hover 20 at rate 2)",
         [] {
             // The phase is pinned to 0 so that the hover starts from a known point, and the two
             // values that steer it are set before the mover is inserted.
             auto* m = new KryFlyingMover(1);
             m->m_Phase = 0;
             m->m_TargetHover = 20;
             m->m_FollowRate = 2;
             return m;
         },
         twoSeconds},
        // Hits, colours, fades, scales and jitter.
        {"KryHitMover (strength 4, speed 4, red)",
         [] { return new KryHitMover(4, 4, Color(0xFFFF0000u)); },
         {0, 0.05f, 0.1f, 0.2f}},
        {"KryHitMover (strength -4, speed 4, red)",
         [] { return new KryHitMover(-4, 4, Color(0xFFFF0000u)); },
         {0, 0.05f, 0.1f, 0.2f}},
        {"KryColorizeMover (duration 1, grey, red added, fade 0.25)",
         [] { return new KryColorizeMover(1, Color(0xFF808080u), Color(0xFFFF0000u), 0.25f, 0); }, second},
        {"KryColorBlinkMover (speed 1, red)", [] { return new KryColorBlinkMover(1, Color(0xFFFF0000u)); }, twoSeconds},
        {"KryFadeMover (duration 1, delay 0.25, out)", [] { return new KryFadeMover(1, 0.25f, false); }, second},
        {"KryDirectionalFadeMover (speed 2, offset (40, 20))",
         [] { return new KryDirectionalFadeMover(2, 40, 20, false); },
         {0, 0.15f, 0.25f, 0.4f, 0.5f}},
        {"KryTransparentMover (to 0.25 over 0.5)", [] { return new KryTransparentMover(0.25f, 0.5f, 0); }, second},
        {"KryConstantScaleMover (1.5)", [] { return new KryConstantScaleMover(1.5f); }, {0, 1}},
        {"KryXYScaleMover (0.5, 2)",
         [] {
             // The two scales are unequal, so an exchange of the axes would show in the sx and sy
             // columns.
             auto* m = new KryXYScaleMover;
             m->m_ScaleX = 0.5f;
             m->m_ScaleY = 2;
             return m;
         },
         {0, 1}},
        {"KryMonsterShakeMover", [] { return new KryMonsterShakeMover; }, twoSeconds},
        {"KryMonsterExpMover (2, 4, 0.3, green)",
         [] { return new KryMonsterExpMover(2, 4, 0.3f, Color(0xFF208010u), 7); }, twoSeconds},
        {"KryMonsterScatterMover", [] { return new KryMonsterScatterMover; }, twoSeconds},
        {"KryBleatMover", [] { return new KryBleatMover; }, {0, 0.2f, 0.35f, 0.5f, 0.65f}},
        {"KryLaughMover", [] { return new KryLaughMover; }, twoSeconds},
        // Actions, attacks, casting, stomps and control.
        {"KryActionMover (speed 2, offset (30, 10), 2 actions)",
         [] { return new KryActionMover(2, 30, 10, 2); },
         {0, 0.1f, 0.25f, 0.5f, 0.65f, 1.0f}},
        {"KrySpiderLobAttackMover (speed 2, offset (30, 10))",
         [] { return new KrySpiderLobAttackMover(2, 30, 10, 1); },
         {0, 0.1f, 0.25f, 0.4f, 0.5f}},
        {"KryZombiePlantAttackMover (speed 2, offset (30, 10))",
         [] { return new KryZombiePlantAttackMover(2, 30, 10, 1); },
         {0, 0.1f, 0.25f, 0.4f, 0.5f}},
        {"KryMonsterCastMover (height 32)", [] { return new KryMonsterCastMover; }, twoSeconds},
        {"KryLegStompMover (2 stomps, 2 legs, speed 1, scale 1)",
         [] { return new KryLegStompMover(2, 2, 1, 1); },
         {0, 0.1f, 0.25f, 0.6f, 0.75f, 0.9f, 2.0f}},
        {"KryControllMover (offset (10, -100))",
         [] {
             // One update is not enough to tell a steady offset from a growing one, hence the
             // second sample after 1 s, 20 updates later.
             auto* m = new KryControllMover;
             m->m_Dx = 10;
             m->m_Dy = -100;
             return m;
         },
         {0, 1}},
        {"KryHierPartMover (duration 0.5; head (0, -20), arm_left (10, 0))",
         [] {
             // Only the two named parts are given offsets, each along a different axis. They
             // therefore land in separate rows, and a mover that shifted the whole figure would be
             // noticed at once.
             auto* m = new KryHierPartMover(0.5f);
             m->AddPart("head", 0, -20);
             m->AddPart("arm_left", 10, 0);
             return m;
         },
         {0, 0.1f, 0.25f, 0.4f, 0.5f}},
        // Sequences.
        {"KryLeveUpMover (warrior, leaving, duration 1)",
         [] {
             // The third argument alone differs between this scenario and the next; it selects
             // leaving (false) or arriving (true). Both are sampled at the same times, up to 1.3
             // s, so that their entries can be read side by side.
             auto* m = new KryLeveUpMover;
             m->Setup(0, 1, false, 1, 0);
             return m;
         },
         {0, 0.1f, 0.35f, 0.6f, 0.9f, 1.3f}},
        {"KryLeveUpMover (warrior, arriving, duration 1)",
         [] {
             auto* m = new KryLeveUpMover;
             m->Setup(0, 1, true, 1, 0);
             return m;
         },
         {0, 0.1f, 0.35f, 0.6f, 0.9f, 1.3f}},
        {"KryCCEnterMover (walking in from (-50, 0))",
         [] { return new KryCCEnterMover(nullptr, 2, 6, true, -50, 0); },
         {0, 0.25f, 0.5f, 0.75f, 0.85f}},
        {"KryCCEnterMover (walking away by (50, 0))",
         [] { return new KryCCEnterMover(nullptr, 2, 6, false, 50, 0); },
         {0, 0.25f, 0.5f, 0.75f, 0.85f}},
        {"PlayerWalkMover (multi 2, no owner)", [] { return new PlayerWalkMover(2, 13, nullptr); }, twoSeconds},
        {"HierMoverBossIdle (multi 1, blue multiplied)",
         [] {
             // MultiplyColor() hands out a reference, so the colour is assigned through it. The
             // value is in alpha, red, green, blue order: 0xC0 is an alpha of 192 of 255, about
             // 0.75, with red and green halved and blue left full.
             auto* m = new HierMoverBossIdle(1);
             m->MultiplyColor() = Color(0xC08080FFu);
             return m;
         },
         twoSeconds},
    };
}

// One row per pose off the rest pose, naming the parts that share it.
std::string Rows(const std::map<std::string, Pose>& poses) {
    // A vector and not a map, so rows keep the order in which their first part comes in
    // kFigureParts. That keeps the text the same from run to run.
    std::vector<std::pair<std::string, Pose>> rows;
    for (const char* part : kFigureParts) {
        auto it = poses.find(part);
        // A part is passed over both when it has no pose at all and when its pose equals a default
        // one, which stands for rest.
        if (it == poses.end() || it->second == Pose()) continue;
        // Poses are matched with exact equality, not by their printed digits. Two parts that
        // differ by less than 0.001 therefore get two rows that look alike. If head and torso
        // agree, the later one is appended to the earlier one's name, as in "head,torso".
        auto same = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.second == it->second; });
        if (same == rows.end())
            rows.emplace_back(part, it->second);
        else
            same->first += std::string(",") + part;
    }
    std::string text;
    for (const auto& [parts, p] : rows) {
        // snprintf cuts what does not fit. At the given widths the numbers and labels take 84
        // characters, which leaves 214 for the joined part names before the line break; keep this
        // in mind when the figure gains parts.
        char line[300];
        // Offsets are taken against kX and kY, so a part at its rest position prints 0.000
        // wherever the figure is drawn. Colours are printed as eight hex digits to keep leading
        // zeros, as in a fully transparent 00FFFFFF.
        std::snprintf(line, sizeof line, "  dx %8.3f dy %8.3f sx %6.3f sy %6.3f rot %6.3f mul %08X add %08X  %s\n",
                      p.m_X - kX, p.m_Y - kY, p.m_ScaleX, p.m_ScaleY, p.m_Rotation, p.m_Color, p.m_AddColor,
                      parts.c_str());
        text += line;
    }
    // Empty when every part is at rest; the table then shows the time line with nothing under it.
    return text;
}

// Adds nothing to the fixture; it gives the test a suite name of its own.
class MoverTable : public CreatureFigure {};

TEST_F(MoverTable, EveryMoverPlaysAsTheStoredTableShows) {
    // The bob is reached through a static accessor and could hold whatever earlier code left
    // there. It is fixed before the first mover is made.
    HierMover::GroundBob() = Point2D_f32(-1.0f, -0.4f);
    std::ostringstream out;
    // The draw position and the update step are written into the header, so a change to either
    // shows up in the first lines of a mismatch.
    out << "# Creature movers on the test figure, drawn at (" << kX << ", " << kY << ") and updated every " << kDt
        << " s.\n# Parts at rest are left out; dx and dy are offsets from the draw position.\n";
    for (const Scenario& s : Scenarios()) {
        // Seeding comes before the factory runs, so random numbers drawn by a constructor are
        // covered as well as those drawn later. Doing it for each scenario keeps an added or
        // removed one from shifting the numbers of those after it.
        GetRandomEngine().Seed(51);
        HierHierarchyInstance* inst = NewInstance();
        inst->SetCurrentDir(2);
        // The reference held here outlives the instance's own: an instance lets go of a finished
        // mover, yet IsFinished() is still asked below at later sample times.
        RefPtr<HierMover> mover(s.m_Make());
        inst->InsertMover(mover.Get());
        out << "\n== " << s.m_Title << "\n";
        int done = 0;
        for (f32 t : s.m_Times) {
            // Rounding matters, since a quotient such as 0.35 / 0.05 may come out just under 7 in
            // floating point and a plain cast would then lose a frame.
            const int frame = int(std::lround(t / kDt));
            // Only the frames since the last sample are played: for samples at 0.1 and 0.25 that
            // is 2 and then 3 more. At time 0 the count is 0.
            Step(kDt, frame - done, inst);
            done = frame;
            char head[80];
            // The time printed is the one really played, frame times step, and not the one asked
            // for. A sample off the 0.05 grid would appear at its rounded place.
            std::snprintf(head, sizeof head, "t %.2f dir %d%s\n", f32(frame) * kDt, inst->GetCurrentDir(),
                          mover->IsFinished() ? " finished" : "");
            out << head;
            out << Rows(Poses(inst));
        }
    }
    // A true result means the table was written and not compared, so the run is reported as
    // skipped: a pass would suggest that something had been checked.
    if (VekTest::CheckStoredTable(out.str(), kTablePath, VEK_TEST_BINARY_DIR "/mover_table.txt"))
        GTEST_SKIP() << "wrote " << kTablePath;
}

}  // namespace
