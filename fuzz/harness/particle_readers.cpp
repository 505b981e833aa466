// The particle effects' reader: effect files (object files of an effect, its
// emitters, affectors, movers and attached sprites), played and drawn.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/rect_emitter.h"
#include "engine/particles/velocity_affectors.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"

namespace VekFuzz {

using namespace Vek;

namespace {

// Loads the input as an object tree and plays it only if the root is a particle effect; an
// unreadable file or a root of another class ends the call early.
void FeedEffect(const uint8_t* data, size_t size) {
    Environment::Get();
    RefPtr<File> file = Environment::MemoryFile(data, size, "effects\\fuzz.vek");
    BasicSerializator ser(file.Get(), false);
    RefPtr<Object> root(ser.LoadHierarchy(nullptr, true, false));
    if (!root) return;
    // The RefPtr took its own reference, so the one that came with the loaded object is given
    // back. From here root alone keeps the effect alive, which is why it must outlive the instance
    // below.
    root->Release();
    auto* effect = VekCast<ParticleEffect>(root.Get());
    if (!effect) return;
    {
        // The inner scope ends the drawing first and then the instance, both before the files are
        // cleared and root lets go of the effect.
        EffectInstanceBase instance;
        instance.SetEffect(effect);
        DrawFrame drawing;
        // The steps add up to 2.67, more than the m_EffectTime of 2.0 in the seed, and mix tiny
        // steps with one of 2.0.
        for (f32 dt : {0.0f, 0.02f, 0.1f, 0.5f, 2.0f, 0.05f}) instance.StepElements(dt, 0.3f, 100, 80, 0, 1, true);
    }
    Environment::Get().ClearFiles();
}

}  // namespace

// Builds a small effect in code and saves it from its root with SaveHierarchy, the counterpart of
// the load in FeedEffect.
std::vector<std::string> EffectSeeds() {
    Environment::Get();
    RefPtr<ParticleEffect> effect(new ParticleEffect("effects\\seed.vek"));
    effect->m_EffectTime = 2.0f;
    effect->m_Loops = 2;
    auto* emitter = new RectEmitter("emitter");
    emitter->m_RectSize = Point2D_f32(8, 4);
    emitter->m_Speed = Point2D_f32(5, 20);
    emitter->m_EmitRate = 40;
    emitter->m_EmitEnd = 1.5f;
    emitter->m_LifeMin = 0.2f;
    emitter->m_LifeMax = 0.8f;
    effect->InsertObject(emitter, ParticleEffect::kElementsGroup, 1);
    auto* force = new AffForce("force");
    force->m_Force = Point2D_f32(0, 30);
    // The force goes under the emitter and not under the effect, so the saved tree is three levels
    // deep.
    emitter->InsertObject(force, ParticleEmitter::kAffectorsGroup, 1);
    RefPtr<VectorFile> out(new VectorFile);
    BasicSerializator ser(out.Get(), false);
    ser.SaveHierarchy(effect.Get());
    return {std::string(out->m_Data.begin(), out->m_Data.end())};
}

std::vector<Reader> ParticleReaders() { return {{"effect", &FeedEffect, &EffectSeeds}}; }

}  // namespace VekFuzz
