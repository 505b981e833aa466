/*
 * Builds the hierarchy that the tests share, a knight with body, legs and a bounds outline, and
 * provides ways to instantiate, draw and save it. MakeKnight assembles it in memory, while
 * LoadKnight sends the same object through a file and the manager. Instances made through Instance
 * are recorded and deleted in TearDown before the manager's hierarchies are removed. RenderQuads
 * reduces a drawn frame to rectangles, so that tests can compare positions and counts.
 */
#include "tests/engine/animation/hier_fixture.h"

#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/support/record_serializator.h"

#include <cstring>

namespace VekTest {

using namespace Vek;

// An element belongs to two lists at once, its part's and its direction's. The direction must
// already exist in the hierarchy, since it is taken by index.
void AddElement(HierHierarchy* h, HierBodyPart* part, u32 direction, HierElement* element) {
    part->InsertObject(element, HierBodyPart::kElementsGroup, 1);
    h->Directions()[direction]->InsertObject(element, HierDirection::kElementsGroup, 1);
}

HierBodyPart* AddSpritePart(HierHierarchy* h, const char* name, s32 sprite, s16 depth,
                            const std::function<Point2D_s32(u32)>& offset, u32 directions) {
    auto* part = new HierBodyPart(name);
    h->InsertObject(part, HierHierarchy::kBodyPartsGroup, 1);
    for (u32 d = 0; d < directions; ++d) {
        auto* e = new HierElementSprite(VekString(name) + "_" + std::to_string(d));
        e->m_SpriteId = sprite;
        e->m_Depth = depth;
        e->m_Offset = offset(d);
        AddElement(h, part, d, e);
    }
    return part;
}

HierPolygon* MakePolygon(const char* name, s32 direction, std::vector<Point2D_f32> corners) {
    auto* p = new HierPolygon(name);
    p->m_Direction = direction;
    p->m_Points = std::move(corners);
    return p;
}

// A failed save gives an empty string. The version is passed along so that a test can write an
// older or newer layout and read it back with the same number.
std::string SaveState(HierHierarchyInstance* instance, u8 version) {
    RecordSerializator ser(false);
    HierSerializeContext ctx{&ser, version};
    if (!instance->Serialize(ctx)) return std::string();
    return std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end());
}

bool LoadState(HierHierarchyInstance* instance, const std::string& bytes, u8 version, const HierMoverFixup& fixup) {
    RecordSerializator ser(true);
    ser.m_File->m_Data.assign(bytes.begin(), bytes.end());
    HierSerializeContext ctx{&ser, version};
    // Reading must also end exactly at the last byte, so a state that loads but leaves data over
    // counts as failed.
    return instance->Serialize(ctx, fixup) && ser.m_File->m_Position == s32(bytes.size());
}

// Walks the header of a saved object to the first byte after the root's block size. With stored
// name lengths of 13 and 6 the position goes 4, 21, 25, 35 and ends at 39. The words can sit at
// odd offsets, hence the copy instead of a cast. The bytes must contain a complete header.
size_t RootBlockStart(const std::string& bytes) {
    auto word = [&](size_t at) {
        u32 v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return size_t(v);
    };
    size_t at = 4;       // "vEk" and the format version
    at += 4 + word(at);  // class name
    at += 4;             // identity
    at += 4 + word(at);  // object name
    return at + 4;       // block size
}

void HierGraphics::SetUp() {
    ParticleGraphics::SetUp();
    AddFile(kKnightTexture, SolidPng(64, 64, 0xFFFFFFFFu));
    m_Texture = TextureManager::Get()->GetResource(kKnightTexture, false);
    // The manager may hand back a texture that already has these sprites. Adding them only when
    // there is a single one keeps body at index 1 and legs at index 2.
    if (m_Texture->GetSpriteCount() == 1) {
        m_Texture->AddSprite(0, 0, 10, 20, 5, 20);
        m_Texture->AddSprite(10, 0, 18, 8, 4, 4);
    }
}

void HierGraphics::TearDown() {
    // Instances refer to their hierarchy, so they go first.
    for (HierHierarchyInstance* i : m_Instances) delete i;
    m_Instances.clear();
    if (HierarchyManager* m = HierarchyManager::GetIfExists()) {
        // The objects are gathered into a separate list because removing them changes the one
        // being enumerated.
        std::vector<Object*> left;
        m->EnumObjects(0, left);
        for (Object* h : left) m->RemoveObject(h);
    }
    // This value is shared by all movers and would otherwise carry over into the next test.
    HierMover::GroundBob() = Point2D_f32();
    ParticleGraphics::TearDown();
}

RefPtr<HierHierarchy> HierGraphics::MakeKnight() {
    RefPtr<HierHierarchy> h(new HierHierarchy("knight"));
    h->SetTexturePath(kKnightTexture);
    // Directions come before any part, because AddElement indexes them.
    for (u32 d = 0; d < 16; ++d) h->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
    for (u32 s = 0; s < 4; ++s) {
        auto* t = new HierBodyType;
        t->m_RotationConstraint = 3;
        h->InsertObject(t, HierHierarchy::kBodyTypesGroup, 1);
    }
    for (const char* name : {"show", "no_legs", "keep"})
        h->InsertObject(new HierState(name), HierHierarchy::kStatesGroup, 1);
    // The offset grows with the direction, so a quad's x tells which one was drawn: for direction
    // 7 the body's left edge is at 7 - 5 = 2. The legs start from 100 and cannot be confused with
    // it.
    HierBodyPart* body = AddSpritePart(h.Get(), "body", 1, 5, [](u32 d) { return Point2D_s32(s32(d), 0); });
    // One flag per state, in the order the states were inserted. For no_legs the body has 0 and
    // the legs 1.
    body->m_StateFlags = {0, 0, 2};
    HierBodyPart* legs = AddSpritePart(h.Get(), "legs", 2, 1, [](u32 d) { return Point2D_s32(100 + s32(d), 10); });
    legs->m_BodyTypeSlot = 2;
    legs->m_StateFlags = {0, 1, 2};
    auto* bounds = new HierPolyGroup("Bounds");
    for (s32 d = 0; d < 16; ++d) {
        // The outline matches the body sprite, 10 wide and 20 high above its hot spot. Only
        // direction 4 is moved, to x from 45 to 55, so a test can tell whether the outline of the
        // right direction was used.
        const f32 dx = d == 4 ? 50.0f : 0.0f;
        bounds->InsertObject(
            MakePolygon(std::to_string(d).c_str(), d, {{dx - 5, -20}, {dx + 5, -20}, {dx + 5, 0}, {dx - 5, 0}}),
            HierPolyGroup::kPolygonsGroup, 1);
    }
    bounds->SetParentBodyPart(body);
    h->InsertObject(bounds, HierHierarchy::kPolyGroupsGroup, 1);
    return h;
}

// The object built here is released on return. The result is the one the manager loaded from the
// file, and TearDown removes it from there.
HierHierarchy* HierGraphics::LoadKnight() {
    RefPtr<HierHierarchy> built = MakeKnight();
    AddFile(kKnightPath, SaveObjectFile(built.Get()));
    return HierarchyManager::Get()->GetHierarchy(kKnightPath, false);
}

void KnightInstance::SetUp() {
    HierGraphics::SetUp();
    m_Knight = LoadKnight();
    // A fatal failure in SetUp keeps the test body from running, so tests can use both pointers
    // unchecked.
    ASSERT_NE(m_Knight, nullptr);
    m_Inst = Instance(m_Knight);
    ASSERT_NE(m_Inst, nullptr);
}

HierHierarchyInstance* HierGraphics::Instance(HierHierarchy* h) {
    HierHierarchyInstance* i = h->CreateInstance();
    if (i) m_Instances.push_back(i);
    return i;
}

std::vector<HierGraphics::Quad> HierGraphics::RenderQuads(HierHierarchyInstance* instance, s32 layer, f32 x, f32 y,
                                                          Color color) {
    BeginFrame();
    instance->Render(0, layer, color, false, 1, x, y);
    // The vertices are read while the frame is still open, before EndRendering.
    std::vector<BasicVertex> v = DrawnVertices();
    Graphics::EndRendering();
    std::vector<Quad> quads;
    // Each group of four vertices is one upright quad: the second corner gives the width and the
    // fourth the height. Corners at x 226 and 234 and y 56 and 64 become (226, 56) with size 8 x
    // 8. Adding 3 to the index, rather than subtracting from the size, also handles an empty
    // frame.
    for (size_t i = 0; i + 3 < v.size(); i += 4)
        quads.push_back({v[i].m_X, v[i].m_Y, v[i + 1].m_X - v[i].m_X, v[i + 3].m_Y - v[i].m_Y, v[i].m_Color});
    return quads;
}

}  // namespace VekTest
