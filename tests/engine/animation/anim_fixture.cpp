/*
 * Builds animation objects in memory for the tests and reads back the node lists made from them.
 * The Add helpers allocate an object, fill in its fields, insert it into its parent's group and
 * return a plain pointer for further setup. The graphics fixture adds loopback audio on top of the
 * particle renderer and takes things down in reverse order: animation objects, sound manager,
 * audio device, renderer.
 */
#include "tests/engine/animation/anim_fixture.h"

#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "tests/engine/platform/media/ogg_writer.h"

namespace VekTest {

using namespace Vek;

VEK_IMPLEMENT_CLASS(ProbeComponent, "Test_ProbeComponent",
                    ClassSpec<ProbeComponent>().ByName().Stored().Base<RenderComponent>())
VEK_IMPLEMENT_CLASS(ProbeEvent, "Test_ProbeEvent", ClassSpec<ProbeEvent>().Base<TimeEventComponent>())

Animation* AddAnimation(AnimObj* obj, const VekString& name, f32 length) {
    auto* a = new Animation(name);
    a->m_Length = length;
    obj->InsertObject(a, AnimObj::kAnimationsGroup, 1);
    return a;
}

ProbeComponent* AddProbe(Animation* animation, const VekString& name, u16 startDir, u16 lastDir) {
    auto* p = new ProbeComponent(name);
    p->m_StartDir = startDir;
    p->m_LastDir = lastDir;
    animation->InsertObject(p, Animation::kRenderGroup, 1);
    return p;
}

std::vector<std::string> NodeNames(const RenderNode* list) {
    std::vector<std::string> out;
    for (const RenderNode* n = list; n; n = n->m_Next) out.push_back(n->m_Component->GetName());
    return out;
}

std::vector<f32> FadeStates(const RenderNode* list) {
    std::vector<f32> out;
    for (const RenderNode* n = list; n; n = n->m_Next) out.push_back(n->m_FadeState);
    return out;
}

AnimObjLayer* AddLayer(Object* parent, const VekString& name, s32 id, std::initializer_list<AnimComponent*> components) {
    auto* layer = new AnimObjLayer(name);
    layer->m_Id = id;
    // The components go in while the layer has no parent yet, so masks that include outer layers
    // can be complete only after the insertion below.
    for (AnimComponent* c : components) layer->InsertObject(c, AnimObjLayer::kComponentsGroup, 1);
    parent->InsertObject(layer, VekCast<AnimObj>(parent) ? AnimObj::kLayersGroup : AnimObjLayer::kLayersGroup, 1);
    return layer;
}

void AnimGraphics::SetUp() {
    ParticleGraphics::SetUp();
    ASSERT_TRUE(Audio::InitLoopback(44100));
}

void AnimGraphics::TearDown() {
    // Animation objects hold effects, textures and sounds: they go first.
    if (AnimObjManager* m = AnimObjManager::GetIfExists()) {
        // Collected first and removed afterwards, so the manager's group does not change while it
        // is being enumerated.
        std::vector<Object*> left;
        m->EnumObjects(0, left);
        for (Object* o : left) m->RemoveObject(o);
    }
    delete SoundManager::GetIfExists();
    Audio::Shutdown();
    ParticleGraphics::TearDown();
}

RefPtr<Sound> AnimGraphics::ClickSound() {
    if (!m_Package->m_Files.count("sfx\\click.ogg")) AddFile("sfx\\click.ogg", EncodeOggTone(1, 44100, 0.05));
    RefPtr<Sound> sound(VekCast<Sound>(SoundManager::Get()->GetResource("sfx\\click.ogg", true)));
    // Gives back one reference beside the RefPtr's own; a failed load or cast leaves the pointer
    // null and skips this.
    if (sound) sound->Release();
    return sound;
}

ParticleEffect* AnimGraphics::SparkEffect() {
    // Packed on the first call only. The local effect is released with the block, and the caller
    // gets the manager's effect instead.
    if (!m_Package->m_Files.count("fx\\sparks.vek")) {
        RefPtr<ParticleEffect> e = MakeEffect(10.0f);
        AddPointEmitter(e.Get(), 10);
        AddEffectFile("fx\\sparks.vek", e.Get());
    }
    return EffectManager::Get()->GetEffect("fx\\sparks.vek", false);
}

}  // namespace VekTest
