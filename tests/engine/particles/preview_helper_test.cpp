// The preview helper driving a previewable object.

#include "engine/core/object/property.h"
#include "engine/particles/previewable_helper.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// Counts kept apart from the preview object, so a test can read how many calls came through.
struct Calls {
    int m_Updates = 0, m_Renders = 0;
};

class PlainPreview : public IPreviewable {
public:
    void PreviewUpdate(VekTime, s32 second) override {
        ++m_Calls.m_Updates;
        // The helper is expected to pass 0 as the second argument, checked on each call here and
        // in PreviewRender.
        EXPECT_EQ(second, 0);
    }
    void PreviewRender(VekTime, s32 second) override {
        ++m_Calls.m_Renders;
        EXPECT_EQ(second, 0);
    }
    Calls m_Calls;
};

// Unlike PlainPreview this is an Object with a registered class, so the target property can show
// its name and class in place of an address.
class NamedPreview : public Object, public IPreviewable {
    VEK_DECLARE_CLASS(NamedPreview)
    NamedPreview() : Object("mesh view") {}
};

VEK_IMPLEMENT_CLASS(NamedPreview, "Test_NamedPreview", ClassSpec<NamedPreview>().Base<Object>().Base<IPreviewable>())

TEST(PreviewHelper, DrivesItsTargetBySwitch) {
    RefPtr<PreviewableHelper> h(new PreviewableHelper("h"));
    // Properties are looked up by their display name; a renamed property gives null here, and the
    // assert stops the test before it is used.
    ValueProperty* target = PreviewableHelper::StaticGetClass()->FindValueProperty("IPreviewable Target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetValueString(h.Get()), "NULL Pointer");
    EXPECT_TRUE(h->Update(0.1f));
    EXPECT_TRUE(h->Render(0));

    PlainPreview plain;
    h->SetTarget(&plain);
    EXPECT_TRUE(h->Update(0.1f));
    EXPECT_TRUE(h->Render(0));
    EXPECT_EQ(plain.m_Calls.m_Updates, 0) << "updating is off by default";
    EXPECT_EQ(plain.m_Calls.m_Renders, 1);
    ValueProperty* update = PreviewableHelper::StaticGetClass()->FindValueProperty("Do Update");
    ValueProperty* render = PreviewableHelper::StaticGetClass()->FindValueProperty("Do Render");
    ASSERT_TRUE(update && render);
    update->SetValueString(h.Get(), "1");
    render->SetValueString(h.Get(), "0");
    h->Update(0.1f);
    h->Render(0);
    // Switching both flags adds one update and no render, so each count ends at 1.
    EXPECT_EQ(plain.m_Calls.m_Updates, 1);
    EXPECT_EQ(plain.m_Calls.m_Renders, 1);
    // An address in decimal. The cast matters: the pointer is that of the IPreviewable part.
    EXPECT_EQ(target->GetValueString(h.Get()),
              std::to_string(reinterpret_cast<std::uintptr_t>(static_cast<IPreviewable*>(&plain))) + " (IPreviewable)");
    EXPECT_FALSE(target->SetValueString(h.Get(), "mesh view")) << "set as a pointer only";

    RefPtr<NamedPreview> named(new NamedPreview);
    h->SetTarget(named.Get());
    EXPECT_EQ(target->GetValueString(h.Get()), "mesh view (Test_NamedPreview)");
    // Declared after h, named is destroyed before it, so the target is cleared while the object
    // still lives.
    h->SetTarget(nullptr);
}

}  // namespace
