/*
 * Stands in for a real element and keeps a log of what an effect instance does with it: the
 * arguments of each step, in call order, and how many data records were made and destroyed. A test
 * can compare the two counts to see that each record was given back.
 */
#pragma once
// An element that records what its instances hand it, for tests.

#include "engine/particles/effect_element.h"

#include <vector>

namespace VekTest {

class ProbeElement : public Vek::EffectElement {
public:
    struct Step {
        f32 m_Dt, m_X, m_Y, m_Rotation, m_Alpha;
        bool m_Render;
    };
    explicit ProbeElement(const VekString& name = VekString("probe")) : EffectElement(name) {}
    s32 StepInstance(f32 dt, f32 x, f32 y, f32, f32 rotation, f32 alpha, bool render, void*,
                     Vek::EffectInstanceBase*) override {
        // The unnamed fourth number and the two pointers are not recorded.
        m_Steps.push_back({dt, x, y, rotation, alpha, render});
        return 0;
    }
    void* CreateInstanceData() override {
        ++m_Made;
        // The record holds its own number, counted from 1, and is never null.
        return new int(m_Made);
    }
    void DestroyInstanceData(void* data) override {
        ++m_Destroyed;
        // Has to match the int allocated in CreateInstanceData.
        delete static_cast<int*>(data);
    }
    s32 GetFillArea(void*, Vek::EffectInstanceBase*) override { return 0; }

    std::vector<Step> m_Steps;
    int m_Made = 0, m_Destroyed = 0;
};

}  // namespace VekTest
