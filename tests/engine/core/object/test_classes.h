#pragma once
// Small reflected classes shared by the object-model tests.

#include "engine/core/object/class.h"
#include "engine/core/object/property.h"

namespace VekTest {

// Counts its destructions.
class Tracked : public Vek::Object {
    VEK_DECLARE_CLASS(Tracked)
    explicit Tracked(const VekString& name = VekString(), int* deaths = nullptr) : Object(name), m_Deaths(deaths) {}
    ~Tracked() override {
        if (m_Deaths) ++*m_Deaths;
    }
    int* m_Deaths;
};

class OtherKind : public Vek::Object {
    VEK_DECLARE_CLASS(OtherKind)
    explicit OtherKind(const VekString& name = VekString()) : Object(name) {}
};

// An owner with a holding list group of Objects and a holding vector group of Tracked.
class TwoGroupOwner : public Vek::DynGroupHelper<Vek::Object> {
    VEK_DECLARE_CLASS(TwoGroupOwner)
    explicit TwoGroupOwner(const VekString& name = VekString());
    ~TwoGroupOwner() override;

    Vek::StdListDynGroup<Vek::Object> m_All;
    Vek::StdVectorDynGroup<Tracked> m_Tracked;
};

}  // namespace VekTest
