// The hierarchy data model, its files and the hierarchy manager.

#include "engine/animation/hier_element_instance.h"
#include "engine/core/files/decoded_files.h"
#include "engine/core/files/object_file.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/support/test_support.h"

#include <cstring>
#include <optional>

namespace {

using namespace Vek;
using VekTest::kKnightPath;

// Hands back the loaded hierarchy with exactly one owner. The RefPtr takes its own reference
// before the one that came with the load is given up, so the count goes 1, 2, 1; releasing first
// would free the object before it could be held. A failed load has nothing to release and comes
// back as a null RefPtr.
RefPtr<HierHierarchy> LoadFile(const std::string& bytes) {
    RefPtr<VectorFile> file(new VectorFile);
    file->m_Data.assign(bytes.begin(), bytes.end());
    HierHierarchy* h = LoadObjectFile<HierHierarchy>(file.Get(), true);
    RefPtr<HierHierarchy> held(h);
    if (h) h->Release();
    return held;
}

class HierarchyFiles : public VekTest::HierGraphics {};

TEST_F(HierarchyFiles, LoadThroughTheManagerOnceAndShareOneHierarchy) {
    HierHierarchy* h = LoadKnight();
    ASSERT_NE(h, nullptr);
    // The file is read once: gone from the package, the path still answers.
    m_Package->m_Files.erase(kKnightPath);
    EXPECT_EQ(HierarchyManager::Get()->GetHierarchy(kKnightPath, true), h);
    EXPECT_EQ(h->GetRefCount(), 1);
    // Takes over the single reference counted above: the count goes 1, 2, 1 and does not touch
    // zero in between. From here on held keeps the hierarchy alive, so the checks below may go on
    // using the plain pointer until the test body ends.
    RefPtr<HierHierarchy> held(h);
    h->Release();
    EXPECT_EQ(h->GetName(), kKnightPath);

    EXPECT_EQ(h->BodyParts().size(), 2u);
    EXPECT_EQ(h->Directions().size(), 16u);
    EXPECT_EQ(h->States().size(), 3u);
    EXPECT_EQ(h->BodyTypes()[2]->m_RotationConstraint, 3);
    EXPECT_EQ(h->GetTexturePath(), VekTest::kKnightTexture);
    ASSERT_NE(h->FindPolyGroup("Bounds"), nullptr);
    // Group names are compared with their case: the lower-case spelling finds nothing, and the
    // lookup answers null instead of the near match.
    EXPECT_EQ(h->FindPolyGroup("bounds"), nullptr);
    EXPECT_EQ(h->FindPolyGroup("Bounds")->GetParentBodyPart(), h->BodyParts()[0]);
    EXPECT_EQ(h->FindPolyGroup("Bounds")->Polygons().size(), 16u);
    // Sprite rectangles follow the loaded texture's table.
    auto* body = static_cast<HierElementSprite*>(h->BodyParts()[0]->Elements()[0]);
    // The rectangle is the sprite's size placed around its hot spot: left 0 - 5, top 0 - 20, right
    // 10 - 5, bottom 20 - 20.
    EXPECT_EQ(std::vector<s32>(body->m_Rect, body->m_Rect + 4), (std::vector<s32>{-5, -20, 5, 0}));
    ASSERT_TRUE(h->HasElementTables());
    EXPECT_EQ(h->GetElementTable(15)->size(), 2u);
    // Index 16 is one past the last of the 16 directions. The table lookup checks its range and
    // answers null, so a caller has to test the pointer before using it.
    EXPECT_EQ(h->GetElementTable(16), nullptr);
}

// A texture not loaded yet is not decoded when its hierarchy loads: its
// sprite table gives the rectangles, the first draw loads it. A load that
// holds decoded files open takes it at once.
TEST_F(HierarchyFiles, ATextureNotLoadedYetWaitsForItsFirstUseItsTableGivesTheRectangles) {
    // The sprite table of the fixture's texture, written once and served beside both pictures
    // under the picture's path plus "_ex". That file is what lets a hierarchy work out its sprite
    // rectangles while the picture itself is still undecoded.
    RefPtr<VectorFile> table(new VectorFile);
    ASSERT_TRUE(m_Texture->SaveTextureExData(table.Get()));
    for (bool scope : {false, true}) {
        const std::string path = scope ? "chars\\in_scope.png" : "chars\\unloaded.png";
        AddFile(path, VekTest::SolidPng(64, 64, 0xFFFFFFFFu));
        AddFile(path + "_ex", std::string(table->m_Data.begin(), table->m_Data.end()));
        RefPtr<HierHierarchy> made = MakeKnight();
        made->SetTexturePath(path);
        const std::string bytes = VekTest::SaveObjectFile(made.Get());
        // The scope is opened in the second pass only, and before the load, because the load looks
        // for it. Declared inside the loop body, it closes again at the end of the pass and cannot
        // leak into another one.
        std::optional<DecodedFiles::Scope> decoded;
        if (scope) decoded.emplace();
        RefPtr<HierHierarchy> h = LoadFile(bytes);
        ASSERT_TRUE(h);
        // This has to be asked before GetTexture below, which loads the texture itself. In the
        // first pass the manager knows nothing under the path yet; in the second the load has
        // already put the texture there.
        EXPECT_EQ(TextureManager::Get()->FindObject(path) != nullptr, scope) << path;
        EXPECT_EQ(h->GetTexturePath(), path);
        auto* body = static_cast<HierElementSprite*>(h->BodyParts()[0]->Elements()[0]);
        EXPECT_EQ(std::vector<s32>(body->m_Rect, body->m_Rect + 4), (std::vector<s32>{-5, -20, 5, 0})) << path;
        Texture* texture = h->GetTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(TextureManager::Get()->FindObject(path), texture);
        EXPECT_EQ(texture->GetSpriteCount(), 3u);
        // Once the texture is loaded it is the sprite table as well, so the rectangles and the
        // drawing read the same entries from then on.
        EXPECT_EQ(h->GetSpriteTable(), texture);
    }
}

// Saving changes the object saved: the revision is raised first and then written. A built
// hierarchy starts at 1, so the first file carries 2, the second 3, and the object in memory ends
// at 3, level with its latest file.
TEST_F(HierarchyFiles, EachSaveRaisesTheRevision) {
    RefPtr<HierHierarchy> h = MakeKnight();
    const std::string first = VekTest::SaveObjectFile(h.Get());
    const std::string second = VekTest::SaveObjectFile(h.Get());
    EXPECT_EQ(h->m_Revision, 3);
    ASSERT_TRUE(LoadFile(first));
    EXPECT_EQ(LoadFile(first)->m_Revision, 2);
    EXPECT_EQ(LoadFile(second)->m_Revision, 3);
}

TEST_F(HierarchyFiles, BlockVersionsOutsideOneAndTwoAreRefused) {
    const std::string bytes = VekTest::SaveObjectFile(MakeKnight().Get());
    const size_t at = VekTest::RootBlockStart(bytes);
    // Guards the patching below: RootBlockStart must point at the version byte, or the loop would
    // damage some other field and the refusals would prove nothing.
    ASSERT_EQ(u8(bytes[at]), 2);
    for (u8 version : {0, 3}) {
        std::string patched = bytes;
        patched[at] = char(version);
        const std::string path = "chars\\v" + std::to_string(version) + ".hie";
        AddFile(path, patched);
        VekTest::LogCapture log;
        EXPECT_EQ(HierarchyManager::Get()->GetHierarchy(path, false), nullptr) << int(version);
        EXPECT_TRUE(log.Contains("Could not load resource <" + path + ">..."));
    }
    // Version 1 has no revision byte.
    std::string v1 = bytes;
    v1[at] = 1;
    // The block begins with the version byte, a four-byte length and the texture path, and the
    // revision byte follows. With the 16 characters of the knight's texture path that is at + 1 +
    // 4 + 16, so at + 21.
    const size_t revisionAt = at + 1 + 4 + std::strlen(VekTest::kKnightTexture);
    v1.erase(revisionAt, 1);
    u32 size = 0;
    // The size word in front of the block covers the block's bytes, so it must shrink by one
    // together with the erased byte. It is copied out and back with memcpy because a word inside a
    // file's bytes need not be aligned.
    std::memcpy(&size, v1.data() + at - 4, 4);
    --size;
    std::memcpy(v1.data() + at - 4, &size, 4);
    RefPtr<HierHierarchy> old = LoadFile(v1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->m_Revision, 1);
    // The direction count comes out right only if the reader skipped the revision for version 1;
    // reading one byte too many would shift the fields behind it. The revision falls back to 1.
    EXPECT_EQ(old->m_DirectionCount, 16);
}

TEST_F(HierarchyFiles, ElementTablesNumberTheElementsByPart) {
    RefPtr<HierHierarchy> built = MakeKnight();
    // Gives every element a number that fits neither part. After the load the elements must carry
    // 0 for the body and 1 for the legs, so the numbers come from the position of the part in the
    // list and not from what the elements held before saving.
    for (HierBodyPart* part : built->BodyParts())
        for (HierElement* e : part->Elements()) e->m_PartIndex = 7;
    RefPtr<HierHierarchy> h = LoadFile(VekTest::SaveObjectFile(built.Get()));
    ASSERT_TRUE(h);
    for (u32 k = 0; k < 2; ++k)
        for (HierElement* e : h->BodyParts()[k]->Elements()) EXPECT_EQ(e->m_PartIndex, k);
    const std::vector<HierElementInstance*>& table = *h->GetElementTable(3);
    EXPECT_EQ(table[0]->m_Element->GetName(), "body_3");
    EXPECT_EQ(table[0]->m_PartIndex, 0);
    EXPECT_EQ(table[1]->m_PartIndex, 1);
}

TEST_F(HierarchyFiles, MultiPointElementsTakeThePolygonNamedAfterThem) {
    RefPtr<HierHierarchy> h = MakeKnight();
    auto* sparks = new HierPolyGroup("sparks");
    sparks->InsertObject(VekTest::MakePolygon("07", 7, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0, 1);
    sparks->InsertObject(VekTest::MakePolygon("12", 12, {{-1, 5}, {3, 2}, {0, 0}}), 0, 1);
    h->InsertObject(sparks, HierHierarchy::kPolyGroupsGroup, 1);
    auto* part = new HierBodyPartMPPEmitter("sparkler");
    part->m_DefaultKey = "fire";
    h->InsertObject(part, HierHierarchy::kBodyPartsGroup, 1);
    // This form of InsertObject links the group to the part. The 0 it returns does not tell
    // success, since the refused sprite below gets 0 too, so the getter is what shows that the
    // link was made.
    EXPECT_EQ(part->InsertObject(sparks), 0);
    EXPECT_EQ(part->GetPolyGroup(), sparks);

    // The new element has no key and finds the part's group by the end of its name: "spark_07"
    // takes polygon "07", whose four sides of 10 give the length 40. Having no key of its own, it
    // takes the part's default, which must therefore be set before the insertion.
    auto* spark = new HierElementPEffectMP("spark_07");
    part->InsertObject(spark, 0, 1);
    ASSERT_NE(spark->GetPolygon(), nullptr);
    EXPECT_EQ(spark->GetPolygon()->GetName(), "07");
    EXPECT_EQ(spark->m_OutlineLength, 40);
    EXPECT_EQ(spark->m_Key, "fire");
    EXPECT_EQ(part->m_Keys, (std::set<VekString>{"fire"}));
    // Held by a RefPtr because the part does not take it: a refused object stays with the caller,
    // who has to free it.
    RefPtr<HierElementSprite> refused(new HierElementSprite("sprite"));
    EXPECT_EQ(part->InsertObject(refused.Get()), 0);
    EXPECT_EQ(part->Elements().size(), 1u);

    // Setting the group later: the last two characters of the name.
    auto* x12 = new HierElementPEffectMP("x12");
    x12->m_Key = "smoke";
    // Clearing the group first lets x12 go in without an outline. Setting the group again then has
    // to walk the elements already in the part and match each of them, not only those inserted
    // later.
    part->SetPolyGroup(nullptr);
    part->InsertObject(x12, 0, 1);
    EXPECT_EQ(x12->GetPolygon(), nullptr);
    part->SetPolyGroup(sparks);
    ASSERT_NE(x12->GetPolygon(), nullptr);
    EXPECT_EQ(x12->GetPolygon()->GetName(), "12");
    EXPECT_EQ(x12->m_MinCorner, Point2D_f32(-1, 0));
    EXPECT_EQ(x12->m_MaxCorner, Point2D_f32(3, 5));
    // The corners move with the offset. The points (-1, 5), (3, 2) and (0, 0) span (-1, 0) to (3,
    // 5), and an offset of (3, 4) brings the lower corner to (2, 4).
    x12->SetOffset(Point2D_s32(3, 4));
    EXPECT_EQ(x12->m_MinCorner, Point2D_f32(2, 4));
    EXPECT_EQ(part->m_Keys, (std::set<VekString>{"fire", "smoke"}));
}

TEST_F(HierarchyFiles, ANamelessDefaultStateAndUnsavedStatesSurviveTheRoundTrip) {
    RefPtr<HierHierarchy> built = MakeKnight();
    built->SetDefaultState(built->States()[1]);
    // Only a state of exactly this name is left out of the file. The next one, a single letter
    // longer, is saved, so the five states built here come back as four with the longer name last.
    built->InsertObject(new HierState("xxxxtouchmenot"), HierHierarchy::kStatesGroup, 1);
    built->InsertObject(new HierState("xxxxtouchmenotx"), HierHierarchy::kStatesGroup, 1);
    RefPtr<HierHierarchy> h = LoadFile(VekTest::SaveObjectFile(built.Get()));
    ASSERT_TRUE(h);
    ASSERT_EQ(h->States().size(), 4u);
    EXPECT_EQ(h->States()[3]->GetName(), "xxxxtouchmenotx");
    ASSERT_EQ(h->GetDefaultState(), h->States()[1]);
    // New instances start in the default state: no legs.
    HierHierarchyInstance* i = Instance(h.Get());
    EXPECT_TRUE(i->GetBodyPartEnabled("body"));
    EXPECT_FALSE(i->GetBodyPartEnabled("legs"));
}

TEST_F(HierarchyFiles, WithoutDirectionsThereAreNoTablesButInstancesStillWork) {
    RefPtr<HierHierarchy> h(new HierHierarchy("empty"));
    EXPECT_EQ(h->CreateInstance(), nullptr) << "no body parts, no instance";
    h->InsertObject(new HierBodyPart("lonely"), HierHierarchy::kBodyPartsGroup, 1);
    HierHierarchyInstance* i = Instance(h.Get());
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i->Update(0.1f, 0, 0));
    EXPECT_FALSE(h->HasElementTables());
    EXPECT_TRUE(RenderQuads(i).empty());
    EXPECT_FALSE(h->HitTest(i, true, 0, 0, Point2D_f32(0, 0)));
    const HierRect r = i->GetBounds();
    EXPECT_EQ(r.m_Right - r.m_Left, 0);
    // The search for "chars" stands in for the texture path, as nothing else in this small
    // hierarchy contains that text.
    EXPECT_EQ(VekTest::SaveObjectFile(h.Get()).find("chars"), std::string::npos) << "no texture, empty path";
}

// Every cut and a few thousand flipped bytes of a knight file: each load
// answers a hierarchy or null, never more, and the sanitizers stay quiet.
TEST_F(HierarchyFiles, DamagedFilesAreLoggedErrorsNeverCrashes) {
    RefPtr<HierHierarchy> built = MakeKnight();
    auto* emitter = new HierBodyPartPointEmitter("torch");
    auto* anchor = new HierElementParticleEffect("flame");
    emitter->InsertObject(anchor, 0, 1);
    built->InsertObject(emitter, HierHierarchy::kBodyPartsGroup, 1);
    built->Directions()[0]->InsertObject(anchor, 0, 1);
    const std::string bytes = VekTest::SaveObjectFile(built.Get());
    VekTest::LogCapture log;
    // A fixed seed makes the 3000 damaged files the same on each run, so a failure can be
    // repeated.
    RandomEngine random(25);
    int loaded = 0;
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        AddFile("chars\\cut.hie", bytes.substr(0, cut));
        if (HierHierarchy* h = HierarchyManager::Get()->GetHierarchy("chars\\cut.hie", false)) {
            ++loaded;
            // The manager would answer the next request for this path with the object it already
            // holds, so a hierarchy that did load has to be removed before the file is replaced.
            HierarchyManager::Get()->RemoveObject(h);
        }
    }
    EXPECT_EQ(loaded, 0) << "a cut file is never a hierarchy";
    for (int n = 0; n < 3000; ++n) {
        std::string damaged = bytes;
        // The three positions may coincide and a new byte may equal the old one, so a damaged file
        // can still be a good one. That is why loads are counted for the cuts but not here.
        for (int k = 0; k < 3; ++k) damaged[random.NextBelow(u32(damaged.size()))] = char(random.Next());
        AddFile("chars\\flip.hie", damaged);
        if (HierHierarchy* h = HierarchyManager::Get()->GetHierarchy("chars\\flip.hie", false)) {
            // The instance's reference is the last: the hierarchy goes with it.
            HierHierarchyInstance* i = h->CreateInstance();
            // Without an instance there is no reference whose end would take the hierarchy along,
            // so it is removed from the manager by hand before the next file goes under the same
            // path.
            if (!i) {
                HierarchyManager::Get()->RemoveObject(h);
                continue;
            }
            // The cast wraps n at 256, so the instance is also asked for directions far beyond the
            // 16 of the knight. All uses of h come before the delete, which ends it.
            i->SetCurrentDir(u8(n));
            i->Update(0.1f, 0, 0);
            RenderQuads(i);
            h->HitTest(i, true, 0, 0, Point2D_f32(0, -5));
            i->GetBounds();
            delete i;
        }
    }
    EXPECT_TRUE(log.Contains("Could not load resource <chars\\cut.hie>..."));
}

// The data block of an object saved alone (its size word counts itself).
std::string BlockOf(Object* obj) {
    const std::string bytes = VekTest::SaveObjectFile(obj);
    const size_t at = VekTest::RootBlockStart(bytes);
    u32 size = 0;
    std::memcpy(&size, bytes.data() + at - 4, 4);
    return bytes.substr(at, size - 4);
}

// One record of an object file: its header, block and children (each with
// its group 0).
std::string Record(const std::string& cls, u32 id, const std::string& name, const std::string& block,
                   const std::vector<std::string>& children = {}) {
    std::string out;
    auto word = [&out](u32 v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    word(u32(cls.size()));
    out += cls;
    word(id);
    word(u32(name.size()));
    out += name;
    word(u32(block.size() + 4));
    out += block;
    word(u32(children.size()));
    for (const std::string& child : children) {
        // The entry names the child by the identity after its class name.
        u32 classLength = 0, childId = 0;
        // A record opens with the length of its class name, the name and the identity. For
        // "HierPolygon", 11 characters, the identity is therefore read at byte 4 + 11 = 15.
        std::memcpy(&classLength, child.data(), 4);
        std::memcpy(&childId, child.data() + 4 + classLength, 4);
        word(childId);
        word(0);
        out += child;
    }
    return out;
}

// Outlines are kept through links: a polygon group or a polygon that a file
// lists as a child of a multi-point part or element is refused, and one that
// comes after another never frees the first while the file still loads.
TEST_F(HierarchyFiles, OutlinesListedAsChildrenAreRefusedWithoutAFreedObject) {
    RefPtr<HierHierarchy> h(new HierHierarchy("h"));
    RefPtr<HierBodyPartMPPEmitter> part(new HierBodyPartMPPEmitter("sparkler"));
    RefPtr<HierElementPEffectMP> spark(new HierElementPEffectMP("spark_07"));
    RefPtr<HierPolyGroup> group(new HierPolyGroup("sparks"));
    RefPtr<HierPolygon> polygon(VekTest::MakePolygon("07", 7, {{0, 0}, {10, 0}, {10, 10}}));
    // The file is put together by hand because saving cannot write outlines as children. The first
    // four bytes of a real save open it, then comes the root record. Identities 1 to 7 are all
    // different, since the entries name their children by them, while both groups and both
    // polygons reuse one block under different names.
    const std::string file =
        VekTest::SaveObjectFile(h.Get()).substr(0, 4) +
        Record("HierHierarchy", 1, "h", BlockOf(h.Get()),
               {Record("HierBodyPartMPPEmitter", 2, "sparkler", BlockOf(part.Get()),
                       {Record("HierPolyGroup", 3, "a", BlockOf(group.Get())),
                        Record("HierPolyGroup", 4, "b", BlockOf(group.Get())),
                        Record("HierElementPEffectMP", 5, "spark_07", BlockOf(spark.Get()),
                               {Record("HierPolygon", 6, "07", BlockOf(polygon.Get())),
                                Record("HierPolygon", 7, "08", BlockOf(polygon.Get()))})})});
    AddFile("chars\\outlines.hie", file);
    VekTest::LogCapture log;
    HierHierarchy* loaded = HierarchyManager::Get()->GetHierarchy("chars\\outlines.hie", false);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->BodyParts().size(), 1u);
    auto* sparkler = VekCast<HierBodyPartMPPEmitter>(loaded->BodyParts()[0]);
    ASSERT_NE(sparkler, nullptr);
    // Neither the first nor the second group may be left as the link. A refused object stays alive
    // while the file is being read and is dropped afterwards for want of a parent, as the last log
    // line tells for group "a".
    EXPECT_EQ(sparkler->GetPolyGroup(), nullptr);
    ASSERT_EQ(sparkler->Elements().size(), 1u);
    EXPECT_EQ(static_cast<HierElementPEffectMP*>(sparkler->Elements()[0])->GetPolygon(), nullptr);
    EXPECT_TRUE(log.Contains("HierBodyPartMPPEmitter::InsertObject(sparkler) -> polygon groups are not loaded as children"));
    EXPECT_TRUE(log.Contains("HierElementPEffectMP::InsertObject(spark_07) -> polygons are not loaded as children"));
    EXPECT_TRUE(log.Contains("a/HierPolyGroup has no parent and is dropped"));
}

TEST_F(HierarchyFiles, APartCountBeyondTheByteIndicesIsRefused) {
    RefPtr<HierHierarchy> h(new HierHierarchy("crowd"));
    for (int k = 0; k < 256; ++k) h->InsertObject(new HierBodyPart("p"), HierHierarchy::kBodyPartsGroup, 1);
    AddFile("chars\\crowd.hie", VekTest::SaveObjectFile(h.Get()));
    VekTest::LogCapture log;
    // 256 is one more than a byte can hold. The hierarchy can still be built and saved with that
    // many parts; the refusal comes when an instance is made and, separately, when the file is
    // loaded.
    EXPECT_EQ(h->CreateInstance(), nullptr);
    EXPECT_EQ(HierarchyManager::Get()->GetHierarchy("chars\\crowd.hie", false), nullptr);
    EXPECT_TRUE(log.Contains("256 body parts"));
}

TEST_F(HierarchyFiles, AReloadKeepsTheObjectAndItsInstancesSafe) {
    HierHierarchy* h = LoadKnight();
    ASSERT_NE(h, nullptr);
    HierHierarchyInstance* i = Instance(h);
    // The file now holds a knight of one part.
    RefPtr<HierHierarchy> smaller = MakeKnight();
    smaller->RemoveObject(smaller->BodyParts()[1]);
    AddFile(kKnightPath, VekTest::SaveObjectFile(smaller.Get()));
    // The reload fills the existing object anew instead of replacing it, so the pointer the
    // instance holds stays good. What changes under it is the part list, now shorter than the
    // instance's own data, and both the update and the drawing must cope with the difference.
    EXPECT_TRUE(HierarchyManager::Get()->ReloadResource(h));
    EXPECT_EQ(HierarchyManager::Get()->GetHierarchy(kKnightPath, false), h);
    EXPECT_EQ(h->BodyParts().size(), 1u);
    // The old instance keeps its two part data and draws what it can.
    i->Update(0.1f, 0, 0);
    RenderQuads(i);
    EXPECT_EQ(i->GetPartCount(), 2);
}

}  // namespace
