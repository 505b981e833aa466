// Animation object files through the manager: a file made here round-trips
// byte for byte, loads once per path and binds saved instances; damaged and
// foreign files are refused with a logged message.

#include "engine/animation/particle_component.h"
#include "engine/animation/sound_component.h"
#include "engine/animation/sprite_component.h"
#include "engine/core/files/object_file.h"
#include "engine/core/files/vector_file.h"
#include "tests/engine/animation/anim_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

namespace {

using namespace Vek;
using VekTest::LogCapture;

// Serves both as the path of the file and as the name of the saved object. RootBlock and the name
// check after loading count on the two being equal.
constexpr const char* kPath = "animations\\healer.vek";

// Builds, saves and loads one rich object for all tests here. RichObject makes the original,
// SaveObjectFile turns it into bytes, AddFile puts those under a path, and Load asks the manager
// for them.
class AnimFiles : public VekTest::AnimGraphics {
protected:
    // Two animations with every component kind and field away from its
    // default, nested layers and "walk" as the default animation.
    RefPtr<AnimObj> RichObject() {
        RefPtr<AnimObj> obj(new AnimObj(kPath));
        obj->m_Directions = 8;
        obj->m_AngleOffset = 0.5f;
        Animation* idle = VekTest::AddAnimation(obj.Get(), "idle", 2.0f);
        auto* step = new SoundComponent("step");
        step->m_EventTime = 0.25f;
        // Limits the sound to directions 1 to 4 of the eight.
        step->m_StartDir = 1;
        step->m_LastDir = 4;
        step->m_MinGain = 0.5f;
        step->m_MaxPitch = 1.5f;
        step->m_VolumeGroup = 3;
        step->SetSound(ClickSound().Get());
        idle->InsertObject(step, Animation::kEventGroup, 1);
        // A sound component without a sound, like the particle component without an effect further
        // down, makes the file hold empty resource references as well.
        idle->InsertObject(new SoundComponent("quiet"), Animation::kEventGroup, 1);

        auto* body = new SpriteComponent("body");
        body->SetTexture(SpriteTexture(4));
        body->m_SpriteIdMin = 2;
        body->m_SpriteIdMax = 3;
        body->m_SpriteFrameTime = 0.05f;
        body->m_SpriteDirOffset = 1;
        body->m_BlendMode = 3;
        // Directions 0 to 7 cover all eight, so this sprite stays visible when another test turns
        // the instance to direction 2.
        body->m_LastDir = 7;
        body->m_PositionTrack.SetKey(0.5f, {3, -4});
        body->m_RotationTrack.SetKey(0.25f, 0.75f);
        body->m_ScaleTrack.SetKey(0.75f, {2, 0.5f});
        body->m_ColorTrack.SetKey(0.5f, Color(1, 2, 3, 4));
        auto* dust = new ParticleComponent("dust");
        dust->SetEffect(SparkEffect());
        dust->m_AlphaTrack.SetKey(0.5f, 7);
        dust->m_ScaleTrack.SetKey(0.5f, 3);
        body->InsertObject(dust, SpriteComponent::kBackGroup, 1);
        body->InsertObject(new SpriteComponent("hand"), SpriteComponent::kFrontGroup, 1);
        idle->InsertObject(body, Animation::kRenderGroup, 1);
        idle->InsertObject(new ParticleComponent("no effect"), Animation::kRenderGroup, 1);

        Animation* walk = VekTest::AddAnimation(obj.Get(), "walk", 0.5f);
        walk->InsertObject(new SpriteComponent("body"), Animation::kRenderGroup, 1);
        // Not the first animation, so a loader that ignored the saved default and took the first
        // would be noticed.
        obj->SetDefaultAnimation(walk);

        // An ID of -1 asks for a free one, and this layer gets 0. With glow on 5 below it, body
        // ends up with mask bit 0 and dust with bits 0 and 5.
        AnimObjLayer* gear = VekTest::AddLayer(obj.Get(), "gear", -1, {body});
        VekTest::AddLayer(gear, "glow", 5, {dust});
        AnimObjLayer* cut = VekTest::AddLayer(gear, "cut", -1);
        VekTest::AddLayer(cut, "deep", 9, {step});
        // Set after glow has been added below: the default mask comes out as bits 0 and 5, so glow
        // is switched on along with gear, while layers 9 and 3 stay off.
        gear->SetEnabledByDefault(true);
        VekTest::AddLayer(obj.Get(), "hat", 3);
        return obj;
    }
    // Returns a plain pointer that counts no reference. A test that needs the object to stay must
    // hold it in a RefPtr.
    AnimObj* Load(const VekString& path) { return AnimObjManager::Get()->GetResource(path, false); }
    // The offset of the root record's data block in a file whose root is named name.
    static size_t RootBlock(const std::string& className, const std::string& name) {
        // For class "AnimObj" (7 characters) and kPath (21 characters) this is 4 + 4 + 7 + 4 + 4 +
        // 21 + 4 = 48. The name must be the one the root was saved with, not the path the file is
        // stored under.
        return 4 + 4 + className.size() + 4 + 4 + name.size() + 4;
    }
};

TEST_F(AnimFiles, FileMadeHereRoundTripsByteForByte) {
    RefPtr<AnimObj> made = RichObject();
    EXPECT_EQ(made->m_Layers.Members().front()->m_Id, 0) << "the first free ID";
    const std::string bytes = VekTest::SaveObjectFile(made.Get());
    ASSERT_FALSE(bytes.empty());
    AddFile(kPath, bytes);
    // The original is dropped before loading, so the checks below see only what came out of the
    // file.
    made = nullptr;

    AnimObj* loaded = Load(kPath);
    ASSERT_NE(loaded, nullptr);
    // Keeps the object in the manager. Without a holder, a passing reference would remove it on
    // release, and the second Load below could not return the same pointer.
    RefPtr<AnimObj> hold(loaded);
    EXPECT_EQ(loaded->GetName(), kPath);
    EXPECT_EQ(loaded->m_Directions, 8);
    EXPECT_EQ(loaded->m_AngleOffset, 0.5f);
    ASSERT_EQ(loaded->m_Animations.Size(), 2u);
    ASSERT_NE(loaded->GetDefaultAnimation(), nullptr);
    EXPECT_EQ(loaded->GetDefaultAnimation()->GetName(), "walk");
    auto* idle = VekCast<Animation>(loaded->FindObject("idle", Animation::StaticGetClass(), AnimObj::kAnimationsGroup));
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->m_Length, 2.0f);
    ASSERT_EQ(idle->EventComponents().size(), 2u);
    auto* step = VekCast<SoundComponent>(idle->EventComponents()[0]);
    ASSERT_NE(step, nullptr);
    ASSERT_NE(step->GetSound(), nullptr);
    EXPECT_EQ(step->GetSound()->GetName(), "sfx\\click.ogg");
    EXPECT_EQ(step->m_VolumeGroup, 3u);
    EXPECT_EQ(step->m_LastDir, 4);
    auto* body = VekCast<SpriteComponent>(idle->RenderComponents()[0]);
    ASSERT_NE(body, nullptr);
    // Compares pointers: the loaded sprite must share the fixture's texture, not bring a copy. The
    // effect below is checked in the same way.
    EXPECT_EQ(body->GetTexture(), SpriteTexture());
    EXPECT_EQ(body->m_ColorTrack.Evaluate(0.5f), Color(1, 2, 3, 4));
    ASSERT_EQ(body->m_Back.Size(), 1u);
    auto* dust = VekCast<ParticleComponent>(body->m_Back.Members()[0]);
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->GetEffect(), SparkEffect());
    // Masks are computed again after loading.
    EXPECT_EQ(body->m_LayerMask.m_Words[0], 1u << 0);
    EXPECT_EQ(dust->m_LayerMask.m_Words[0], (1u << 0) | (1u << 5));
    EXPECT_EQ(step->m_LayerMask.m_Words[0], 1u << 9) << "the cut layer ends the ascent";
    EXPECT_EQ(loaded->m_DefaultLayerMask.m_Words[0], (1u << 0) | (1u << 5));

    EXPECT_EQ(Load(kPath), loaded) << "loaded once";
    // Saving the loaded object again also covers the fields not checked one by one: a value lost
    // or changed in loading would alter the bytes.
    EXPECT_EQ(VekTest::SaveObjectFile(loaded), bytes);
}

TEST_F(AnimFiles, ManagerKeepsObjectsByExactPathWhileTheyAreHeld) {
    LogCapture log;
    const std::string bytes = VekTest::SaveObjectFile(RichObject().Get());
    AddFile(kPath, bytes);
    AddFile("animations\\HEALER.vek", bytes);
    AnimObj* a = Load(kPath);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(AnimObjManager::Get()->GetResource(kPath, false), a);
    AnimObj* upper = Load("animations\\HEALER.vek");
    EXPECT_NE(upper, a) << "letter case makes another entry";
    EXPECT_EQ(AnimObjManager::Get()->GetResourceCount(), 2u);
    EXPECT_FALSE(AnimObjManager::Get()->ReloadResource(a));
    EXPECT_TRUE(log.Contains("Resource reload not supported on AnimObj objects..."));
    EXPECT_EQ(AnimObjManager::Get()->GetReleaseOrder(), 2);

    // The last reference gone, the object leaves the manager.
    WeakPtr<AnimObj> weak(a);
    // The count goes from 0 to 1 and back to 0, which destroys the object. The weak pointer can
    // watch this because it holds no reference itself.
    a->AddRef();
    a->Release();
    EXPECT_EQ(weak.Get(), nullptr);
    // The entry left is the upper-case one, which nobody has referenced and released.
    EXPECT_EQ(AnimObjManager::Get()->GetResourceCount(), 1u);
    EXPECT_NE(Load(kPath), nullptr) << "loaded afresh";
}

TEST_F(AnimFiles, CreateInstanceBindsTheDefaultsAndWaitsForPlay) {
    LogCapture log;
    AddFile(kPath, VekTest::SaveObjectFile(RichObject().Get()));
    RefPtr<AnimObjInstance> inst(AnimObjManager::Get()->CreateInstance(kPath, "healer", {1, 2, 3}));
    ASSERT_TRUE(inst);
    EXPECT_EQ(inst->GetName(), "healer");
    EXPECT_EQ(inst->GetPosition(), Point3D_f32(1, 2, 3));
    EXPECT_EQ(inst->GetCurrentAnimation()->GetName(), "walk");
    EXPECT_EQ(inst->m_LayerMask, inst->GetAnimObj()->m_DefaultLayerMask);
    EXPECT_FALSE(inst->m_Playing);
    // Without a call to Play, time must not advance, even though an animation is already bound.
    inst->Update(0.25f);
    EXPECT_EQ(inst->m_Time, 0.0f);

    EXPECT_EQ(AnimObjManager::Get()->CreateInstance("animations\\missing.vek", "x", {}), nullptr);
    EXPECT_TRUE(log.Contains("AnimObj Resource <animations\\missing.vek> not found..."));
    EXPECT_TRUE(log.Contains("AnimObjManager::CreateInstance -> Could not load resource: animations\\missing.vek"));
}

TEST_F(AnimFiles, SavedInstanceRestartsWithTheDefaultLayers) {
    AddFile(kPath, VekTest::SaveObjectFile(RichObject().Get()));
    RefPtr<AnimObjInstance> inst(AnimObjManager::Get()->CreateInstance(kPath, "healer", {1, 2, 3}));
    ASSERT_TRUE(inst);
    // Switches away from the default "walk", so that finding "idle" after loading proves the
    // animation name was saved.
    ASSERT_TRUE(inst->PlayAnimationByName("idle", false, 0));
    inst->Play(AnimObjInstance::kPlayOnceRewind);
    inst->SetDirection(2);
    // The time and the layer change on the next line are the two settings that must not survive:
    // loading starts again at 0 with the object's default layers. The other values set here must
    // come back.
    inst->m_Time = 0.7f;
    inst->SetLayerEnabled(3, true, 0);
    inst->m_Color = Color(9, 8, 7, 6);
    inst->m_Rotation = 0.25f;
    inst->m_Scale = {2, 3};
    inst->m_PlaybackSpeed = 1.5f;

    RefPtr<VectorFile> file(new VectorFile);
    const std::string bytes = VekTest::SaveObjectFile(inst.Get());
    file->m_Data.assign(bytes.begin(), bytes.end());
    // The loaded object arrives with a reference of its own, and the RefPtr adds a second.
    RefPtr<AnimObjInstance> loaded(LoadObjectFile<AnimObjInstance>(file.Get(), true));
    ASSERT_TRUE(loaded);
    loaded->Release();  // the handle holds the one reference
    EXPECT_EQ(loaded->GetAnimObj(), inst->GetAnimObj()) << "from the manager";
    EXPECT_EQ(loaded->GetCurrentAnimation()->GetName(), "idle");
    EXPECT_EQ(loaded->m_Time, 0.0f);
    EXPECT_EQ(loaded->m_LayerMask, inst->GetAnimObj()->m_DefaultLayerMask);
    EXPECT_FALSE(loaded->IsLayerEnabled(3));
    EXPECT_EQ(loaded->GetDirection(), 2);
    EXPECT_EQ(loaded->m_LoopMode, AnimObjInstance::kPlayOnceRewind);
    EXPECT_TRUE(loaded->m_Playing);
    EXPECT_EQ(loaded->m_Color, Color(9, 8, 7, 6));
    EXPECT_EQ(loaded->m_Scale, Point2D_f32(2, 3));
    EXPECT_EQ(loaded->GetPosition(), Point3D_f32(1, 2, 3));
    EXPECT_EQ(loaded->m_PlaybackSpeed, 1.5f);
    EXPECT_EQ(VekTest::NodeNames(loaded->GetNodes()), std::vector<std::string>{"body"}) << "direction 2 only";

    // Version 1 kept one scale for both axes; an unbound instance saves no names.
    RefPtr<AnimObjInstance> unbound(new AnimObjInstance("unbound"));
    unbound->m_Scale = {4, 5};
    std::string block = VekTest::SaveBlock(unbound.Get());
    // The fields add up to 59 bytes, and the 8-byte scale starts at offset 29. The cuts on the
    // next line depend on this layout.
    ASSERT_EQ(block.size(), 1 + 2 + 1 + 1 + 16 + 4 + 4 + 8 + 12 + 4 + 4 + 1 + 1u);
    // Takes bytes 1 to 28 unchanged, then only the first half of the scale (29 to 32), skips 33 to
    // 36 and goes on from 37. The result is 55 bytes with one scale value, so {4, 5} comes back as
    // {4, 4}.
    std::string v1 = "\x01" + block.substr(1, 28) + block.substr(29, 4) + block.substr(37);
    RefPtr<AnimObjInstance> old(new AnimObjInstance("old"));
    ASSERT_TRUE(VekTest::LoadBlock(old.Get(), v1));
    EXPECT_EQ(old->m_Scale, Point2D_f32(4, 4));
    // Only the version byte changes, so the refusal can come from nothing else in the block.
    block[0] = 3;
    EXPECT_FALSE(VekTest::LoadBlock(old.Get(), block));
}

TEST_F(AnimFiles, ForeignDamagedAndUnknownFilesAreRefused) {
    LogCapture log;
    RefPtr<ParticleEffect> effect = VekTest::MakeEffect();
    // A sound object file whose root is of another class, which must not pass for an animation
    // object.
    AddFile("animations\\effect.vek", VekTest::SaveObjectFile(effect.Get()));
    EXPECT_EQ(Load("animations\\effect.vek"), nullptr);
    EXPECT_TRUE(log.Contains("Could not load resource <animations\\effect.vek>..."));

    const std::string bytes = VekTest::SaveObjectFile(RichObject().Get());
    const size_t block = RootBlock("AnimObj", kPath);
    // Confirms that the computed offset really points at the version before the loop below
    // overwrites that byte.
    ASSERT_EQ(bytes[block], 2) << "the version byte";
    for (char version : {0, 3}) {
        std::string patched = bytes;
        patched[block] = version;
        AddFile("animations\\v.vek", patched);
        EXPECT_EQ(Load("animations\\v.vek"), nullptr) << int(version);
    }
    // A key count beyond the file fails the sprite, and with it the object.
    std::string counted = bytes;
    // The saved position track of body: a count of 2, then time, x and y for the default key at 0
    // and for the key at 0.5. The count is searched together with its keys because the bytes of a
    // 2 alone would turn up in other places.
    const std::string keyCount = VekTest::Word(2) + VekTest::Bytes({0, 0, 0, 0.5f, 3, -4});
    const size_t at = counted.find(keyCount);
    ASSERT_NE(at, std::string::npos);
    // Overwrites just the four count bytes, so the file keeps its length. At 12 bytes a key,
    // 0x10000000 keys would need 3 GiB.
    counted.replace(at, 4, VekTest::Word(0x10000000));
    AddFile("animations\\count.vek", counted);
    log.Clear();
    EXPECT_EQ(Load("animations\\count.vek"), nullptr);
    EXPECT_TRUE(log.Contains("Could not load resource <animations\\count.vek>..."));
    EXPECT_EQ(AnimObjManager::Get()->GetResourceCount(), 0u) << "nothing kept: a later request tries again";

    // Every cut of the file is refused, never a crash.
    for (size_t cut = 0; cut < bytes.size(); cut += 13) {
        const std::string path = "animations\\cut" + std::to_string(cut) + ".vek";
        AddFile(path, bytes.substr(0, cut));
        EXPECT_EQ(Load(path), nullptr) << cut;
    }
}

TEST_F(AnimFiles, DefaultAnimationOutsideTheFileLeavesTheFirstOne) {
    RefPtr<AnimObj> obj = RichObject();
    Animation* walk = obj->GetDefaultAnimation();
    // Holds the animation through its removal from the group, so the pointer compared below stays
    // valid.
    RefPtr<Animation> keep(walk);
    obj->RemoveObject(walk, AnimObj::kAnimationsGroup);
    ASSERT_EQ(obj->GetDefaultAnimation(), walk) << "still the default, but no longer saved";
    AddFile(kPath, VekTest::SaveObjectFile(obj.Get()));
    AnimObj* loaded = Load(kPath);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetDefaultAnimation(), nullptr);
    // "idle" was added first, so it takes over when the saved default cannot be found in the file.
    EXPECT_EQ(loaded->GetDefaultAnimation()->GetName(), "idle");
}

}  // namespace
