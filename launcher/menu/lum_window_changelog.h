#pragma once
// The release notes in a scrolling window, read from "changelog.txt" of the
// working folder. The file is UTF-8 text (a byte order mark at the start is
// skipped with a warning) of version blocks:
//
//   Version <title>      the first line that begins with "Version"
//   [list]               opens the block's items; the rest of the line is ignored
//   [*] <text>           an item; blanks after "[*]" are dropped,
//                        "[b]" / "[/b]" become light grey / the item's colour
//   [/list]              ends the block
//
// Lines before a block's header and between the header and "[list]" are
// ignored; any other line inside the list is an item error. The list holds
// for block n the header "ver_%03d", the items "ver_%03d_%03d" and the
// spacer "ver_%03d_foot".

#include "engine/core/types.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"

#include <vector>

class LumWidgetListbox;

class LumWindowChangelog : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowChangelog)
    static constexpr s32 kExitEvent = 10;
    // The longest file read; a longer one is refused.
    static constexpr s32 kMaxFileSize = 4 << 20;

    // Imports "frames\window_changelog.proto_frm" and finds "btnExit" and
    // "lstChanges"; the frame is centred and gets a pad layer of its own.
    explicit LumWindowChangelog(const VekString& name = VekString("unnamed"));
    ~LumWindowChangelog() override;

    // Fills the list from the file on disk. False always.
    bool LoadFile(const VekString& path);
    // The same from an open file (read from its start).
    void LoadFromFile(Vek::File* file);
    // Exit button top right, the list below the title.
    void Relayout();
    void SetSize(f32 width, f32 height) override;
    void SetupPadNavigation();

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void Close(bool force) override { Vek::GUIFrame::Close(force); }

    // The item text with the bold markup turned into colour changes.
    static VekString ReplaceBoldMarkup(const VekString& text);
    // The lines of the text (LF, CR LF or a lone CR end a line).
    static std::vector<VekString> SplitLines(const VekString& text);

    Vek::WeakPtr<Vek::GUIButton> m_ExitButton;
    Vek::WeakPtr<LumWidgetListbox> m_List;
    Vek::PadEmuLayer* m_PadNavigation = nullptr;

private:
    // One block from line `next` on; false when no header follows.
    bool ParseVersionBlock(const std::vector<VekString>& lines, size_t& next, s32 block);
    Vek::GUIWidget* CreateTextItem(const VekString& name, const VekString& text, s32 font, u32 color, f32 x, f32 y,
                                   f32 margin, bool wrap);
};
