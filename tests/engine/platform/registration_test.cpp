#include "engine/core/object/class.h"
#include "engine/core/object/property.h"
#include "engine/platform/app/app.h"
#include "engine/platform/input/xinput_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

namespace {

enum Kind { kAbstract, kByName, kOneFactory };

// The classes of the application shell with their direct bases.
TEST(PlatformRegistration, EveryClassRegisters) {
    struct Entry {
        const char* name;
        std::vector<const char*> bases;
        Kind kind;
    } table[] = {
        {"AppObject", {"Object"}, kAbstract},
        {"App", {"Object"}, kByName},
        {"VekController", {"RefObj"}, kOneFactory},
        {"VekInputSource", {"Object"}, kByName},
        {"XboxController", {"VekController"}, kOneFactory},
        {"XInputSource", {"VekInputSource"}, kByName},
        {"IGUIDrawer", {"RefObj"}, kAbstract},
        {"GUIProtoDrawer", {"IGUIDrawer"}, kAbstract},
    };
    for (const Entry& e : table) {
        Vek::Class* cls = Vek::Class::FindClass(e.name);
        ASSERT_NE(cls, nullptr) << e.name;
        std::list<Vek::Class*> bases;
        cls->EnumBaseClasses(bases, false);
        std::vector<std::string> names;
        for (Vek::Class* b : bases) names.push_back(b->GetName());
        EXPECT_EQ(names, std::vector<std::string>(e.bases.begin(), e.bases.end())) << e.name;
        EXPECT_EQ(cls->IsAbstract(), e.kind == kAbstract) << e.name;
    }
}

TEST(PlatformRegistration, FactoriesCreateTheirKind) {
    Vek::RefObj* src = Vek::Class::FindClass("XInputSource")->CreateObject("pads");
    ASSERT_NE(Vek::VekCast<Vek::XInputSource>(src), nullptr);
    EXPECT_EQ(Vek::VekCast<Vek::XInputSource>(src)->GetName(), "pads");
    src->Release();

    Vek::RefObj* pad = Vek::Class::FindClass("XboxController")->CreateObject("ignored");
    ASSERT_NE(Vek::VekCast<Vek::VekController>(pad), nullptr);
    EXPECT_EQ(Vek::VekCast<Vek::VekController>(pad)->GetName(), "Unnamed object");
    pad->Release();

    std::vector<std::pair<std::string, s32>> groups;
    for (Vek::GroupProperty* g : Vek::Class::FindClass("App")->m_GroupProperties)
        groups.emplace_back(g->GetName(), g->m_GroupNumber);
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, s32>>{{"Active Layers", 0}, {"Idle Layers", 1}}));
}

}  // namespace
