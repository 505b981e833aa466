/*
 * Builds the surroundings a launcher menu test runs in and takes them down again, on top of the
 * look fixture. SetUp registers a memory package with the root, sets the screen size and points
 * the menu's sound hook at a recorder that appends names to a list, which TakeSounds hands over
 * and empties. A test then calls AddStrings and UseProfile for what its menu needs and drives it
 * with Run or Step. TearDown undoes this before the base class takes down its own part.
 */
#include "tests/launcher/menu/menu_fixture.h"

#include "engine/core/files/save_manager.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/platform/media/video_manager.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/menu/lum_main_menu.h"
#include "launcher/menu/lum_menu_common.h"
#include "tests/engine/gui/gui_test_support.h"

namespace LumTest {

namespace {
std::vector<std::string> g_Sounds;
void RecordSound(const char* name) { g_Sounds.emplace_back(name); }
}  // namespace

int MenuTest::s_GameStarts = 0;

void MenuTest::SetUp() {
    LookTest::SetUp();
    m_HadVideos = Vek::VideoManager::GetIfExists() != nullptr;
    Vek::Root* root = Vek::Root::Get();
    if (!LumModConfig::Exists()) new LumModConfig((m_Temp.Path() / "custom_settings.txt").string());
    m_Package = new VekTest::MemoryPackage;
    root->InsertObject(m_Package, Vek::kRootPackages, 0);
    SetScreen(1920, 1080);
    root->m_CursorInWindow = 1;
    LumMenuSoundObserver = &RecordSound;
    g_Sounds.clear();
    s_GameStarts = 0;
    LumMainMenu::s_PadTargetClock = 0;
    // No test asks the website (the side menu's online check) outside the machine.
    LumGetServices().m_MakerWebPage.clear();
}

void MenuTest::TearDown() {
    Vek::Root* root = Vek::Root::Get();
    // A save manager that was there before the test outlives it, so it must let go of this test's
    // profile before m_Profile is dropped.
    if (Vek::SaveManager* saves = Vek::SaveManager::GetIfExists()) saves->m_CurrentProfile = nullptr;
    if (m_MadeSaves) root->RemoveObject(m_MadeSaves, Vek::kRootUpdate);
    m_MadeSaves = nullptr;
    m_Profile = nullptr;
    root->RemoveObject(m_Package, Vek::kRootPackages);
    root->m_StringTable.Clear();
    LumMenuSoundObserver = nullptr;
    // The films' manager a test's menu made goes with it: a later test's
    // logo glints wait on films while it is there.
    if (!m_HadVideos) delete Vek::VideoManager::GetIfExists();
    LookTest::TearDown();
}

void MenuTest::SetScreen(s32 width, s32 height) {
    Vek::InitSettings& s = Vek::Root::Get()->m_Settings;
    s.m_WindowWidth = width;
    s.m_WindowHeight = height;
    s.m_LogicalWidth = s.m_LogicalHeight = 0;
}

void MenuTest::AddStrings(const std::string& statements) {
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    file->Write(statements.data(), u32(statements.size()));
    // Writing leaves the position at the end; Load has to read from the start.
    file->Seek(0, 0);
    Vek::Root::Get()->m_StringTable.Load(file.Get());
}

LumProfile* MenuTest::UseProfile(const VekString& name, bool played) {
    m_Profile = new LumProfile(name);
    m_Profile->m_PlayedThisGame = played;
    // A save manager made here goes with the test.
    if (!Vek::SaveManager::GetIfExists()) m_MadeSaves = new Vek::SaveManager;
    Vek::SaveManager::GetIfExists()->m_CurrentProfile = m_Profile.Get();
    return m_Profile.Get();
}

void MenuTest::Step(Vek::AppObject* object, f32 dt) {
    Vek::RefPtr<Vek::AppObject> held(object);
    object->Update(dt);
    VekTest::EndFrame();
}

void MenuTest::Run(Vek::AppObject* object, f32 seconds, f32 dt) {
    // The small slack absorbs rounding in the summed floats: 0.5 seconds at 0.1 gives five steps,
    // not a sixth.
    for (f32 t = 0; t < seconds - 1e-4f; t += dt) Step(object, dt);
}

std::vector<std::string> MenuTest::TakeSounds() {
    std::vector<std::string> out;
    out.swap(g_Sounds);
    return out;
}

}  // namespace LumTest
