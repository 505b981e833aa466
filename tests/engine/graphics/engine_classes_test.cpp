/*
 * Compares the registered engine classes and their properties with lists of names, using the
 * helpers of the engine class table. Neither test starts a graphics device or draws. The classes
 * named in the property list all appear in the class list too, so a class missing from the
 * registry can show up in both tests.
 */
#include "engine/core/object/class.h"
#include "engine/core/object/property.h"
#include "tests/support/engine_class_table.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// The engine classes of the table that the graphics libraries have built so far.
TEST(EngineClasses, GraphicsClassesRegisterAsTheTableSays) {
    // The names are plain strings, so the compiler does not notice when a class is renamed; the
    // list has to change along with it.
    VekTest::ExpectEngineClassesRegistered({
        "Texture",
        "TextureManager",
        "SpriteInfoArray",
        "TextureModifier",
        "SpriteRange",
        "PolygonTexture",
        "PolygonTextureManager",
        "CrashSprite",
        "CloakSprite",
        "CrumbleSprite",
        "Mesh",
        "MeshManager",
        "SimpleMesh",
        "SimpleGroupObject",
        "AnimatedMesh",
        "MeshAnimation",
        "MeshFrame",
        "AnimatedMeshInstance",
        "IPreviewable",
        "CPreviewable",
        "Font",
        "FontManager",
        "FreeTypeFont",
        "TTFFreeTypeFont",
        "FontAlias",
    });
}

// Each pair is a class name and a property name, and the same word can serve as both: "Texture" is
// a class here and also a property of PolygonTexture and FreeTypeFont. Some names begin with
// another whole name of the same class, such as "Outline" and "Outline / Shadow", so only a match
// of the full name tells them apart.
TEST(EngineClasses, GraphicsClassPropertiesByName) {
    VekTest::ExpectEnginePropertiesFound({
        {"Texture", "Sprite Count"},
        {"TextureManager", "Textures"},
        {"PolygonTexture", "Texture"},
        {"PolygonTexture", "Polygon Count"},
        {"PolygonTextureManager", "PolygonTextures"},
        {"MeshManager", "Meshs"},
        {"AnimatedMesh", "Animations"},
        {"AnimatedMesh", "Fade Out start"},
        {"MeshAnimation", "Frames"},
        {"MeshFrame", "Time"},
        {"AnimatedMeshInstance", "Animation Name"},
        {"AnimatedMeshInstance", "Loops"},
        {"AnimatedMeshInstance", "Interpolation method"},
        {"AnimatedMeshInstance", "Head position"},
        {"AnimatedMeshInstance", "FPS"},
        {"AnimatedMeshInstance", "Hermite Tension"},
        {"AnimatedMeshInstance", "Hermite Bias"},
        {"SimpleGroupObject", "Objects"},
        {"SimpleGroupObject", "Background"},
        {"Font", "Font height"},
        {"Font", "Max Bearing Y"},
        {"Font", "Max Bearing Y (down)"},
        {"Font", "Space size"},
        {"FontManager", "Fonts"},
        {"FontAlias", "Linked font"},
        {"FreeTypeFont", "Texture"},
        {"FreeTypeFont", "Sprite ID offset on texture"},
        {"TTFFreeTypeFont", "TTF Name"},
        {"TTFFreeTypeFont", "Font Size"},
        {"TTFFreeTypeFont", "Cache Size"},
        {"TTFFreeTypeFont", "Color"},
        {"TTFFreeTypeFont", "Outline / Shadow"},
        {"TTFFreeTypeFont", "Shadow offset"},
        {"TTFFreeTypeFont", "Aliasing power"},
        {"TTFFreeTypeFont", "Outline"},
        {"TTFFreeTypeFont", "Cell size"},
    });
}

}  // namespace
