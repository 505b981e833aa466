#include "tests/launcher/core/launcher_fixture.h"

#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_save_manager.h"

namespace LumTest {

LauncherTest::LauncherTest() {
    Vek::Root* root = Vek::Root::Get();
    // No test asks the website (the side menu's online check) outside the machine.
    LumGetServices().m_MakerWebPage.clear();
    // Read once per process, from a file of its own.
    if (!LumModConfig::Exists()) new LumModConfig((m_Temp.Path() / "custom_settings.txt").string());
    m_Package = new VekTest::MemoryPackage;
    root->InsertObject(m_Package, Vek::kRootPackages, 0);
    m_Saves = new Vek::SaveManager;
    // Every save-area call of the launcher goes to the singleton: no other may be left.
    EXPECT_EQ(Vek::SaveManager::GetIfExists(), m_Saves);
    m_Saves->SetSaveEnabled(false);
    m_Saves->Load("Lumhaven", "NOV47", 0, true, nullptr);
    LumSaveManager* slots = LumSaveManager::Get();
    slots->m_Games = {{"general", 1}, {"kry_v2", 11}};
    slots->Reset("My Computer");
}

LauncherTest::~LauncherTest() {
    Vek::Root* root = Vek::Root::Get();
    root->RemoveObject(m_Saves, Vek::kRootUpdate);
    root->RemoveObject(m_Package, Vek::kRootPackages);
    root->m_StringTable.Clear();
    LumSaveManager::Get()->m_SlotRecords.clear();
    LumSaveManager::Get()->m_GameRecords.clear();
}

LumProfile* LauncherTest::AddProfile(const VekString& name, bool makeCurrent) {
    auto* profile = new LumProfile(name);
    m_Saves->InsertObject(profile, Vek::kSaveProfiles, 1);
    if (makeCurrent) {
        if (m_Saves->GetCurrentProfile() == profile)
            profile->SetAsActive();
        else
            m_Saves->SetCurrentProfile(profile);
    }
    return profile;
}

void LauncherTest::AddStrings(const std::string& statements) {
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    file->Write(statements.data(), u32(statements.size()));
    file->Seek(0, 0);
    Vek::Root::Get()->m_StringTable.Load(file.Get());
}

}  // namespace LumTest
