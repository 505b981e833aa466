// Meshes: records, the mesh manager, animated meshes and their instances,
// the group object and the preview settings.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/object_file.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/meshes/animated_mesh_instance.h"
#include "engine/graphics/meshes/mesh_manager.h"
#include "engine/graphics/meshes/simple_group_object.h"
#include "engine/graphics/meshes/simple_mesh.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <cstring>

namespace {

using namespace Vek;
using VekTest::LogCapture;

using VekTest::RecordSerializator;

// One triangle with its right angle at (x, 0): the second corner lies one unit along x, the third
// one unit along y, and the texture coordinates follow the corners. Tests tell keys apart by the x
// they pass here.
std::vector<MeshVertex> Tri(f32 x, u32 color = 0xFF000000u) {
    return {{x, 0, 0, color, 0, 0}, {x + 1, 0, 0, color, 1, 0}, {x, 1, 0, color, 0, 1}};
}

// The record is one version byte, a four-byte vertex count and then the vertices at 24 bytes each:
// 12 for the position, 4 for the colour, 8 for the texture coordinates.
TEST(MeshRecords, SimpleMeshRecord) {
    RefPtr<SimpleMesh> mesh(new SimpleMesh("m"));
    LogCapture log;
    RecordSerializator empty(false);
    EXPECT_FALSE(mesh->Serialize(&empty));
    EXPECT_TRUE(log.Contains("SimpleMesh::SaveMesh() -> The SimpleMesh is not initialized!!!"));
    // A refused save must leave the file untouched, without even the version byte.
    EXPECT_TRUE(empty.m_File->m_Data.empty());

    mesh->m_Vertices = Tri(5, 0x80402010u);
    RecordSerializator out(false);
    ASSERT_TRUE(mesh->Serialize(&out));
    std::vector<u8> bytes = out.m_File->m_Data;
    // Three vertices of 24 bytes make the 72, so the whole record has 77 bytes.
    ASSERT_EQ(bytes.size(), 1u + 4 + 72);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 3);
    // The colour follows the three position floats, 12 bytes into the first vertex. Its lowest
    // byte comes first, so 0x80402010 begins with 0x10.
    EXPECT_EQ(bytes[1 + 4 + 12], 0x10);

    RefPtr<SimpleMesh> back(new SimpleMesh("b"));
    RecordSerializator in(true);
    in.m_File->m_Data = bytes;
    ASSERT_TRUE(back->Serialize(&in));
    ASSERT_EQ(back->m_Vertices.size(), 3u);
    EXPECT_EQ(std::memcmp(back->m_Vertices.data(), mesh->m_Vertices.data(), 72), 0);
    // The reader stops exactly behind the record, so data following it in the same file would
    // still be read correctly.
    EXPECT_EQ(in.m_File->m_Position, 77);

    struct Case {
        const char* m_What;
        std::vector<u8> m_Bytes;
        bool m_Ok;
    };
    // The cases are read into the mesh that already holds three vertices. The third one claims
    // 0x0FFFFFFF vertices with three bytes behind the count, so the count has to be checked
    // against the rest of the file before it is used as a size.
    const Case cases[] = {
        {"no vertices", {1, 0, 0, 0, 0}, true},
        {"version 2", {2, 0, 0, 0, 0}, false},
        {"count beyond the file", {1, 0xFF, 0xFF, 0xFF, 0x0F, 1, 2, 3}, false},
        {"cut short", std::vector<u8>(bytes.begin(), bytes.end() - 1), false},
    };
    for (const Case& c : cases) {
        RecordSerializator r(true);
        r.m_File->m_Data = c.m_Bytes;
        EXPECT_EQ(back->Serialize(&r), c.m_Ok) << c.m_What;
    }
    // The last case fails in the middle of the vertices. The mesh may then be empty or hold three
    // vertices, but not some number in between.
    EXPECT_TRUE(back->m_Vertices.empty() || back->m_Vertices.size() == 3u);
}

// Saves a mesh with one animation of three keys as a hierarchy and loads it back, so that the
// children, their order and the fields of each level are covered together.
TEST(MeshRecords, AnimatedMeshThroughAnObjectFile) {
    RefPtr<AnimatedMesh> mesh(new AnimatedMesh("blob"));
    mesh->m_FadeOutStart = 1.5f;
    MeshAnimation* walk = new MeshAnimation("walk");
    mesh->InsertObject(walk, 0, 1);
    for (int i = 0; i < 3; ++i) {
        MeshFrame* f = new MeshFrame("k");
        // Key i starts at x = i and has the time i / 2, so a swapped or lost key shows up in both
        // values.
        f->m_Vertices = Tri(f32(i));
        f->m_Time = f32(i) * 0.5f;
        walk->InsertObject(f, 0, 1);
    }
    RefPtr<VectorFile> file(new VectorFile);
    {
        RefPtr<BasicSerializator> ser(new BasicSerializator(file.Get(), false));
        ASSERT_TRUE(ser->SaveHierarchy(mesh.Get()));
    }
    // Saving left the position behind the written data; loading has to start at the beginning
    // again.
    file->Seek(0, 0);
    RefPtr<AnimatedMesh> back(LoadObjectFile<AnimatedMesh>(file.Get(), false));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_FadeOutStart, 1.5f);
    ASSERT_EQ(back->m_Animations.Size(), 1u);
    MeshAnimation* a = back->m_Animations.Members()[0];
    EXPECT_EQ(a->GetName(), "walk");
    ASSERT_EQ(a->m_Frames.Size(), 3u);
    EXPECT_EQ(a->m_Frames.Members()[2]->m_Time, 1.0f);
    // The third key was made by Tri(2), whose second corner lies at 2 + 1.
    EXPECT_EQ(a->m_Frames.Members()[2]->m_Vertices[1].m_X, 3);

    LogCapture log;
    RefPtr<MeshFrame> empty(new MeshFrame("e"));
    RecordSerializator out(false);
    EXPECT_FALSE(empty->Serialize(&out));
    EXPECT_TRUE(log.Contains("Mesh::SaveMesh() -> The Mesh is not initialized!!!"));
    ValueProperty* time = MeshFrame::StaticGetClass()->FindValueProperty("Time");
    ASSERT_NE(time, nullptr);
    // The property reads the value from the object it is given, here the second key with time 0.5,
    // and prints it with three decimals.
    EXPECT_EQ(time->GetValueString(a->m_Frames.Members()[1]), "0.500");
}

class MeshManagerTest : public VekTest::TextureGraphics {};

TEST_F(MeshManagerTest, NamesFilesAndThePlaceholder) {
    MeshManager* m = MeshManager::Get();
    EXPECT_EQ(m->GetName(), "MeshManager");
    EXPECT_EQ(Mesh::StaticGetClass()->GetResourceManager(), m);
    EXPECT_EQ(SimpleMesh::StaticGetClass()->GetResourceManager(), m);
    AddFile("meshes\\rock.vek", "anything");
    Mesh* rock = m->GetResource("meshes\\rock.vek", false);
    // The file's content is no mesh record, and still a plain Mesh comes back: the lookup depends
    // on the file being there, not on what it holds.
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetClass(), Mesh::StaticGetClass());
    EXPECT_EQ(m->GetResource("meshes\\rock.vek", false), rock);
    m->RemoveObject(rock);

    Mesh* placeholder = Mesh::GetNullMesh();
    s32 refs = placeholder->GetRefCount();
    LogCapture log;
    EXPECT_EQ(m->GetResource("meshes\\none.vek", false), placeholder);
    // A failed lookup hands out the shared placeholder with one reference added, which the caller
    // has to release like that of a real mesh.
    EXPECT_EQ(placeholder->GetRefCount(), refs + 1);
    EXPECT_TRUE(log.Contains("Resource <meshes\\none.vek> not found..."));
    EXPECT_EQ(placeholder->GetName(), "null_Mesh");
    while (placeholder->GetRefCount() > 0) placeholder->Release();
    // The count is already zero here. One more Release must not delete the placeholder, because
    // the next request has to return the same object.
    placeholder->Release();
    EXPECT_EQ(Mesh::GetNullMesh(), placeholder);
    placeholder->Release();
    SimpleMesh* simple = SimpleMesh::GetNullSimpleMesh();
    EXPECT_EQ(simple->GetName(), "null_Mesh");
    // Both placeholders have the same name but are separate objects, so a name alone does not tell
    // them apart. The cast only gives both pointers one type for the comparison.
    EXPECT_NE(static_cast<Mesh*>(simple), placeholder);
    simple->Release();
    simple->Release();
    EXPECT_EQ(SimpleMesh::GetNullSimpleMesh(), simple);
    simple->Release();
}

// An animated mesh of one vertex triangle per key, keys at the given times.
class MeshAnimationTest : public ::testing::Test {
protected:
    // Builds a new mesh and a new instance bound to it, replacing those of an earlier call, so
    // loop counts and times do not carry over. Both lists are indexed together, so keys needs at
    // least as many entries as times.
    void Make(const std::vector<f32>& times, const std::vector<std::vector<MeshVertex>>& keys) {
        m_Mesh = new AnimatedMesh("anim");
        // With a negative start there is no fade, so the colours in the tests are the interpolated
        // ones alone.
        m_Mesh->m_FadeOutStart = -1;
        MeshAnimation* a = new MeshAnimation("go");
        m_Mesh->InsertObject(a, 0, 1);
        for (size_t i = 0; i < times.size(); ++i) {
            MeshFrame* f = new MeshFrame("k");
            f->m_Time = times[i];
            f->m_Vertices = keys[i];
            a->InsertObject(f, 0, 1);
        }
        m_Inst = new AnimatedMeshInstance("inst");
        // The mesh has to be set before the name, since the name is looked up among the mesh's
        // animations. Without a mesh the instance keeps reporting that no animation is set.
        m_Inst->SetMesh(m_Mesh.Get());
        m_Inst->SetAnimationName("go");
    }
    // Only the first vertex depends on x: its y is 2x and its u is x. The other two stay at the
    // origin, so the tests look at vertex 0.
    static std::vector<MeshVertex> At(f32 x, u32 color = 0xFF000000u) {
        return {{x, 2 * x, 0, color, x, 0}, {0, 0, 0, color, 0, 0}, {0, 0, 0, color, 0, 0}};
    }
    RefPtr<AnimatedMesh> m_Mesh;
    RefPtr<AnimatedMeshInstance> m_Inst;
};

TEST_F(MeshAnimationTest, KeysAndLinearInterpolation) {
    Make({0, 1, 2}, {At(0, 0x00000000u), At(10, 0xFFFFFFFFu), At(30)});
    EXPECT_EQ(m_Inst->GetAnimationName(), "go");
    m_Inst->SetInterpolationMethod(AnimatedMeshInstance::kLinear);
    // An update by 0 leaves the time alone but picks the keys and computes the vertices.
    m_Inst->Update(0);
    const std::vector<MeshFrame*>& k = m_Mesh->m_Animations.Members()[0]->m_Frames.Members();
    EXPECT_EQ(m_Inst->GetKeyA(), k[0]);
    EXPECT_EQ(m_Inst->GetKeyB(), k[1]);
    EXPECT_EQ(m_Inst->GetVertices()[0].m_X, 0);
    m_Inst->Update(0.5f);
    EXPECT_EQ(m_Inst->GetKeyB(), k[1]);
    EXPECT_EQ(m_Inst->GetVertices()[0].m_X, 5);
    EXPECT_EQ(m_Inst->GetVertices()[0].m_U, 5);
    // Each channel lies half-way between 0 and 255; 127.5 is cut down to 127, which is 0x7F.
    EXPECT_EQ(m_Inst->GetVertices()[0].m_Color, 0x7F7F7F7Fu);
    m_Inst->Update(1);
    EXPECT_EQ(m_Inst->GetKeyA(), k[1]);
    // The time is now 0.5 + 1 = 1.5, half-way between x = 10 and x = 30. That gives x = 20, and y
    // is twice that.
    EXPECT_EQ(m_Inst->GetVertices()[0].m_Y, 40);
}

TEST_F(MeshAnimationTest, FadeOutTowardsWhite) {
    Make({0, 2}, {At(0, 0x80402000u), At(0, 0x80402000u)});
    m_Mesh->m_FadeOutStart = 1.5f;
    m_Inst->SetInterpolationMethod(AnimatedMeshInstance::kLinear);
    m_Inst->Update(1.75f);
    EXPECT_EQ(m_Inst->GetFade(), 0.5f);
    // The fade runs from 1.5 to the last key at 2, so 1.75 is half-way. Alpha drops from 0x80 to
    // 0x40, while the colour channels move half the way to 255: 64 becomes 159 (0x9F), 32 becomes
    // 143 (0x8F) and 0 becomes 127 (0x7F).
    EXPECT_EQ(m_Inst->GetVertices()[0].m_Color, 0x409F8F7Fu);
}

TEST_F(MeshAnimationTest, HermiteWithoutTensionIsCatmullRom) {
    // No interpolation method is set, so this also tests what a new instance uses by default.
    Make({0, 1, 2, 3}, {At(0), At(1), At(4), At(9)});
    m_Inst->SetTime(1);
    for (f32 t : {0.25f, 0.5f, 0.75f}) {
        m_Inst->SetTime(1 + t);
        m_Inst->Update(0);
        f64 p0 = 0, p1 = 1, p2 = 4, p3 = 9;
        // The uniform Catmull-Rom formula fits because the keys are one second apart. The key
        // values are the squares 0, 1, 4 and 9, so the curve between 1 and 4 is (1 + t) squared: t
        // = 0.5 gives 2.25.
        f64 cr = 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                        (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
        EXPECT_NEAR(m_Inst->GetVertices()[0].m_X, cr, 1e-5) << t;
        // Texture coordinates come from key A.
        EXPECT_EQ(m_Inst->GetVertices()[0].m_U, 1);
    }
    // The first segment uses the fake first key (a copy of key 0), the last
    // the fake last key (2 x last - before).
    m_Inst->SetTime(0.5f);
    m_Inst->Update(0);
    EXPECT_EQ(m_Inst->GetPreviousKey()->GetName(), "fakeFirst");
    // The time is mirrored like a position: 2 x 0 - 1, as far before the first key as the second
    // one is behind it.
    EXPECT_EQ(m_Inst->GetPreviousKey()->m_Time, -1);
    m_Inst->SetTime(2.5f);
    m_Inst->Update(0);
    ASSERT_EQ(m_Inst->GetNextKey()->GetName(), "fakeLast");
    EXPECT_EQ(m_Inst->GetNextKey()->m_Time, 4);
    // The last two keys have x = 4 and x = 9, so the extrapolated one is 2 x 9 - 4 = 14. Its time
    // is 2 x 3 - 2 = 4.
    EXPECT_EQ(m_Inst->GetNextKey()->m_Vertices[0].m_X, 14);
    // Tension 1 gives zero tangents: a smooth step between the keys.
    m_Inst->SetTension(1);
    m_Inst->SetTime(1.25f);
    m_Inst->Update(0);
    // For t = 0.25 the smooth step 3t² - 2t³ is 0.15625. The keys are 3 apart, so x is 1 + 3 x
    // 0.15625 = 1.46875.
    f64 s = 3 * 0.0625 - 2 * 0.015625;
    EXPECT_NEAR(m_Inst->GetVertices()[0].m_X, 1 + 3 * s, 1e-5);
    m_Inst->SetInterpolationMethod(AnimatedMeshInstance::kLinear);
    // Leaving the Hermite method drops the outer keys at once, without waiting for an update.
    EXPECT_EQ(m_Inst->GetPreviousKey(), nullptr);
}

TEST_F(MeshAnimationTest, LoopsAndSingleKeys) {
    Make({0, 2}, {At(0), At(2)});
    // A loop count of 0 still allows one wrap. 1.5 + 1.0 = 2.5 becomes 0.5, and only the second
    // time past the end, at 0.5 + 1.4 + 0.2 = 2.1, finishes the instance.
    m_Inst->SetLoops(0);
    m_Inst->Update(1.5f);
    m_Inst->Update(1.0f);
    EXPECT_FALSE(m_Inst->IsFinished());
    EXPECT_NEAR(m_Inst->GetTime(), 0.5f, 1e-6);
    m_Inst->Update(1.4f);
    EXPECT_FALSE(m_Inst->IsFinished());
    m_Inst->Update(0.2f);
    EXPECT_TRUE(m_Inst->IsFinished());
    f32 frozen = m_Inst->GetTime();
    m_Inst->Update(1);
    // A finished instance ignores further time until its loop count is set again.
    EXPECT_EQ(m_Inst->GetTime(), frozen);
    m_Inst->SetLoops(-1);
    EXPECT_FALSE(m_Inst->IsFinished());

    // A single key has no second one to interpolate with: its vertices are shown as they are, and
    // running far past its time does not finish the instance.
    Make({0.5f}, {At(7)});
    for (int i = 0; i < 10; ++i) m_Inst->Update(1);
    EXPECT_FALSE(m_Inst->IsFinished());
    EXPECT_EQ(m_Inst->GetVertices()[0].m_X, 7);

    // Keys all at time 0 have nothing to wrap around.
    Make({0, 0}, {At(1), At(2)});
    // The animation has length 0, so wrapping must neither divide by it nor loop forever; the time
    // is set to 0.
    m_Inst->Update(1);
    EXPECT_EQ(m_Inst->GetTime(), 0);
    RefPtr<AnimatedMeshInstance> unbound(new AnimatedMeshInstance("u"));
    unbound->SetAnimationName("go");
    // Without a mesh the name cannot be found and is not kept, and updating is harmless.
    EXPECT_EQ(unbound->GetAnimationName(), "no animation set");
    EXPECT_TRUE(unbound->Update(1));
}

// Endless loops wrap in one step, also for a time far past the end or an
// animation too short to be taken off a large time one length at a time.
TEST_F(MeshAnimationTest, WrappingTakesOneStep) {
    // The time is 1e60 lengths past the end. Taking off 1e-30 would not even change a float of
    // 1e30, so a loop of subtractions would not end.
    Make({0, 1e-30f}, {At(0), At(1)});
    m_Inst->SetTime(1e30f);
    m_Inst->Update(0);
    EXPECT_GT(m_Inst->GetTime(), 0);
    EXPECT_LE(m_Inst->GetTime(), 1e-30f);

    Make({0, 2}, {At(0), At(2)});
    // Floats near 3e9 are 256 apart, so adding 0.5 changes nothing and the time stays a whole
    // multiple of 2. Such a multiple ends at 2, not at 0, which is why the upper bound is
    // included.
    m_Inst->SetTime(3e9f);
    m_Inst->Update(0.5f);
    EXPECT_GT(m_Inst->GetTime(), 0);
    EXPECT_LE(m_Inst->GetTime(), 2);

    // The same place and loop count as taking one length at a time.
    const struct {
        // Each length taken off uses up one remaining loop, and -1 loops forever without counting.
        // From 5.5 with length 2, two loops give 3.5 and then 1.5 with none left; a single loop
        // stops at 3.5, still past the end. Only a time greater than the length is wrapped, so 6
        // ends at 2.
        f32 time, last;
        s32 remaining;
        f32 wrapped;
        s32 left;
    } cases[] = {
        {5.5f, 2, -1, 1.5f, -1}, {6, 2, -1, 2, -1},     {5.5f, 2, 1, 3.5f, 0},
        {5.5f, 2, 2, 1.5f, 0},   {5.5f, 2, 9, 1.5f, 7}, {1, 2, 3, 1, 3},
    };
    for (const auto& c : cases) {
        // WrapTime changes the time and the count in place, so it gets copies of the constant
        // case.
        f32 t = c.time;
        s32 r = c.remaining;
        WrapTime(t, c.last, r);
        EXPECT_FLOAT_EQ(t, c.wrapped) << c.time << " " << c.remaining;
        EXPECT_EQ(r, c.left) << c.time << " " << c.remaining;
    }
}

class MeshDrawing : public VekTest::TextureGraphics {};

TEST_F(MeshDrawing, InstanceAndGroupObject) {
    RefPtr<AnimatedMesh> mesh(new AnimatedMesh("m"));
    MeshAnimation* a = new MeshAnimation("a");
    mesh->InsertObject(a, 0, 1);
    MeshFrame* f = new MeshFrame("k");
    f->m_Vertices = Tri(3);
    // A fourth vertex does not complete another triangle. The instance keeps it, but only three
    // vertices may reach the batch.
    f->m_Vertices.push_back(f->m_Vertices[0]);
    a->InsertObject(f, 0, 1);
    RefPtr<AnimatedMeshInstance> inst(new AnimatedMeshInstance("i"));
    inst->SetMesh(mesh.Get());
    inst->SetAnimationName("a");
    inst->Update(0);
    ASSERT_EQ(inst->GetVertices().size(), 4u);

    RefPtr<SimpleGroupObject> group(new SimpleGroupObject("g"));
    group->InsertObject(inst.Get(), 0, 1);
    BeginFrame();
    group->Render(0);
    EXPECT_EQ(PendingVertices(3).size(), 3u);
    EXPECT_EQ(PendingVertices(3)[1].m_X, 4);
    // Empties the batch, and the recorded draws are cleared below, so that the background is the
    // first thing found afterwards.
    Graphics::FlushBatch();

    group->SetBackground(Color(0xFFFF0000u));
    Device()->m_Draws.clear();
    group->Render(0);
    std::vector<BasicVertex> v = DrawnVertices();
    ASSERT_GE(v.size(), 4u);
    EXPECT_EQ(v[0].m_Color, 0xFFFF0000u);
    // The background is a quad drawn before the children, with its corner so far out that it
    // covers the view wherever the children lie.
    EXPECT_LT(v[0].m_X, -999999);

    ValueProperty* bg = SimpleGroupObject::StaticGetClass()->FindValueProperty("Background");
    ASSERT_NE(bg, nullptr);
    RefPtr<SimpleGroupObject> fresh(new SimpleGroupObject("f"));
    EXPECT_EQ(fresh->GetBackground(), Color(0x00808080u));
    EXPECT_TRUE(Graphics::EndRendering());
    group->RemoveObject(inst.Get());
}

TEST(MeshRecords, GroupObjectRecordAndPreviewSettings) {
    RefPtr<SimpleGroupObject> g(new SimpleGroupObject("g"));
    g->SetBackground(Color(0x11223344u));
    RecordSerializator out(false);
    ASSERT_TRUE(g->Serialize(&out));
    // The version byte is followed by the colour with its lowest byte first.
    EXPECT_EQ(out.m_File->m_Data, (std::vector<u8>{1, 0x44, 0x33, 0x22, 0x11}));
    RefPtr<SimpleGroupObject> back(new SimpleGroupObject("b"));
    RecordSerializator in(true);
    in.m_File->m_Data = out.m_File->m_Data;
    ASSERT_TRUE(back->Serialize(&in));
    EXPECT_EQ(back->GetBackground(), Color(0x11223344u));
    in.m_File->m_Data[0] = 2;
    // The successful read left the position at the end. Without going back, the read would fail
    // for lack of data and not because of the version.
    in.m_File->m_Position = 0;
    EXPECT_FALSE(back->Serialize(&in));

    CPreviewable p;
    EXPECT_FALSE(p.GetPauseApp());
    // 0x19 has bits 0, 3 and 4 set. Taking back the pause clears bit 0 alone and leaves 0x18, the
    // two flags checked next.
    p.SetPreviewFlags(0x19);
    p.SetPauseApp(false);
    EXPECT_EQ(p.GetPreviewFlags(), 0x18);
    EXPECT_TRUE(p.GetHideEditor());
    EXPECT_TRUE(p.GetBlockInput());
    p.SetWorkplaceOffset(Point2D_s32(3, -4));
    EXPECT_EQ(p.GetWorkplaceOffset(), Point2D_s32(3, -4));
    for (const char* name : {"Background mode", "Back Color", "Workplace offset", "Hide Editor", "Pause App", "Block input"})
        EXPECT_NE(CPreviewable::StaticGetClass()->FindValueProperty(name), nullptr) << name;
}

}  // namespace
