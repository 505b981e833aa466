/*
 * Holds one table of the engine's reflected classes and compares the live class registry with it.
 * A test passes class names to ExpectEngineClassesRegistered, which looks up the row for a name,
 * fetches the registered class through ExpectRegisteredWithBases and compares its factory
 * pointers, manager getter and property lists with the row. ExpectEnginePropertiesFound goes to
 * the registry directly and needs no row in the table. The table is shared, read-only state, built
 * by the first call that asks for it. Mismatches found here are recorded as non-fatal GoogleTest
 * failures, so one run also reports on the names that follow a bad one.
 */
#include "tests/support/engine_class_table.h"

#include "engine/core/object/class.h"
#include "engine/core/object/property.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace VekTest {

// The table is a static inside the function, so it is built when first asked for and not during
// static initialisation, where its order against other source files would be unspecified. The
// language also guards that first build against two threads entering at once.
const std::vector<EngineClass>& EngineClassTable() {
    using enum FactoryKind;
    // Columns are filled by position: name, direct bases, factory kind, manager getter,
    // properties. The last two are both bool, so swapping them compiles and shows only as failed
    // expectations. PolygonTexture, for example, asks for the bases Resource, IExportable and
    // IImportable, both factories, a manager getter and at least one property. An empty list, as
    // for RefObj or ITask, means no bases. Rows are found by name, so their order carries no
    // meaning: CppPackage stands before its base Package.
    static const std::vector<EngineClass> table = {
        // reference counting
        {"RefObj", {}, kAbstract, false, false},
        // objects
        {"Object", {"RefObj"}, kAbstract, false, true},
        // classes and interfaces
        {"Class", {"Object"}, kAbstract, false, false},
        {"CppClass", {"Class"}, kAbstract, false, false},
        {"IExportable", {}, kAbstract, false, false},
        {"IImportable", {}, kAbstract, false, false},
        {"IDuplicatable", {}, kAbstract, false, false},
        {"ICharEventReceiver", {}, kAbstract, false, false},
        {"IActivityEventReceiver", {}, kAbstract, false, false},
        {"IPositionable", {}, kAbstract, false, true},
        // properties
        {"Property", {"Object"}, kAbstract, false, false},
        {"ValueProperty", {"Property"}, kAbstract, false, false},
        {"GroupProperty", {"Property"}, kAbstract, false, false},
        {"FunctionPropertyBase", {"Property"}, kAbstract, false, false},
        {"TypedValueProperty<s32>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<u32>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<s16>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<u16>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<u8>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<s8>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<VekString>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<bool>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<f32>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<Point3D_f32>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<Point2D_f32>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<Point3D_s32>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<Point2D_s32>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<Point2D_u32>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<Point2D_s16>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<Point2D_u16>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<void*>", {"ValueProperty"}, kAbstract, false, false},
        {"TypedValueProperty<Color>", {"ValueProperty"}, kAbstract, false, false},
        // root
        {"Root", {"Object"}, kAbstract, false, true},
        // logging
        {"LogOutput", {"Object"}, kAbstract, false, false},
        {"FileLogOutput", {"LogOutput"}, kByName, false, false},
        {"StdOutLogOutput", {"LogOutput"}, kByName, false, false},
        // files
        {"File", {"RefObj"}, kAbstract, false, false},
        {"DiskFile", {"File"}, kUnnamedOnly, false, false},
        {"MemoryFile", {"File"}, kUnnamedOnly, false, false},
        {"VectorFile", {"File"}, kUnnamedOnly, false, false},
        {"PacFile", {"File"}, kUnnamedOnly, false, false},
        // packages
        {"CppPackage", {"Package"}, kByName, false, false},
        {"Package", {"Object"}, kAbstract, false, false},
        {"PacPackage", {"Package"}, kByName, false, true},
        {"PacMemPackage", {"Package"}, kByName, false, false},
        {"FolderPackage", {"Package"}, kByName, false, true},
        // object files
        {"ObjectSerializator", {"RefObj"}, kAbstract, false, false},
        {"BasicSerializator", {"ObjectSerializator"}, kUnnamedOnly, false, false},
        // undo
        {"UndoManager", {"ObjectSerializator"}, kUnnamedOnly, false, false},
        // save area
        {"SaveManager", {"Object"}, kAbstract, false, true},
        // resources
        {"Resource", {"Object"}, kAbstract, false, false},
        {"ResourceManagerBase", {"Object"}, kAbstract, false, false},
        // resource lists
        {"ITask", {}, kAbstract, false, false},
        // data tables
        {"MatrixManager", {"ResourceManagerBase"}, kAbstract, false, true},
        {"DataMatrix", {"Resource"}, kByName, true, false},
        // script host
        {"ScriptManager", {"ResourceManagerBase"}, kAbstract, false, true},
        {"ScriptModule", {"Object"}, kByName, false, true},
        {"ScriptProviderBase", {"Object"}, kAbstract, false, false},
        {"ScriptFile", {"ScriptProviderBase"}, kByName, false, false},
        // application
        {"App", {"Object"}, kByName, false, true},
        {"AppObject", {"Object"}, kAbstract, false, false},
        // transitions
        {"FadeTransition", {"Transition"}, kByName, false, false},
        {"Transition", {"AppObject"}, kByName, false, true},
        // loader layer
        {"AppLoaderLayer", {"AppObject"}, kAbstract, false, false},
        // logo screens
        {"LogoScreenSequence", {"AppObject"}, kByName, false, false},
        // input sources
        {"VekController", {"RefObj"}, kOneFactory, false, false},
        {"VekInputSource", {"Object"}, kByName, false, false},
        {"XboxController", {"VekController"}, kOneFactory, false, false},
        {"XInputSource", {"VekInputSource"}, kByName, false, false},
        // pad emulation
        {"VekPadEmulator", {"Object"}, kAbstract, false, false},
        // store pads
        {"VekSteamController", {"VekController"}, kOneFactory, false, false},
        {"SteamInputSource", {"VekInputSource"}, kByName, false, false},
        // sounds
        {"Sound", {"Resource"}, kByName, true, false},
        {"SoundManager", {"ResourceManagerBase"}, kAbstract, false, true},
        // music streams
        {"SoundStream", {"Resource"}, kByName, true, false},
        // video
        {"VideoManager", {"AppObject"}, kByName, false, false},
        {"VekVideoPlayer2", {"Object"}, kByName, false, false},
        // feedback
        {"BetaLogOutput", {"LogOutput"}, kByName, false, false},
        // store platform
        {"VekSteamStatsEventParam", {"Object"}, kAbstract, false, true},
        // linked fonts
        {"FontAlias", {"Font"}, kByName, true, true},
        // polygon textures
        {"PolygonTexture", {"Resource", "IExportable", "IImportable"}, kByName, true, true},
        {"PolygonTextureManager", {"ResourceManagerBase"}, kAbstract, false, true},
        // textures
        {"TextureManager", {"ResourceManagerBase"}, kAbstract, false, true},
        // meshes
        {"Mesh", {"Resource"}, kAbstract, true, false},
        {"MeshManager", {"ResourceManagerBase"}, kAbstract, false, true},
        {"SimpleGroupObject", {"AppObject", "IDuplicatable"}, kByName, false, true},
        {"SimpleMesh", {"Mesh"}, kByName, true, false},
        // animated meshes
        {"AnimatedMesh", {"Mesh"}, kByName, true, true},
        {"MeshAnimation", {"Object"}, kByName, false, true},
        {"MeshFrame", {"Object"}, kByName, false, true},
        {"AnimatedMeshInstance", {"AppObject"}, kByName, false, true},
        // renderer, textures, fonts, sprites
        {"TTFFreeTypeFont", {"Font", "IDuplicatable"}, kByName, true, true},
        {"CloakSprite", {"AppObject", "IPositionable"}, kByName, false, false},
        {"FreeTypeFont", {"Font", "IImportable"}, kByName, true, true},
        {"CrashSprite", {"AppObject", "IPositionable"}, kByName, false, false},
        {"SpriteInfoArray", {"RefObj"}, kUnnamedOnly, false, false},
        {"Font", {"Object"}, kAbstract, true, true},
        {"FontManager", {"ResourceManagerBase"}, kAbstract, false, true},
        {"Texture", {"Resource", "IExportable", "IImportable"}, kByName, true, true},
        {"SpriteRange", {"RefObj"}, kAbstract, false, false},
        {"TextureModifier", {"RefObj"}, kAbstract, false, false},
        // particle effects
        {"IPreviewable", {}, kAbstract, false, false},
        {"CExternalPreviewable", {"IPreviewable"}, kAbstract, false, false},
        {"AffFloorBounce", {"ParticleAffector"}, kByName, false, true},
        {"AffForce", {"ParticleAffector"}, kByName, false, true},
        {"AffPointBase", {"ParticleAffector"}, kAbstract, false, true},
        {"AffSpeedControl", {"ParticleAffector"}, kByName, false, true},
        {"CPreviewable", {"IPreviewable"}, kAbstract, false, true},
        {"PreviewableHelper", {"AppObject"}, kByName, false, true},
        {"CrumbleSprite", {"AppObject", "IPositionable"}, kByName, false, false},
        {"EffectAttachedSprite", {"EffectElement"}, kByName, false, true},
        {"EffectElement", {"Object", "IDuplicatable"}, kAbstract, false, false},
        {"EffectInstanceBase", {}, kAbstract, false, true},
        {"EffectManager", {"ResourceManagerBase"}, kAbstract, false, true},
        {"EmitterMover", {"Object", "IDuplicatable"}, kAbstract, false, true},
        {"EmAutoMover", {"EmitterMover"}, kByName, false, true},
        {"IPolyProvider", {}, kAbstract, false, false},
        {"VekLightningParticleInstance", {"EffectInstanceBase", "IPolyProvider"}, kAbstract, false, false},
        {"VekLightningFX", {"AppObject"}, kByName, false, true},
        {"ParAttachedSprite", {"EffectElement"}, kByName, false, true},
        {"EffectInstElement", {"EffectElement"}, kByName, false, true},
        {"PolygonShapeEmitter", {"ParticleEmitter"}, kByName, false, true},
        {"RectEmitter", {"ParticleEmitter"}, kByName, false, true},
        {"ParticleAffector", {"Object", "IDuplicatable"}, kAbstract, false, true},
        {"ParticleEffect", {"AppObject", "IDuplicatable"}, kByName, true, true},
        {"ParticleEmitter", {"EffectElement"}, kAbstract, false, true},
        {"AffPerlinNoise", {"ParticleAffector"}, kByName, false, true},
        {"AffPointGravity", {"AffPointBase"}, kByName, false, true},
        {"AffTurns", {"ParticleAffector"}, kByName, false, true},
        {"MaskedRectEmitter", {"RectEmitter"}, kByName, false, true},
        {"PartPartEmitter", {"ParticleEmitter"}, kByName, false, true},
        {"RadialEmitter", {"ParticleEmitter"}, kByName, false, true},
        {"EffectAdvInstObj", {"EffectInstObj"}, kByName, false, true},
        {"EffectInstObj", {"AppObject", "EffectInstanceBase", "IPositionable", "IDuplicatable"}, kByName, false, true},
        // animation
        {"HierBodyPart", {"Object", "IDuplicatable"}, kByName, false, false},
        {"HierBodyPartMPPEmitter", {"HierBodyPart"}, kByName, false, true},
        {"HierBodyPartPointEmitter", {"HierBodyPart"}, kByName, false, true},
        {"HierBodyPartRefPoint", {"HierBodyPart"}, kByName, false, true},
        {"HierCharRenderer", {"HierRenderer"}, kAbstract, false, false},
        {"HierDirection", {"Object", "IDuplicatable"}, kByName, false, false},
        {"HierElement", {"Object", "IDuplicatable"}, kAbstract, false, true},
        {"HierElementParticleEffect", {"HierElement"}, kByName, false, false},
        {"HierElementPEffectMP", {"HierElement"}, kByName, false, true},
        {"HierElementRefPoint", {"HierElement"}, kByName, false, false},
        {"HierElementSprite", {"HierElement"}, kByName, false, true},
        {"HierCrumbleRenderer", {"HierRenderer"}, kAbstract, false, false},
        {"HierBodyType", {"Object"}, kByName, false, true},
        {"HierHierarchy", {"AppObject", "IDuplicatable"}, kByName, true, true},
        {"HierarchyManager", {"ResourceManagerBase"}, kAbstract, false, true},
        {"HierInstParticleInstance", {"EffectInstanceBase", "IPolyProvider"}, kAbstract, false, false},
        {"HierHierachyWidget", {"GUIWidget"}, kByName, false, true},
        {"HierMover", {}, kAbstract, false, false},
        {"HierMoverColorizer", {"HierMover"}, kUnnamedOnly, false, false},
        {"HierMoverIdle", {"HierMover"}, kUnnamedOnly, false, false},
        {"HierMoverWalk", {"HierMover"}, kUnnamedOnly, false, false},
        {"HierMPParticleInstance", {"EffectInstanceBase", "IPolyProvider"}, kAbstract, false, false},
        {"HierPolygon", {"Object", "IDuplicatable"}, kByName, false, true},
        {"HierPolyGroup", {"Object", "IDuplicatable"}, kByName, false, true},
        {"HierRenderer", {"RefObj"}, kAbstract, false, false},
        {"HierState", {"Object", "IDuplicatable"}, kByName, false, false},
        {"Animation", {"Object", "IDuplicatable"}, kByName, false, true},
        {"AnimComponent", {"Object", "IDuplicatable"}, kAbstract, false, true},
        {"TimeEventComponent", {"AnimComponent"}, kAbstract, false, true},
        {"RenderComponent", {"AnimComponent"}, kAbstract, false, false},
        {"AnimEffect", {"Object", "IDuplicatable"}, kAbstract, false, false},
        {"AnimObj", {"Object", "IDuplicatable"}, kByName, true, true},
        {"AnimObjInstance", {"AppObject", "IDuplicatable", "IPositionable"}, kByName, false, true},
        {"AnimObjLayer", {"Object", "IDuplicatable"}, kByName, false, true},
        {"AnimObjManager", {"ResourceManagerBase"}, kAbstract, false, true},
        {"ParticleComponent", {"RenderComponent"}, kByName, false, true},
        {"SoundComponent", {"TimeEventComponent"}, kByName, false, true},
        {"SpriteComponent", {"RenderComponent"}, kByName, false, true},
        // GUI framework
        {"GUIButton", {"GUIWidget"}, kByName, false, true},
        {"GUICheckbox", {"GUIWidget"}, kByName, false, true},
        {"GUIDrawerSetterWidget", {"GUIWidget"}, kByName, false, true},
        {"GUIFrame", {"GUIDrawerSetterWidget", "IExportable", "IImportable"}, kByName, false, true},
        {"GUIInnerFrame", {"GUIWidget"}, kByName, false, true},
        {"GUIInputbox", {"GUIInputWidget"}, kByName, false, true},
        {"GUIKeySelectBox", {"GUIInputbox"}, kByName, false, false},
        {"GUIListbox", {"GUIWidget"}, kByName, false, true},
        {"GUIProgressbar", {"GUIWidget"}, kByName, false, true},
        {"GUIProtoDrawer", {"IGUIDrawer"}, kAbstract, false, false},
        {"GUIRectWidget", {"GUIWidget"}, kByName, false, true},
        {"GUIScrollbar", {"GUIWidget"}, kByName, false, true},
        {"GUISeparator", {"GUIWidget"}, kByName, false, true},
        {"GUISlider", {"GUIWidget"}, kByName, false, true},
        {"GUITransformWidget", {"GUIWidget"}, kByName, false, true},
        {"IGUIDrawer", {"RefObj"}, kAbstract, false, false},
        {"GUIInputWidget", {"GUIWidget", "ICharEventReceiver"}, kAbstract, false, true},
        {"GUISpriteWidget", {"GUIWidget"}, kByName, false, true},
        {"GUITextWidget", {"GUIWidget"}, kByName, false, true},
        {"GUIWidget", {"AppObject", "IPositionable", "IDuplicatable"}, kByName, false, true},
    };
    return table;
}

// Takes the names in the caller's order, each on its own: a name without a row, or one that is not
// a CppClass, is left early, while the others have factories, manager getter and properties all
// compared even if an earlier comparison failed. An empty list checks nothing and passes. Rows
// that the caller does not name are not looked at, so the table may list classes that a test
// program has not registered.
void ExpectEngineClassesRegistered(const std::vector<const char*>& names) {
    using enum FactoryKind;
    const std::vector<EngineClass>& table = EngineClassTable();
    for (const char* name : names) {
        const EngineClass* entry = nullptr;
        // strcmp compares the text, since equal literals in two source files may have different
        // addresses. The match is exact, case and template arguments included. The scan does not
        // stop at a hit, so if a name had two rows the later one would count.
        for (const EngineClass& e : table)
            if (std::strcmp(e.m_Name, name) == 0) entry = &e;
        // Without a row there is nothing to compare with, and the lines below use entry without a
        // further test. This failure concerns the table or the caller's spelling and says nothing
        // on whether the engine registered the class.
        if (!entry) {
            ADD_FAILURE() << name << " is not an engine class of the table";
            continue;
        }
        // The bases go in as the row lists them, for example Font and IDuplicatable for
        // TTFFreeTypeFont. The result can be null, which the code below allows for.
        Vek::Class* found = ExpectRegisteredWithBases(name, entry->m_Bases);
        // The checks below read their members through CppClass, so the pointer is narrowed first.
        // dynamic_cast gives null both for a null input and for a Class of another type; found is
        // kept apart to tell these two cases from each other, and only the second adds a message
        // here.
        auto* cls = dynamic_cast<Vek::CppClass*>(found);
        if (!cls) {
            if (found) ADD_FAILURE() << name << " is not a C++ class";
            continue;
        }

        // Two pointers give four combinations, and the kinds cover three: both set, only the
        // unnamed one, neither. A class with just a named factory therefore fails whatever its row
        // says, as named true with unnamed false makes each of the three expressions below false.
        const bool named = cls->m_Create != nullptr;
        const bool unnamed = cls->m_CreateUnnamed != nullptr;
        // There is no default case, so a compiler that warns about unhandled enumerators can point
        // here when FactoryKind gains a kind. Without a case of its own, a new kind would go by
        // with its factories unchecked.
        switch (entry->m_Kind) {
        // Both kinds need both pointers set and so share one check. The pointers are neither
        // called nor compared with each other, so changing a row from one of these kinds to the
        // other, say XboxController to kByName, leaves the result here the same.
        case kByName:
        case kOneFactory:
            EXPECT_TRUE(named && unnamed) << name << ": both factories";
            break;
        case kUnnamedOnly:
            EXPECT_TRUE(!named && unnamed) << name << ": the unnamed factory only";
            break;
        // Besides interfaces and base classes this kind holds managers such as SoundManager and
        // FontManager. It speaks of registered factories only, not of pure virtual functions.
        case kAbstract:
            EXPECT_TRUE(!named && !unnamed) << name << ": no factory";
            break;
        }
        // Compared in both directions: a getter the row does not expect fails just like a missing
        // one. The mark is independent of the factory kind, as Mesh and Font have no factory and
        // still need a getter, and it is set per class: Resource has false, its child Sound true.
        EXPECT_EQ(cls->m_GetResourceManager != nullptr, entry->m_Manager) << name << ": manager";
        // One property of any of the three sorts is enough, so a class with only group properties
        // counts as having some. Which properties they are is not looked at here;
        // ExpectEnginePropertiesFound checks single names.
        const bool hasProperties = cls->m_ValueProperties.Size() || cls->m_GroupProperties.Size() ||
                                   cls->m_FunctionProperties.Size();
        // The mark is about the lists of the class itself: GUIKeySelectBox expects none although
        // its base GUIInputbox expects some. The check thus relies on inherited properties staying
        // out of the derived class's lists.
        EXPECT_EQ(hasProperties, entry->m_Properties) << name << ": properties";
    }
}

// Looks up single properties by name, where the table's mark only says whether a class has any. A
// pair that fails does not stop the pairs after it, and an empty list passes.
void ExpectEnginePropertiesFound(const std::vector<EngineProperty>& properties) {
    for (const EngineProperty& p : properties) {
        Vek::Class* cls = Vek::Class::FindClass(p.m_Class);
        // The lookups below go through cls, so an unregistered class is reported and left here;
        // going on would dereference null.
        if (!cls) {
            ADD_FAILURE() << p.m_Class << " is not registered";
            continue;
        }
        // The group list is searched only when the value lookup finds nothing. Function properties
        // are not searched, so a name found only among those fails here, although such a property
        // does count for hasProperties above.
        const bool found = cls->FindValueProperty(p.m_Name) || cls->m_GroupProperties.FindObject(p.m_Name, nullptr);
        EXPECT_TRUE(found) << p.m_Class << " " << p.m_Name;
    }
}

}  // namespace VekTest
