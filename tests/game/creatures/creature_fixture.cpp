/*
 * Builds a small creature in memory and captures what its movers do to each part as plain values a
 * test can compare. SetUp makes the figure and one instance; a test then puts movers on the
 * instance and either advances it with Step or sets a mover's clock itself. Poses swaps in a
 * renderer that records draw entries, renders both layers and puts the former renderer back.
 * Reading poses does not advance time, though it does run the movers' drawing side, which may
 * switch states.
 */
#include "tests/game/creatures/creature_fixture.h"

#include "engine/animation/hier_element_instance.h"
#include "engine/animation/hier_renderer.h"
#include "engine/animation/hier_state.h"

#include <cstring>

namespace KryTest {

using namespace Vek;

namespace {

// Keeps the entries it is given instead of drawing them.
class ProbeRenderer : public HierRenderer {
public:
    bool Render(f32, HierDrawList& entries, HierHierarchyInstance*, Texture*, s32, f32, f32) override {
        // Render is called once for each layer, so entries are appended rather than replaced.
        m_Seen.insert(m_Seen.end(), entries.begin(), entries.end());
        return true;
    }
    void Update(f32) override {}
    void Attach(HierHierarchyInstance*) override {}
    void InitEx(HierDrawList&, HierHierarchyInstance*) override {}
    bool UsesInitEx() override { return false; }
    HierDrawList m_Seen;
};

}  // namespace

RefPtr<HierHierarchy> MakeFigure() {
    RefPtr<HierHierarchy> h(new HierHierarchy("figure"));
    h->SetTexturePath(VekTest::kKnightTexture);
    h->m_DirectionCount = 8;
    for (u32 d = 0; d < 8; ++d) h->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
    // Four body types cover the slots 0 to 3 used by the parts below.
    for (u32 s = 0; s < 4; ++s) h->InsertObject(new HierBodyType, HierHierarchy::kBodyTypesGroup, 1);
    for (const char* name : {"wings_open", "wings_close"})
        h->InsertObject(new HierState(name), HierHierarchy::kStatesGroup, 1);
    // Every part sits at the origin in each direction, so a part no mover touches is drawn exactly
    // at (kX, kY), the default Pose.
    auto at = [](u32) { return Point2D_s32(0, 0); };
    struct Spec {
        const char* m_Name;
        s32 m_Sprite, m_Slot, m_Layer;
    };
    for (const Spec& s :
         {Spec{"torso", 1, 3, 1}, Spec{"legs", 2, 2, 1}, Spec{"head", 2, 0, 1}, Spec{"arm_left", 2, 1, 1},
          Spec{"leg_0", 2, 3, 1}, Spec{"leg_1", 2, 3, 1}, Spec{"shadow", 1, 3, 0}}) {
        HierBodyPart* p = VekTest::AddSpritePart(h.Get(), s.m_Name, s.m_Sprite, 0, at, 8);
        p->m_BodyTypeSlot = s.m_Slot;
        p->m_Layer = s.m_Layer;
        // Open wings hide the arm, closed wings show it again.
        p->m_StateFlags = {HierBodyPart::kStateKeep, HierBodyPart::kStateKeep};
        if (std::strcmp(s.m_Name, "arm_left") == 0)
            p->m_StateFlags = {HierBodyPart::kStateHide, HierBodyPart::kStateShow};
    }
    // Parts are fetched by index, so reordering the list above would give the bob values to the
    // wrong ones.
    HierBodyPart* legs = h->BodyParts()[1];
    legs->m_MoveAmplitude = 2;
    legs->m_MoveSpeed = 2;
    HierBodyPart* head = h->BodyParts()[2];
    head->m_MovePhase = 1.5f;
    head->m_MoveAmplitude = 1;
    return h;
}

void CreatureFigure::SetUp() {
    HierGraphics::SetUp();
    m_Figure = MakeFigure();
    m_Inst = NewInstance();
    ASSERT_NE(m_Inst, nullptr);
}

void CreatureFigure::TearDown() {
    // Instances go before the figure they were made from, and the graphics device goes last.
    for (HierHierarchyInstance* i : m_Instances) delete i;
    // A test may call TearDown and SetUp itself, so the list must be empty before the next round
    // or the same pointers would be deleted twice.
    m_Instances.clear();
    m_Figure = nullptr;
    HierGraphics::TearDown();
}

HierBodyPart* CreatureFigure::FigurePart(const char* name) const {
    for (HierBodyPart* p : m_Figure->BodyParts())
        if (p->GetName() == name) return p;
    return nullptr;
}

std::map<std::string, Pose> CreatureFigure::Poses(HierHierarchyInstance* instance, f32 value) {
    if (!instance) instance = m_Inst;
    RefPtr<ProbeRenderer> probe(new ProbeRenderer);
    // This reference keeps the former renderer alive while the probe takes its place.
    RefPtr<HierRenderer> kept(instance->GetRenderer());
    instance->SetRenderer(probe.Get());
    for (s32 layer : {0, 1}) m_Figure->RenderInstance(instance, layer, Color(0xFFFFFFFFu), false, kX, kY, value);
    instance->SetRenderer(kept.Get());
    std::map<std::string, Pose> poses;
    for (const HierDrawEntry& e : probe->m_Seen) {
        const HierIBodyPartInstance* d = e.m_Element->PartData(instance);
        // Entries are keyed by part name, so a later one replaces an earlier one. A part that was
        // not drawn is absent, and PoseOf then returns a default Pose, which looks like an
        // untouched part.
        poses[d->m_Part->GetName()] =
            Pose{e.m_X, e.m_Y, e.m_ScaleX, e.m_ScaleY, e.m_Rotation, e.m_Color.m_Value, e.m_AddColor.m_Value};
    }
    return poses;
}

void CreatureFigure::Step(f32 dt, int n, HierHierarchyInstance* instance) {
    if (!instance) instance = m_Inst;
    // Each round is a separate update, so five steps of 0.1 test accumulation where one of 0.5
    // would not.
    for (int k = 0; k < n; ++k) instance->Update(dt, kX, kY);
}

}  // namespace KryTest
