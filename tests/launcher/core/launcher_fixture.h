#pragma once
// A save area in a temporary folder with the launcher's slot games, the
// store layer (started on demand), string tables and data files in memory.

#include "engine/core/files/save_manager.h"
#include "launcher/core/lum_profile.h"
#include "tests/engine/platform/store_fixture.h"
#include "tests/support/memory_package.h"

#include <filesystem>

namespace LumTest {

class LauncherTest : public VekTest::StoreTest {
protected:
    // A loaded save area without profiles; the games "general" (1 slot) and
    // "kry_v2" (11 slots) are registered.
    LauncherTest();
    ~LauncherTest() override;

    // A new profile in the save area; when current its slots are set up.
    LumProfile* AddProfile(const VekString& name, bool makeCurrent = true);
    // The save area and a profile's ".files" folder.
    std::filesystem::path Area() const { return m_Temp.Path() / "data" / "Lumhaven_NOV47"; }
    std::filesystem::path Files(const VekString& profile = "alice") const { return Area() / (profile + ".files"); }
    // Adds name = "text" statements to the root's string table.
    void AddStrings(const std::string& statements);
    // A file the root's packages serve.
    void AddFile(const VekString& name, const std::string& bytes) { m_Package->Add(name, bytes); }

    Vek::SaveManager* m_Saves = nullptr;
    VekTest::MemoryPackage* m_Package = nullptr;
};

}  // namespace LumTest
