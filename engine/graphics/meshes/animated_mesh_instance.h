#pragma once
// Plays one animation of an animated mesh: advances a time, finds the key
// frames around it, interpolates every vertex (1 linear, 2 Hermite with
// tension and bias), fades towards white near the end when the mesh asks
// for it, and draws the result as a triangle list.

#include "engine/core/object/app_object.h"
#include "engine/graphics/meshes/animated_mesh.h"

namespace Vek {

// While time is past last (> 0) and loops remain (remaining negative:
// endless), takes one length last off time and one loop off remaining; in
// constant time, however many lengths that is.
void WrapTime(f32& time, f32 last, s32& remaining);

class AnimatedMeshInstance : public AppObject, public CPreviewable {
    VEK_DECLARE_CLASS(AnimatedMeshInstance)
    static constexpr s32 kLinear = 1;
    static constexpr s32 kHermite = 2;

    explicit AnimatedMeshInstance(const VekString& name = VekString("unnamed"));

    // Binds the mesh (one reference held): the vertex buffer gets the size of
    // the mesh's first key frame; no animation is current afterwards.
    void SetMesh(AnimatedMesh* mesh);
    AnimatedMesh* GetMesh() const { return m_Mesh.Get(); }

    bool Update(VekTime dt) override;
    // Appends vertex count / 3 triangles of the buffer to the batch.
    bool Render(VekTime frame) override;

    // Needs a mesh; a new name drops the neighbours and fake keys and
    // restarts at time 0.
    void SetAnimationName(const VekString& name);
    VekString GetAnimationName() const;
    // n >= 0 plays the animation n + 2 times; negative loops for ever.
    void SetLoops(const s32& n);
    s32 GetLoops() const { return m_Loops; }
    void SetInterpolationMethod(const s32& method);
    s32 GetInterpolationMethod() const { return m_Method; }
    f32 GetTime() const { return m_Time; }
    void SetTime(const f32& t) { m_Time = t; }
    f32 GetFps() const { return m_Fps; }
    void SetFps(const f32& f) { m_Fps = f; }
    f32 GetTension() const { return m_Tension; }
    void SetTension(const f32& t) { m_Tension = t; }
    f32 GetBias() const { return m_Bias; }
    void SetBias(const f32& b) { m_Bias = b; }

    bool IsFinished() const { return m_Finished != 0; }
    f32 GetFade() const { return m_Fade; }
    const std::vector<MeshVertex>& GetVertices() const { return m_Vertices; }
    MeshFrame* GetKeyA() const { return m_KeyA; }
    MeshFrame* GetKeyB() const { return m_KeyB; }
    MeshFrame* GetPreviousKey() const { return m_Previous; }
    MeshFrame* GetNextKey() const { return m_Next; }

private:
    const std::vector<MeshFrame*>& Keys() const { return m_Animation->m_Frames.Members(); }
    void FindKeysLinear();
    void FindKeysHermite();
    void DropNeighbours();
    // Fade, segment parameter and colours; false when there is no segment.
    bool Blend(f32& t);
    void InterpolateLinear();
    void InterpolateHermite();

    f32 m_Fade = 1.0f;
    u8 m_Finished = 0;
    s32 m_Loops = -1;
    s32 m_RemainingLoops = -1;
    s32 m_Method = kHermite;
    std::vector<MeshVertex> m_Vertices;
    MeshAnimation* m_Animation = nullptr;
    MeshFrame* m_KeyA = nullptr;
    MeshFrame* m_KeyB = nullptr;
    MeshFrame* m_Next = nullptr;
    MeshFrame* m_Previous = nullptr;
    f32 m_Tension = 0;
    f32 m_Bias = 0;
    RefPtr<MeshFrame> m_FakeFirst, m_FakeLast;
    f32 m_Time = 0;
    f32 m_Fps = 0;
    RefPtr<AnimatedMesh> m_Mesh;
};

}  // namespace Vek
