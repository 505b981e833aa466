// Registration of the animation-object classes.

#include "tests/support/engine_class_table.h"

#include <gtest/gtest.h>

namespace {

// The classes are named by strings, so renaming or dropping a registration still compiles and
// shows up only when the test runs. A class added to this group needs its name added here to be
// covered.
TEST(EngineClasses, AnimationObjectClassesRegisterAsTheTableSays) {
    VekTest::ExpectEngineClassesRegistered({
        "Animation",
        "AnimComponent",
        "TimeEventComponent",
        "RenderComponent",
        "AnimEffect",
        "AnimObj",
        "AnimObjInstance",
        "AnimObjLayer",
        "AnimObjManager",
        "ParticleComponent",
        "SoundComponent",
        "SpriteComponent",
    });
}

// Each row pairs a class with one property name. The class matters because names repeat: "Layers"
// is looked up on both AnimObj and AnimObjLayer, and "Components" belongs to the layer while
// Animation splits its own into event and render components.
TEST(EngineClasses, AnimationObjectPropertiesByName) {
    // The names are lookup keys, so spaces, dots and abbreviations count, as in "Ang 2 Dir Map.
    // Offset". "Expand/Trim Length" is also fetched by name in the animation tests, so changing it
    // affects both places.
    VekTest::ExpectEnginePropertiesFound({
        {"Animation", "Anim Length"},
        {"Animation", "Expand/Trim Length"},
        {"Animation", "Event Components"},
        {"Animation", "Render Components"},
        {"AnimObj", "Directions"},
        {"AnimObj", "Ang 2 Dir Map. Offset"},
        {"AnimObj", "Default Anim."},
        {"AnimObj", "Animations"},
        {"AnimObj", "Effects"},
        {"AnimObj", "Layers"},
        {"AnimObj", "Instances"},
        {"AnimComponent", "Start Dir"},
        {"AnimComponent", "Last Dir"},
        {"TimeEventComponent", "Event time"},
        {"SoundComponent", "Sound"},
        {"SoundComponent", "Min Gain"},
        {"SoundComponent", "Max Gain"},
        {"SoundComponent", "Min Pitch"},
        {"SoundComponent", "Max Pitch"},
        {"SoundComponent", "Volume Group"},
        {"AnimObjLayer", "Enabled by Default"},
        {"AnimObjLayer", "ID"},
        {"AnimObjLayer", "Components"},
        {"AnimObjLayer", "Layers"},
        {"AnimObjInstance", "Cur. Dir"},
        {"AnimObjInstance", "AnimObj Ptr"},
        {"AnimObjInstance", "Cur Animation"},
        {"AnimObjInstance", "Playback Speed"},
        {"AnimObjInstance", "Rotation"},
        {"AnimObjInstance", "Scale"},
        {"AnimObjInstance", "Color"},
        {"AnimObjManager", "AnimObjs"},
        {"SpriteComponent", "Texture"},
        {"SpriteComponent", "Sprite ID Min"},
        {"SpriteComponent", "Sprite ID Max"},
        {"SpriteComponent", "Sprite Frame Time"},
        {"SpriteComponent", "Sprite Dir Off"},
        {"SpriteComponent", "Blend Mode"},
        {"SpriteComponent", "Back"},
        {"SpriteComponent", "Front"},
        {"ParticleComponent", "Effect"},
    });
}

}  // namespace
