#pragma once
// A named animation of an animated mesh: its key frames in time order (the
// order they were added in; nothing sorts them).

#include "engine/graphics/meshes/mesh_frame.h"

namespace Vek {

class MeshAnimation : public DynGroupHelper<Object>, public CPreviewable {
    VEK_DECLARE_CLASS(MeshAnimation)
    explicit MeshAnimation(const VekString& name = VekString("unnamed"));

    StdVectorDynGroup<MeshFrame> m_Frames;
};

}  // namespace Vek
