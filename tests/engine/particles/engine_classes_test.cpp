// Registration of the particle classes, and the preview deletion the root
// runs for managers that are external previewables.

#include "engine/core/object/property.h"
#include "engine/core/resources/resource_manager_base.h"
#include "engine/core/root/root.h"
#include "engine/particles/external_previewable.h"
#include "tests/support/engine_class_table.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// The strings are the names under which classes are registered, which need not match the C++ class
// names: the test manager further down is PreviewedManager in C++ and Test_PreviewedManager in the
// registry. A particle class that is added, renamed or dropped has to be changed here and in the
// shared class table together.
TEST(EngineClasses, ParticleClassesRegisterAsTheTableSays) {
    // The list mixes concrete classes with bases such as EffectElement, ParticleAffector and
    // AffPointBase, because a base has to be registered as well for derived classes to name it in
    // their class description.
    VekTest::ExpectEngineClassesRegistered({
        "CExternalPreviewable",
        "EffectElement",
        "EffectInstanceBase",
        "EffectManager",
        "EmitterMover",
        "EmAutoMover",
        "EffectInstElement",
        "RectEmitter",
        "ParticleAffector",
        "ParticleEffect",
        "ParticleEmitter",
        "EffectAdvInstObj",
        "EffectInstObj",
        "RadialEmitter",
        "IPolyProvider",
        "PolygonShapeEmitter",
        "MaskedRectEmitter",
        "PartPartEmitter",
        "AffForce",
        "AffPerlinNoise",
        "AffTurns",
        "AffSpeedControl",
        "AffPointBase",
        "AffPointGravity",
        "AffFloorBounce",
        "VekLightningFX",
        "VekLightningParticleInstance",
        "ParAttachedSprite",
        "EffectAttachedSprite",
        "PreviewableHelper",
    });
}

// Each pair is a registered class name and a property name that must be found on it. The lookup is
// by text, so a changed label breaks callers that use it without any compile error; the effect
// manager's tests, for example, look up "Particle Detail Multi." and set it from a string.
TEST(EngineClasses, ParticleClassPropertiesByName) {
    // Labels have to be copied exactly, with their dots, capitals and spaces: "Effect Start Trim
    // (sec)" has a space before the bracket and "Effect End Trim(sec)" has none. The class is part
    // of the key, since labels repeat: "Harmonic Radius" belongs to both EffectAdvInstObj and
    // EmAutoMover, and "Movers" is asked of several classes.
    VekTest::ExpectEnginePropertiesFound({
        {"ParticleEffect", "Effect Time"},
        {"ParticleEffect", "Loops"},
        {"ParticleEffect", "Effect Reset Time"},
        {"ParticleEffect", "Speed Multiplier"},
        {"ParticleEffect", "Rotation Offset"},
        {"ParticleEffect", "Elements"},
        {"ParticleEffect", "Instances"},
        {"ParticleEmitter", "Position"},
        {"ParticleEmitter", "Emit Rate"},
        {"ParticleEmitter", "Emit fade in"},
        {"ParticleEmitter", "Burst Particles"},
        {"ParticleEmitter", "Emit rate noise"},
        {"ParticleEmitter", "Emit noise speed"},
        {"ParticleEmitter", "Emit (Start,End)"},
        {"ParticleEmitter", "Part. Life (Min,Max)"},
        {"ParticleEmitter", "Enable render"},
        {"ParticleEmitter", "Link Em. Rate to Size"},
        {"ParticleEmitter", "Texture"},
        {"ParticleEmitter", "Sprite ID (Min,Max)"},
        {"ParticleEmitter", "Sprite Mode"},
        {"ParticleEmitter", "Sprite Frame Time"},
        {"ParticleEmitter", "Blend Mode"},
        {"ParticleEmitter", "Rotation Mode"},
        {"ParticleEmitter", "Z Offset"},
        {"ParticleEmitter", "Part Stretch"},
        {"ParticleEmitter", "Speed Stretch"},
        {"ParticleEmitter", "Gravity"},
        {"ParticleEmitter", "Add Order"},
        {"ParticleEmitter", "Color Mode"},
        {"ParticleEmitter", "Detail Influence"},
        {"RectEmitter", "Speed"},
        {"RectEmitter", "Speed Variation"},
        {"RectEmitter", "Rect Size"},
        {"RectEmitter", "Affectors"},
        {"RectEmitter", "Movers"},
        {"ParticleAffector", "Enable affector"},
        {"ParticleAffector", "Update Frequency"},
        {"ParticleAffector", "Part. Life Start"},
        {"ParticleAffector", "Part. Life End"},
        {"ParticleAffector", "Effect Time Start"},
        {"ParticleAffector", "Effect Time End"},
        {"EffectInstanceBase", "Effect"},
        {"EffectInstanceBase", "Particle Count"},
        {"EffectManager", "ParticleEffects"},
        {"EffectManager", "Keep Effects"},
        {"EffectManager", "Particle Detail Multi."},
        {"EffectInstObj", "Playback Speed"},
        {"EffectInstObj", "Rotation"},
        {"EffectInstObj", "Scale"},
        {"EffectInstObj", "Power"},
        {"EffectAdvInstObj", "Harmonic Radius"},
        {"EffectAdvInstObj", "Harmonic Period"},
        {"EffectAdvInstObj", "Harmonic T. Offset"},
        {"EffectAdvInstObj", "Auto Rot. Speed"},
        {"EffectAdvInstObj", "Auto Orient To Motion"},
        {"EffectAdvInstObj", "Noise movement"},
        {"EffectAdvInstObj", "Noise speed"},
        {"EffectAdvInstObj", "Delay"},
        {"EffectInstElement", "Effect"},
        {"EffectInstElement", "Enable render"},
        {"EffectInstElement", "Effect (Start,End)"},
        {"EffectInstElement", "Effect Time Fade"},
        {"EffectInstElement", "Position"},
        {"EffectInstElement", "Speed"},
        {"EffectInstElement", "Power"},
        {"EffectInstElement", "Angle"},
        {"EffectInstElement", "LocalSpace"},
        {"EffectInstElement", "Movers"},
        {"EmitterMover", "Enable mover"},
        {"EmAutoMover", "Harmonic Radius"},
        {"EmAutoMover", "Harmonic Period"},
        {"EmAutoMover", "Harmonic T. Offset"},
        {"EmAutoMover", "Noise movement"},
        {"EmAutoMover", "Noise speed"},
        {"EmAutoMover", "Start Time"},
        {"EmAutoMover", "End Time"},
        {"EmAutoMover", "Fade in time"},
        {"EmAutoMover", "Fade out time"},
        {"EmAutoMover", "Start/End in effect time"},
        {"EmAutoMover", "Move in rotated space"},
        {"RadialEmitter", "Speed Min"},
        {"RadialEmitter", "Speed Max"},
        {"RadialEmitter", "Center. Dist. Min"},
        {"RadialEmitter", "Center. Dist. Max"},
        {"RadialEmitter", "Angle Min"},
        {"RadialEmitter", "Angle Max"},
        {"RadialEmitter", "Uniform Bursts"},
        {"RadialEmitter", "Emitter Scale"},
        {"RadialEmitter", "Affectors"},
        {"RadialEmitter", "Movers"},
        {"PolygonShapeEmitter", "Speed"},
        {"PolygonShapeEmitter", "Speed Variation"},
        {"PolygonShapeEmitter", "Expect PolyProvider"},
        {"PolygonShapeEmitter", "Emit type"},
        {"PolygonShapeEmitter", "Affectors"},
        {"MaskedRectEmitter", "Mask Tex."},
        {"MaskedRectEmitter", "Mask Sprite"},
        {"MaskedRectEmitter", "Mask Channel"},
        {"MaskedRectEmitter", "Mask Multiply"},
        {"MaskedRectEmitter", "Movers"},
        {"PartPartEmitter", "Emitter ID"},
        {"PartPartEmitter", "Speed Min"},
        {"PartPartEmitter", "Speed Max"},
        {"PartPartEmitter", "Angle Min"},
        {"PartPartEmitter", "Angle Max"},
        {"PartPartEmitter", "Part. Life Start"},
        {"PartPartEmitter", "Part. Life End"},
        {"PartPartEmitter", "Offset"},
        {"AffForce", "Force Vector"},
        {"AffForce", "Noise Size"},
        {"AffForce", "Noise Speed"},
        {"AffPerlinNoise", "Force"},
        {"AffPerlinNoise", "Scale"},
        {"AffPerlinNoise", "Anim. Speed"},
        {"AffPerlinNoise", "Percentage"},
        {"AffTurns", "Angular Force"},
        {"AffTurns", "Random Turn Chance"},
        {"AffTurns", "Random Turn Min,Max Angle"},
        {"AffTurns", "Sinus Turns Size"},
        {"AffTurns", "Sinus Turns Frequency"},
        {"AffSpeedControl", "Max Speed"},
        {"AffSpeedControl", "Min Speed"},
        {"AffSpeedControl", "Speed Multiply"},
        {"AffSpeedControl", "Speed Add"},
        {"AffPointBase", "Offset"},
        {"AffPointBase", "Offset Mode"},
        {"AffPointGravity", "Mode"},
        {"AffPointGravity", "Strength"},
        {"AffPointGravity", "Accelerate"},
        {"AffFloorBounce", "Floor Offset"},
        {"AffFloorBounce", "Floor Range"},
        {"AffFloorBounce", "Y Bounce Multiplier (Min,Max)"},
        {"AffFloorBounce", "X Bounce Offset (Min,Max)"},
        {"AffFloorBounce", "Floor Positioning"},
        {"AffFloorBounce", "Fall Detect"},
        {"VekLightningFX", "Start Pos"},
        {"VekLightningFX", "Mid Pos"},
        {"VekLightningFX", "End Pos"},
        {"ParAttachedSprite", "Enable render"},
        {"ParAttachedSprite", "Emitter ID"},
        {"ParAttachedSprite", "Texture"},
        {"ParAttachedSprite", "Sprite ID (Min,Max)"},
        {"ParAttachedSprite", "Effect (Start,End)"},
        {"ParAttachedSprite", "Effect Time Fade"},
        {"ParAttachedSprite", "Part. Life (Start,End)"},
        {"ParAttachedSprite", "Part Time Fade"},
        {"ParAttachedSprite", "Blend Mode"},
        {"ParAttachedSprite", "Color A"},
        {"ParAttachedSprite", "Color B"},
        {"ParAttachedSprite", "Color Mode"},
        {"ParAttachedSprite", "Color noise speed"},
        {"ParAttachedSprite", "Size"},
        {"ParAttachedSprite", "Part Size Contrib."},
        {"ParAttachedSprite", "End Size Multi"},
        {"ParAttachedSprite", "Size Variation"},
        {"ParAttachedSprite", "Rotation Offset"},
        {"ParAttachedSprite", "Rotation Speed"},
        {"ParAttachedSprite", "Part. Rot. Contrib."},
        {"EffectAttachedSprite", "Enable render"},
        {"EffectAttachedSprite", "Emitter ID"},
        {"EffectAttachedSprite", "Texture"},
        {"EffectAttachedSprite", "Sprite ID (Min,Max)"},
        {"EffectAttachedSprite", "Sprite animation FPS"},
        {"EffectAttachedSprite", "Inst. Start trim"},
        {"EffectAttachedSprite", "Inst. Fade In Time"},
        {"EffectAttachedSprite", "Inst. End trim"},
        {"EffectAttachedSprite", "Inst. Fade out time"},
        {"EffectAttachedSprite", "Kill / Complete fade out (sec)"},
        {"EffectAttachedSprite", "Effect Start Trim (sec)"},
        {"EffectAttachedSprite", "Effect FadeStart (sec)"},
        {"EffectAttachedSprite", "Effect End Trim(sec)"},
        {"EffectAttachedSprite", "Effect FadeEnd (sec)"},
        {"EffectAttachedSprite", "AlphaNoiseSpeed"},
        {"EffectAttachedSprite", "AlphaNoiseScale"},
        {"EffectAttachedSprite", "Blend Mode"},
        {"EffectAttachedSprite", "Color A"},
        {"EffectAttachedSprite", "Color B"},
        {"EffectAttachedSprite", "Color Mode"},
        {"EffectAttachedSprite", "Color noise speed"},
        {"EffectAttachedSprite", "Size"},
        {"EffectAttachedSprite", "Scale noise speed"},
        {"EffectAttachedSprite", "Scale noise scale"},
        {"EffectAttachedSprite", "Position Offset"},
        {"EffectAttachedSprite", "Rot. Offset Min-Max"},
        {"EffectAttachedSprite", "Rotation Speed Min-Max"},
        {"EffectAttachedSprite", "Movers"},
        {"PreviewableHelper", "IPreviewable Target"},
        {"PreviewableHelper", "Do Update"},
        {"PreviewableHelper", "Do Render"},
    });
}

// A resource manager that an external preview host shows.
class PreviewedManager : public ResourceManagerBase, public CExternalPreviewable {
    // Works together with VEK_IMPLEMENT_CLASS below the class, which supplies the registered name
    // and the bases.
    VEK_DECLARE_CLASS(PreviewedManager)
    PreviewedManager() : ResourceManagerBase("Test_PreviewedManager") {}
    // The manager never has a resource to give. These overrides are here because the base class
    // needs them, and the test relies just on the event handler, DeleteThis and the preview
    // object.
    Object* GetResource(const VekString&, bool, Class*) override { return nullptr; }
    bool ReloadResource(Object*) override { return false; }
    s32 GetReleaseOrder() override { return 5; }
    Object* GetDefaultResource() override { return nullptr; }
    bool OnEvent(Event& event) override {
        // Notes, at the moment the shutdown event arrives, whether a preview object is still set.
        // Checking after the root's release could not tell a preview deleted before the event from
        // one deleted after it.
        if (event.Is(kShutdownEvent)) m_PreviewAtShutdown = GetPreviewObject() != nullptr;
        return true;
    }
    // Takes the manager out of its parents but does not free it. The test reads
    // m_PreviewAtShutdown after the root has let go of its managers, so the object must outlive
    // that; in return the test has to delete it itself.
    void DeleteThis() override { RemoveFromParents(); }
    // Starts as true so that the test cannot pass by accident: it turns false just when the
    // shutdown event really came and found no preview. With false as the start value, an event
    // that never arrived would look like success.
    bool m_PreviewAtShutdown = true;
};

// Both bases are named, so the class system knows the object as an external previewable as well as
// a resource manager. C++ inheritance alone tells the registry nothing about the second base.
VEK_IMPLEMENT_CLASS(PreviewedManager, "Test_PreviewedManager",
                    ClassSpec<PreviewedManager>().Base<ResourceManagerBase>().Base<CExternalPreviewable>())

TEST(ExternalPreviewables, RootDeletesTheirPreviewBeforeShutdown) {
    // The test makes a root of its own, so shutting it down involves this one manager and its
    // preview.
    auto* root = new Root;
    auto* manager = new PreviewedManager;
    // The group matters: the root looks for previews to delete among its resource managers, so the
    // manager has to be inserted there.
    root->InsertObject(manager, kRootResourceManagers, 1);
    // Any object will do as a preview; an empty group is enough. The test never deletes it,
    // because that is the root's task here.
    auto* preview = new DynGroupHelper<Object>("preview");
    manager->SetPreviewObject(preview);
    // The weak pointer is taken before the release, as the raw pointer cannot be used to ask
    // whether the object still exists.
    WeakPtr<Object> weak(preview);
    // Runs the root's shutdown: previews are deleted first, then the managers get the shutdown
    // event. The order matters because a preview may still use resources that its manager gives up
    // on shutdown. The root object itself is still allocated afterwards and is deleted at the end.
    root->Release();
    EXPECT_EQ(weak.Get(), nullptr) << "the preview object is deleted";
    // Reading the manager here is valid because its DeleteThis has not freed it.
    EXPECT_FALSE(manager->m_PreviewAtShutdown) << "before the shutdown event";
    // The manager left its parents during the release, so the root no longer refers to it when it
    // is deleted first.
    delete manager;
    delete root;
}

}  // namespace
