/*
 * Tests the runtime class system: casts between an object and its interfaces, lookup by name and
 * alias, object factories and properties. The classes defined here register themselves through
 * VEK_IMPLEMENT_CLASS, and the tests then reach them by name or through StaticGetClass. Aliases go
 * into a registry shared by the whole process, so the names made up here carry a Test_ prefix to
 * keep clear of engine classes.
 */
#include "engine/core/object/class.h"

#include "engine/core/root/root.h"
#include "tests/engine/core/object/test_classes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::LogCapture;

// An object with two interfaces; IPositionable sits at an offset.
class Placed : public Object, public ITask, public IPositionable {
    VEK_DECLARE_CLASS(Placed)
    explicit Placed(const VekString& name = VekString()) : Object(name) {}
    bool Execute() override { return true; }
    Point3D_f32 GetPosition() override { return m_Pos; }
    void SetPosition(const Point3D_f32& p) override { m_Pos = p; }
    Point3D_f32 m_Pos;
};

// The order of the Base calls matters to the tests, because EnumBaseClasses reports the bases in
// this order.
VEK_IMPLEMENT_CLASS(Placed, "Test_Placed",
                    ClassSpec<Placed>().ByName().Stored().Base<Object>().Base<ITask>().Base<IPositionable>())

// Two registrations under one name: the later one wins.
class FirstTwin : public Object {
    VEK_DECLARE_CLASS(FirstTwin)
};
class SecondTwin : public Object {
    VEK_DECLARE_CLASS(SecondTwin)
};
// Both macros use the same name on purpose. Their order in this file decides which twin FindClass
// returns, so swapping the two lines would break the lookup test.
VEK_IMPLEMENT_CLASS(FirstTwin, "Test_Twin", ClassSpec<FirstTwin>().Base<Object>())
VEK_IMPLEMENT_CLASS(SecondTwin, "Test_Twin", ClassSpec<SecondTwin>().Base<Object>())

class UnnamedOnlyThing : public RefObj {
    VEK_DECLARE_CLASS(UnnamedOnlyThing)
};
// UnnamedOnly leaves the class without a factory that takes a name, which the Factories test
// relies on.
VEK_IMPLEMENT_CLASS(UnnamedOnlyThing, "Test_UnnamedOnly",
                    ClassSpec<UnnamedOnlyThing>().UnnamedOnly().Stored()
                        .Base<RefObj>())

TEST(Classes, CastThroughSecondaryBasesAppliesTheOffset) {
    RefPtr<Placed> p(new Placed("p"));
    auto* pos = VekCast<IPositionable>(p.Get());
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos, static_cast<IPositionable*>(p.Get()));
    // The two addresses must differ, otherwise the equality above would also hold for a cast that
    // forgot to adjust the pointer.
    EXPECT_NE(static_cast<void*>(pos), static_cast<void*>(p.Get()));
    EXPECT_EQ(VekCast<ITask>(p.Get()), static_cast<ITask*>(p.Get()));
    EXPECT_EQ(VekCast<RefObj>(p.Get()), static_cast<RefObj*>(p.Get()));
    // Back from the interface to the object through its own CastTo.
    EXPECT_EQ(VekCast<Placed>(pos), p.Get());
    // Tracked is not a base of Placed, so the cast gives null instead of a wrong pointer.
    EXPECT_EQ(VekCast<VekTest::Tracked>(p.Get()), nullptr);

    Class* cls = Placed::StaticGetClass();
    EXPECT_TRUE(cls->IsKindOf(IPositionable::StaticGetClass()));
    EXPECT_TRUE(cls->IsKindOf(RefObj::StaticGetClass()));
    // Placed has both ITask and Object as bases, but that does not make the interface itself a
    // kind of Object.
    EXPECT_FALSE(ITask::StaticGetClass()->IsKindOf(Object::StaticGetClass()));
    std::list<Class*> bases;
    cls->EnumBaseClasses(bases, true);
    std::vector<VekString> names;
    for (Class* b : bases) names.push_back(b->GetName());
    // RefObj is not in the list of Placed's own bases. It appears between Object and ITask, so the
    // walk follows Object's bases to the end before it goes on to the next one.
    EXPECT_EQ(names, (std::vector<VekString>{"Object", "RefObj", "ITask", "IPositionable"}));
}

TEST(Classes, PositionPropertyWorksThroughTheInterfaceOffset) {
    RefPtr<Placed> p(new Placed("p"));
    ValueProperty* prop = IPositionable::StaticGetClass()->FindValueProperty("Position");
    ASSERT_NE(prop, nullptr);
    // The property belongs to IPositionable but is handed the object pointer, so it has to find
    // the interface inside the object. Using the address unchanged would call through the wrong
    // part of Placed.
    EXPECT_TRUE(prop->SetValueString(p.Get(), "1.5, 2, -3"));
    EXPECT_EQ(p->m_Pos, Point3D_f32(1.5f, 2.0f, -3.0f));
    // Reading back always shows two decimals, so the text differs from the input: "1.5, 2, -3"
    // returns as "1.50, 2.00, -3.00".
    EXPECT_EQ(prop->GetValueString(p.Get()), "1.50, 2.00, -3.00");
}

TEST(Classes, FindClassNamesAliasesAndMisses) {
    LogCapture log;
    EXPECT_EQ(Class::FindClass("Test_Twin"), SecondTwin::StaticGetClass());
    // Each twin still is of its own class.
    RefPtr<FirstTwin> first(new FirstTwin());
    RefPtr<SecondTwin> second(new SecondTwin());
    // Sharing a name affects only the lookup by name; each object still reports the class it was
    // built from.
    EXPECT_EQ(first->GetClass(), FirstTwin::StaticGetClass());
    EXPECT_EQ(VekCast<SecondTwin>(second.Get()), second.Get());
    EXPECT_EQ(Class::FindClass("Test_NoSuchClass"), nullptr);
    EXPECT_TRUE(log.Contains("Class::FindClass -> Can't find class: Test_NoSuchClass"));
    // The quiet lookup finds the same and logs no miss.
    EXPECT_EQ(Class::FindClassQuietly("Test_Twin"), SecondTwin::StaticGetClass());
    EXPECT_EQ(Class::FindClassQuietly("Test_NoSuchClass"), nullptr);
    // The cast fixes the argument type, so this checks a null C string and not some other
    // overload.
    EXPECT_EQ(Class::FindClassQuietly(static_cast<const char*>(nullptr)), nullptr);
    // There were two failed lookups of Test_NoSuchClass so far, but only the one through FindClass
    // may be logged.
    EXPECT_EQ(log.Count("Can't find class"), 1);

    EXPECT_FALSE(Class::CreateClassAlias(nullptr, "x"));
    EXPECT_FALSE(Class::CreateClassAlias(Placed::StaticGetClass(), ""));
    EXPECT_TRUE(Class::CreateClassAlias(Placed::StaticGetClass(), "Test_PlacedAlias"));
    EXPECT_TRUE(log.Contains("Class alias created: Test_Placed = Test_PlacedAlias"));
    EXPECT_EQ(Class::FindClass("Test_PlacedAlias"), Placed::StaticGetClass());
    EXPECT_EQ(Class::FindClassQuietly("Test_PlacedAlias"), Placed::StaticGetClass());
    // A class name always wins over an alias of the same text.
    EXPECT_TRUE(Class::CreateClassAlias(Placed::StaticGetClass(), "Object"));
    EXPECT_EQ(Class::FindClass("Object"), Object::StaticGetClass());
}

TEST(Classes, Factories) {
    Class* placed = Class::FindClass("Test_Placed");
    // The factory result is cast to Object because GetName is needed below, and the RefPtr then
    // owns the new object.
    RefPtr<Object> named(VekCast<Object>(placed->CreateObject("given")));
    RefPtr<Object> unnamed(VekCast<Object>(placed->CreateObjectUnnamed()));
    EXPECT_EQ(named->GetName(), "given");
    EXPECT_EQ(unnamed->GetName(), "unnamed");
    EXPECT_FALSE(placed->IsAbstract());

    Class* onlyUnnamed = Class::FindClass("Test_UnnamedOnly");
    // Asking for a named object of such a class gives null; it does not fall back to an unnamed
    // one.
    EXPECT_EQ(onlyUnnamed->CreateObject("x"), nullptr);
    RefPtr<RefObj> made(onlyUnnamed->CreateObjectUnnamed());
    EXPECT_NE(made.Get(), nullptr);
    EXPECT_TRUE(Class::FindClass("Object")->IsAbstract());
    EXPECT_EQ(Class::FindClass("ITask")->CreateObjectUnnamed(), nullptr);
}

TEST(Classes, ObjectAndRootProperties) {
    Class* obj = Object::StaticGetClass();
    std::vector<VekString> names;
    // The property list is compared as a whole, so adding, removing or reordering a property of
    // Object fails here.
    for (Object* p : obj->m_ValueProperties) names.push_back(p->GetName());
    EXPECT_EQ(names, (std::vector<VekString>{"Reference count", "Parent Count", "Name", "Class name"}));

    RefPtr<VekTest::Tracked> t(new VekTest::Tracked("before"));
    // The count is "1" because t is the only holder; reading a property must not leave an extra
    // reference behind.
    EXPECT_EQ(obj->FindValueProperty("Reference count")->GetValueString(t.Get()), "1");
    EXPECT_EQ(obj->FindValueProperty("Class name")->GetValueString(t.Get()), "Test_Tracked");
    EXPECT_TRUE(obj->FindValueProperty("Name")->SetValueString(t.Get(), "after"));
    EXPECT_EQ(t->GetName(), "after");
    // The parent count follows from placements in groups, so writing it is refused, unlike the
    // name above.
    EXPECT_FALSE(obj->FindValueProperty("Parent Count")->SetValueString(t.Get(), "3"));

    std::vector<std::pair<VekString, s32>> groups;
    // Each name is paired with its group number, so this catches a property that points to the
    // wrong group as well as a changed order.
    for (Object* o : Root::StaticGetClass()->m_GroupProperties) {
        auto* g = static_cast<GroupProperty*>(o);
        groups.emplace_back(g->GetName(), g->m_GroupNumber);
    }
    EXPECT_EQ(groups, (std::vector<std::pair<VekString, s32>>{
                          {"Log Outputs", 0}, {"Packages", 1}, {"Resource Managers", 2}, {"Update", 3}, {"Input Sources", 4}}));
}

}  // namespace
