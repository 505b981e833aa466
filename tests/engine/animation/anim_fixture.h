#pragma once
// Animation objects built in the test: probe components that record what
// the instances hand them, helpers that read node lists, and the renderer on
// the recording device with the audio loopback device for the components
// that draw and play.

#include "engine/animation/anim_obj_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/platform/media/sound.h"
#include "tests/engine/particles/particle_fixture.h"

#include <string>
#include <vector>

namespace VekTest {

// A render component that records each drawing of its nodes.
class ProbeComponent : public Vek::RenderComponent {
    VEK_DECLARE_CLASS(ProbeComponent)
    struct Draw {
        f32 m_Time, m_PreviousTime, m_Blend, m_Strength;
        Vek::Color m_Colour;
        bool m_Matched;
        // The renderer's transform while the node draws.
        GfxMatrix m_Transform;
    };
    explicit ProbeComponent(const VekString& name = VekString("probe")) : RenderComponent(name) {}
    void RenderNode(VekTime, u16, f32 time, f32 previousTime, f32 blend, Node* node, Vek::Color colour) override {
        m_Draws.push_back({time, previousTime, blend, node->Strength(), colour, bool(node->m_MatchedOld),
                           Vek::Graphics::GetTransform()});
    }
    std::vector<Draw> m_Draws;
};

// A time event that counts its firings and appends its name to a log.
class ProbeEvent : public Vek::TimeEventComponent {
    VEK_DECLARE_CLASS(ProbeEvent)
    ProbeEvent(const VekString& name, f32 time, std::vector<std::string>* log = nullptr)
        : TimeEventComponent(name), m_Log(log) {
        m_EventTime = time;
    }
    void Fire() override {
        ++m_Fired;
        if (m_Log) m_Log->push_back(GetName());
    }
    int m_Fired = 0;
    std::vector<std::string>* m_Log;
};

Vek::Animation* AddAnimation(Vek::AnimObj* obj, const VekString& name, f32 length = 1.0f);
// A probe (inserted at the end of the render group) active for the direction window.
ProbeComponent* AddProbe(Vek::Animation* animation, const VekString& name, u16 startDir = 0, u16 lastDir = 0);
// The component names and the fade states of a node list, head first.
std::vector<std::string> NodeNames(const Vek::RenderNode* list);
std::vector<f32> FadeStates(const Vek::RenderNode* list);
// A layer with the ID (-1: none) holding the components, inserted into parent.
Vek::AnimObjLayer* AddLayer(Vek::Object* parent, const VekString& name, s32 id,
                            std::initializer_list<Vek::AnimComponent*> components = {});

// The recording renderer and the audio loopback device, with one memory
// package for textures, effects, sounds and animation files.
class AnimGraphics : public ParticleGraphics {
protected:
    void SetUp() override;
    void TearDown() override;
    // "sfx\\click.ogg", a short tone, loaded with one reference.
    Vek::RefPtr<Vek::Sound> ClickSound();
    // "fx\\sparks.vek": an effect with one point emitter, from the effect manager.
    Vek::ParticleEffect* SparkEffect();
};

}  // namespace VekTest
