// The animation objects' reader: their files (object files of an object, its
// animations with sprite, particle and sound components, and its layers),
// played and drawn through an instance. And the hierarchies' reader: their
// files (body parts with their elements, directions, body types, states and
// outline groups) loaded through the hierarchy manager, and an instance of
// each stepped with movers, attached effects and the crumble renderer, drawn
// and queried.

#include "engine/animation/anim_obj.h"
#include "engine/animation/anim_obj_instance.h"
#include "engine/animation/animation.h"
#include "engine/animation/hier_crumble_renderer.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/animation/hier_mover.h"
#include "engine/animation/sprite_component.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"

#include <memory>

namespace VekFuzz {

using namespace Vek;

namespace {

// Loads the bytes as an object file and, when the root is an AnimObj, plays each of its animations
// through one instance. That instance is kept from one animation to the next, so each starts from
// the state the one before it left.
void FeedAnimObj(const uint8_t* data, size_t size) {
    Environment::Get();
    RefPtr<File> file = Environment::MemoryFile(data, size, "anims\\fuzz.vek");
    BasicSerializator ser(file.Get(), false);
    RefPtr<Object> root(ser.LoadHierarchy(nullptr, true, false));
    if (!root) return;
    // The loader hands back a reference of its own. It is dropped here because root already holds
    // one, and from then on root alone keeps the loaded tree alive for obj.
    root->Release();
    auto* obj = VekCast<AnimObj>(root.Get());
    if (!obj) return;
    {
        // The instance and the frame live in this inner block so that both are gone before
        // ClearFiles takes the served files away. The frame is declared second and so ends first.
        RefPtr<AnimObjInstance> instance(new AnimObjInstance("fuzz"));
        instance->SetAnimObj(obj);
        DrawFrame drawing;
        for (const Animation* a : obj->m_Animations.Members()) {
            instance->PlayAnimationByName(a->GetName(), false, 0.1f);
            instance->Play(0);
            // The steps add up to 0, 0.04, 0.34 and 2.34. For the seed's animations of length 0.5
            // the first three totals fall inside the animation and the last runs well past its
            // end.
            for (VekTime dt : {0.0, 0.04, 0.3, 2.0}) {
                instance->Update(dt);
                instance->Render(dt);
            }
        }
    }
    Environment::Get().ClearFiles();
}

// Where the bytes are served to the hierarchy manager, and the effect served
// beside them for emitter parts and attached effects to name.
constexpr const char* kHierarchyPath = "chars\\fuzz.hie";
// FeedHierarchy serves the effect under this path and HierarchySeeds writes the same path into its
// emitters, so the two stay in step through this constant.
constexpr const char* kHierarchyEffect = "fx\\fuzz.vek";

// Steps, draws and queries an instance of the hierarchy, then deletes it.
void PlayHierarchy(HierHierarchy* h) {
    // The instance belongs to the caller. It is a bare pointer until the unique_ptr below takes
    // it, so an early return added between the two would leak it.
    HierHierarchyInstance* instance = h->CreateInstance();
    if (!instance) return;
    // The braced list holds a reference to each mover while the loop runs. Afterwards a mover
    // lives on only through what the instance keeps.
    for (RefPtr<HierMover> mover : {RefPtr<HierMover>(new HierMoverIdle(1.5f)), RefPtr<HierMover>(new HierMoverWalk),
                                    RefPtr<HierMover>(new HierMoverColorizer(1.0f))})
        instance->InsertMover(mover.Get(), true);
    // Each outline group gets two effects that differ in the flag and in the last value, 0.5
    // against -1. A hierarchy without groups gets none.
    for (const HierPolyGroup* g : h->PolyGroups()) {
        instance->AddEffect(kHierarchyEffect, true, g->GetName(), 0.5f);
        instance->AddEffect(kHierarchyEffect, false, g->GetName(), -1.0f);
    }
    instance->SetWobbleEnabled(true);
    // The frame ends before the instance goes.
    std::unique_ptr<HierHierarchyInstance> owned(instance);
    // Has to stay declared after owned, since locals are destroyed in reverse order.
    DrawFrame drawing;
    const std::vector<HierState*>& states = h->States();
    const f32 steps[] = {0.0f, 0.04f, 0.3f, 2.0f, 0.05f, 0.5f};
    // One step of time with its drawing and queries, shared by the loops below. It captures by
    // reference, so it may only be called while the instance and the frame exist. The time step is
    // picked by k modulo 6, so k = 7 takes 0.04 again. Query results are dropped, as the calls are
    // made for the reading they do.
    auto step = [&](u32 k) {
        const f32 dt = steps[k % std::size(steps)];
        instance->Update(dt, 100, 80);
        // Drawing and the hit test get the same k & 1 flag and the same position, 100, 80. The
        // tested point, 100, 70, lies 10 above that position.
        for (s32 layer : {0, 1, 2}) instance->Render(f32(k), layer, Color(0xFFFFFFFFu), k & 1, 1, 100, 80);
        h->HitTest(instance, k & 1, 100, 80, Point2D_f32(100, 70));
        instance->GetBounds();
        Point2D_f32 at;
        h->IsPointInBounds(instance, Point2D_f32(100, 70), 100, 80);
        // Asks by name for each body part, whether or not it is a reference point, so the lookup
        // also meets parts of other kinds.
        for (const HierBodyPart* p : h->BodyParts()) instance->GetRefPointPosition(p->GetName(), at);
        for (const HierPolyGroup* g : h->PolyGroups()) {
            std::vector<Point2D_f32> outline;
            h->BuildPolygon(instance, g->GetName(), outline, 100, 80);
        }
    };
    // Each step changes the pose first and then runs the shared step on it. The direction goes 0,
    // 5, 10 up to 35, so with the seed's four directions it is past the count from k = 1 on.
    for (u32 k = 0; k < 8; ++k) {
        instance->SetCurrentDir(u8(k * 5));
        instance->TurnBodyPart(s32(k % HierHierarchy::kSlotCount), s32(k * 3));
        // The check keeps the modulo from dividing by zero when the input has no states. With the
        // seed's three states the order is show, no_arm, keep, show and so on, and odd steps pass
        // 0.2 instead of 0.
        if (!states.empty()) instance->SetState(states[k % states.size()]->GetName(), k & 1 ? 0.2f : 0.0f);
        instance->SetBodyPartShow(k == 3 ? "*" : "a*", k != 5, 0.1f);
        instance->SetPartsEffectMode(s32(k % 3));
        // Steps 0 to 3 run with the movers in place. The later steps and both crumbling passes
        // come after they were told to go.
        if (k == 4) instance->KillAllMovers(0.1f);
        step(k);
    }
    // Crumbling to pieces and reassembling from them.
    for (bool reassemble : {false, true}) {
        RefPtr<HierCrumbleRenderer> crumble(new HierCrumbleRenderer);
        // The renderer is set up from the instance in its present pose before either effect
        // starts, and is handed to the instance only once the effect is set.
        h->InitRenderer(instance, crumble.Get());
        if (reassemble) {
            crumble->ScatterReassemble(30, 20, 0.2f);
        } else {
            GenericEffectParams params;
            params.m_Flags = HGEF_FADE_OUT | HGEF_FORWARD_GRAVITY | HGEF_FORWARD_CRASH | HGEF_FORWARD_BOUNCE;
            // The steps that follow total 0, 0.04 and 0.34, so this time is passed at the third of
            // them and the remaining three come after it.
            params.m_CrashTime = 0.2f;
            params.m_SimGrav = Point2D_f32(0, 200);
            crumble->StartCrumble(params);
        }
        instance->SetRenderer(crumble.Get());
        for (u32 k = 0; k < 6; ++k) step(k);
        // Takes the renderer off the instance before crumble gives up its reference at the end of
        // the pass, and leaves the instance without one for the next pass.
        instance->SetRenderer(nullptr);
    }
}

void FeedHierarchy(const uint8_t* data, size_t size) {
    Environment& env = Environment::Get();
    // Built on the first call and kept, so the effect seeds are not made again for each input.
    static const std::string effect = EffectSeeds()[0];
    // The effect is served before the hierarchy is asked for, because the hierarchy's emitters may
    // name it.
    env.SetFile(kHierarchyEffect, effect);
    env.SetFile(kHierarchyPath, data, size);
    HierarchyManager* manager = HierarchyManager::Get();
    if (HierHierarchy* h = manager->GetHierarchy(kHierarchyPath, true)) {
        // Held before the two lines below give up the loader's reference and the manager's.
        // Without it h could be deleted before PlayHierarchy uses it.
        RefPtr<HierHierarchy> held(h);
        h->Release();
        // The next input is loaded anew.
        manager->RemoveObject(h);
        PlayHierarchy(h);
    }
    env.ClearFiles();
}

// A part of one sprite element per direction, at the offset of the direction.
HierBodyPart* SeedSpritePart(HierHierarchy* h, const char* name, s32 layer, s32 slot, Point2D_s32 offset) {
    auto* part = new HierBodyPart(name);
    part->m_Layer = layer;
    part->m_BodyTypeSlot = slot;
    // Three flags, as many as the states HierarchySeeds inserts.
    part->m_StateFlags = {HierBodyPart::kStateShow, HierBodyPart::kStateHide, HierBodyPart::kStateKeep};
    h->InsertObject(part, HierHierarchy::kBodyPartsGroup, 1);
    // Runs over the directions already in the hierarchy, so they must be inserted before this is
    // called, or the part gets no elements.
    for (u32 d = 0; d < h->Directions().size(); ++d) {
        auto* e = new HierElementSprite(VekString(name) + "_" + std::to_string(d));
        // Depths rise with the direction and by two for each slot: in direction 1 the body in slot
        // 3 gets 7 and the arm in slot 2 gets 5.
        e->m_Depth = s16(d + 2 * slot);
        e->m_Offset = Point2D_s32(offset.m_X + s32(d), offset.m_Y);
        part->InsertObject(e, HierBodyPart::kElementsGroup, 1);
        // The same element goes under its part and under its direction, so both groups share one
        // object.
        h->Directions()[d]->InsertObject(e, HierDirection::kElementsGroup, 1);
    }
    return part;
}

}  // namespace

std::vector<std::string> HierarchySeeds() {
    Environment::Get();
    RefPtr<HierHierarchy> h(new HierHierarchy(kHierarchyPath));
    h->SetTexturePath("chars\\fuzz.png");
    // Has to agree with the four HierDirection objects inserted next and with the loops to 4
    // further down, which index Directions() without a check.
    h->m_DirectionCount = 4;
    for (u32 d = 0; d < 4; ++d) h->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
    for (s8 s = 0; s < 4; ++s) {
        auto* t = new HierBodyType;
        t->m_RotationConstraint = s8(s % 3);
        h->InsertObject(t, HierHierarchy::kBodyTypesGroup, 1);
    }
    for (const char* name : {"show", "no_arm", "keep"}) h->InsertObject(new HierState(name), HierHierarchy::kStatesGroup, 1);
    HierBodyPart* body = SeedSpritePart(h.Get(), "body", 1, 3, {0, 0});
    SeedSpritePart(h.Get(), "arm", 1, 2, {6, -10})->m_MoveAmplitude = 2;
    SeedSpritePart(h.Get(), "shadow", 0, 3, {0, 2});
    auto* hand = new HierBodyPartRefPoint("hand");
    h->InsertObject(hand, HierHierarchy::kBodyPartsGroup, 1);
    auto* torch = new HierBodyPartPointEmitter("torch");
    torch->m_EffectPath = kHierarchyEffect;
    torch->m_FfwdCount = 3;
    torch->m_FfwdStep = 0.1f;
    h->InsertObject(torch, HierHierarchy::kBodyPartsGroup, 1);
    auto* bounds = new HierPolyGroup("Bounds");
    h->InsertObject(bounds, HierHierarchy::kPolyGroupsGroup, 1);
    // The group's outlines are tied to the body, so the body part has to be made before this.
    bounds->SetParentBodyPart(body);
    auto* sparks = new HierPolyGroup("sparks");
    h->InsertObject(sparks, HierHierarchy::kPolyGroupsGroup, 1);
    auto* sparkler = new HierBodyPartMPPEmitter("sparkler");
    sparkler->m_EffectPath = kHierarchyEffect;
    sparkler->m_DefaultKey = "glow";
    h->InsertObject(sparkler, HierHierarchy::kBodyPartsGroup, 1);
    for (u32 d = 0; d < 4; ++d) {
        auto* point = new HierElementRefPoint("hand_point");
        point->m_Offset = Point2D_s32(8, -12 + s32(d));
        hand->InsertObject(point, HierBodyPart::kElementsGroup, 1);
        h->Directions()[d]->InsertObject(point, HierDirection::kElementsGroup, 1);
        auto* flame = new HierElementParticleEffect("flame");
        flame->m_Key = "fire";
        flame->m_Offset = Point2D_s32(10, -20);
        torch->InsertObject(flame, HierBodyPart::kElementsGroup, 1);
        h->Directions()[d]->InsertObject(flame, HierDirection::kElementsGroup, 1);
        auto* square = new HierPolygon(std::to_string(d));
        square->m_Direction = s32(d);
        // A box 10 wide and 20 high standing on the origin. Taken at 100, 80 it covers 95 to 105
        // by 60 to 80, with the point PlayHierarchy tests in its middle.
        square->m_Points = {{-5, -20}, {5, -20}, {5, 0}, {-5, 0}};
        bounds->InsertObject(square, HierPolyGroup::kPolygonsGroup, 1);
        // Named 00 to 03, the same endings as the spark_00 to spark_03 elements made for these
        // directions below.
        auto* outline = new HierPolygon("0" + std::to_string(d));
        outline->m_Direction = s32(d);
        outline->m_Points = {{0, 0}, {12, -3}, {9, 8}};
        sparks->InsertObject(outline, HierPolyGroup::kPolygonsGroup, 1);
    }
    // The group already belongs to the hierarchy. The emitter gets the same object, with the
    // outlines the loop has just put in.
    sparkler->InsertObject(sparks);
    for (u32 d = 0; d < 4; ++d) {
        auto* spark = new HierElementPEffectMP("spark_0" + std::to_string(d));
        spark->m_Offset = Point2D_s32(-4, -8);
        sparkler->InsertObject(spark, HierBodyPart::kElementsGroup, 1);
        h->Directions()[d]->InsertObject(spark, HierDirection::kElementsGroup, 1);
    }
    // The first state is show, so this has to follow the insertion of the states.
    h->SetDefaultState(h->States()[0]);
    RefPtr<VectorFile> out(new VectorFile);
    BasicSerializator ser(out.Get(), false);
    ser.SaveHierarchy(h.Get());
    return {std::string(out->m_Data.begin(), out->m_Data.end())};
}

std::vector<std::string> AnimObjSeeds() {
    Environment::Get();
    RefPtr<AnimObj> obj(new AnimObj("anims\\seed.vek"));
    obj->m_Directions = 8;
    for (const char* name : {"idle", "walk"}) {
        auto* a = new Animation(name);
        a->m_Length = 0.5f;
        obj->InsertObject(a, AnimObj::kAnimationsGroup, 1);
        auto* body = new SpriteComponent("body");
        body->m_SpriteIdMin = 0;
        body->m_SpriteIdMax = 2;
        body->m_SpriteFrameTime = 0.05f;
        // Both keys, at 0.25 and 0.4, lie within the animation's length of 0.5, so playing it
        // passes each of them.
        body->m_PositionTrack.SetKey(0.25f, {3, -4});
        body->m_ScaleTrack.SetKey(0.4f, {2, 0.5f});
        a->InsertObject(body, Animation::kRenderGroup, 1);
    }
    RefPtr<VectorFile> out(new VectorFile);
    BasicSerializator ser(out.Get(), false);
    ser.SaveHierarchy(obj.Get());
    return {std::string(out->m_Data.begin(), out->m_Data.end())};
}

std::vector<Reader> AnimationReaders() {
    return {{"anim_obj", &FeedAnimObj, &AnimObjSeeds}, {"hierarchy", &FeedHierarchy, &HierarchySeeds}};
}

}  // namespace VekFuzz
