#include "compat/streaming/interactive_library.h"

#include <cstring>
#include <mutex>
#include <vector>

struct interactive_module {
    std::vector<interactive_function_entry> functions;
};

namespace {

std::mutex g_TableMutex;
std::vector<interactive_function_entry> g_Table;
bool g_Installed = false;

}  // namespace

interactive_module* interactive_load_module(const char* fileName) {
    std::lock_guard<std::mutex> lock(g_TableMutex);
    if (!g_Installed || !fileName) return nullptr;
    return new interactive_module{g_Table};
}

void* interactive_find_function(interactive_module* module, const char* name) {
    if (!module || !name) return nullptr;
    for (const interactive_function_entry& e : module->functions)
        if (e.name && std::strcmp(e.name, name) == 0) return e.function;
    return nullptr;
}

void interactive_free_module(interactive_module* module) {
    delete module;
}

void interactive_install_table(const interactive_function_entry* entries, size_t count) {
    std::lock_guard<std::mutex> lock(g_TableMutex);
    g_Table.clear();
    g_Installed = entries && count > 0;
    if (g_Installed) g_Table.assign(entries, entries + count);
}
