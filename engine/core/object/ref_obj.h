#pragma once
// Intrusive reference counting, weak references and the strong/weak handles.

#include "engine/core/types.h"

#include <cstddef>
#include <type_traits>

namespace Vek {

class Class;
class CppClass;
class RefObj;

// Shared by every weak handle of one object; pooled. While free, the first
// word links the pool's free list.
struct WeakRefBlock {
    union {
        s32 m_Count;
        WeakRefBlock* m_NextFree;
    };
    RefObj* m_Target;
};

// The pool behind the weak blocks: chunks of 100 blocks aligned to 16 bytes.
namespace WeakRefPool {
constexpr u32 kBlocksPerChunk = 100;
WeakRefBlock* Take();
void GiveBack(WeakRefBlock* block);
// Number of chunks allocated so far and of blocks currently on the free list.
u32 ChunkCount();
u32 FreeCount();
}  // namespace WeakRefPool

// The count while an object is being deleted: far enough below zero that
// add/release pairs made during the deletion never bring it back to 1 or 0.
constexpr s32 kRefCountDeleting = -0x40000000;

class RefObj {
public:
    RefObj() = default;
    // A copy is a new object: it starts unclaimed and unobserved.
    RefObj(const RefObj&) {}
    RefObj& operator=(const RefObj&) { return *this; }

    // The object's address adjusted to the part of the target class, or null.
    virtual void* CastTo(const Class* target);
    virtual Class* GetClass() const;
    virtual ~RefObj();
    // Runs when the last reference goes away.
    virtual void DeleteThis();

    static Class* StaticGetClass();

    void AddRef() { ++m_RefCount; }
    void Release() {
        s32 old = m_RefCount;
        m_RefCount = old - 1;
        if (old == 1 || old == 0) {
            m_RefCount = kRefCountDeleting;
            DeleteThis();
        }
    }
    s32 GetRefCount() const { return m_RefCount; }
    bool IsBeingDeleted() const { return m_RefCount < kRefCountDeleting / 2; }

    // The object's weak block, shared or created; its count is raised by one.
    WeakRefBlock* GetWeakBlock();
    static WeakRefBlock* AllocWeakRef() { return WeakRefPool::Take(); }

    s32 m_RefCount = 0;
    WeakRefBlock* m_WeakBlock = nullptr;
};

// Typed cast through the run-time classes; null for null or unrelated objects.
template <class T, class U>
T* VekCast(U* obj) {
    if (!obj) return nullptr;
    return static_cast<T*>(obj->CastTo(T::StaticGetClass()));
}

// A strong handle holding one reference.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) { Assign(p); }
    RefPtr(const RefPtr& o) { Assign(o.m_Ptr); }
    RefPtr(RefPtr&& o) noexcept : m_Ptr(o.m_Ptr) { o.m_Ptr = nullptr; }
    ~RefPtr() {
        if (m_Ptr) AsRef(m_Ptr)->Release();
    }
    RefPtr& operator=(const RefPtr& o) {
        Assign(o.m_Ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = m_Ptr;
            m_Ptr = o.m_Ptr;
            o.m_Ptr = nullptr;
            if (old) AsRef(old)->Release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        Assign(p);
        return *this;
    }

    // Adds a reference to p, then releases the old object, then stores p.
    void Assign(T* p) {
        if (p) AsRef(p)->AddRef();
        T* old = m_Ptr;
        m_Ptr = p;
        if (old) AsRef(old)->Release();
    }
    T* Get() const { return m_Ptr; }
    T* operator->() const { return m_Ptr; }
    T& operator*() const { return *m_Ptr; }
    explicit operator bool() const { return m_Ptr != nullptr; }
    // Gives up the reference without releasing it.
    T* Detach() {
        T* p = m_Ptr;
        m_Ptr = nullptr;
        return p;
    }

    static void ReleaseRange(T** first, T** last) {
        for (; first != last; ++first)
            if (*first) AsRef(*first)->Release();
    }

private:
    static RefObj* AsRef(T* p) { return static_cast<RefObj*>(p); }
    T* m_Ptr = nullptr;
};

// A weak handle: reads null once the target is destroyed.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* obj) { Reset(obj); }
    WeakPtr(const WeakPtr& o) { CopyFrom(o); }
    ~WeakPtr() { Release(); }
    WeakPtr& operator=(const WeakPtr& o) {
        Assign(o);
        return *this;
    }
    WeakPtr& operator=(T* obj) {
        Reset(obj);
        return *this;
    }

    static WeakPtr FromObject(T* obj) { return WeakPtr(obj); }
    static WeakPtr FromRefPtr(T* obj) { return WeakPtr(obj); }

    void Assign(const WeakPtr& o) {
        if (this == &o) return;
        Release();
        CopyFrom(o);
    }
    void Reset(T* obj = nullptr) {
        Release();
        if (obj) m_Block = static_cast<RefObj*>(obj)->GetWeakBlock();
    }
    T* Get() const {
        if (!m_Block || !m_Block->m_Target) return nullptr;
        return static_cast<T*>(m_Block->m_Target);
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    WeakRefBlock* Block() const { return m_Block; }

    void Release() {
        if (!m_Block) return;
        WeakRefBlock* b = m_Block;
        m_Block = nullptr;
        if (--b->m_Count == 0 && !b->m_Target) WeakRefPool::GiveBack(b);
    }
    static void ReleaseRange(WeakPtr* first, WeakPtr* last) {
        for (; first != last; ++first) first->Release();
    }

private:
    // A copy never shares a dead block.
    void CopyFrom(const WeakPtr& o) {
        if (o.m_Block && o.m_Block->m_Target) m_Block = o.m_Block->m_Target->GetWeakBlock();
    }
    WeakRefBlock* m_Block = nullptr;
};

}  // namespace Vek
