#pragma once
// The engine's reflected classes as they must register: name, direct bases in
// registration order, kind of factories, resource-manager getter and whether
// the registration adds properties.

#include <vector>

namespace VekTest {

enum class FactoryKind {
    kByName,       // a named and an unnamed factory
    kUnnamedOnly,  // only the unnamed factory creates
    kOneFactory,   // one factory both ways, ignoring the name
    kAbstract,     // no factory
};

struct EngineClass {
    const char* m_Name;
    std::vector<const char*> m_Bases;
    FactoryKind m_Kind;
    bool m_Manager;
    bool m_Properties;
};

// Every engine class, including those of subsystems not built yet.
const std::vector<EngineClass>& EngineClassTable();

// Checks each named class against the table with GoogleTest expectations:
// found by name, with its bases, factories and marks.
void ExpectEngineClassesRegistered(const std::vector<const char*>& names);

// A property of a class by display name: a value property or a group property.
struct EngineProperty {
    const char* m_Class;
    const char* m_Name;
};
// Expects each class to be registered with a property of that name.
void ExpectEnginePropertiesFound(const std::vector<EngineProperty>& properties);

}  // namespace VekTest
