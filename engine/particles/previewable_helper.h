#pragma once
// Drives one previewable object from the application's update and render
// passes, with a switch for each. It holds no reference to its target:
// whoever sets the target clears it before the target goes.

#include "engine/graphics/meshes/previewable.h"
#include "engine/core/object/app_object.h"

namespace Vek {

class PreviewableHelper : public AppObject {
    VEK_DECLARE_CLASS(PreviewableHelper)
    explicit PreviewableHelper(const VekString& name = VekString("unnamed")) : AppObject(name) {}

    // The target's preview update when there is one and updating is on.
    bool Update(VekTime dt) override;
    // The target's preview drawing when there is one and drawing is on.
    bool Render(VekTime frame) override;

    IPreviewable* GetTarget() const { return m_Target; }
    void SetTarget(IPreviewable* target) { m_Target = target; }
    bool GetDoUpdate() const { return m_DoUpdate; }
    void SetDoUpdate(const bool& on) { m_DoUpdate = on; }
    bool GetDoRender() const { return m_DoRender; }
    void SetDoRender(const bool& on) { m_DoRender = on; }

    IPreviewable* m_Target = nullptr;
    bool m_DoRender = true;
    bool m_DoUpdate = false;
};

}  // namespace Vek
