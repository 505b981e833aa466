// The launcher's readers: its settings over the registry file, its progress
// files (achievements, avatars), object files read into their owner, and its
// message box's frame file with the launcher's widgets in it, drawn in the
// launcher's look. (Its mod configuration is a string table and its slot
// markers are fixed-size arrays, which the core's readers cover.)

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_separator.h"
#include "engine/gui/gui_slider.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"
#include "game/bot/kry_game_bot_options.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_param_object.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_settings.h"
#include "launcher/core/lum_widget_listbox.h"

namespace VekFuzz {

namespace {

void FeedSettings(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    const std::string path = env.WriteFile("registry.xml", data, size);
    {
        LumSettings settings(path);
        // The chat bot's options, from the settings' network section.
        KryGameBotOptions::LoadFromSettings();
    }
    env.Clean();
}

}  // namespace

// The owners, made once: each input is read into one of them as the
// launcher's file does (a file of another class is not read).
Vek::Object* ProgressOwner(uint8_t which) {
    static LumAchievManager* achievements = new LumAchievManager;
    static LumAvatarManager* avatars = new LumAvatarManager;
    return which % 2 ? static_cast<Vek::Object*>(avatars) : achievements;
}

namespace {

// The first byte picks the owner: 0 achievements, 1 avatars.
void FeedProgress(const uint8_t* data, size_t size) {
    Environment::Get();
    if (size == 0) return;
    Vek::Object* owner = ProgressOwner(data[0]);
    Vek::RefPtr<Vek::File> file = Environment::MemoryFile(data + 1, size - 1, "achievements.dat");
    Vek::BasicSerializator ser(file.Get(), false);
    if (ser.GetLoadHierarchyRootClass() == owner->GetClass()) ser.LoadHierarchy(owner, false, false);
}

}  // namespace

namespace {

constexpr const char* kMessageBoxFrame = "frames\\msgbox.proto_frm";

// The launcher's look over a skin of 260 sprites of differing sizes, made
// once and current while a launcher frame is read.
LumGUIDrawer* LauncherLook() {
    static LumGUIDrawer* drawer = [] {
        auto* skin = new Vek::Texture("textures\\launcher_gui.tex");
        skin->CreateEmpty(1024, 1024);
        for (u32 n = 1; n < 260; ++n) {
            const s32 x = s32(n % 32) * 32, y = s32(n / 32) * 32;
            skin->AddSprite(x, y, x + 12 + s32(n * 7 % 9), y + 8 + s32(n * 5 % 7), s32(n % 5), s32(n % 3));
        }
        Vek::TextureManager::Get()->InsertObject(skin);
        auto* look = new LumGUIDrawer();
        Vek::IGUIDrawer::Register(look);
        return look;
    }();
    return drawer;
}

Vek::GUIButton* StyledButton(const char* name, f32 x, f32 y, s32 type) {
    auto* button = new Vek::GUIButton(name, x, y, 0, 0, 1, true, false, 160, 40);
    auto* style = new LumGUIParamObject("style");
    style->m_ButtonType = type;
    button->InsertObject(style, Vek::kGuiWidgets, 1);
    return button;
}

// The message box made from the file, set up with both buttons, then updated
// and drawn in the launcher's look.
void FeedLauncherFrame(const uint8_t* data, size_t size) {
    Environment& env = Environment::Get();
    Vek::ScopedGUIDrawer look(LauncherLook());
    env.SetFile(kMessageBoxFrame, data, size);
    {
        Vek::RefPtr<LumMessageBox> box(new LumMessageBox("fuzz"));
        box->Setup(nullptr, "message", kLumMessageBoxOkButton | kLumMessageBoxCancelButton, 0, false);
        box->m_State = Vek::kFrameShown;
        box->m_Progress = 1;
        {
            DrawFrame drawing;
            for (VekTime dt : {0.0f, 0.05f, 0.5f}) {
                box->UpdateAt(dt, 0, 0, 0);
                box->RenderAt(dt, 0, 0, 0, nullptr);
            }
        }
        Vek::GUIWidget::SetFocusedWidget(nullptr);
    }
    env.ClearFiles();
}

// A message box's frame with every look of the launcher in it.
std::vector<std::string> LauncherFrameSeeds() {
    Environment::Get();
    Vek::ScopedGUIDrawer look(LauncherLook());
    Vek::RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame("msgbox"));
    frame->SetSize(600, 400);
    auto add = [&](Vek::GUIWidget* w) { frame->InsertObject(w, Vek::kGuiWidgets, 1); };
    add(new Vek::GUITextWidget("lblMsg", "", false, nullptr, 20, 20));
    add(StyledButton("btnOk", 380, 320, 2));
    add(StyledButton("btnCancel", 40, 320, 4));
    add(StyledButton("close", 560, 10, 5));
    add(new Vek::GUICheckbox("remember", 20, 240, 0));
    add(new Vek::GUISeparator("line", 20, 230, 0, false, 300, 10));
    auto* list = new Vek::GUIListbox("list", 320, 20, 0, 200, 100);
    list->AddItem("one", "1");
    add(list);
    add(new LumWidgetListbox("rows", 20, 120, 0, 250, 100));
    auto* slider = new Vek::GUISlider("volume", 320, 150, 0, 200, 20);
    slider->m_Vertical = false;
    add(slider);
    auto* bar = new Vek::GUIProgressbar("load", 320, 190, 0, 200, 20);
    bar->m_Vertical = false;
    bar->SetProgress(4);
    add(bar);
    auto* box = new Vek::GUIInputbox("name", 320, 240, 0, 200, 40);
    box->m_MultipleLines = true;
    add(box);
    Vek::RefPtr<Vek::VectorFile> out(new Vek::VectorFile);
    frame->ExportToFile(0, out.Get());
    return {std::string(out->m_Data.begin(), out->m_Data.end())};
}

}  // namespace

std::vector<Reader> LauncherReaders() {
    return {{"settings", &FeedSettings, &SettingsSeeds},
            {"progress", &FeedProgress, &ProgressSeeds},
            {"launcher_frame", &FeedLauncherFrame, &LauncherFrameSeeds}};
}

}  // namespace VekFuzz
