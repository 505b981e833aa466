/*
 * Registers the shared test classes under the names that formatted pointers show, and connects the
 * member groups of TwoGroupOwner to its base.
 */
#include "tests/engine/core/object/test_classes.h"

namespace VekTest {

using Vek::ClassSpec;

VEK_IMPLEMENT_CLASS(Tracked, "Test_Tracked", ClassSpec<Tracked>().ByName().Stored().Base<Vek::Object>())
VEK_IMPLEMENT_CLASS(OtherKind, "Test_OtherKind", ClassSpec<OtherKind>().ByName().Stored().Base<Vek::Object>())
VEK_IMPLEMENT_CLASS(TwoGroupOwner, "Test_TwoGroupOwner",
                    ClassSpec<TwoGroupOwner>().ByName().Stored()
                        .Base<Vek::Object>())

TwoGroupOwner::TwoGroupOwner(const VekString& name) : DynGroupHelper<Vek::Object>(name) {
    // The slot numbers matter to callers: InsertObject(child, 0) puts the child in m_All.
    SetGroupCount(2);
    SetGroup(0, &m_All);
    SetGroup(1, &m_Tracked);
}

TwoGroupOwner::~TwoGroupOwner() = default;

}  // namespace VekTest
