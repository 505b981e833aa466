// Objects that end themselves while their owner's group walk updates or
// draws them: they are released after their step, never freed under it, and
// the walk never touches a group that went meanwhile. Run under the
// sanitizers, a use after free here is a failure.

#include "engine/core/object/app_object.h"
#include "engine/core/object/dyn_group_helper.h"
#include "tests/engine/core/object/test_classes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Vek;
using VekTest::Tracked;

// Runs its action during its update, then goes on using its own fields.
class Actor : public Tracked {
public:
    Actor(const char* name, int* deaths) : Tracked(name, deaths) {}
    bool Update(VekTime) override {
        if (m_Action) m_Action(this);
        ++m_Updates;
        return true;
    }
    std::function<void(Actor*)> m_Action;
    int m_Updates = 0;
};

// Its group 0 under test, and an empty group 1 that its update walks next.
template <class Group>
class Owner : public DynGroupHelper<Object> {
public:
    explicit Owner(u32 flags = kGroupUpdated | kGroupHoldsRefs) {
        SetGroupCount(2);
        SetGroup(0, &m_Group);
        SetGroup(1, &m_Next);
        m_Group.m_Flags = flags;
    }
    Group m_Group;
    StdListDynGroup<Object> m_Next;
};

template <class Group>
class SelfEnding : public ::testing::Test {
protected:
    // Three actors a, b, c in that order in the owner's group.
    void Fill(Owner<Group>& owner) {
        for (const char* name : {"a", "b", "c"}) {
            auto* actor = new Actor(name, &m_Deaths);
            owner.InsertObject(actor, 0, 1);
            m_Actors.push_back(actor);
        }
    }
    Actor* A() { return m_Actors[0]; }
    Actor* C() { return m_Actors[2]; }

    int m_Deaths = 0;
    std::vector<Actor*> m_Actors;
};

using GroupKinds = ::testing::Types<StdListDynGroup<Object>, StdVectorDynGroup<Object>>;
TYPED_TEST_SUITE(SelfEnding, GroupKinds);

TYPED_TEST(SelfEnding, AnObjectThatRemovesItselfIsReleasedAfterItsStep) {
    Owner<TypeParam> owner;
    this->Fill(owner);
    Actor* a = this->A();
    a->m_Action = [this](Actor* self) {
        self->RemoveFromParents();
        // The walk's reference keeps it: nothing is freed yet.
        EXPECT_EQ(this->m_Deaths, 0);
        self->m_Action = nullptr;
    };
    owner.Update(0.1f);
    EXPECT_EQ(this->m_Deaths, 1);
    EXPECT_EQ(owner.m_Group.Size(), 2u);
    EXPECT_EQ(this->C()->m_Updates, 0) << "the removal ended the walk";
    owner.Update(0.1f);
    EXPECT_EQ(this->C()->m_Updates, 1);
}

TYPED_TEST(SelfEnding, AnObjectThatDropsItsOwnReferenceLeavesAGroupThatHoldsNone) {
    Owner<TypeParam> owner(kGroupUpdated);
    this->Fill(owner);
    Actor* a = this->A();
    // Its own reference is the only one: the group holds none.
    a->AddRef();
    a->m_Action = [](Actor* self) {
        self->m_Action = nullptr;
        self->Release();
    };
    for (Actor* other : {this->m_Actors[1], this->m_Actors[2]}) other->AddRef();
    owner.Update(0.1f);
    EXPECT_EQ(this->m_Deaths, 1) << "deleted by the walk's release, after the step";
    EXPECT_EQ(owner.m_Group.Size(), 2u);
    for (Actor* other : {this->m_Actors[1], this->m_Actors[2]}) other->Release();
}

TYPED_TEST(SelfEnding, AnObjectThatRemovesItsNextSibling) {
    Owner<TypeParam> owner;
    this->Fill(owner);
    Actor* b = this->m_Actors[1];
    this->A()->m_Action = [&owner, b](Actor* self) {
        owner.RemoveObject(b);
        self->m_Action = nullptr;
    };
    owner.Update(0.1f);
    EXPECT_EQ(this->m_Deaths, 1);
    EXPECT_EQ(this->C()->m_Updates, 0);
    owner.Update(0.1f);
    EXPECT_EQ(this->A()->m_Updates, 2);
    EXPECT_EQ(this->C()->m_Updates, 1);
}

TYPED_TEST(SelfEnding, AnObjectThatRemovesItsParentsWholeGroup) {
    Owner<TypeParam> owner;
    this->Fill(owner);
    this->m_Actors[1]->m_Action = [&owner, this](Actor*) {
        owner.ReleaseGroups(false);
        // The siblings go at once; the actor itself after its step.
        EXPECT_EQ(this->m_Deaths, 2);
    };
    owner.Update(0.1f);
    EXPECT_EQ(this->m_Deaths, 3);
    EXPECT_EQ(owner.m_Group.Size(), 0u);
    owner.Update(0.1f);
}

TYPED_TEST(SelfEnding, AnObjectWhoseStepDestroysTheWalkedGroup) {
    // The owner's only reference is the holding group of another object; the
    // actor takes it out of there, so the owner with the group being walked
    // is destroyed during the step.
    Owner<StdListDynGroup<Object>> keeper;
    auto* owner = new Owner<TypeParam>();
    keeper.InsertObject(owner, 0);
    this->Fill(*owner);
    this->A()->m_Action = [&keeper, owner](Actor*) { keeper.RemoveObject(owner); };
    owner->Update(0.1f);
    EXPECT_EQ(this->m_Deaths, 3);
    EXPECT_EQ(keeper.m_Group.Size(), 0u);
}

// Draws itself and may take another member out of the group while drawing.
class Drawn : public AppObject {
public:
    Drawn(const char* name, std::vector<std::string>* trace) : AppObject(name), m_Trace(trace) {}
    ~Drawn() override { m_Trace->push_back("~" + GetName()); }
    bool Render(VekTime) override {
        if (m_Victim) m_Owner->RemoveObject(m_Victim);
        m_Trace->push_back(GetName());
        return true;
    }
    std::vector<std::string>* m_Trace;
    Object* m_Owner = nullptr;
    Object* m_Victim = nullptr;
};

TEST(SelfEndingRender, MembersRemovedWhileDrawingAreHeldUntilTheWalkEnds) {
    std::vector<std::string> trace;
    {
        Owner<AppObjectGroup> owner;
        auto* top = new Drawn("top", &trace);
        auto* below = new Drawn("below", &trace);
        owner.InsertObject(below, 0);
        owner.InsertObject(top, 0);
        // Drawn last to first: "below" first, then "top".
        below->m_Owner = &owner;
        below->m_Victim = top;
        owner.m_Group.RenderAll(0.1f);
        EXPECT_EQ(trace, (std::vector<std::string>{"below", "top", "~top"}));
    }
    EXPECT_EQ(trace.back(), "~below");
}

}  // namespace
