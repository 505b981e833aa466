#pragma once
// Renderers draw the collected draw entries of one layer of a hierarchy
// instance. Every hierarchy owns a character renderer, which draws the
// entries in order; an instance may be given a special one (the crumble
// renderer) for a while.

#include "engine/animation/hier_draw_entry.h"
#include "engine/core/object/class.h"

namespace Vek {

class Texture;

class HierRenderer : public RefObj {
    VEK_DECLARE_CLASS(HierRenderer)
    virtual bool Render(f32 frame, HierDrawList& entries, HierHierarchyInstance* instance, Texture* texture, s32 layer,
                        f32 x, f32 y) = 0;
    // Once per instance update, after the movers.
    virtual void Update(f32 dt) = 0;
    // Called when the renderer is given to an instance and does not use InitEx.
    virtual void Attach(HierHierarchyInstance* instance) = 0;
    // Set-up from the instance's current sprite entries.
    virtual void InitEx(HierDrawList& entries, HierHierarchyInstance* instance) = 0;
    virtual bool UsesInitEx() = 0;
};

class HierCharRenderer : public HierRenderer {
    VEK_DECLARE_CLASS(HierCharRenderer)
    // Each entry's element instance draws it, strictly in list order.
    bool Render(f32 frame, HierDrawList& entries, HierHierarchyInstance* instance, Texture* texture, s32 layer, f32 x,
                f32 y) override;
    void Update(f32 dt) override {}
    void Attach(HierHierarchyInstance* instance) override {}
    void InitEx(HierDrawList& entries, HierHierarchyInstance* instance) override {}
    bool UsesInitEx() override { return false; }
};

}  // namespace Vek
