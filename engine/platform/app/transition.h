#pragma once
// Temporary layers that hold the scene being left ("From") and the scene
// being entered ("To"), animate between them and then hand the new scene to
// their target and remove themselves.

#include "engine/core/object/app_object.h"

namespace Vek {

enum TransitionGroup : VekGroup {
    kTransitionFrom = 0,
    kTransitionTo = 1,
};

// Slides the new scene in from the left while the old one leaves to the right.
class Transition : public AppObject {
    VEK_DECLARE_CLASS(Transition)
    explicit Transition(const VekString& name, VekTime duration = 1.0f);

    // While running the scenes are updated with input blocked; the update
    // that reaches the duration hands the scenes over. Always true.
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    virtual f32 GetTime() { return m_Time; }

    // "From" children go to the "From" destination (or are released), "To"
    // children to the target, and the transition leaves the target. Without
    // a target (given or found among the parents) the "To" children stay.
    void Finish();

    f32 m_Time = 0;
    f32 m_Duration;
    AppObjectGroup m_From;
    AppObjectGroup m_To;
    // Set by the owner before the first update, or found when finishing.
    WeakPtr<Object> m_Target;
    VekGroup m_TargetGroup = VEK_GROUP_DEFAULT;
    WeakPtr<Object> m_FromDestination;
    VekGroup m_FromDestinationGroup = VEK_GROUP_DEFAULT;
    u32 m_InsertFlags = 1;

protected:
    // Updates the groups with the root's input blocked for this frame.
    void UpdateScenes(VekTime dt, bool from, bool to);
};

// Fades the old scene to black, then the new one in from black.
class FadeTransition : public Transition {
    VEK_DECLARE_CLASS(FadeTransition)
    explicit FadeTransition(const VekString& name);

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // Runs once, in the update in which the time passes the fade-out time.
    virtual void OnFadedOut() {}

    f32 m_FadeOutTime = 1.0f;
    f32 m_FadeInTime = 1.0f;
};

}  // namespace Vek
