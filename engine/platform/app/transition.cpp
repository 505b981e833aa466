/*
 * Runs two child groups against one timer and moves their children to new parents when the time is
 * up. Until then Update runs the scenes with input blocked, and Render places or shades them
 * according to m_Time. The update that reaches m_Duration calls Finish, which empties the From
 * group, hands the To group to the target and takes the transition out of it. FadeTransition
 * shares the scene update and the hand-over but has its own timing and drawing.
 */
#include "engine/platform/app/transition.h"

#include "engine/core/object/property.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/platform/app/app.h"

#include <algorithm>
#include <vector>

namespace Vek {

namespace {

void RegisterTransitionProperties(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("From", 0, kTransitionFrom, AppObject::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("To", 0, kTransitionTo, AppObject::StaticGetClass()));
}

// Progress 0..1 of part over whole, eased in and out; a finished or empty
// span counts as complete.
f32 EasedProgress(f32 part, f32 whole) {
    // The negated test also catches a NaN span, and it keeps zero out of the division.
    if (!(whole > 0)) return 1.0f;
    return EaseInOutQuad(std::clamp(part / whole, 0.0f, 1.0f));
}

// Finish moves children while it walks them, so it needs a list that does not change with the
// group.
std::vector<Object*> Snapshot(AppObjectGroup& group) {
    std::vector<Object*> out;
    group.EnumObjects(out);
    return out;
}

}  // namespace

VEK_IMPLEMENT_CLASS(Transition, "Transition",
                    ClassSpec<Transition>().ByName().Props(&RegisterTransitionProperties).Base<AppObject>())
VEK_IMPLEMENT_CLASS(FadeTransition, "FadeTransition", ClassSpec<FadeTransition>().ByName().Base<Transition>())

Transition::Transition(const VekString& name, VekTime duration) : AppObject(name), m_Duration(duration) {
    SetGroupCount(2);
    SetGroup(kTransitionFrom, &m_From);
    SetGroup(kTransitionTo, &m_To);
    m_From.m_Flags = kGroupUpdated | kGroupHoldsRefs;
    m_To.m_Flags = kGroupUpdated | kGroupHoldsRefs;
}

void Transition::UpdateScenes(VekTime dt, bool from, bool to) {
    InputState& input = Root::Get()->GetInput();
    input.BlockForFrame();
    if (to) m_To.Update(dt);
    if (from) m_From.Update(dt);
    // Ends the block here, so that it covers only these two groups and not what is updated after
    // them.
    input.m_InputBlocked = 0;
}

bool Transition::Update(VekTime dt) {
    m_Time += dt;
    if (m_Time < m_Duration) {
        UpdateScenes(dt, true, true);
        return true;
    }
    Finish();
    return true;
}

void Transition::Finish() {
    Root* root = Root::Get();
    Object* target = m_Target.Get();
    if (!target) {
        // Fallbacks in order: a parent of class App, one of class AppObject, then the parent at
        // the head of the parent list.
        target = FindParent(VekString(), App::StaticGetClass(), true);
        if (!target) target = FindParent(VekString(), AppObject::StaticGetClass(), true);
        if (!target && m_Parents) target = m_Parents->m_Parent;
        if (target)
            m_Target = target;
        else
            root->Log(kLogWarning, "VEK::Transition::Update -> Can not find object to insert TRANS_TO children...");
    }

    Object* destination = m_FromDestination.Get();
    for (Object* child : Snapshot(m_From)) {
        // Keeps the child alive through the move. Without a destination the removal may drop the
        // last other reference, and the child then ends with this one.
        RefPtr<Object> hold(child);
        if (destination) destination->InsertObject(child, m_FromDestinationGroup, m_InsertFlags);
        RemoveObject(child, VEK_GROUP_MULTIPLE);
    }
    // The From children are already gone here. The time stays past the duration, so the next
    // update calls Finish again and looks for a target once more.
    if (!target) return;
    for (Object* child : Snapshot(m_To)) {
        RefPtr<Object> hold(child);
        target->InsertObject(child, m_TargetGroup, m_InsertFlags);
        RemoveObject(child, VEK_GROUP_MULTIPLE);
    }
    // This may drop the last reference to the transition, so no member may be used afterwards;
    // both Update methods just return.
    target->RemoveObject(this, VEK_GROUP_MULTIPLE);
}

bool Transition::Render(VekTime dt) {
    Root* root = Root::Get();
    const s32 w = root->GetScreenWidth(), h = root->GetScreenHeight();
    const f32 e = EasedProgress(m_Time, m_Duration);
    const GfxMatrix saved = Graphics::GetTransform();
    const ClipRect screen{0, 0, f32(w), f32(h)};

    // The two scenes share a moving edge: at a width of 800 and e = 0.25 the new one is drawn at
    // -600 and the old one at 200.
    Graphics::TranslateTransform(f32(s32((e - 1.0f) * f32(w))), 0);
    Graphics::SetClipRect(&screen);
    m_To.RenderAll(dt);

    // Back to the caller's matrix, so the second offset is not applied on top of the first.
    Graphics::SetTransform(saved);
    Graphics::TranslateTransform(f32(s32(f32(w) * e)), 0);
    Graphics::SetClipRect(&screen);
    m_From.RenderAll(dt);

    Graphics::SetTransform(saved);
    return true;
}

// 2.0 is the sum of the default fade-out and fade-in times. Whoever changes either must set
// m_Duration as well, since it alone decides when Update finishes.
FadeTransition::FadeTransition(const VekString& name) : Transition(name, 2.0f) {}

bool FadeTransition::Update(VekTime dt) {
    const f32 previous = m_Time;
    m_Time += dt;
    // True only in the update that crosses the fade-out time, such as a step from 0.98 to 1.01. It
    // stands before the finish test, so one long step over the whole duration still makes the
    // call.
    if (previous < m_FadeOutTime && m_FadeOutTime <= m_Time) OnFadedOut();
    if (m_Time >= m_Duration) {
        Finish();
        return true;
    }
    // The old scene stops once the picture is black, while the new one already runs before it can
    // be seen.
    UpdateScenes(dt, m_Time < m_FadeOutTime, true);
    return true;
}

bool FadeTransition::Render(VekTime dt) {
    if (m_Time >= m_Duration) return true;
    Graphics::SetRenderMode(Graphics::kRenderMode2D);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    f32 black;
    if (m_Time < m_FadeOutTime) {
        m_From.RenderAll(dt);
        black = EasedProgress(m_Time, m_FadeOutTime);
    } else {
        m_To.RenderAll(dt);
        black = 1.0f - EasedProgress(m_Time - m_FadeOutTime, m_FadeInTime);
    }
    // Halfway through either fade black is 0.5, which gives an alpha of 127.
    const u32 alpha = u32(black * 255.0f);
    Graphics::FillScreen(false, 0.0f, alpha << 24);
    return true;
}

}  // namespace Vek
