#include "engine/core/object/ref_obj.h"

#include "tests/engine/core/object/test_classes.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::Tracked;
using VekTest::TwoGroupOwner;

TEST(RefObj, UnclaimedObjectDiesOnOneRelease) {
    int deaths = 0;
    auto* o = new Tracked("t", &deaths);
    EXPECT_EQ(o->GetRefCount(), 0);
    o->Release();
    EXPECT_EQ(deaths, 1);
}

TEST(RefObj, StrongHandlesShareOwnership) {
    int deaths = 0;
    {
        RefPtr<Tracked> a(new Tracked("t", &deaths));
        RefPtr<Tracked> b = a;
        EXPECT_EQ(a->GetRefCount(), 2);
        a = nullptr;
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

// A parent that adds and drops a reference to the child while removing it.
class ChattyOwner : public TwoGroupOwner {
public:
    s32 RemoveObject(Object* obj, VekGroup group) override {
        obj->AddRef();
        s32 n = TwoGroupOwner::RemoveObject(obj, group);
        obj->Release();
        return n;
    }
};

TEST(RefObj, DeletedExactlyOnceWhileParentsTouchTheCount) {
    int deaths = 0;
    RefPtr<ChattyOwner> p1(new ChattyOwner), p2(new ChattyOwner);
    p1->m_All.m_Flags = kGroupUpdated;  // placements without references
    p2->m_All.m_Flags = kGroupUpdated;
    auto* child = new Tracked("c", &deaths);
    child->AddRef();
    p1->InsertObject(child, 0);
    p2->InsertObject(child, 0);
    EXPECT_EQ(child->GetRefCount(), 1);
    // The last reference goes while both parents still list the child.
    child->Release();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(p1->m_All.Size(), 0u);
    EXPECT_EQ(p2->m_All.Size(), 0u);
}

TEST(WeakPtr, ReadsNullAfterTargetDiesAndCopiesAreNull) {
    u32 freeBefore;
    WeakPtr<Tracked> w;
    {
        RefPtr<Tracked> t(new Tracked("t"));
        w = t.Get();
        EXPECT_EQ(w.Get(), t.Get());
        freeBefore = WeakRefPool::FreeCount();
    }
    EXPECT_EQ(w.Get(), nullptr);
    WeakPtr<Tracked> copy(w);
    EXPECT_EQ(copy.Block(), nullptr);
    w.Release();
    // The dead block went back to the pool with its last handle.
    EXPECT_EQ(WeakRefPool::FreeCount(), freeBefore + 1);
}

TEST(WeakPtr, BlockStaysOnLiveObjectAndIsReused) {
    RefPtr<Tracked> t(new Tracked("t"));
    WeakRefBlock* first;
    {
        WeakPtr<Tracked> w(t.Get());
        first = w.Block();
    }
    EXPECT_EQ(t->m_WeakBlock, first);
    EXPECT_EQ(first->m_Count, 0);
    WeakPtr<Tracked> again(t.Get());
    EXPECT_EQ(again.Block(), first);
    EXPECT_EQ(first->m_Count, 1);
}

TEST(WeakRefPool, NewChunkBeforeTheLastBlockOfAChunkIsHandedOut) {
    // Drain the free list to a known state: take until a fresh chunk appears.
    std::vector<WeakRefBlock*> taken;
    u32 chunks = WeakRefPool::ChunkCount();
    while (WeakRefPool::ChunkCount() == chunks) taken.push_back(WeakRefPool::Take());
    // A chunk was just made and its first block handed out.
    u32 afterFresh = WeakRefPool::ChunkCount();
    for (u32 i = 1; i < WeakRefPool::kBlocksPerChunk - 1; ++i) taken.push_back(WeakRefPool::Take());
    EXPECT_EQ(WeakRefPool::ChunkCount(), afterFresh);
    // 99 blocks of the chunk are out; the last one is never handed out alone.
    taken.push_back(WeakRefPool::Take());
    EXPECT_EQ(WeakRefPool::ChunkCount(), afterFresh + 1);
    for (WeakRefBlock* b : taken) WeakRefPool::GiveBack(b);
}

}  // namespace
