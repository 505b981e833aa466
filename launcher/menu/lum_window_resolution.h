#pragma once
// The resolution list: the display sizes the program offers, each with its
// aspect ratio, the suggested one and those it advises against marked, and
// a show-all switch. Applying a new size starts the display again at once;
// in full screen or borderless mode the confirmation then keeps or reverts
// it, in a window it is saved at once.

#include "engine/core/root/singleton.h"
#include "engine/graphics/graphics_types.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_listbox.h"

#include <list>

// A display mode's row text: "1920x1080 (16:9)", or the ratio with two
// decimals when it is none of the usual ones.
VekString LumResolutionText(u32 width, u32 height);
// 16:9, 16:10 or 4:3 at 1024 x 720 or more.
bool LumIsAdvisedResolution(u32 width, u32 height);

class LumWindowResolution : public Vek::GUIFrame, public Vek::SingletonEx<LumWindowResolution> {
    VEK_DECLARE_CLASS(LumWindowResolution)

    struct ResolutionEntry {
        VekString m_Text;
        Vek::Graphics::DisplayMode m_Mode;
    };

    // Imports "frames\resolution.proto_frm".
    explicit LumWindowResolution(const VekString& name = VekString("unnamed"));
    ~LumWindowResolution() override;

    void Setup();
    void BuildEntries();
    void FillList();
    void RefreshSelection();
    void Apply();
    void SetShowAll(bool showAll);

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool Import(u32 format, const VekString& path) override;

    Vek::WeakPtr<Vek::GUIButton> m_CancelButton;
    Vek::WeakPtr<Vek::GUIButton> m_ApplyButton;
    Vek::WeakPtr<Vek::GUIListbox> m_List;
    Vek::WeakPtr<Vek::GUICheckbox> m_ShowAll;
    // A list: the rows point at their entries' modes.
    std::list<ResolutionEntry> m_Entries;

private:
    void UpdatePadTargets();
};
