/*
 * Passes the application's update and render calls on to one target object and shows that target,
 * with its two switches, as properties. The target property carries a raw pointer as void*, and
 * its text form is for reading only.
 */
#include "engine/particles/previewable_helper.h"

#include "engine/core/object/property.h"

#include <cinttypes>
#include <cstdio>

namespace Vek {

namespace {

// "IPreviewable Target": the target's name and class when it is an object,
// its address and class otherwise; set as a pointer only, never from text.
class PreviewTargetProp : public TypedValueProperty<void*> {
public:
    PreviewTargetProp() : TypedValueProperty<void*>("IPreviewable Target", 0, false, IPreviewable::StaticGetClass()) {}

    void* GetValue(Object* obj) override {
        PreviewableHelper* h = VekCast<PreviewableHelper>(obj);
        return h ? static_cast<void*>(h->GetTarget()) : nullptr;
    }
    bool SetValue(Object* obj, void* const& value) override {
        PreviewableHelper* h = VekCast<PreviewableHelper>(obj);
        if (!h) return false;
        // The void* must have been made from an IPreviewable*, as GetValue does. A pointer to
        // another base of the same object may hold a different address, which the cast back from
        // void* can't correct.
        h->SetTarget(static_cast<IPreviewable*>(value));
        return true;
    }
    VekString GetValueString(Object* obj) override {
        PreviewableHelper* h = VekCast<PreviewableHelper>(obj);
        IPreviewable* target = h ? h->GetTarget() : nullptr;
        if (!target) return "NULL Pointer";
        Class* cls = target->GetClass();
        const char* clsName = cls ? cls->GetName().c_str() : "";
        char text[512];
        // A target named "spark" of class "Effect" reads "spark (Effect)". Text beyond 511
        // characters is cut off by snprintf.
        if (Object* o = VekCast<Object>(target))
            std::snprintf(text, sizeof text, "%s (%s)", o->GetName().c_str(), clsName);
        else
            std::snprintf(text, sizeof text, "%" PRIuPTR " (%s)", reinterpret_cast<std::uintptr_t>(target), clsName);
        return text;
    }
    bool SetValueString(Object*, const VekString&) override {
        LogPointerSetFailure();
        return false;
    }
};

void RegisterHelperProps(CppClass* c) {
    using H = PreviewableHelper;
    c->AddValueProperty(new PreviewTargetProp());
    c->AddValueProperty(MakeGetSetProp<&H::GetDoUpdate, &H::SetDoUpdate>("Do Update"));
    c->AddValueProperty(MakeGetSetProp<&H::GetDoRender, &H::SetDoRender>("Do Render"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(PreviewableHelper, "PreviewableHelper",
                    ClassSpec<PreviewableHelper>().ByName().Props(&RegisterHelperProps).Base<AppObject>())

bool PreviewableHelper::Update(VekTime dt) {
    // m_DoUpdate starts false and m_DoRender true, so a new helper draws its target but doesn't
    // advance it until updating is switched on. With nothing to do the pass still returns true.
    if (m_Target && m_DoUpdate) m_Target->PreviewUpdate(dt, 0);
    return true;
}

bool PreviewableHelper::Render(VekTime frame) {
    if (m_Target && m_DoRender) m_Target->PreviewRender(frame, 0);
    return true;
}

}  // namespace Vek
