// The GUI framework's reader: frame files (".proto_frm": the frame's own
// settings and its controls as object trees of every widget kind), imported
// into a frame that is then updated and drawn in the default look.

#include "engine/animation/hier_hierachy_widget.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_key_select_box.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_separator.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/gui/gui_transform_widget.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"

namespace VekFuzz {

using namespace Vek;

namespace {

// Imports the input as a frame file and, only when ImportFromFile reports success, updates and
// draws the frame. A refused input still goes through the focus reset and the file cleanup at the
// end.
void FeedFrame(const uint8_t* data, size_t size) {
    Environment::Get();
    IGUIDrawer::InstallDefaultDrawer();
    RefPtr<File> file = Environment::MemoryFile(data, size, "frames\\fuzz.proto_frm");
    {
        RefPtr<GUIFrame> frame(new GUIFrame("fuzz"));
        if (frame->ImportFromFile(0, file.Get())) {
            // State and progress are set by hand, so the imported frame is drawn as a shown one
            // without a call that opens it.
            frame->m_State = kFrameShown;
            frame->m_Progress = 1;
            DrawFrame drawing;
            // The step of 0 draws the frame before any time has passed; the next two bring the
            // total to 0.55.
            for (VekTime dt : {0.0f, 0.05f, 0.5f}) {
                frame->UpdateAt(dt, 0, 0, 0);
                frame->RenderAt(dt, 0, 0, 0, nullptr);
            }
        }
        // Focus is dropped while the frame is still held, so no widget of this input stays focused
        // when the next one is read.
        GUIWidget::SetFocusedWidget(nullptr);
    }
    Environment::Get().ClearFiles();
}

}  // namespace

// Builds a frame in code and writes it with ExportToFile, the counterpart of the import in
// FeedFrame, so the seed is in the format that reader takes.
std::vector<std::string> FrameSeeds() {
    Environment::Get();
    IGUIDrawer::InstallDefaultDrawer();
    RefPtr<GUIFrame> frame(new GUIFrame("frames\\seed.proto_frm"));
    frame->SetLabel("Seed");
    frame->m_Blur = 0.5f;
    // Puts a widget into the frame's widget group. The list, the input box and the hierarchy
    // widget are kept in pointers first because they are filled in before they are added.
    auto add = [&](GUIWidget* w) { frame->InsertObject(w, kGuiWidgets, 1); };
    add(new GUIButton("ok", 20, 200));
    add(new GUICheckbox("sound", 20, 20, 0));
    add(new GUISeparator("line", 20, 50, 0, false));
    add(new GUIInnerFrame("panel"));
    add(new GUITransformWidget("turn"));
    auto* list = new GUIListbox("list", 20, 70, 0, 160, 80);
    list->AddItem("one", "1");
    add(list);
    add(new GUIScrollbar("bar", 200, 20));
    add(new GUISlider("slider", 200, 60));
    add(new GUIProgressbar("progress", 200, 90));
    auto* box = new GUIInputbox("name", 200, 120);
    // The last two bytes are the UTF-8 form of one accented letter, so the set is five bytes long
    // but holds four characters.
    box->SetAllowedCharacters("abc\xC3\xA9");
    add(box);
    add(new GUIKeySelectBox("key", 200, 150, 0, 'K', 3, "key_", "key_any", "key_used", "key_refused"));
    add(new GUISpriteWidget("icon", "gui\\icons.png", 0, 300, 20));
    add(new GUITextWidget("note", "A note", false, nullptr, 300, 60));
    auto* hero = new HierHierachyWidget("hero");
    hero->m_HierarchyPath = "chars\\none.hie";
    hero->m_MoverName = "HierMoverIdle";
    add(hero);
    RefPtr<VectorFile> out(new VectorFile);
    frame->ExportToFile(0, out.Get());
    return {std::string(out->m_Data.begin(), out->m_Data.end())};
}

std::vector<Reader> GuiReaders() { return {{"frame", &FeedFrame, &FrameSeeds}}; }

}  // namespace VekFuzz
