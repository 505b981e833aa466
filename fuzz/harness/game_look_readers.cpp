// The game look's reader: frame files whose widgets carry the look's
// parameter objects (button, frame, inner frame, separator, sprite and
// widget parameters) and the game's tab strip and sectioned list, imported into a frame that the game drawer updates
// and draws, at rest and while it opens.

#include "engine/core/files/vector_file.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_separator.h"
#include "engine/gui/gui_sprite_widget.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/gui/widgets/kry_gui_tabs.h"

namespace VekFuzz {

using namespace Vek;

namespace {

// The game's drawer, made once and kept.
IGUIDrawer* GameLook() {
    static RefPtr<KryGUIDrawer> drawer(new KryGUIDrawer());
    return drawer.Get();
}

// The drawer is put in place before the frame is built or read, and the same drawer is used when
// the seeds are written. A file that fails to import skips the drawing but still reaches the
// clean-up at the end.
void FeedGameFrame(const uint8_t* data, size_t size) {
    Environment::Get();
    ScopedGUIDrawer look(GameLook());
    RefPtr<File> file = Environment::MemoryFile(data, size, "frames\\fuzz_game.proto_frm");
    {
        // The inner block drops this reference to the frame before the files it may have named are
        // cleared.
        RefPtr<GUIFrame> frame(new GUIFrame("fuzz"));
        if (frame->ImportFromFile(0, file.Get())) {
            DrawFrame drawing;
            // State and progress are set directly, so the opening look is drawn without waiting
            // for an opening to run. Each of the two pairs is stepped three times, which makes six
            // updates and six draws per imported frame.
            for (const auto& [state, progress] : {std::pair{kFrameShown, 1.0f}, std::pair{kFrameAppearing, 0.4f}}) {
                frame->m_State = state;
                frame->m_Progress = progress;
                // The zero step covers an update in which no time passes.
                for (VekTime dt : {0.0f, 0.05f, 0.5f}) {
                    frame->UpdateAt(dt, 0, 0, 0);
                    frame->RenderAt(dt, 0, 0, 0, nullptr);
                }
            }
        }
        // Focus is global to the widgets, so it is dropped while the frame still lives; otherwise
        // it could carry over into the next input.
        GUIWidget::SetFocusedWidget(nullptr);
    }
    Environment::Get().ClearFiles();
}

// Attaches a new parameter object to the widget as a child in its widget group and returns it, so
// that the caller can set its fields in the same statement.
template <class P, class W>
P* Param(W* widget) {
    auto* p = new P("style");
    widget->InsertObject(p, kGuiWidgets, 1);
    return p;
}

// Builds one frame in memory and exports it, giving the reader a file in the form that
// ImportFromFile takes.
std::vector<std::string> GameFrameSeeds() {
    Environment::Get();
    ScopedGUIDrawer look(GameLook());
    RefPtr<GUIFrame> frame(new GUIFrame("frames\\seed_game.proto_frm"));
    frame->SetSize(500, 400);
    frame->SetLabel("Seed");
    Param<KryGUIFrameParam>(frame.Get())->m_FrameStyle = 1;
    // Returns the plain widget type, which is why the tabs and the list are cast back below; the
    // casts hold because each pointer is the object just made.
    auto add = [&](GUIWidget* w) {
        frame->InsertObject(w, kGuiWidgets, 1);
        return w;
    };
    auto* mini = Param<KryGUIButtonParam>(add(new GUIButton("mini", 20, 200)));
    mini->m_ButtonType = 11;
    mini->SetProgress(0.5f);
    mini->m_Corners = 5;
    Param<KryGUIButtonParam>(add(new GUIButton("flat", 220, 200)))->m_ButtonType = 13;
    add(new GUICheckbox("sound", 20, 20, 0));
    Param<KryGUISeparatorParam>(add(new GUISeparator("line", 20, 50, 0, false)))->m_Style = 8;
    Param<KryGUIInnerFrameParam>(add(new GUIInnerFrame("panel")))->m_Style = 10;
    Param<KryGUISpriteParam>(add(new GUISpriteWidget("icon", "gui\\icons.png", 0, 300, 20)))->m_Above = true;
    Param<KryGUIWidgetParam>(add(new GUIScrollbar("bar", 200, 20)))->m_Above = true;
    auto* tabs = static_cast<KryGUITabs*>(add(new KryGUITabs("tabs")));
    tabs->AddTab("one", 101, "One");
    tabs->AddTab("two", 102, "Two")->m_Width = 80;
    auto* list = static_cast<KryGUIListBox*>(add(new KryGUIListBox("list")));
    auto* section = new KryGUIListBoxSection("rows");
    section->SetLabel("Rows");
    list->InsertObject(section, kGuiWidgets, 1);
    section->InsertObject(new KryGUIListBoxButton("row"), kGuiWidgets, 1);
    RefPtr<VectorFile> out(new VectorFile);
    frame->ExportToFile(0, out.Get());
    return {std::string(out->m_Data.begin(), out->m_Data.end())};
}

}  // namespace

std::vector<Reader> GameLookReaders() { return {{"game_frame", &FeedGameFrame, &GameFrameSeeds}}; }

}  // namespace VekFuzz
