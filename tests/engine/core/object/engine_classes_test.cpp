/*
 * Compares the registered engine classes with a table of expected ones that the test support code
 * provides. The first test passes a list of core class names to a shared checking helper, and the
 * second checks the table itself for its size and for repeated names. Adding a class to the table
 * therefore also means updating the expected size here.
 */
#include "tests/support/engine_class_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The engine classes of the table that the core has built so far; each
// subsystem's tests check their own the same way.
TEST(EngineClasses, CoreClassesRegisterAsTheTableSays) {
    // Each instance of a template is listed under its own full name, such as
    // "TypedValueProperty<s32>", because the instances are separate classes. A name left out of
    // this list is not checked by this test.
    VekTest::ExpectEngineClassesRegistered({
        "RefObj",
        "Object",
        "Class",
        "CppClass",
        "IExportable",
        "IImportable",
        "IDuplicatable",
        "ICharEventReceiver",
        "IActivityEventReceiver",
        "IPositionable",
        "Property",
        "ValueProperty",
        "GroupProperty",
        "FunctionPropertyBase",
        "TypedValueProperty<s32>",
        "TypedValueProperty<u32>",
        "TypedValueProperty<s16>",
        "TypedValueProperty<u16>",
        "TypedValueProperty<u8>",
        "TypedValueProperty<s8>",
        "TypedValueProperty<VekString>",
        "TypedValueProperty<bool>",
        "TypedValueProperty<f32>",
        "TypedValueProperty<Point3D_f32>",
        "TypedValueProperty<Point2D_f32>",
        "TypedValueProperty<Point3D_s32>",
        "TypedValueProperty<Point2D_s32>",
        "TypedValueProperty<Point2D_u32>",
        "TypedValueProperty<Point2D_s16>",
        "TypedValueProperty<Point2D_u16>",
        "TypedValueProperty<void*>",
        "TypedValueProperty<Color>",
        "Root",
        "LogOutput",
        "FileLogOutput",
        "StdOutLogOutput",
        "File",
        "DiskFile",
        "MemoryFile",
        "VectorFile",
        "PacFile",
        "CppPackage",
        "Package",
        "PacPackage",
        "PacMemPackage",
        "FolderPackage",
        "ObjectSerializator",
        "BasicSerializator",
        "UndoManager",
        "SaveManager",
        "Resource",
        "ResourceManagerBase",
        "ITask",
        "MatrixManager",
        "DataMatrix",
        "ScriptManager",
        "ScriptModule",
        "ScriptProviderBase",
        "ScriptFile",
        "VekController",
        "VekInputSource",
        "AppObject",
    });
}

TEST(EngineClasses, TheTableNamesEachClassOnce) {
    const auto& table = VekTest::EngineClassTable();
    EXPECT_EQ(table.size(), 192u);
    std::set<std::string> names;
    // Inserting into a set reports false in second when the name is already there, so a repeated
    // entry fails and is printed by name, which the size check alone could not show.
    for (const auto& e : table) EXPECT_TRUE(names.insert(e.m_Name).second) << e.m_Name;
}

}  // namespace
