#pragma once
// The avatar windows' tests: the avatar and rank tables (row n scores
// n x 10; avatar 30 belongs to another game), the avatar manager of the
// profile, a few texts and the frame files of the avatar windows.

#include "launcher/core/lum_avatar_manager.h"
#include "tests/launcher/menu/launcher_window_fixture.h"

namespace LumTest {

class AvatarTest : public LauncherWindowTest {
protected:
    AvatarTest();
    ~AvatarTest() override;

    // "frames\avatars.proto_frm" (1200 x 1000: the tree 1200 x 841 at the
    // top, the two displays, the buttons) and "data\avatar_cap.vek".
    void AddAvatarsFrame();

    Vek::RefPtr<LumAvatarManager> m_Manager;
};

}  // namespace LumTest
