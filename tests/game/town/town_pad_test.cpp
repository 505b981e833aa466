// The town under a game pad: its stops on the persons and places the player
// may reach, in the order the pad walks them, and the crows the pad makes caw.

#include "engine/core/root/root.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"
#include "game/town/kry_town_crow.h"
#include "tests/game/app/game_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds a town of four persons, a cathedral and a portal and compares the pad layer it offers
// with the stops a given hero should get. Arrive sets the hero's state, reloads the town and runs
// it until the camera stands in the middle; the tests then read GetPadLayer, and PointedAt turns a
// stop back into a name by laying the cursor on it. The town takes in changes during Update, so a
// changed flag or input is followed by one before it is checked. Cursor, controller and pad state
// belong to the root and outlive each test.
class TownPad : public KryTest::GameTest {
protected:
    TownPad() {
        m_Game = new KryvaneGame("Kryvane Game");
        m_Hero = new KryCharacter("warrior", 0);
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
        m_Town = new KryTownClassic("town");
        // Only the first pair spells out its type; the braced second takes it from there. The two
        // frames differ in x alone, so a move between them is a plain sideways one.
        for (const auto& [name, p] :
             {std::pair{"Hero", Vek::Point3D_f32{-1300, 150, -5000}}, {"Town Mid", {1300, 150, -5000}}}) {
            Vek::RefPtr<KryTownCameraFrame> f(new KryTownCameraFrame(VekString(name)));
            f->m_Position = p;
            m_Town->InsertObject(f.Get(), KryTown::kCameraFrames, 1);
        }
        m_Cathedral = new KrYTownCathedralBillboard("cathedral");
        m_Portal = new KrYTownPortalBillboard("portal");
        m_Portal->m_Pos = {2100, 200, 200};
        m_Persons[kTownHealer] = new KrYTownHealerBillboard("healer");
        m_Persons[kTownBarmaid] = new KrYTownBarmaidBillboard("barmaid");
        m_Persons[kTownSage] = new KrYTownSageBillboard("sage");
        m_Persons[kTownGypsy] = new KrYTownGypsyBillboard("gypsy");
        // Indexed by the person constants, which must therefore be 0 to 3. The persons stand at
        // least 400 units apart so that PointedAt can tell them from each other.
        const f32 xs[4] = {400, 0, 1500, 2500};
        for (s32 p = 0; p < 4; ++p) {
            m_Persons[p]->m_Pos = {xs[p], 0, 50};
            m_Town->InsertObject(m_Persons[p].Get(), KryTown::kBillboards, 1);
        }
        m_Town->InsertObject(m_Cathedral.Get(), KryTown::kBillboards, 1);
        m_Town->InsertObject(m_Portal.Get(), KryTown::kBillboards, 1);
        m_Town->m_Active = true;
    }
    ~TownPad() override {
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_ActiveController = nullptr;
        input.m_CursorX = input.m_CursorY = 0;
    }
    // The town at its middle, the hero's flags and portal given.
    void Arrive(bool visited, bool healer, bool gypsy, bool portal) {
        // The flags do not follow the order of the arguments: 5 is the healer's and 4 the gypsy's.
        m_Hero->m_StateFlags[2] = visited;
        m_Hero->m_StateFlags[5] = healer;
        m_Hero->m_StateFlags[4] = gypsy;
        // A null level means no portal. All of the hero's state is set before PostLoad, so that
        // the town loads with it.
        m_Hero->SetPortalLevel(portal ? m_Hero->GetCurrentLevel() : nullptr);
        m_Town->PostLoad();
        m_Town->MoveToCameraFrame(kSnapTownMid);
        // At most 200 steps of 0.05 s, ten seconds of town time, so a camera that never arrives
        // cannot hang the test.
        for (int i = 0; i < 200 && m_Town->IsMoving(); ++i) m_Town->Update(0.05f);
    }
    // What the cursor points at, put on the stop's point.
    VekString PointedAt(const Vek::PadEmuTarget& stop) {
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_CursorX = s32(stop.m_CenterX);
        input.m_CursorY = s32(stop.m_CenterY);
        // The hover flags are refreshed by Update; the step is short so that the scene hardly
        // moves.
        m_Town->Update(0.01f);
        VekString pointed;
        // Names are joined, so two persons hovered at once give a string that matches no expected
        // stop, and none gives an empty one.
        for (const auto& b : m_Persons)
            if (b->m_Hovered) pointed += b->GetName();
        if (m_Cathedral->m_Hovered) pointed += "cathedral";
        Vek::Point2D_f32 portal;
        // The portal is told by its point, not by a hover flag; both points are cut to whole
        // pixels as the cursor is.
        if (m_Town->PortalPoint(portal) && s32(portal.m_X) == s32(stop.m_CenterX) &&
            s32(portal.m_Y) == s32(stop.m_CenterY))
            pointed += "portal";
        return pointed;
    }

    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<KryCharacter> m_Hero;
    Vek::RefPtr<KryTownClassic> m_Town;
    Vek::RefPtr<KrYTownCathedralBillboard> m_Cathedral;
    Vek::RefPtr<KrYTownPortalBillboard> m_Portal;
    Vek::RefPtr<KrYTownCharacterBillboard> m_Persons[4];
};

TEST_F(TownPad, TheStopsAreTheShownPersonsAndOpenPlacesInTheirOrder) {
    struct Case {
        const char* what;
        bool visited, healer, gypsy, portal;
        std::vector<const char*> stops;
    } cases[] = {
        {"a returning hero who met everyone, his portal standing",
         true,
         true,
         true,
         true,
         {"barmaid", "healer", "sage", "cathedral", "portal", "gypsy"}},
        {"a returning hero who met no one else", true, false, false, false, {"barmaid", "sage", "cathedral"}},
        {"the first visit: no one out yet", false, false, false, false, {}},
    };
    // The cases share one town and go from six stops to three to none, so a stop left over from
    // the case before fails the size check.
    for (const Case& c : cases) {
        Arrive(c.visited, c.healer, c.gypsy, c.portal);
        Vek::PadEmuLayer* layer = m_Town->GetPadLayer();
        ASSERT_TRUE(layer) << c.what;
        EXPECT_EQ(layer->m_Priority, -100.0f);
        ASSERT_EQ(layer->m_Targets.size(), c.stops.size()) << c.what;
        for (size_t i = 0; i < c.stops.size(); ++i) {
            const Vek::PadEmuTarget& t = layer->m_Targets[i];
            EXPECT_EQ(PointedAt(t), c.stops[i]) << c.what << ", stop " << i;
            const bool cathedral = std::string(c.stops[i]) == "cathedral";
            const f32 w = cathedral ? 90 : 40, h = cathedral ? 80 : 100;
            // The box is lopsided: a person's reaches 20 to the left of the centre and 40 to the
            // right, the cathedral's 45 and 90. Vertically only the full height is checked, 200
            // and 160.
            EXPECT_FLOAT_EQ(t.m_Left, t.m_CenterX - w / 2) << c.stops[i];
            EXPECT_FLOAT_EQ(t.m_Right, t.m_CenterX + w) << c.stops[i];
            EXPECT_FLOAT_EQ(t.m_Bottom - t.m_Top, 2 * h) << c.stops[i];
        }
    }
}

// The first visit adds each person as the tutorial brings her out, and the
// cathedral with the sage's gossip.
TEST_F(TownPad, TheFirstVisitsStepsAddTheirPersonsAndTheCathedral) {
    Arrive(false, false, false, false);
    m_Hero->m_GossipStates.assign(8, 0);
    struct Case {
        s32 step;
        size_t stops;
    } cases[] = {{4, 1}, {7, 3}, {8, 3}};
    // The cases continue one walk through the tutorial, so their steps must ascend.
    for (const Case& c : cases) {
        for (int i = 0; i < 400 && m_Town->m_TutorialStep < c.step; ++i) {
            // Steps 4 and 7 wait for a talk, which is faked by setting the gossip state and
            // reporting the camera's arrival. The first case ends on reaching step 4, before this
            // fires; the second starts there and needs it.
            if (m_Town->m_TutorialStep == 4) m_Hero->SetGossipState(0, 2), m_Town->OnCameraArrived();
            if (m_Town->m_TutorialStep == 7) m_Hero->SetGossipState(1, 2), m_Town->OnCameraArrived();
            m_Town->Update(0.05f);
        }
        // Exact, so running past the step fails as well as never reaching it.
        ASSERT_EQ(m_Town->m_TutorialStep, c.step);
        ASSERT_TRUE(m_Town->GetPadLayer()) << "step " << c.step;
        EXPECT_EQ(m_Town->GetPadLayer()->m_Targets.size(), c.stops) << "step " << c.step;
    }
}

// The stops live in the middle of the town; a town that is not shown keeps
// no layer and no hold on the pad's cursor.
TEST_F(TownPad, TheStopsGoWhenTheCameraLeavesAndTheLayerWithTheShownTown) {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // The counter is shared, so the checks are relative to its value at the start.
    const s32 counter = input.m_PadCursorCounter;
    Arrive(true, true, false, false);
    EXPECT_EQ(input.m_PadCursorCounter, counter) << "the mouse's town";
    input.m_PadInput = 1;
    m_Town->Update(0.05f);
    EXPECT_EQ(input.m_PadCursorCounter, counter + 1) << "the pad drives the cursor";
    ASSERT_TRUE(m_Town->GetPadLayer());
    EXPECT_EQ(m_Town->GetPadLayer()->m_Targets.size(), 4u);
    m_Town->MoveToCameraFrame(kSnapHero);
    m_Town->Update(0.05f);
    // Two short steps take the camera off the middle frame; the layer stays, but empty.
    m_Town->Update(0.05f);
    ASSERT_FALSE(m_Town->IsAtFrame("Town Mid"));
    EXPECT_TRUE(m_Town->GetPadLayer()->m_Targets.empty());
    m_Town->m_Active = false;
    m_Town->Update(0.05f);
    EXPECT_FALSE(m_Town->GetPadLayer());
    EXPECT_EQ(input.m_PadCursorCounter, counter);
    m_Town->m_Active = true;
    // The pad is still in use here, so the town is destroyed while it drives the cursor.
    Arrive(true, true, false, false);
    m_Town = nullptr;
    EXPECT_EQ(input.m_PadCursorCounter, counter) << "the town's end lets go of the cursor";
    input.m_PadInput = 0;
}

TEST_F(TownPad, TheLeftTriggerMakesTheCrowTheRightStickPointsAtCaw) {
    Arrive(true, false, false, false);
    Vek::RefPtr<KrYTownBillboard> perch(new KrYTownBillboard(VekString("perch")));
    perch->AttachToTown(m_Town.Get());
    std::vector<std::unique_ptr<KryTownCrow>> crows;
    // Six slots give five singing crows, as one slot is left out of the song; GetTownCrow numbers
    // the five from 0.
    for (s8 slot = 0; slot < 6; ++slot) {
        crows.push_back(std::make_unique<KryTownCrow>());
        crows.back()->Init(perch.Get(), {0, 0, 0}, 1, slot, VekString("textures\\town_poly\\crows.ptx"));
        crows.back()->AttachToTown(m_Town.Get());
    }
    Vek::RefPtr<Vek::VekController> pad(new Vek::VekController());
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    struct Case {
        f32 x, y;
        // The upper half circle runs from crow 0 at the left over 2 straight up to 4 at the right,
        // 45 degrees apart; -1 matches no crow.
        s32 crow;
        bool trigger;
    } cases[] = {
        {-1, 0.05f, 0, true},    {-0.7f, 0.7f, 1, true}, {0, 1, 2, true},
        {0.7f, 0.7f, 3, true},   {1, 0.05f, 4, true},    {0, -1, 0, true},  // the lower half is the left end
        {0.7f, 0.7f, -1, false},                                            // the stick alone does nothing
    };
    for (const Case& c : cases) {
        // Silences the caw of the case before, which would otherwise still count.
        for (s32 n = 0; n < 5; ++n) m_Town->GetTownCrow(n)->m_CawTimer = -1.0f;
        input.m_ActiveController = pad.Get();
        input.m_InputBlocked = 0;
        pad->m_RightStickX = c.x;
        pad->m_RightStickY = c.y;
        if (c.trigger) pad->PressButton(Vek::kPadLeftTrigger);
        m_Town->Update(0.01f);
        // Released by hand, so that the next case starts with a fresh press or, in the last one,
        // with none.
        pad->m_Buttons[Vek::kPadLeftTrigger] = 0;
        for (s32 n = 0; n < 5; ++n)
            EXPECT_EQ(m_Town->GetTownCrow(n)->m_CawTimer > 0, n == c.crow) << c.x << " " << c.y << " crow " << n;
    }
    input.m_ActiveController = nullptr;
    // The crows are attached to the town and sit on the perch, so they go before both.
    crows.clear();
}

}  // namespace
