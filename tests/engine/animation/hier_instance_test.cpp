// Hierarchy instances: draw order, turns, fades, states, attached effects,
// the saved state, the add-colour mode and the sprite wobble.

#include "engine/animation/hier_element_instance.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_state.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/support/test_support.h"

#include <cstdint>
#include <cstring>

namespace {

using namespace Vek;

// Looks the drawn quads up by their width. A quad does not say which part it came from, but 10 and
// 8 tell the two sprites apart whatever the order they were drawn in.
class HierInstances : public VekTest::KnightInstance {
protected:
    // The x of the quad of the given width (body 10, legs 8), or -1000.
    static f32 XOfWidth(const std::vector<Quad>& quads, f32 width) {
        for (const Quad& q : quads)
            if (q.m_Width == width) return q.m_X;
        return -1000;
    }
};

TEST_F(HierInstances, AnUnturnedInstanceDrawsInListOrderATurnedOneByDepth) {
    std::vector<Quad> quads = RenderQuads(m_Inst);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].m_Width, 10) << "body first, as direction 0 lists it";
    EXPECT_EQ(quads[1].m_Width, 8);
    // Body: offset (0, 0), hot spot (5, 20); legs: offset (100, 10), hot spot (4, 4).
    EXPECT_EQ(quads[0].m_X, -5);
    EXPECT_EQ(quads[0].m_Y, -20);
    EXPECT_EQ(quads[1].m_X, 96);
    EXPECT_EQ(quads[1].m_Y, 6);

    // Slot 2 holds the legs, and one step lies within the constraint of 3, so the whole turn is
    // granted. The request reaches the drawing only with the next Update, and from then on the
    // parts are sorted by rising depth instead of keeping the direction's list order.
    EXPECT_EQ(m_Inst->TurnBodyPart(2, 1), 1);
    EXPECT_FALSE(m_Inst->IsTurned()) << "a request only";
    m_Inst->Update(0.01f, 0, 0);
    EXPECT_TRUE(m_Inst->IsTurned());
    quads = RenderQuads(m_Inst);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].m_Width, 8) << "legs (depth 1) before body (depth 5)";
    EXPECT_EQ(quads[1].m_Width, 10);
}

// A turned slot draws its parts from the direction they face.
TEST_F(HierInstances, FacingOfATurnedSlot) {
    struct Case {
        u8 m_Direction;
        s8 m_Offset;
        s32 m_LegsDirection;
    };
    for (const Case& c : {Case{14, 3, 1}, Case{3, -8, 11}, Case{5, -2, 3}, Case{0, 0, 0}}) {
        m_Inst->SetCurrentDir(c.m_Direction);
        // Written past TurnBodyPart so that offsets beyond the constraint can be tried too. The
        // low four bits hold the offset as a signed number from -8 to 7: -8 is stored as 8 and -2
        // as 14.
        m_Inst->m_Turn[2] = u8(c.m_Offset & 0x0F);
        m_Inst->Update(0.01f, 0, 0);
        const std::vector<Quad> quads = RenderQuads(m_Inst);
        // The legs lie at 100 + d less the hot spot's 4, so x tells the direction they face.
        // Direction 14 turned by 3 is 17, which wraps to 1 and gives 97; direction 3 turned by -8
        // is -5, which wraps to 11 and gives 107.
        EXPECT_EQ(XOfWidth(quads, 8), 96 + c.m_LegsDirection) << int(c.m_Direction) << " " << int(c.m_Offset);
        EXPECT_EQ(XOfWidth(quads, 10), -5 + c.m_Direction) << "the body faces the instance's direction";
    }
}

TEST_F(HierInstances, TurnBodyPartTakesTheShorterWayWithinTheConstraint) {
    struct Case {
        s32 m_Target;
        s8 m_Offset;
    };
    // The facing is 0 here, with 16 directions. Target 5 is five steps forward and is cut to 3; 12
    // is four steps back and is cut to -3; 15 is one step back. Target 8 is equally far both ways
    // and gives no turn at all.
    for (const Case& c : {Case{5, 3}, Case{12, -3}, Case{8, 0}, Case{0, 0}, Case{2, 2}, Case{15, -1}})
        EXPECT_EQ(m_Inst->TurnBodyPart(3, c.m_Target), c.m_Offset) << c.m_Target;
    // A slot outside 0..3 has nothing to turn.
    EXPECT_EQ(m_Inst->TurnBodyPart(4, 2), 0);
    EXPECT_EQ(m_Inst->TurnBodyPart(-1, 2), 0);
    // Measured from the applied direction, not the requested one.
    m_Inst->SetCurrentDir(10);
    // The new direction has not been through an Update yet, so the turn is still counted from 0
    // and needs one step. Counted from 10 it would be seven steps forward, cut to 3.
    EXPECT_EQ(m_Inst->TurnBodyPart(1, 1), 1);
}

// Turns wrap modulo the direction count a file gives, up to the largest, and
// for any target a caller asks for.
TEST_F(HierInstances, TurnsWrapWithoutOverflowForAnyCountAndTarget) {
    // Targets are first brought into the range of the direction count. INT32_MIN is a multiple of
    // 16 and lands on direction 0, so nothing turns; INT32_MAX leaves 15, one step back.
    EXPECT_EQ(m_Inst->TurnBodyPart(3, INT32_MIN), 0);
    EXPECT_EQ(m_Inst->TurnBodyPart(3, INT32_MAX), -1);
    RefPtr<HierHierarchy> built = MakeKnight();
    // Only the count is changed, the knight still lists 16 directions. With a count this large,
    // adding it to a direction or an offset before taking the remainder could overflow, so the
    // wrapping has to manage without such a sum.
    built->m_DirectionCount = INT32_MAX;
    AddFile("chars\\wide.hie", VekTest::SaveObjectFile(built.Get()));
    HierHierarchy* wide = HierarchyManager::Get()->GetHierarchy("chars\\wide.hie", false);
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->m_DirectionCount, INT32_MAX);
    HierHierarchyInstance* i = Instance(wide);
    EXPECT_EQ(i->TurnBodyPart(2, -5), -3);
    // INT32_MIN is one less than minus the count, which leaves -1 after wrapping.
    EXPECT_EQ(i->TurnBodyPart(2, INT32_MIN), -1) << "one step back of direction 0";
    // Each call replaces the request before it, so this +3 is the turn that the Update below
    // applies and the drawing shows.
    EXPECT_EQ(i->TurnBodyPart(2, 5), 3);
    i->SetCurrentDir(1);
    i->Update(0.01f, 0, 0);
    const std::vector<Quad> quads = RenderQuads(i);
    EXPECT_EQ(XOfWidth(quads, 8), 96 + 4) << "the legs face direction 1 + 3";
    EXPECT_EQ(XOfWidth(quads, 10), -5 + 1);
}

TEST_F(HierInstances, StatesFadeAtOneOverTheFadeTime) {
    HierIBodyPartInstance* legs = m_Inst->GetPartData(1);
    // The visible flag changes at once and the alpha follows it through the updates. Half a second
    // means 2 per second: 0.1 s takes off 0.2 and leaves 0.8, a further 0.2 s leaves 0.4, and the
    // long last step stops at 0 instead of going below.
    EXPECT_TRUE(m_Inst->SetState("no_legs", 0.5f));
    EXPECT_FALSE(legs->m_Visible);
    EXPECT_EQ(legs->m_Alpha, 1.0f);
    m_Inst->Update(0.1f, 0, 0);
    EXPECT_NEAR(legs->m_Alpha, 0.8f, 1e-5);
    m_Inst->Update(0.2f, 0, 0);
    EXPECT_NEAR(legs->m_Alpha, 0.4f, 1e-5);
    m_Inst->Update(1.0f, 0, 0);
    EXPECT_EQ(legs->m_Alpha, 0.0f);
    EXPECT_EQ(RenderQuads(m_Inst).size(), 1u) << "a part at alpha 0 draws nothing";

    // Flag 2 leaves the part as it is.
    EXPECT_TRUE(m_Inst->SetState("keep", 0));
    EXPECT_FALSE(legs->m_Visible);
    EXPECT_TRUE(m_Inst->SetState("show", 0.5f));
    m_Inst->Update(0.25f, 0, 0);
    EXPECT_NEAR(legs->m_Alpha, 0.5f, 1e-5);
    m_Inst->Update(1.0f, 0, 0);
    EXPECT_EQ(legs->m_Alpha, 1.0f) << "never above the part's full alpha";
    // A fade this short is not left to the updates: the alpha is already 0 when SetState returns.
    EXPECT_TRUE(m_Inst->SetState("no_legs", 0.0005f));
    EXPECT_EQ(legs->m_Alpha, 0.0f) << "at once";
    EXPECT_FALSE(m_Inst->SetState("nope", 0));
}

TEST_F(HierInstances, BodyPartPatternsSelectByName) {
    struct Case {
        const char* m_Pattern;
        bool m_Body, m_Legs;
    };
    // The columns tell which parts are still shown after hiding by the pattern. Null and "*" take
    // all parts; "eg*" takes the legs although their name does not begin with it; a closing "!"
    // turns the choice round, so "eg*!" hides the body; a plain name has to match in full.
    for (const Case& c : {Case{nullptr, false, false}, Case{"*", false, false}, Case{"eg*", true, false},
                          Case{"eg*!", false, true}, Case{"legs!", false, true}, Case{"body", false, true}}) {
        // Shows both parts again, so that no case inherits what the one before it has hidden.
        m_Inst->SetBodyPartShow("*", true, 0);
        EXPECT_TRUE(m_Inst->SetBodyPartShow(c.m_Pattern, false, 0));
        EXPECT_EQ(m_Inst->GetBodyPartEnabled("body"), c.m_Body) << (c.m_Pattern ? c.m_Pattern : "null");
        EXPECT_EQ(m_Inst->GetBodyPartEnabled("legs"), c.m_Legs) << (c.m_Pattern ? c.m_Pattern : "null");
    }
    EXPECT_FALSE(m_Inst->SetBodyPartShow("arm", false, 0));
    EXPECT_FALSE(m_Inst->GetBodyPartEnabled("arm"));
}

TEST_F(HierInstances, AttachedEffectIdsWrapAt127) {
    RefPtr<ParticleEffect> fx = VekTest::MakeEffect();
    AddEffectFile("fx\\sparkle.vek", fx.Get());
    for (s32 n = 1; n <= 126; ++n) {
        // Front and back effects draw their numbers from one counter, as the alternating flag
        // shows. The failed call at 5 returns -1 without using a number up, or the next effect
        // would not get 6.
        ASSERT_EQ(m_Inst->AddEffect("fx\\sparkle.vek", n % 2 == 0, "Bounds", -1), n);
        if (n == 5) {
            VekTest::LogCapture log;
            EXPECT_EQ(m_Inst->AddEffect("fx\\sparkle.vek", true, "Cape", -1), -1);
            EXPECT_TRUE(log.Contains("Failed to find poly Cape in hierarchy chars\\knight.hie"));
        }
    }
    // The number after 126 is 0, then 1 follows although the first effect still has it. That one
    // went to the back list and this one goes to the front, and lookups name the list along with
    // the number.
    EXPECT_EQ(m_Inst->AddEffect("fx\\sparkle.vek", true, "Bounds", -1), 0);
    EXPECT_EQ(m_Inst->AddEffect("fx\\sparkle.vek", true, "Bounds", -1), 1);
    ASSERT_EQ(m_Inst->m_Containers.size(), 1u) << "one outline shared";
    // The 126 effects of the loop and these two make 128 users; the failed request for "Cape"
    // added neither a container nor a user.
    EXPECT_EQ(m_Inst->m_Containers[0]->m_UserCount, 128u);
    // The outline follows the body square of the instance's direction.
    EXPECT_EQ(m_Inst->m_Containers[0]->m_Min, Point2D_f32(-5, -20));
    EXPECT_EQ(m_Inst->m_Containers[0]->m_Length, 60);
    // The outline is renewed by this call itself, before any Update. The square of direction 4
    // starts at -5 + 50 = 45; had the body been moved to its own direction 4 offset as well, it
    // would start at 49.
    m_Inst->SetCurrentDir(4);
    EXPECT_EQ(m_Inst->m_Containers[0]->m_Min, Point2D_f32(45, -20))
        << "direction 4's square at the body still drawn in direction 0";
}

TEST_F(HierInstances, AKilledOrTimedEffectLeavesOnceItsParticlesAreGone) {
    RefPtr<ParticleEffect> fx = VekTest::MakeEffect();
    AddEffectFile("fx\\sparkle.vek", fx.Get());
    const s8 timed = m_Inst->AddEffect("fx\\sparkle.vek", false, "Bounds", 2.0f);
    const s8 kept = m_Inst->AddEffect("fx\\sparkle.vek", false, "Bounds", -1);
    // After 1.5 s the timed effect has half a second left. The next update takes it past its 2 s,
    // and as it has no particles it is killed and removed in that same call. A lifetime of -1 sets
    // no limit, so the other effect stays.
    m_Inst->Update(1.5f, 0, 0);
    ASSERT_NE(m_Inst->FindEffect(u8(timed), false), nullptr);
    EXPECT_FALSE(m_Inst->FindEffect(u8(timed), false)->m_Killed);
    m_Inst->Update(1.0f, 0, 0);
    EXPECT_EQ(m_Inst->FindEffect(u8(timed), false), nullptr) << "killed and, with no particle, removed";
    EXPECT_NE(m_Inst->FindEffect(u8(kept), false), nullptr);
    // Both effects were added to the back, so the right number with the wrong list finds nothing
    // and kills nothing.
    EXPECT_FALSE(m_Inst->KillEffect(u8(kept), true)) << "not in the front list";
    EXPECT_TRUE(m_Inst->KillEffectByName("fx\\sparkle.vek", false));
    m_Inst->Update(0.1f, 0, 0);
    EXPECT_TRUE(m_Inst->m_BackEffects.empty());
    EXPECT_TRUE(m_Inst->m_Containers.empty()) << "the outline goes with its last user";
}

// A mover of the test: every entry takes an add colour.
class Test_AddColor : public HierMover {
    VEK_DECLARE_CLASS(Test_AddColor)
    explicit Test_AddColor(Color c = Color(0)) : m_Add(c) {}
    void Update(f32) override {}
    void ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance*) override {
        for (HierDrawEntry& e : entries) e.m_AddColor = m_Add;
    }
    Color m_Add;
};
VEK_IMPLEMENT_CLASS(Test_AddColor, "Test_AddColor", ClassSpec<Test_AddColor>().UnnamedOnly().Stored().Base<HierMover>())

TEST_F(HierInstances, AnAddColourSwitchesToTheAddColourCombineMode) {
    m_Inst->InsertMover(new Test_AddColor(Color(0x80FF0000u)));
    RenderQuads(m_Inst);
    EXPECT_EQ(Device()->CountCalls("SetTextureStageState 0 ColorOp 25"), 2) << "combine mode 2 for each sprite";
    EXPECT_EQ(Device()->CountCalls("SetTextureStageState 0 Constant 80ff0000"), 2)
        << "set for each sprite, the colour found given back after it";
    EXPECT_EQ(Graphics::GetState().m_CombineMode, 1u) << "mode 1 again after the sprite";

    // An add colour of alpha 0 leaves the mode alone.
    m_Inst->RemoveMover(m_Inst->GetFirstMover());
    m_Inst->InsertMover(new Test_AddColor(Color(0x00FF0000u)));
    RenderQuads(m_Inst);
    EXPECT_EQ(Device()->CountCalls("SetTextureStageState 0 ColorOp 25"), 0);
}

TEST_F(HierInstances, WobbleDistortsOnlyWithPowerAndWhereAllowed) {
    const std::vector<Quad> plain = RenderQuads(m_Inst);
    m_Inst->SetWobbleEnabled(true);
    m_Inst->SetWobblePower(0);
    m_Inst->Update(0.7f, 0, 0);
    // Compares exactly, without a tolerance: power 0 must give the very same corners and sizes,
    // not merely close ones. The Update before it moves the time on, so the match is not just that
    // of an instance at time 0.
    auto same = [](const std::vector<Quad>& a, const std::vector<Quad>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].m_X != b[i].m_X || a[i].m_Y != b[i].m_Y || a[i].m_Width != b[i].m_Width ||
                a[i].m_Height != b[i].m_Height)
                return false;
        return true;
    };
    EXPECT_TRUE(same(RenderQuads(m_Inst), plain)) << "power 0 draws the undistorted quads";
    m_Inst->SetWobblePower(2);
    EXPECT_FALSE(same(RenderQuads(m_Inst), plain));
    // The flag belongs to the parts of the shared hierarchy, not to the instance. Wobble stays on
    // with power 2, so only the parts' refusal can bring the plain quads back.
    for (HierBodyPart* p : m_Knight->BodyParts()) p->m_WobbleAllowed = false;
    EXPECT_TRUE(same(RenderQuads(m_Inst), plain)) << "parts that do not allow wobble";
}

class HierStates : public HierInstances {};

TEST_F(HierStates, SaveAndLoadRestoreTheStateAndTheDrawing) {
    RefPtr<ParticleEffect> fx = VekTest::MakeEffect();
    AddEffectFile("fx\\sparkle.vek", fx.Get());
    m_Inst->SetCurrentDir(6);
    m_Inst->Update(0.5f, 0, 0);
    // From direction 6 to 8 is two steps, within the constraint, and the Update after it applies
    // the turn. The saved state therefore holds an offset already in use, not an open request.
    m_Inst->TurnBodyPart(2, 8);
    m_Inst->Update(0.25f, 0, 0);
    m_Inst->SetWobbleEnabled(true);
    m_Inst->SetWobbleSpeed(3);
    m_Inst->SetWobblePower(1.5f);
    m_Inst->SetDrawOffset(Point2D_f32(4, -2));
    // The two-second fade is caught half-way: only 0.55 s of updates follow before the save, so
    // the alpha compared below is neither the start nor the end value.
    m_Inst->SetBodyPartShow("legs", false, 2.0f);
    m_Inst->Update(0.25f, 0, 0);
    auto* idle = new HierMoverIdle(2.0f);
    auto* walk = new HierMoverWalk;
    auto* flash = new HierMoverColorizer(5.0f);
    // Passing true puts each mover behind those already there, so the list reads idle, walk,
    // colorizer. The casts give the three pointers the one type that the list in braces needs.
    for (HierMover* m : {static_cast<HierMover*>(idle), static_cast<HierMover*>(walk), static_cast<HierMover*>(flash)})
        m_Inst->InsertMover(m, true);
    idle->m_UserId = 7;
    m_Inst->Update(0.3f, 0, 0);
    const s8 id = m_Inst->AddEffect("fx\\sparkle.vek", true, "Bounds", 3.0f);
    // No Update runs between the kill and the save, so the killed effect is still in its list. The
    // saved state has to carry it with its flag and its full 3 s.
    ASSERT_TRUE(m_Inst->KillEffect(u8(id), true));
    const std::vector<Quad> drawn = RenderQuads(m_Inst, 1, 20, 30);
    const std::string state = VekTest::SaveState(m_Inst);
    ASSERT_FALSE(state.empty());

    HierHierarchyInstance* copy = Instance(m_Knight);
    std::vector<std::pair<u32, HierMover*>> fixed;
    // The callback receives each loaded mover together with the number it had when saved. Whoever
    // kept such a number can so find the new object, which is why the numbers must differ from one
    // another.
    ASSERT_TRUE(VekTest::LoadState(copy, state, 6, [&](u32 savedId, HierMover* m) { fixed.emplace_back(savedId, m); }));
    // The copy has had no Update, so the applied direction and offset can only come from the saved
    // state. The drawing compared further down depends on that.
    EXPECT_EQ(copy->GetCurrentDir(), 6);
    EXPECT_EQ(copy->GetAppliedDir(), 6);
    EXPECT_EQ(copy->GetAppliedOffset(2), 2);
    EXPECT_TRUE(copy->GetWobbleEnabled());
    EXPECT_EQ(copy->GetWobbleSpeed(), 3);
    EXPECT_EQ(copy->GetWobblePower(), 1.5f);
    EXPECT_EQ(copy->GetTime(), m_Inst->GetTime());
    EXPECT_EQ(copy->GetDrawOffset(), Point2D_f32(4, -2));
    EXPECT_EQ(copy->GetPartData(1)->m_Alpha, m_Inst->GetPartData(1)->m_Alpha);
    EXPECT_FALSE(copy->GetPartData(1)->m_Visible);
    ASSERT_EQ(copy->m_FrontEffects.size(), 1u);
    EXPECT_EQ(copy->m_FrontEffects[0]->m_Id, u8(id));
    EXPECT_TRUE(copy->m_FrontEffects[0]->m_Killed);
    EXPECT_EQ(copy->m_FrontEffects[0]->m_TimeToLive, 3.0f);

    // The movers come back in their order, under the numbers they were
    // saved with.
    std::vector<const char*> order;
    for (HierMover* m = copy->GetFirstMover(); m; m = m->GetNext()) order.push_back(m->GetClass()->GetName().c_str());
    ASSERT_EQ(order.size(), 3u);
    EXPECT_STREQ(order[0], "HierMoverIdle");
    EXPECT_STREQ(order[1], "HierMoverWalk");
    EXPECT_STREQ(order[2], "HierMoverColorizer");
    EXPECT_EQ(copy->GetFirstMover()->GetUserID(), 7);
    ASSERT_EQ(fixed.size(), 3u);
    EXPECT_EQ(fixed[0].first, idle->m_SequenceId);
    EXPECT_EQ(fixed[2].first, flash->m_SequenceId);
    EXPECT_NE(fixed[0].first, fixed[1].first);
    EXPECT_EQ(fixed[0].second, copy->GetFirstMover());

    const std::vector<Quad> again = RenderQuads(copy, 1, 20, 30);
    ASSERT_EQ(again.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(again[i].m_X, drawn[i].m_X) << i;
        EXPECT_EQ(again[i].m_Y, drawn[i].m_Y) << i;
        EXPECT_EQ(again[i].m_Color, drawn[i].m_Color) << i;
    }
}

// Test_Counted counts its objects: a class that is not a mover is never
// made while a saved state loads.
class Test_Counted : public RefObj {
    VEK_DECLARE_CLASS(Test_Counted)
    Test_Counted() { ++s_Made; }
    static inline int s_Made = 0;
};
VEK_IMPLEMENT_CLASS(Test_Counted, "Test_Counted", ClassSpec<Test_Counted>().UnnamedOnly().Stored().Base<RefObj>())

TEST_F(HierStates, MoverEntriesOfUnknownOrForeignClassesFailTheLoad) {
    // The walk mover is first in the list and the idle one behind it, so the bad name below is met
    // at the first entry and the good one after it must not be made either.
    m_Inst->InsertMover(new HierMoverWalk);
    m_Inst->InsertMover(new HierMoverIdle, true);
    const std::string state = VekTest::SaveState(m_Inst);
    const size_t at = state.find("HierMoverWalk");
    ASSERT_NE(at, std::string::npos);
    // Three ways to be refused: a class that does not exist, one that exists but is no mover, and
    // the mover base class itself.
    for (const char* name : {"HierMoverWall", "Test_Counted", "HierMover"}) {
        std::string named = state;
        const u32 length = u32(std::strlen(name));
        // The name is stored after a four-byte length. Both are replaced together, 4 + 13 bytes
        // for "HierMoverWalk", so the rest of the state still reads in step and the class is the
        // only thing wrong.
        named.replace(at - 4, 4 + 13, std::string(reinterpret_cast<const char*>(&length), 4) + name);
        HierHierarchyInstance* copy = Instance(m_Knight);
        // Gives the copy a mover of its own, so that the empty list checked below shows that the
        // load clears the old movers even when it fails afterwards.
        copy->InsertMover(new HierMoverWalk);
        VekTest::LogCapture log;
        EXPECT_FALSE(VekTest::LoadState(copy, named)) << name;
        EXPECT_TRUE(log.Contains(std::string(name) + " class not found during instance serialization, critical error"));
        EXPECT_EQ(copy->GetFirstMover(), nullptr) << "the movers before the load are gone, none half read";
    }
    // The class is checked before an object is made from it. A check on the finished object would
    // have raised this count to 1.
    EXPECT_EQ(Test_Counted::s_Made, 0);
}

TEST_F(HierStates, TheSavedPartCountAndRevisionAreChecked) {
    const std::string state = VekTest::SaveState(m_Inst);
    // The part count follows the two part blocks (10 bytes each) after the
    // revision, the mover count and the turns.
    const size_t countAt = 1 + 4 + 8 + 2 * 10;
    // The sum above comes to byte 33. This makes sure that the part count really is there before
    // it is altered.
    ASSERT_EQ(u8(state[countAt]), 2);
    std::string wrong = state;
    wrong[countAt] = 3;
    {
        VekTest::LogCapture log;
        EXPECT_FALSE(VekTest::LoadState(Instance(m_Knight), wrong));
        EXPECT_TRUE(log.Contains("saved state of 3 body parts for a hierarchy of 2"));
    }
    std::string other = state;
    // One more than the hierarchy's own revision is enough: the saved revision must be equal, and
    // a newer one is refused as well.
    other[0] = char(m_Knight->m_Revision + 1);
    {
        VekTest::LogCapture log;
        EXPECT_FALSE(VekTest::LoadState(Instance(m_Knight), other));
        EXPECT_TRUE(log.Contains("HierHierarchyInstance version mismatch"));
    }
    // Records older than version 6 carry no revision.
    EXPECT_TRUE(VekTest::LoadState(Instance(m_Knight), VekTest::SaveState(m_Inst, 5), 5));
    // Every cut of a state fails, never more.
    for (size_t cut = 0; cut < state.size(); ++cut)
        EXPECT_FALSE(VekTest::LoadState(Instance(m_Knight), state.substr(0, cut))) << cut;
}

}  // namespace
