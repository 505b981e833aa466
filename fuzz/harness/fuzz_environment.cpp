/*
 * Builds the process-wide state the readers run in: a scratch folder named after the process id, a
 * package of in-memory files in the root, and a renderer on the recording system. The constructor
 * does all of this on the first Get, filling the file-level package pointer, font and image that
 * the other methods use, so an Environment must exist before a file is set or cleared. A DrawFrame
 * then brackets one frame and drops its recording at the end.
 */
#include "fuzz/harness/fuzz_environment.h"

#include "fuzz/harness/fuzz_seeds.h"

#include "compat/d3d/recording_device.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state.h"
#include "tests/support/memory_package.h"
#include "tests/support/test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace VekFuzz {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

GfxSystem* CreateRecordingSystem() { return new GfxRecordingSystem(); }

std::string g_Font;
std::string g_Image;

bool EndsWith(const std::string& s, const char* end) {
    const size_t n = std::strlen(end);
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

class FuzzPackage : public VekTest::MemoryPackage {
public:
    Vek::File* OpenFile(const VekString& name) override {
        // A file set by a reader wins over the stand-by image, which answers only a miss. The
        // endings are compared with case, so ".PNG" gets null.
        if (Vek::File* f = VekTest::MemoryPackage::OpenFile(name)) return f;
        if (!EndsWith(name, ".png") && !EndsWith(name, ".tga")) return nullptr;
        Add(name, g_Image);
        Vek::File* f = VekTest::MemoryPackage::OpenFile(name);
        // The image's entry lasts for one open only; otherwise each made-up name in an input would
        // stay in the package until ClearFiles.
        m_Files.erase(name);
        return f;
    }
};

FuzzPackage* g_Package = nullptr;

}  // namespace

Environment& Environment::Get() {
    static Environment environment;
    return environment;
}

Environment::Environment() {
    // The 0 leaves a driver already chosen in the environment alone, while XDG_DATA_HOME below is
    // always replaced, so that saves land beside the scratch folder.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const char* shm = "/dev/shm";
    fs::path base = fs::is_directory(shm) ? fs::path(shm) : fs::temp_directory_path();
    m_Folder = (base / ("vek_fuzz_" + std::to_string(getpid()))).string();
    fs::create_directories(m_Folder);
    setenv("XDG_DATA_HOME", (m_Folder + "_data").c_str(), 1);
    fs::create_directories(m_Folder + "_data");

    Vek::Root* root = Vek::Root::Get();
    // Filled before the package enters the root, because OpenFile answers image names from it.
    g_Image = SeedImage(kImageWidth, kImageHeight);
    g_Package = new FuzzPackage;
    root->InsertObject(g_Package, Vek::kRootPackages);
    g_Font = VekTest::ReadFileBytes(kFontFile);
    g_Package->Add(kFontPath, g_Font);

    GfxSetCreateSystemOverride(&CreateRecordingSystem);
    Vek::InitSettings settings;
    settings.m_WindowWidth = 320;
    settings.m_WindowHeight = 240;
    settings.m_DisplayMode = Vek::kDisplayWindowed;
    settings.m_VSync = 0;
    settings.m_DepthBuffer = 0;
    root->m_Settings = settings;
    Vek::DX8Graphics::Init(settings);
}

Environment::~Environment() {
    std::error_code ec;
    // The error_code overloads report a failed removal instead of throwing out of the destructor.
    fs::remove_all(m_Folder, ec);
    fs::remove_all(m_Folder + "_data", ec);
}

void Environment::SetFile(const std::string& path, const uint8_t* data, size_t size) {
    g_Package->Add(path, std::string(reinterpret_cast<const char*>(data), size));
}

void Environment::SetFile(const std::string& path, const std::string& bytes) { g_Package->Add(path, bytes); }

void Environment::ClearFiles() {
    // The font is added once, in the constructor, so erasing it here would lose it for the rest of
    // the process.
    std::erase_if(g_Package->m_Files, [](const auto& file) { return file.first != kFontPath; });
}

Vek::RefPtr<Vek::File> Environment::MemoryFile(const uint8_t* data, size_t size, const char* name) {
    Vek::RefPtr<Vek::File> file(Vek::MemoryFile::CreateReadOnly(data, s32(size)));
    file->SetName(name);
    return file;
}

std::string Environment::WriteFile(const std::string& name, const uint8_t* data, size_t size) const {
    const std::string path = m_Folder + "/" + name;
    // The stream closes on return, so the bytes are on disk before the caller opens the path. No
    // subfolder is created for the name.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

void Environment::Clean() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_Folder, ec)) fs::remove_all(entry.path(), ec);
    for (const auto& entry : fs::directory_iterator(m_Folder + "_data", ec)) fs::remove_all(entry.path(), ec);
}

void Environment::ForgetDrawing() {
    // The cast relies on the override set in the constructor, which makes the recording system the
    // source of the device.
    if (auto* device = static_cast<GfxRecordingDevice*>(Vek::Graphics::GetState().m_Device)) {
        device->ClearCalls();
        device->m_Draws.clear();
    }
}

std::string Environment::SaveFolder() const { return m_Folder + "_data/fuzz_area"; }

DrawFrame::DrawFrame() {
    m_Began = Vek::Graphics::BeginRendering();
    Vek::Graphics::SetRenderMode(Vek::Graphics::kRenderMode2D);
    Vek::Graphics::SetBlendMode(1);
}

DrawFrame::~DrawFrame() {
    // The queued batch has to go out while the frame is open, and the recording is dropped last
    // because both calls can add to it.
    Vek::Graphics::FlushBatch();
    if (m_Began) Vek::Graphics::EndRendering();
    Environment::ForgetDrawing();
}

}  // namespace VekFuzz
