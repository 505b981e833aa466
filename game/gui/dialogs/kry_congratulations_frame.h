#pragma once
// The word to a hero that has finished the campaign: over an animated
// background and a jingle it lists what is still open for the character,
// each challenge with the steps left. Opened in the HUD by the way back to
// the select screen after the last quest; its close button ends it.

#include "engine/core/object/ref_obj.h"
#include "engine/gui/gui_frame.h"
#include "engine/particles/effect_inst_obj.h"

#include <vector>

class KryCharacter;
namespace Vek {
class GUIButton;
}

class KryGUICongratulationsFrame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryGUICongratulationsFrame)
    enum : s32 { kClose = 1001 };

    struct Challenge {
        const char* m_Key;
        s32 m_Count;
    };

    explicit KryGUICongratulationsFrame(const VekString& name = VekString("unnamed"));
    ~KryGUICongratulationsFrame() override;

    // What is still open for the character, in the frame's order; only
    // challenges with steps left.
    static std::vector<Challenge> CollectChallenges(const KryCharacter* hero);

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderBackground(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    std::vector<Challenge> m_Challenges;
    Vek::RefPtr<Vek::EffectInstObj> m_Background;
    Vek::WeakPtr<Vek::GUIButton> m_CloseButton;

private:
    void BuildRows();
    // The frame's centre on the screen, where its background effect stands.
    Vek::Point3D_f32 Centre(f32 x, f32 y) const;
};
