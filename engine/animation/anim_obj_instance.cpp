/*
 * Plays one animation of an animation object and draws it through a list of render nodes that the
 * instance owns. Changes of animation, direction or layers either rebuild that list or replace it
 * with one that fades. Update then moves the normalized time, the cross-fade and the node fades
 * forward, and Render draws the nodes with the resulting times and blend. Because nodes are built
 * from m_Direction and m_LayerMask, both must be set before a build.
 */
#include "engine/animation/anim_obj_instance.h"

#include "engine/animation/anim_obj.h"
#include "engine/animation/anim_obj_manager.h"
#include "engine/core/object/property.h"
#include "engine/core/root/easing.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/particle_io.h"

namespace Vek {

const EventKind kAnimFinishedEvent{"AnimFinished"};

namespace {

void RegisterInstanceProps(CppClass* c) {
    using I = AnimObjInstance;
    c->AddValueProperty(MakeGetSetProp<&I::GetDirection, &I::SetDirection>("Cur. Dir"));
    // No value class: the animation object's class lists this one among its groups.
    c->AddValueProperty(MakeGetSetProp<&I::GetAnimObj, &I::SetAnimObj>("AnimObj Ptr"));
    // An edit here switches without a fade and restarts the time at 0.
    c->AddValueProperty(MakeGetSetProp<&I::GetCurrentAnimation, &I::SetAnimationImmediate>(
        "Cur Animation", Animation::StaticGetClass()));
    c->AddValueProperty(new MemberProp<f32>("Playback Speed", MemberOffset(&I::m_PlaybackSpeed)));
    c->AddValueProperty(new MemberProp<f32>("Rotation", MemberOffset(&I::m_Rotation)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Scale", MemberOffset(&I::m_Scale)));
    c->AddValueProperty(new MemberProp<Color>("Color", MemberOffset(&I::m_Color)));
}

}  // namespace

VEK_IMPLEMENT_CLASS(AnimObjInstance, "AnimObjInstance",
                    ClassSpec<AnimObjInstance>().ByName().Stored().Props(&RegisterInstanceProps).Base<AppObject>()
                        .Base<IDuplicatable>().Base<IPositionable>())

AnimObjInstance::AnimObjInstance(const VekString& name) : AppObject(name) {}

// m_Nodes is a plain pointer, so nothing else frees the list.
AnimObjInstance::~AnimObjInstance() { DeleteRenderNodes(m_Nodes); }

void AnimObjInstance::SetAnimObj(AnimObj* obj) {
    m_AnimObj = obj;
    // Unbinding keeps the layer mask, the current animation and its nodes.
    if (!obj) return;
    // The mask is set before the animation because the switch builds its nodes with it.
    m_LayerMask = obj->m_DefaultLayerMask;
    SetAnimationImmediate(obj->GetDefaultAnimation());
}

void AnimObjInstance::SetAnimationImmediate(Animation* animation) {
    // Choosing the animation that is already current does not restart it.
    if (animation == m_CurrentAnimation.Get()) return;
    DeleteRenderNodes(m_Nodes);
    if (animation) m_Nodes = animation->BuildNodes(m_Direction, m_LayerMask);
    m_CurrentAnimation = animation;
    m_Time = 0.0f;
}

void AnimObjInstance::SetAnimation(Animation* animation, bool match, f32 blendTime) {
    if (animation == m_CurrentAnimation.Get()) return;
    // A fade needs an animation on both sides and a positive duration, which also keeps the
    // division for m_BlendRate valid.
    if (blendTime <= 0 || !animation || !m_CurrentAnimation) {
        SetAnimationImmediate(animation);
        return;
    }
    // An older outgoing animation goes; its nodes go on fading.
    m_PreviousTime = m_Time;
    // The outgoing animation is moved away before m_CurrentAnimation is overwritten; in the other
    // order its reference would be lost.
    m_PreviousAnimation = std::move(m_CurrentAnimation);
    m_CurrentAnimation = animation;
    m_Blend = 0.0f;
    m_Time = 0.0f;
    // Progress per second: a blendTime of 0.5 gives 2, so an update with dt 0.1 adds 0.2 to
    // m_Blend.
    m_BlendRate = 1.0f / blendTime;
    m_Nodes = animation->CrossFadeNodes(m_Nodes, m_Direction, m_LayerMask, m_BlendRate, match);
}

bool AnimObjInstance::PlayAnimationByName(const VekString& name, bool match, f32 blendTime) {
    if (!m_AnimObj) return false;
    Animation* animation =
        VekCast<Animation>(m_AnimObj->FindObject(name, Animation::StaticGetClass(), AnimObj::kAnimationsGroup));
    if (!animation) return false;
    SetAnimation(animation, match, blendTime);
    return true;
}

// m_Time is not reset. After a pass that held at 1, playing once more ends in the next Update
// unless the time is set back first, while kLoop carries on from the start.
void AnimObjInstance::Play(u8 loopMode) {
    m_LoopMode = loopMode;
    m_Playing = true;
}

void AnimObjInstance::SetLayerEnabled(u32 layer, bool on, f32 value) {
    const u32 bit = layer & 0xFFu;
    // A layer already in the wanted state leaves the nodes and their running fades alone.
    if (m_LayerMask.Test(bit) == on) return;
    m_LayerMask.Set(bit, on);
    if (value > 0 && m_CurrentAnimation)
        m_Nodes = ReevaluateRenderNodes(m_CurrentAnimation->RenderComponents(), m_Nodes, m_Direction, m_LayerMask,
                                        1.0f / value);
    else
        RebuildNodes();
}

void AnimObjInstance::SetDirection(u16 direction) {
    m_Direction = direction;
    // The rebuild deletes the outgoing animation's nodes as well, so that animation is let go
    // here.
    m_PreviousAnimation = nullptr;
    RebuildNodes();
}

void AnimObjInstance::RebuildNodes() {
    // Running node fades end with the old nodes; m_Time stays, so the new ones show the same
    // moment.
    DeleteRenderNodes(m_Nodes);
    if (m_CurrentAnimation) m_Nodes = m_CurrentAnimation->BuildNodes(m_Direction, m_LayerMask);
}

// For example, a progress of 0.25 gives 0.125 and 0.75 gives 0.875.
f32 AnimObjInstance::GetEasedBlend() const { return m_Blend < 1.0f ? EaseInOutQuad(m_Blend) : 1.0f; }

bool AnimObjInstance::Update(VekTime dt) {
    if (m_Playing && m_CurrentAnimation) {
        const f32 old = m_Time;
        // Dividing by the length turns seconds into a share of the pass: dt 0.1 in a length of 2
        // adds 0.05 at speed 1 and 0.1 at speed 2.
        m_Time = old + dt / m_CurrentAnimation->m_Length * m_PlaybackSpeed;
        // Called before the loop mode changes m_Time, so the events see the whole step, such as
        // 0.95 to 1.05, and not a wrapped end time.
        m_CurrentAnimation->FireTimeEvents(old, m_Time, m_LayerMask, m_Direction);
        if (m_Time >= 1.0f) {
            switch (m_LoopMode) {
            case kLoop:
                // Subtracting keeps the overshoot: 1.05 goes on at 0.05, so looping does not lose
                // time.
                m_Time -= 1.0f;
                break;
            case kPlayOnceHold:
                m_Time = 1.0f;
                m_Playing = false;
                break;
            case kPlayOnceRewind:
                m_Time = 0.0f;
                m_Playing = false;
                break;
            case kPlayOnceNotify: {
                m_Time = 1.0f;
                m_Playing = false;
                // The last thing done: a parent may let the instance go.
                Event finished(kAnimFinishedEvent, 0, m_CurrentAnimation.Get());
                // Returning here skips the cross-fade and node update for this frame, so no member
                // is touched after the parents were told.
                return NotifyParents(finished);
            }
            default:
                break;
            }
        }
        // This sits inside the playing check, so a stopped instance also halts its cross-fade.
        if (m_PreviousAnimation) {
            m_Blend += m_BlendRate * dt;
            if (m_Blend >= 1.0f) {
                m_PreviousAnimation = nullptr;
                m_Blend = 1.0f;
            } else {
                // The outgoing animation runs on at its own length and wraps whatever the loop
                // mode is; its time events are not fired.
                m_PreviousTime += dt / m_PreviousAnimation->m_Length * m_PlaybackSpeed;
                if (m_PreviousTime >= 1.0f) m_PreviousTime -= 1.0f;
            }
        }
    }
    // Runs even when not playing, so node fades started by a layer change still finish. The
    // returned head replaces the old one.
    m_Nodes = UpdateRenderNodes(m_Nodes, dt, m_Direction, m_Time, m_PreviousTime, GetEasedBlend());
    return true;
}

bool AnimObjInstance::Render(VekTime arg) {
    if (!m_CurrentAnimation) return true;
    // Restored after the loop, so the instance's placement does not carry over to whatever is
    // drawn next.
    const GfxMatrix saved = Graphics::GetTransform();
    Graphics::TranslateTransform(m_Position.m_X, m_Position.m_Y);
    Graphics::ScaleTransform(m_Scale.m_X, m_Scale.m_Y);
    Graphics::RotateTransform(0, 0, m_Rotation);
    const f32 blend = GetEasedBlend();
    for (RenderNode* node = m_Nodes; node; node = node->m_Next)
        node->m_Component->RenderNode(arg, m_Direction, m_Time, m_PreviousTime, blend, node, m_Color);
    Graphics::SetTransform(saved);
    return true;
}

bool AnimObjInstance::Serialize(ObjectSerializator* ser) {
    AppObject::Serialize(ser);
    BlockIO io(ser);
    u8 version = 0;
    if (!io.Version(2, 1, 2, &version)) return false;
    io.U16(m_Direction).U8(m_LoopMode).Bool(m_Playing);
    m_LayerMask.Serialize(io);
    io.ColorValue(m_Color).F32(m_Rotation);
    // Version 1 stored a single factor, which is used for both axes.
    if (version >= 2) {
        io.Point(m_Scale);
    } else {
        io.F32(m_Scale.m_X);
        m_Scale.m_Y = m_Scale.m_X;
    }
    io.Point(m_Position).F32(m_PlaybackSpeed).F32(m_Time);

    // The object and animation are stored by name. When loading, these four locals are overwritten
    // by the values read; when saving, they supply them.
    bool hasObj = bool(m_AnimObj);
    VekString path = hasObj ? m_AnimObj->GetName() : VekString();
    bool hasAnimation = bool(m_CurrentAnimation);
    VekString animation = hasAnimation ? m_CurrentAnimation->GetName() : VekString();
    io.OptionalString(hasObj, path).OptionalString(hasAnimation, animation);
    if (!io.Ok() || !io.Loading()) return io.Ok();

    // Binding restarts the animation with the object's default layers.
    if (hasObj) {
        AnimObj* obj = AnimObjManager::Get()->GetResource(path, true);
        SetAnimObj(obj);
        // The instance holds its own reference by now, so the one obtained from GetResource is
        // given back.
        if (obj) obj->Release();
    }
    // A blend time of 0 switches at once. If the object has no animation of that name, the default
    // chosen by the binding stays; if none was saved, that default is removed again.
    if (hasAnimation)
        PlayAnimationByName(animation, false, 0.0f);
    else
        SetAnimationImmediate(nullptr);
    return true;
}

}  // namespace Vek
