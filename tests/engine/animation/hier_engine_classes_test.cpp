// Registration of the hierarchy classes.

#include "engine/core/object/class.h"
#include "engine/core/object/property.h"
#include "tests/support/engine_class_table.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// The list holds names as strings, so it needs no headers of the classes themselves. A class that
// loses its registration, or is registered under another name, is found here and not by the
// compiler. Some entries, such as HierCrumbleRenderer and HierMover, have no row in the property
// list below, so this is their only check in these tables.
TEST(EngineClasses, HierarchyClassesRegisterAsTheTableSays) {
    VekTest::ExpectEngineClassesRegistered({
        "HierBodyPart",
        "HierBodyPartMPPEmitter",
        "HierBodyPartPointEmitter",
        "HierBodyPartRefPoint",
        "HierCharRenderer",
        "HierDirection",
        "HierElement",
        "HierElementParticleEffect",
        "HierElementPEffectMP",
        "HierElementRefPoint",
        "HierElementSprite",
        "HierCrumbleRenderer",
        "HierBodyType",
        "HierHierarchy",
        "HierarchyManager",
        "HierInstParticleInstance",
        "HierHierachyWidget",
        "HierMover",
        "HierMoverColorizer",
        "HierMoverIdle",
        "HierMoverWalk",
        "HierMPParticleInstance",
        "HierPolygon",
        "HierPolyGroup",
        "HierRenderer",
        "HierState",
    });
}

// Properties are looked up by class and name, and the name has to match letter for letter. The
// trailing space in "Reference speed " and the unusual spellings in some other rows belong to the
// lookup key, so tidying a string here without changing the registration breaks the match.
TEST(EngineClasses, HierarchyClassPropertiesByName) {
    // The two emitter parts repeat the same five names because each class is queried on its own.
    // Only HierBodyPartMPPEmitter has the polygon group besides. A property added to both needs
    // two rows.
    VekTest::ExpectEnginePropertiesFound({
        {"HierHierarchy", "BodyParts"},
        {"HierHierarchy", "Directions"},
        {"HierHierarchy", "Constraints"},
        {"HierHierarchy", "Polygon groups"},
        {"HierHierarchy", "States"},
        {"HierHierarchy", "Reference speed "},
        {"HierHierarchy", "Default state"},
        {"HierBodyType", "Rotation Constraint"},
        {"HierBodyPartPointEmitter", "Effect"},
        {"HierBodyPartPointEmitter", "ResetEffect"},
        {"HierBodyPartPointEmitter", "Num updates to ffwd on reset"},
        {"HierBodyPartPointEmitter", "Update step while ffwd"},
        {"HierBodyPartPointEmitter", "Elements"},
        {"HierBodyPartMPPEmitter", "Effect"},
        {"HierBodyPartMPPEmitter", "ResetEffect"},
        {"HierBodyPartMPPEmitter", "Num updates to ffwd on reset"},
        {"HierBodyPartMPPEmitter", "Update step while ffwd"},
        {"HierBodyPartMPPEmitter", "Elements"},
        {"HierBodyPartMPPEmitter", "PolygonGropup for emitters"},
        {"HierBodyPartRefPoint", "Elements"},
        {"HierElement", "Depth"},
        {"HierElement", "Offset"},
        {"HierElementSprite", "Scale"},
        {"HierElementSprite", "Color"},
        {"HierElementSprite", "SpriteID"},
        {"HierElementSprite", "HotSpot offset"},
        {"HierElementPEffectMP", "Polygon for emmiter"},
        {"HierPolygon", "Set direction"},
        {"HierPolyGroup", "Polygons"},
        {"HierarchyManager", "HierHierarchys"},
        {"HierHierachyWidget", "Hierarchy path"},
        {"HierHierachyWidget", "Mouse rotate enable"},
        {"HierHierachyWidget", "MoverName"},
        {"HierHierachyWidget", "Idle anim speed multiplier"},
        {"HierHierachyWidget", "Direction"},
        {"HierHierachyWidget", "ColorizeColor"},
        {"HierHierachyWidget", "Color"},
        {"HierHierachyWidget", "ScaleX"},
        {"HierHierachyWidget", "ScaleY"},
    });
}

}  // namespace
