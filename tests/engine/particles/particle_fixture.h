#pragma once
// Particle effects on the recording device: effects built in the test,
// written to object files and served to the effect manager by the memory
// package, and a texture of square sprites for the emitters to draw.

#include "engine/particles/effect_manager.h"
#include "engine/particles/rect_emitter.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/support/record_serializator.h"

#include <string>
#include <vector>

namespace VekTest {

// The bytes of an object file holding the tree of obj.
std::string SaveObjectFile(Vek::Object* obj);
// The effect of an object file, loaded without the manager; null when it fails.
Vek::RefPtr<Vek::ParticleEffect> LoadEffectFile(const std::string& bytes);

// Little-endian bytes of values, for patching blocks.
std::string Bytes(std::initializer_list<f32> values);
std::string Word(u32 value);

// An effect of the time line (effect time, reset time, loops) with no elements.
Vek::RefPtr<Vek::ParticleEffect> MakeEffect(f32 effectTime = 10.0f, s16 loops = -1, f32 resetTime = 0.0f);
// A rectangular emitter added to the effect: emits rate per second over the
// window [0, 1000] at the emit position, standing still, living 100 s.
Vek::RectEmitter* AddPointEmitter(Vek::ParticleEffect* effect, f32 rate);
// Steps the instance n times by dt without drawing.
void StepTimes(Vek::EffectInstanceBase& instance, int n, f32 dt, f32 x = 0, f32 y = 0);

class ParticleGraphics : public TextureGraphics {
protected:
    void TearDown() override;
    // "fx\\sprites.png", 64 x 64, with sprites 1..count: 8 x 8 pixels each,
    // hot spot in their middle, laid out along the top rows.
    Vek::Texture* SpriteTexture(u32 count = 4);
    // Puts an effect file into the memory package.
    void AddEffectFile(const std::string& path, Vek::Object* effect) { AddFile(path, SaveObjectFile(effect)); }
};

// One effect played by one instance, stepped as a visible owner steps it.
class PlayingEffect : public ParticleGraphics {
protected:
    void TearDown() override;
    // An effect (time line as MakeEffect) holding only the element.
    template <class E>
    E* MakeWith(E* element, f32 effectTime = 10.0f, s16 loops = -1) {
        m_Effect = MakeEffect(effectTime, loops);
        m_Effect->InsertObject(element, Vek::ParticleEffect::kElementsGroup, 1);
        return element;
    }
    void Play() { m_Inst.SetEffect(m_Effect.Get()); }
    // The particles of element index (the first by default), in list order.
    Vek::EmitterInstanceData* Record(u32 index = 0) const;
    std::vector<Vek::Particle*> List(u32 index = 0) const;
    // Update, then the drawing step, at the placement.
    void Frame(f32 dt, f32 x = 0, f32 y = 0, f32 rotation = 0);
    // The vertices one drawing step of dt produces, in a frame of its own.
    std::vector<Vek::BasicVertex> DrawStep(f32 dt, f32 alpha = 1, f32 x = 0, f32 y = 0);

    Vek::RefPtr<Vek::ParticleEffect> m_Effect;
    Vek::EffectInstanceBase m_Inst;
};

}  // namespace VekTest
