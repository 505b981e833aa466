#pragma once
// A creature figure for the movers on the recording device: a hierarchy of
// eight directions built in the test over the knight's texture, one
// instance drawn at (kX, kY), and the entries of both layers as the movers
// leave them.
//
// Parts (one sprite element per direction; slot = body-type slot, which the
// movers call the part's kind):
//   torso    sprite 1 (10 x 20, hot spot (5, 20)), slot 3
//   legs     sprite 2 (8 x 8, hot spot (4, 4)), slot 2, bob amplitude 2, frequency 2
//   head     sprite 2, slot 0, bob phase 1.5, amplitude 1
//   arm_left sprite 2, slot 1
//   leg_0    sprite 2, slot 3
//   leg_1    sprite 2, slot 3
//   shadow   sprite 1, slot 3, layer 0 (the floor)
// States "wings_open" and "wings_close" hide and show the arm.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_mover.h"
#include "tests/engine/animation/hier_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace KryTest {

constexpr f32 kX = 100, kY = 200;
constexpr const char* kFigureParts[] = {"torso", "legs", "head", "arm_left", "leg_0", "leg_1", "shadow"};

// One entry as the movers leave it.
struct Pose {
    f32 m_X = kX, m_Y = kY;
    f32 m_ScaleX = 1, m_ScaleY = 1;
    f32 m_Rotation = 0;
    u32 m_Color = 0xFFFFFFFFu;
    u32 m_AddColor = 0;
    bool operator==(const Pose&) const = default;
};

// The figure above, built in memory.
Vek::RefPtr<Vek::HierHierarchy> MakeFigure();

class CreatureFigure : public VekTest::HierGraphics {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new instance of the figure, deleted at the end of the test.
    Vek::HierHierarchyInstance* NewInstance() { return Instance(m_Figure.Get()); }
    // The entries of layers 0 and 1 of the instance (m_Inst by default) at
    // (kX, kY), after its movers, by part name; value is what the movers are
    // handed (a frame value or dt).
    std::map<std::string, Pose> Poses(Vek::HierHierarchyInstance* instance = nullptr, f32 value = 0);
    Pose PoseOf(const char* part, Vek::HierHierarchyInstance* instance = nullptr) { return Poses(instance)[part]; }
    // n instance updates of dt at (kX, kY).
    void Step(f32 dt, int n = 1, Vek::HierHierarchyInstance* instance = nullptr);
    Vek::HierBodyPart* FigurePart(const char* name) const;

    Vek::RefPtr<Vek::HierHierarchy> m_Figure;
    Vek::HierHierarchyInstance* m_Inst = nullptr;
};

}  // namespace KryTest
