#pragma once
// One animation object playing at a place on the screen: the current
// animation and its normalized time, the loop mode, the layers switched on,
// the cross-fade from the previous animation and the render nodes of the
// components that show.

#include "engine/animation/layer_mask.h"
#include "engine/animation/render_component.h"
#include "engine/core/object/app_object.h"

namespace Vek {

class AnimObj;
class Animation;

// Sent to an instance's parents when an animation played in loop mode 3
// ended; m_Param is 0 and m_Sender is the animation that ended.
extern const EventKind kAnimFinishedEvent;

class AnimObjInstance : public AppObject, public IDuplicatable, public IPositionable {
    VEK_DECLARE_CLASS(AnimObjInstance)

    // What happens when time reaches 1; any other value lets time grow
    // beyond 1, where nothing is drawn.
    enum LoopMode : u8 {
        kLoop = 0,          // time -= 1, playing goes on
        kPlayOnceHold = 1,  // time = 1, playing cleared
        kPlayOnceRewind = 2,  // time = 0, playing cleared
        kPlayOnceNotify = 3,  // time = 1, playing cleared, the parents are told
    };

    explicit AnimObjInstance(const VekString& name = VekString("unnamed"));
    ~AnimObjInstance() override;

    // Advances time (while playing), fires the time events, runs the loop
    // mode and the cross-fade, then the nodes' fades.
    bool Update(VekTime dt) override;
    bool Serialize(ObjectSerializator* ser) override;
    // Draws the nodes at the position, scale and rotation; always true.
    bool Render(VekTime arg) override;

    Point3D_f32 GetPosition() override { return m_Position; }
    void SetPosition(const Point3D_f32& position) override { m_Position = position; }

    // Binds the object: its default layer mask and, at once, its default animation.
    void SetAnimObj(AnimObj* obj);
    AnimObj* GetAnimObj() const { return m_AnimObj.Get(); }
    // Switches at once (time 0, nodes rebuilt); the cross-fade is left as it is.
    void SetAnimationImmediate(Animation* animation);
    Animation* GetCurrentAnimation() const { return m_CurrentAnimation.Get(); }
    Animation* GetPreviousAnimation() const { return m_PreviousAnimation.Get(); }
    // Cross-fades to the animation over blendTime seconds; with match, nodes
    // of components with the same name blend their keyed values.
    void SetAnimation(Animation* animation, bool match, f32 blendTime);
    // SetAnimation with the animation of that name of the object's
    // "Animations"; false (and nothing changes) when there is none.
    bool PlayAnimationByName(const VekString& name, bool match, f32 blendTime);
    // Sets the loop mode and starts playing from the current time.
    void Play(u8 loopMode);
    // Only the low 8 bits of the layer count; 128-255 address no bit. With
    // value > 0 the nodes fade over 1 / value seconds, else they are rebuilt.
    void SetLayerEnabled(u32 layer, bool on, f32 value);
    bool IsLayerEnabled(u32 layer) const { return m_LayerMask.Test(layer & 0xFFu); }
    u16 GetDirection() const { return m_Direction; }
    void SetDirection(u16 direction);
    // Drops every node and builds them again from the current animation.
    void RebuildNodes();
    // The quadratic ease in and out of the cross-fade; 1 when none runs.
    f32 GetEasedBlend() const;
    RenderNode* GetNodes() const { return m_Nodes; }

    RefPtr<AnimObj> m_AnimObj;
    RefPtr<Animation> m_CurrentAnimation;
    // The animation fading out during a cross-fade.
    RefPtr<Animation> m_PreviousAnimation;
    RenderNode* m_Nodes = nullptr;
    f32 m_Time = 0.0f;
    f32 m_PreviousTime = 0.0f;
    f32 m_BlendRate = 0.0f;
    // Cross-fade progress; 1 when no cross-fade runs.
    f32 m_Blend = 1.0f;
    f32 m_PlaybackSpeed = 1.0f;
    Point3D_f32 m_Position;
    Point2D_f32 m_Scale{1.0f, 1.0f};
    f32 m_Rotation = 0.0f;
    // Multiplies every sprite's colour; its alpha scales particle power.
    Color m_Color{0xFFFFFFFFu};
    LayerMask m_LayerMask;
    u16 m_Direction = 0;
    u8 m_LoopMode = kLoop;
    bool m_Playing = false;
};

}  // namespace Vek
