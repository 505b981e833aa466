#pragma once
// A previewable whose preview is an object of its own, shown by an external
// preview host. When the root shuts down, the preview object of every
// resource manager that is one is deleted before the manager is told to
// shut down.

#include "engine/graphics/meshes/previewable.h"

namespace Vek {

class CExternalPreviewable : public IPreviewable {
    VEK_DECLARE_CLASS(CExternalPreviewable)
    CExternalPreviewable() = default;
    CExternalPreviewable(const CExternalPreviewable&) = delete;
    CExternalPreviewable& operator=(const CExternalPreviewable&) = delete;
    ~CExternalPreviewable() override { DeletePreviewObject(); }

    // Holds one reference on the object; the object held before is released.
    void SetPreviewObject(Object* obj);
    Object* GetPreviewObject() const { return m_PreviewObject; }
    // Takes the preview object out of its parents and drops the reference.
    void DeletePreviewObject();

private:
    Object* m_PreviewObject = nullptr;
};

}  // namespace Vek
