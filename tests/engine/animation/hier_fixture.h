#pragma once
// Hierarchies on the recording device: a knight of two parts built in the
// test, written to object files and served to the hierarchy manager by the
// memory package, and a texture whose sprites the parts draw.
//
// The knight: "body" (sprite 1, 10 x 20, hot spot (5, 20), depth 5, slot 3)
// and "legs" (sprite 2, 8 x 8, hot spot (4, 4), depth 1, slot 2), both on
// layer 1; direction d lists body_d at offset (d, 0), then legs_d at offset
// (100 + d, 10). States "show", "no_legs" (legs hidden) and "keep" (nothing
// changes); four body types of rotation constraint 3; a "Bounds" group
// following the body with one square per direction, the square of
// direction 4 moved 50 pixels right.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "tests/engine/particles/particle_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace VekTest {

constexpr const char* kKnightPath = "chars\\knight.hie";
constexpr const char* kKnightTexture = "chars\\knight.png";

// A plain part with one sprite element per direction, appended to the
// hierarchy; direction d gets the element "<name>_<d>" at offset(d).
Vek::HierBodyPart* AddSpritePart(Vek::HierHierarchy* h, const char* name, s32 sprite, s16 depth,
                                 const std::function<Vek::Point2D_s32(u32)>& offset, u32 directions = 16);
// Appends an element to a part and to a direction of the hierarchy.
void AddElement(Vek::HierHierarchy* h, Vek::HierBodyPart* part, u32 direction, Vek::HierElement* element);
// A polygon of the corners for direction d.
Vek::HierPolygon* MakePolygon(const char* name, s32 direction, std::vector<Vek::Point2D_f32> corners);

// The bytes of a hierarchy instance's saved state, and a load of them.
std::string SaveState(Vek::HierHierarchyInstance* instance, u8 version = 6);
bool LoadState(Vek::HierHierarchyInstance* instance, const std::string& bytes, u8 version = 6,
               const Vek::HierMoverFixup& fixup = {});
// Where the data block of the root record starts in an object file.
size_t RootBlockStart(const std::string& bytes);

class HierGraphics : public ParticleGraphics {
protected:
    void SetUp() override;
    void TearDown() override;
    // The knight as described above, built in memory.
    Vek::RefPtr<Vek::HierHierarchy> MakeKnight();
    // The knight, saved to kKnightPath and loaded through the manager.
    Vek::HierHierarchy* LoadKnight();
    // A new instance of the hierarchy, deleted at the end of the test.
    Vek::HierHierarchyInstance* Instance(Vek::HierHierarchy* h);
    // The quads one render of a layer draws, in a frame of its own: their
    // top-left corners and widths.
    struct Quad {
        f32 m_X, m_Y, m_Width, m_Height;
        u32 m_Color;
    };
    std::vector<Quad> RenderQuads(Vek::HierHierarchyInstance* instance, s32 layer = 1, f32 x = 0, f32 y = 0,
                                  Vek::Color color = Vek::Color(0xFFFFFFFFu));

    Vek::Texture* m_Texture = nullptr;
    std::vector<Vek::HierHierarchyInstance*> m_Instances;
};

// The knight loaded through the manager and one instance of it.
class KnightInstance : public HierGraphics {
protected:
    void SetUp() override;
    Vek::HierBodyPart* Body() const { return m_Knight->BodyParts()[0]; }
    Vek::HierBodyPart* Legs() const { return m_Knight->BodyParts()[1]; }
    Vek::HierHierarchy* m_Knight = nullptr;
    Vek::HierHierarchyInstance* m_Inst = nullptr;
};

}  // namespace VekTest
