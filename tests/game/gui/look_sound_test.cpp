// The game look's interface sounds, played into the audio loopback device.

#include "game/gui/look/kry_gui_drawer_base.h"
#include "tests/engine/platform/media/audio_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Vek;

// The interface sounds are checked by counting the active sources of the audio manager around each
// event.
class LookSounds : public VekTest::AudioTest {};

TEST_F(LookSounds, TheEngineAndTheGamesCodesPlayTheirSoundsAndNoOthers) {
    const std::map<s32, std::string> sounds = {
        {0, "sound_kry\\btn_hilight.ogg"},    {1, "sound_kry\\btn_click.ogg"},     {5, "sound_kry\\frm_open.ogg"},
        {7, "sound_kry\\frm_closing.ogg"},    {8, "sound_kry\\frm_swap.ogg"},      {17, "sound_kry\\ttip_show.ogg"},
        {20, "sound_kry\\crd_ass_art.ogg"},   {21, "sound_kry\\crd_ass_itm.ogg"},  {22, "sound_kry\\crd_ass_spl.ogg"},
        {23, "sound_kry\\crd_ass_magic.ogg"}, {24, "sound_kry\\crd_ass_leg.ogg"},  {25, "sound_kry\\crd_flying.ogg"},
        {26, "sound_kry\\crd_picked.ogg"},    {27, "sound_kry\\other_click.ogg"}, {28, "sound_kry\\crd_un_assigned.ogg"},
    };
    // Every file holds the same short tone, so a sound is told apart by its name and not by what
    // is heard.
    for (const auto& [code, name] : sounds) AddFile(name, VekTest::EncodeOggTone(1, kRate, 0.05));
    RefPtr<KryGUIDrawerBase> drawer(new KryGUIDrawerBase());
    // The range runs past both ends of the map and through its gaps, such as 2 to 4 and 9 to 16,
    // where nothing may play.
    for (s32 code = -1; code <= 30; ++code) {
        // Read afresh for each code, so tones still playing from earlier codes do not disturb the
        // count.
        const u32 before = Manager()->GetActiveSourceCount();
        drawer->OnGuiEvent(nullptr, &code, 0, 0, 0, 0);
        const auto it = sounds.find(code);
        ASSERT_EQ(Manager()->GetActiveSourceCount(), before + (it != sounds.end() ? 1 : 0)) << code;
        // The newest source is at the back of the list.
        if (it != sounds.end()) EXPECT_EQ(Manager()->m_ActiveSources.back().second->GetName(), it->second);
    }
}

}  // namespace
