/*
 * Builds small effects in memory, steps them and hands back the particles or vertices for tests to
 * compare. An effect can go to bytes and back through a VectorFile, with no disk file involved.
 * PlayingEffect keeps one instance and one effect, and its stepping helpers all end in that
 * instance. Teardown runs from user to used: instance, effect, whatever is left in the manager,
 * then textures.
 */
#include "tests/engine/particles/particle_fixture.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/object_file.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_instance.h"

namespace VekTest {

using namespace Vek;

// Returns an empty string if saving fails, so callers can tell failure from a saved file.
std::string SaveObjectFile(Object* obj) {
    RefPtr<VectorFile> file(new VectorFile);
    BasicSerializator ser(file.Get(), false);
    if (!ser.SaveHierarchy(obj)) return std::string();
    return std::string(file->m_Data.begin(), file->m_Data.end());
}

RefPtr<ParticleEffect> LoadEffectFile(const std::string& bytes) {
    RefPtr<VectorFile> file(new VectorFile);
    file->m_Data.assign(bytes.begin(), bytes.end());
    RefPtr<ParticleEffect> effect;
    ParticleEffect* e = LoadObjectFile<ParticleEffect>(file.Get(), true);
    effect = e;
    // The loader returns a reference that belongs to the caller. The RefPtr has taken its own, so
    // the extra one is released or the effect would leak.
    if (e) e->Release();
    return effect;
}

std::string Bytes(std::initializer_list<f32> values) {
    std::string out;
    for (f32 v : values) out.append(reinterpret_cast<const char*>(&v), 4);
    return out;
}

// The explicit length keeps zero bytes, at which a plain C string would end.
std::string Word(u32 value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

RefPtr<ParticleEffect> MakeEffect(f32 effectTime, s16 loops, f32 resetTime) {
    RefPtr<ParticleEffect> e(new ParticleEffect("fx"));
    e->m_EffectTime = effectTime;
    e->m_Loops = loops;
    e->m_ResetTime = resetTime;
    return e;
}

// Without extent or speed each particle stays where it was emitted, and the long window and life
// keep emission and deaths out of short tests.
RectEmitter* AddPointEmitter(ParticleEffect* effect, f32 rate) {
    auto* emitter = new RectEmitter("emitter");
    emitter->m_RectSize = Point2D_f32(0, 0);
    emitter->m_Speed = Point2D_f32(0, 0);
    emitter->m_EmitRate = rate;
    emitter->m_EmitEnd = 1000;
    emitter->m_LifeMin = emitter->m_LifeMax = 100;
    effect->InsertObject(emitter, ParticleEffect::kElementsGroup, 1);
    return emitter;
}

void StepTimes(EffectInstanceBase& instance, int n, f32 dt, f32 x, f32 y) {
    for (int i = 0; i < n; ++i) instance.StepElements(dt, 0, x, y, 0, 1, false);
}

void ParticleGraphics::TearDown() {
    // Effects a test left in the manager go before the textures they hold.
    if (EffectManager* m = EffectManager::GetIfExists()) {
        std::vector<Object*> left;
        // Collected first, because removing objects during the enumeration would change what is
        // being walked.
        m->EnumObjects(0, left);
        for (Object* e : left) m->RemoveObject(e);
    }
    TextureGraphics::TearDown();
}

Texture* ParticleGraphics::SpriteTexture(u32 count) {
    AddFile("fx\\sprites.png", SolidPng(64, 64, 0xFFFFFFFFu));
    Texture* t = TextureManager::Get()->GetResource("fx\\sprites.png", false);
    // A fresh texture has one sprite, so added ones start at index 1. The check stops a second
    // call from adding them again. Cell i = 9 covers (8, 8) to (16, 16).
    if (t->GetSpriteCount() == 1)
        for (u32 i = 0; i < count; ++i) t->AddSprite(s32(i % 8) * 8, s32(i / 8) * 8, s32(i % 8) * 8 + 8, s32(i / 8) * 8 + 8, 4, 4);
    return t;
}

void PlayingEffect::TearDown() {
    // The instance lets go of the effect before the fixture does.
    m_Inst.SetEffect(nullptr);
    m_Effect = nullptr;
    ParticleGraphics::TearDown();
}

EmitterInstanceData* PlayingEffect::Record(u32 index) const { return m_Inst.GetEmitterRecord(index); }

std::vector<Particle*> PlayingEffect::List(u32 index) const {
    std::vector<Particle*> out;
    if (EmitterInstanceData* r = Record(index))
        for (Particle* p = r->m_First; p; p = p->m_Next) out.push_back(p);
    return out;
}

void PlayingEffect::Frame(f32 dt, f32 x, f32 y, f32 rotation) {
    m_Inst.Update(dt, rotation, x, y, 0, 1);
    // Carries out any update still pending, so the caller can count particles right away.
    m_Inst.FlushPendingUpdate(rotation, x, y, 0, 1);
}

std::vector<BasicVertex> PlayingEffect::DrawStep(f32 dt, f32 alpha, f32 x, f32 y) {
    BeginFrame();
    m_Inst.StepElements(dt, 0, x, y, 0, alpha, true);
    std::vector<BasicVertex> v = DrawnVertices();
    Graphics::EndRendering();
    return v;
}

}  // namespace VekTest
