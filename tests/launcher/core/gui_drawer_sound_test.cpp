// The launcher look's interface sounds, played into the audio loopback device.

#include "launcher/core/lum_gui_drawer.h"
#include "tests/engine/platform/media/audio_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Vek;

// Sends the GUI event codes from -1 to 24 to a launcher drawer, one by one, and checks that a
// sound starts only for a code in the table and that the new source bears the file name listed
// there.
class LauncherSounds : public VekTest::AudioTest {};

TEST_F(LauncherSounds, OnlyTheirSixCodesPlayASound) {
    const std::map<s32, std::string> sounds = {
        {1, "sound\\btn_click.ogg"}, {5, "sound\\frm_open.ogg"},   {7, "sound\\frm_closing.ogg"},
        {8, "sound\\frm_swap.ogg"},  {17, "sound\\ttip_show.ogg"}, {19, "sound\\side_menu_open.ogg"},
    };
    for (const auto& [code, name] : sounds) AddFile(name, VekTest::EncodeOggTone(1, kRate, 0.05));
    RefPtr<LumGUIDrawer> drawer(new LumGUIDrawer());
    for (s32 code = -1; code <= 24; ++code) {
        // Counted afresh for each code, since sources started by earlier codes may still be
        // active; only the difference shows whether this one played.
        const u32 before = Manager()->GetActiveSourceCount();
        drawer->OnGuiEvent(nullptr, &code, 0, 0, 0, 0);
        const auto it = sounds.find(code);
        ASSERT_EQ(Manager()->GetActiveSourceCount(), before + (it != sounds.end() ? 1 : 0)) << code;
        if (it != sounds.end()) {
            EXPECT_EQ(Manager()->m_ActiveSources.back().second->GetName(), it->second);
        }
    }
}

}  // namespace
