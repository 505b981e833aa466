#pragma once
// Process-wide pools of the particle records. A pool outlives every object
// that can hold its records: its chunks go at exit only once nothing is
// left in use, so instances destroyed late during exit still give their
// records back safely.

#include "engine/core/root/allocator.h"

namespace Vek {

template <class T, u32 N>
class ParticlePool {
public:
    static T* New() {
        State& s = Get();
        if (!s.m_Allocator) s.m_Allocator = new Allocator<T, N>();
        ++s.m_Live;
        return s.m_Allocator->New();
    }
    static void Delete(T* object) {
        if (!object) return;
        State& s = Get();
        s.m_Allocator->Delete(object);
        --s.m_Live;
    }
    static u32 LiveCount() { return Get().m_Live; }
    static u32 ChunkCount() {
        State& s = Get();
        return s.m_Allocator ? s.m_Allocator->ChunkCount() : 0;
    }

private:
    struct State {
        Allocator<T, N>* m_Allocator = nullptr;
        u32 m_Live = 0;
    };
    struct Releaser {
        explicit Releaser(State* s) : m_State(s) {}
        ~Releaser() {
            if (m_State->m_Live != 0) return;
            delete m_State->m_Allocator;
            m_State->m_Allocator = nullptr;
        }
        State* m_State;
    };
    static State& Get() {
        static State* s = new State();
        static Releaser releaser(s);
        return *s;
    }
};

}  // namespace Vek
