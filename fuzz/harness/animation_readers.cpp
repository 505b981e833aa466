// The animation objects' reader: their files (object files of an object, its
// animations with sprite, particle and sound components, and its layers),
// played and drawn through an instance.

#include "engine/animation/anim_obj.h"
#include "engine/animation/anim_obj_instance.h"
#include "engine/animation/animation.h"
#include "engine/animation/sprite_component.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"

namespace VekFuzz {

using namespace Vek;

namespace {

void FeedAnimObj(const uint8_t* data, size_t size) {
    Environment::Get();
    RefPtr<File> file = Environment::MemoryFile(data, size, "anims\\fuzz.vek");
    BasicSerializator ser(file.Get(), false);
    RefPtr<Object> root(ser.LoadHierarchy(nullptr, true, false));
    if (!root) return;
    root->Release();
    auto* obj = VekCast<AnimObj>(root.Get());
    if (!obj) return;
    {
        RefPtr<AnimObjInstance> instance(new AnimObjInstance("fuzz"));
        instance->SetAnimObj(obj);
        Graphics::BeginRendering();
        for (const Animation* a : obj->m_Animations.Members()) {
            instance->PlayAnimationByName(a->GetName(), false, 0.1f);
            instance->Play(0);
            for (VekTime dt : {0.0, 0.04, 0.3, 2.0}) {
                instance->Update(dt);
                instance->Render(dt);
            }
        }
        Graphics::FlushBatch();
        Graphics::EndRendering();
        Environment::ForgetDrawing();
    }
    Environment::Get().ClearFiles();
}

}  // namespace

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
        body->m_PositionTrack.SetKey(0.25f, {3, -4});
        body->m_ScaleTrack.SetKey(0.4f, {2, 0.5f});
        a->InsertObject(body, Animation::kRenderGroup, 1);
    }
    RefPtr<VectorFile> out(new VectorFile);
    BasicSerializator ser(out.Get(), false);
    ser.SaveHierarchy(obj.Get());
    return {std::string(out->m_Data.begin(), out->m_Data.end())};
}

std::vector<Reader> AnimationReaders() { return {{"anim_obj", &FeedAnimObj, &AnimObjSeeds}}; }

}  // namespace VekFuzz
