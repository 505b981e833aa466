#pragma once
// A render component that draws one sprite of a texture with keyed
// position, rotation, scale and colour, and child components drawn behind
// and in front of it in its own transform.

#include "engine/animation/key_track.h"
#include "engine/animation/render_component.h"
#include "engine/core/object/dyn_group_helper.h"
#include "engine/graphics/textures/texture.h"

namespace Vek {

// A sprite's node: the nodes of its children, each list in reverse group order.
struct SpriteNode : RenderNode {
    RenderNode* m_Back = nullptr;
    RenderNode* m_Front = nullptr;
};

class SpriteComponent : public DynGroupHelper<RenderComponent> {
    VEK_DECLARE_CLASS(SpriteComponent)
    static constexpr VekGroup kBackGroup = 0;
    static constexpr VekGroup kFrontGroup = 1;

    explicit SpriteComponent(const VekString& name = VekString("unnamed"));

    // A change of the children rebuilds the owning object's instances.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;
    s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override;
    bool Serialize(ObjectSerializator* ser) override;

    void Rescale(f32 newLength, f32 oldLength, RescaleSet& visited) override;
    void RenderNode(VekTime arg, u16 direction, f32 time, f32 previousTime, f32 blend, Node* node,
                    Color colour) override;
    bool UpdateNode(Node* node, VekTime dt, u16 direction, f32 time, f32 previousTime, f32 blend) override;
    Node* CreateNode(u16 direction, const LayerMask& mask, Node* next, f32 fadeState, f32 fadeSpeed,
                     Node* old) override;
    void DeleteNode(Node* node) override;
    void Reevaluate(Node* node, u16 direction, const LayerMask& mask, f32 fadeSpeed) override;
    void StartFadeOut(Node* node, f32 fadeSpeed) override;
    void ResetKeys() override;
    void CopyKeys(f32 from, f32 to, f32 destination) override;

    Texture* GetTexture() const { return m_Texture.Get(); }
    void SetTexture(Texture* texture) { m_Texture = texture; }

    StdVectorDynGroup<RenderComponent> m_Back;
    StdVectorDynGroup<RenderComponent> m_Front;
    RefPtr<Texture> m_Texture;
    // Stored, edited and saved; they take no part in drawing.
    f32 m_SpriteFrameTime = 0.1f;
    u16 m_SpriteIdMax = 1;
    u16 m_SpriteDirOffset = 0;
    // The sprite drawn.
    u16 m_SpriteIdMin = 1;
    u16 m_BlendMode = 1;
    KeyTrack<Point2D_f32> m_PositionTrack{Point2D_f32(0, 0)};
    KeyTrack<f32> m_RotationTrack{0.0f};
    KeyTrack<Point2D_f32> m_ScaleTrack{Point2D_f32(1, 1)};
    KeyTrack<Color> m_ColorTrack{Color(0xFFFFFFFFu)};
};

}  // namespace Vek
