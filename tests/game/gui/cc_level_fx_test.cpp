// The crosscut's level effect instance: the rectangle it offers its polygon
// emitters, and an effect that cannot be loaded.

#include "engine/particles/effect_manager.h"
#include "game/gui/npc/kry_cc_level_fx_instance.h"
#include "tests/engine/gui/gui_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// Builds the instance directly with an effect name that yields no effect, then checks its outline
// through the polygon interface and its flags and reference count after repeated updates, so
// neither test depends on a loaded effect.
class CCLevelFx : public VekTest::GuiGraphicsTest {};

TEST_F(CCLevelFx, ItOffersItsRectangleCentredOnItsPosition) {
    struct Case {
        f32 w, h;
    };
    for (const Case& c : {Case{600, 161}, Case{0, 161}, Case{300, 0}}) {
        // The height comes before the effect name and the width after it, so swapping the two
        // still compiles.
        RefPtr<KryCCLevelFXinstance> fx(
            new KryCCLevelFXinstance(500, 300, 0, c.h, VekString("effects\\none.vek"), c.w));
        IPolyProvider* poly = VekCast<IPolyProvider>(static_cast<EffectInstanceBase*>(fx.Get()));
        ASSERT_TRUE(poly) << c.w;
        const std::vector<Point2D_f32>& p = poly->GetPolyPoints();
        ASSERT_EQ(p.size(), 4u) << c.w << " x " << c.h << ": four corners, even when two pairs coincide";
        // Corners are relative to the position, not absolute: 600 x 161 at (500, 300) starts at
        // (-300, -80.5) and runs around to (-300, 80.5).
        EXPECT_EQ(p[0], Point2D_f32(-c.w / 2, -c.h / 2));
        EXPECT_EQ(p[1], Point2D_f32(c.w / 2, -c.h / 2));
        EXPECT_EQ(p[2], Point2D_f32(c.w / 2, c.h / 2));
        EXPECT_EQ(p[3], Point2D_f32(-c.w / 2, c.h / 2));
        // The length is the full perimeter, 1522 for 600 x 161; at zero width both long sides
        // still count, giving 322.
        EXPECT_EQ(poly->GetPolyLength(), 2 * (c.w + c.h));
        EXPECT_EQ(poly->GetPolyMin(), Point2D_f32(-c.w / 2, -c.h / 2));
        EXPECT_EQ(poly->GetPolyMax(), Point2D_f32(c.w / 2, c.h / 2));
        EXPECT_EQ(poly->GetPolyMode(), IPolyProvider::kClosedOutline);
        EXPECT_EQ(fx->m_Position, Point3D_f32(500, 300, 0));
        EXPECT_EQ(fx->GetName(), "fx");
    }
}

TEST_F(CCLevelFx, WithoutItsEffectItDoesNothingAndWaitsForItsOwner) {
    RefPtr<KryCCLevelFXinstance> fx(new KryCCLevelFXinstance(0, 0, 0, 161, VekString("effects\\none.vek"), 600));
    EXPECT_FALSE(fx->GetEffect());
    const EffectInstanceBase& instance = *fx;
    EXPECT_TRUE(instance.m_Flags & EffectInstanceBase::kRemoveWhenFinished);
    // Twenty steps of 0.1 cover about two seconds, and each must return true.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(fx->Update(0.1f));
    EXPECT_FALSE(instance.m_Flags & EffectInstanceBase::kRemoveWhenEmpty) << "it does not end itself";
    // The one reference is the test's own, so updating left no extra holder behind.
    EXPECT_EQ(fx->GetRefCount(), 1);
}

}  // namespace
