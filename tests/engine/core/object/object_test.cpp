/*
 * Tests owners that keep child objects in numbered groups: inserting, removing, updating,
 * searching by path and finding parents. Placing a child in a group links both sides, so the child
 * knows its parents, and a group that holds references keeps the child alive. Many tests therefore
 * watch the parent count, the reference count or a counter of destroyed objects next to the group
 * sizes. Objects made with plain new are owned by the groups they are put in, while those in a
 * RefPtr outlive their removal.
 */
#include "engine/core/object/dyn_group_helper.h"

#include "engine/core/root/root.h"
#include "tests/engine/core/object/test_classes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::OtherKind;
using VekTest::Tracked;
using VekTest::TwoGroupOwner;

// An owner with one group that takes only Tracked objects.
class TrackedOwner : public DynGroupHelper<Object> {
public:
    // The owner registers the address of its own member, so the group lives exactly as long as the
    // owner.
    TrackedOwner() {
        SetGroupCount(1);
        SetGroup(0, &m_Group);
    }
    StdListDynGroup<Tracked> m_Group;
};

// Lists the names in the order the group enumerates its objects, which lets a test compare the
// whole order at once.
std::vector<VekString> Names(IDynGroup& g) {
    std::vector<Object*> objs;
    g.EnumObjects(objs);
    std::vector<VekString> out;
    for (Object* o : objs) out.push_back(o->GetName());
    return out;
}

TEST(DynGroups, DefaultInsertOfWrongClassFailsWithWarning) {
    LogCapture log;
    TrackedOwner owner;
    RefPtr<OtherKind> other(new OtherKind("x"));
    // The only group takes Tracked objects, so the insert finds no place and must leave the object
    // without a parent link.
    EXPECT_EQ(owner.InsertObject(other.Get()), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("DynGroupHelper::InsertObject into default group failed..."));
    EXPECT_EQ(other->GetParentCount(), 0);
    // Group 5 does not exist in an owner with one group, and this path logs a different message
    // from the default insert.
    EXPECT_EQ(owner.InsertObject(other.Get(), 5), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("DynGroupHelper::InsertObject failed..."));
}

TEST(DynGroups, MultipleInsertLinksEveryAcceptingGroup) {
    TwoGroupOwner owner;
    RefPtr<Tracked> t(new Tracked("t"));
    EXPECT_EQ(owner.InsertObject(t.Get(), VEK_GROUP_MULTIPLE), VEK_GROUP_MULTIPLE);
    EXPECT_EQ(t->GetParentCount(), 2);
    // The three references are the RefPtr t and one for each of the two groups.
    EXPECT_EQ(t->GetRefCount(), 3);
    RefPtr<OtherKind> o(new OtherKind("o"));
    // Only group 0 accepts this class, so the result is that group's number instead of
    // VEK_GROUP_MULTIPLE. The removal below returns something else, namely how many placements
    // were removed.
    EXPECT_EQ(owner.InsertObject(o.Get(), VEK_GROUP_MULTIPLE), 0);
    EXPECT_EQ(owner.RemoveObject(o.Get(), VEK_GROUP_MULTIPLE), 1);
    EXPECT_TRUE(owner.HoldsChild(t.Get(), 1));
    EXPECT_FALSE(owner.HoldsChild(o.Get(), 1));
}

TEST(DynGroups, MultipleRemoveDeletesOnlyAfterAllPlacementsAreGone) {
    int deaths = 0;
    TwoGroupOwner owner;
    auto* t = new Tracked("t", &deaths);
    owner.InsertObject(t, VEK_GROUP_MULTIPLE);
    // Group 1 no longer holds references, so the list group's placement is the only owner.
    owner.m_Tracked.m_Flags = kGroupUpdated;
    // Two placements are removed but the object dies once. Deleting it as soon as the first group
    // lets go would leave the second removal working on freed memory.
    EXPECT_EQ(owner.RemoveObject(t, VEK_GROUP_MULTIPLE), 2);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(owner.m_All.Size() + owner.m_Tracked.Size(), 0u);
}

TEST(DynGroups, InsertFlagsChooseFrontOrBack) {
    TwoGroupOwner owner;
    // Flag 0 inserts at the front, so "b" lands before "a"; flag 1 then appends "c", which gives
    // b, a, c.
    for (const char* n : {"a", "b"}) owner.InsertObject(new Tracked(n), 0, 0);
    owner.InsertObject(new Tracked("c"), 0, 1);
    EXPECT_EQ(Names(owner.m_All), (std::vector<VekString>{"b", "a", "c"}));
}

TEST(DynGroups, DuplicatePlacementsAreRemovedOneByOne) {
    TwoGroupOwner owner;
    RefPtr<Tracked> t(new Tracked("t"));
    owner.InsertObject(t.Get(), 0);
    // A group does not reject an object it already contains. Each placement counts as a parent of
    // its own and needs its own removal.
    owner.InsertObject(t.Get(), 0);
    EXPECT_EQ(owner.m_All.Size(), 2u);
    EXPECT_EQ(t->GetParentCount(), 2);
    EXPECT_EQ(owner.RemoveObject(t.Get(), 0), 1);
    EXPECT_EQ(owner.m_All.Size(), 1u);
    EXPECT_EQ(t->GetParentCount(), 1);
}

// Removes its victim during its own update.
class Remover : public Tracked {
public:
    Remover(const VekString& name, Object* owner, Object* victim) : Tracked(name), m_Owner(owner), m_Victim(victim) {}
    bool Update(VekTime) override {
        ++m_Updates;
        if (m_Victim) m_Owner->RemoveObject(m_Victim, VEK_GROUP_MULTIPLE);
        // The removal may have destroyed the victim, so the pointer is cleared at once. It also
        // makes the next update remove nothing, which lets that walk run to its end.
        m_Victim = nullptr;
        return true;
    }
    Object* m_Owner;
    Object* m_Victim;
    int m_Updates = 0;
};

class Counter : public Tracked {
public:
    using Tracked::Tracked;
    bool Update(VekTime) override {
        ++m_Updates;
        return true;
    }
    int m_Updates = 0;
};

// Runs the same scenario for any group type, since a removal in mid-walk invalidates iterators
// differently in a list and in a vector.
template <class Group>
void RemovalEndsTheWalk() {
    class Owner : public DynGroupHelper<Object> {
    public:
        Owner() {
            SetGroupCount(1);
            SetGroup(0, &m_Group);
        }
        Group m_Group;
    } owner;
    auto* victim = new Counter("victim");
    auto* last = new Counter("last");
    auto* remover = new Remover("remover", &owner, victim);
    // Flag 1 appends, so the update order is remover, victim, last. The remover has to come first
    // for the walk to be cut short before last is reached.
    owner.InsertObject(remover, 0, 1);
    owner.InsertObject(victim, 0, 1);
    owner.InsertObject(last, 0, 1);
    owner.Update(0.1f);
    EXPECT_EQ(remover->m_Updates, 1);
    EXPECT_EQ(last->m_Updates, 0) << "a removal ends the walk for this frame";
    // Nothing is removed in this second frame, so remover reaches 2 updates and last gets its
    // first.
    owner.Update(0.1f);
    EXPECT_EQ(remover->m_Updates, 2);
    EXPECT_EQ(last->m_Updates, 1);
}

TEST(DynGroups, RemovalDuringUpdateEndsTheWalk) {
    RemovalEndsTheWalk<StdListDynGroup<Object>>();
    RemovalEndsTheWalk<StdVectorDynGroup<Object>>();
}

TEST(DynGroups, EnumObjectsOutsideTheTableIsAnImproperCall) {
    LogCapture log;
    TwoGroupOwner owner;
    owner.InsertObject(new Tracked("t"), VEK_GROUP_MULTIPLE);
    std::vector<Object*> out;
    // The single object sits in both groups and is listed once per placement, so the count is 2.
    EXPECT_EQ(owner.EnumObjects(VEK_GROUP_MULTIPLE, out), 2u);
    EXPECT_EQ(owner.EnumObjects(VEK_GROUP_DEFAULT, out), 1u);
    // Valid group numbers are 0 and 1; the number 2 yields no objects and a log message.
    EXPECT_EQ(owner.EnumObjects(2, out), 0u);
    EXPECT_TRUE(log.Contains("DynGroupHelper::EnumObjects -> Improper call"));
}

TEST(DynGroups, FindObjectByPath) {
    TwoGroupOwner root("root");
    auto* slash = new TwoGroupOwner("a/b");
    auto* a = new TwoGroupOwner("a");
    auto* deep = new Tracked("x");
    root.InsertObject(slash, 0);
    root.InsertObject(a, 0);
    a->InsertObject(new Tracked(""), 1);
    a->InsertObject(deep, 1);
    // A doubled separator stands for one literal slash in a name, so "a//b" finds the child called
    // "a/b" and does not descend into "a".
    struct Case {
        const char* path;
        Object* expected;
    } cases[] = {
        // An empty last part asks for an unnamed child, which a lookup without a class never finds.
        {"", &root}, {"a//b", slash}, {"a", a}, {"a/", nullptr}, {"a/x", deep}, {"a/y", nullptr}, {"q/x", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(root.FindObjectByPath(c.path, '/'), c.expected) << c.path;
    // The path leads to deep, but deep is a Tracked, so asking for OtherKind gives null.
    EXPECT_EQ(root.FindObjectByPath("a/x", '/', OtherKind::StaticGetClass()), nullptr);
}

TEST(DynGroups, FindParentStopsAtNameMatchOfWrongClass) {
    RefPtr<TwoGroupOwner> p1(new TwoGroupOwner("p")), grand(new TwoGroupOwner("g"));
    RefPtr<TrackedOwner> p2(new TrackedOwner);
    p2->SetName("p");
    RefPtr<Tracked> child(new Tracked("c"));
    p2->InsertObject(child.Get());
    p1->InsertObject(child.Get(), 0);  // newest parent first: p1, then p2
    grand->InsertObject(p1.Get(), 0);
    EXPECT_EQ(child->FindParent("p"), p1.Get());
    EXPECT_EQ(child->FindParent("p", TwoGroupOwner::StaticGetClass()), p1.Get());
    // The newest parent p1 matches by name but not by class, and that ends the search: neither p2
    // nor the parents further up are tried.
    EXPECT_EQ(child->FindParent("p", Tracked::StaticGetClass(), true), nullptr);
    // The object grand is the parent of p1 and not of child, so it is found only when the search
    // is recursive.
    EXPECT_EQ(child->FindParent("g", nullptr, false), nullptr);
    EXPECT_EQ(child->FindParent("g", nullptr, true), grand.Get());
    EXPECT_EQ(child->FindParent("", TwoGroupOwner::StaticGetClass()), p1.Get());
}

TEST(DynGroups, RecursiveFindParentEndsOnACycle) {
    RefPtr<TwoGroupOwner> a(new TwoGroupOwner("a")), b(new TwoGroupOwner("b"));
    RefPtr<Tracked> child(new Tracked("c"));
    a->InsertObject(child.Get(), 0);
    b->InsertObject(a.Get(), 0);
    a->InsertObject(b.Get(), 0);  // a and b are each other's parent
    // The climb from child goes to a, b and back to a, so a search without a guard against repeats
    // would never return.
    EXPECT_EQ(child->FindParent("nowhere", nullptr, true), nullptr);
    EXPECT_EQ(child->FindParent("b", nullptr, true), b.Get());
    // The two groups hold references to each other's owner, so the objects would stay alive after
    // the RefPtrs are gone unless the cycle is broken by hand.
    a->RemoveObject(b.Get());
    b->RemoveObject(a.Get());
}

TEST(DynGroups, AnObjectDeletedWhilePlacedLeavesEveryParent) {
    int deaths = 0;
    TwoGroupOwner first("first"), second("second");
    auto* t = new Tracked("t", &deaths);
    first.InsertObject(t, VEK_GROUP_MULTIPLE);
    second.InsertObject(t, 1);
    {
        // This object dies at the end of the block while both owners still list it, so its
        // destructor has to take it out of their groups.
        Tracked onStack("stack");
        first.InsertObject(&onStack, 0);
        second.InsertObject(&onStack, 0);
    }
    // Deleting directly bypasses the reference count while three placements exist, two in first
    // and one in second. All of them must disappear.
    delete t;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(first.m_All.Size() + first.m_Tracked.Size() + second.m_All.Size() + second.m_Tracked.Size(), 0u);
    // The owners' own clean-up would touch the freed members otherwise.
}

TEST(DynGroups, DestroyedOwnerReleasesItsChildren) {
    int deaths = 0;
    auto* owner = new TwoGroupOwner;
    RefPtr<Tracked> kept(new Tracked("kept", &deaths));
    owner->InsertObject(new Tracked("dropped", &deaths), 1);
    owner->InsertObject(kept.Get(), VEK_GROUP_MULTIPLE);
    // Releasing the owner destroys it along with its groups. The child "dropped" has no other
    // holder and dies, while kept survives through its RefPtr with no parent and one reference.
    owner->Release();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->GetParentCount(), 0);
    EXPECT_EQ(kept->GetRefCount(), 1);
}

TEST(DynGroups, SplitPath) {
    EXPECT_EQ(DynGroups::SplitPath("", '/'), std::vector<VekString>{});
    EXPECT_EQ(DynGroups::SplitPath("a//b/c", '/'), (std::vector<VekString>{"a/b", "c"}));
    // Separators at the ends produce empty parts here, so the path splits into three.
    EXPECT_EQ(DynGroups::SplitPath("/a/", '/'), (std::vector<VekString>{"", "a", ""}));
}

}  // namespace
