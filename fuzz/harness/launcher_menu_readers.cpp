// The launcher windows' readers: the release notes of the changelog window.

#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "launcher/core/lum_widget_listbox.h"
#include "launcher/menu/lum_window_changelog.h"

namespace VekFuzz {

namespace {

// The file "changelog.txt" read into a window with its list.
void FeedChangelog(const uint8_t* data, size_t size) {
    Environment::Get();
    Vek::RefPtr<LumWindowChangelog> window(new LumWindowChangelog("fuzz"));
    auto* list = new LumWidgetListbox("lstChanges", 0, 0, 0, 600, 400);
    window->InsertObject(list, Vek::kGuiWidgets, 1);
    window->m_List = list;
    Vek::RefPtr<Vek::File> file = Environment::MemoryFile(data, size, "changelog.txt");
    window->LoadFromFile(file.Get());
}

std::vector<std::string> ChangelogSeeds() {
    return {"Version 1.00\n[list]\n[*]First [b]bold[/b] item\n[*]\tSecond\n[/list]\n",
            "\xEF\xBB\xBFVersion 2\r\n[list]\r\n\r\n[*]x\r\nVersion 3\r[*]open list\r"};
}

}  // namespace

std::vector<Reader> LauncherMenuReaders() { return {{"changelog", &FeedChangelog, &ChangelogSeeds}}; }

}  // namespace VekFuzz
