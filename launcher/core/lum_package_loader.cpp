/*
 * Mounts packages on a worker thread while drawing a waiting screen. Each LumPackageLoadingTask
 * keeps the package it mounted; LumPackageLoader holds the queue, and its Update compares the done
 * count with the total. When they match, or a task has failed, it joins the worker, notifies the
 * owner and detaches itself. Rendering uses only the backdrop and the screen size, so it does not
 * depend on how far the tasks have come.
 */
#include "launcher/core/lum_package_loader.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/files/package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "engine/platform/media/video_player.h"

#include <atomic>

const Vek::EventKind kLumPackagesLoadedEvent{"LumPackagesLoaded"};

namespace {
// Counts constructed loaders that are not yet destroyed, which includes one that has finished but
// is still referenced.
std::atomic<s32> g_LiveLoaders{0};
}  // namespace

VEK_IMPLEMENT_CLASS(LumPackageLoadingTask, "LumPackageLoadingTask",
                    Vek::ClassSpec<LumPackageLoadingTask>().Base<Vek::ITask>())
VEK_IMPLEMENT_CLASS(LumPackageLoader, "LumPackageLoader",
                    Vek::ClassSpec<LumPackageLoader>().Base<Vek::AppLoaderLayer>())

LumPackageLoadingTask::~LumPackageLoadingTask() {
    if (m_Result) m_Result->Release();
    m_Result = nullptr;
}

bool LumPackageLoadingTask::Execute() {
    // The folder-only look-up of a package that ships as an archive finds
    // nothing to add when no folder overrides it, and says nothing.
    if (!m_ArchiveFirst && !Vek::DiskUtils::IsDirectory(Vek::DiskUtils::ResolveDiskPath(m_PackageName))) return true;
    Vek::Package* package = Vek::Root::Get()->LoadPackage(m_PackageName, m_IntoMemory != 0, m_ArchiveFirst != 0);
    // The new reference is taken before the old one is released, so running the task again with
    // the same package as its result cannot drop that package in between.
    if (package) package->AddRef();
    if (m_Result) m_Result->Release();
    m_Result = package;
    return true;
}

LumPackageLoader::LumPackageLoader(Vek::Object* owner) : Vek::AppLoaderLayer("PackageLoader") {
    ++g_LiveLoaders;
    if (owner) m_Owner = owner;
    m_Error = false;
    if (Vek::Graphics::AreShadersSupported()) {
        m_PostProcess = true;
        // A shared counter, not a switch: m_PostProcess remembers that this loader raised it, so
        // that the destructor lowers it exactly when it should.
        ++Vek::Graphics::PostProcessRequests;
    }
}

LumPackageLoader::~LumPackageLoader() {
    if (m_PostProcess) --Vek::Graphics::PostProcessRequests;
    --g_LiveLoaders;
}

s32 LumPackageLoader::GetLiveCount() { return g_LiveLoaders.load(); }

void LumPackageLoader::SetBackdrop(Vek::Object* backdrop) { m_Backdrop = backdrop; }

std::vector<LumPackageLoadingTask*> LumPackageLoader::GetPackageTasks() const {
    std::vector<LumPackageLoadingTask*> tasks;
    // The task list is read under its mutex because the worker thread runs beside this call. The
    // returned pointers carry no references of their own.
    std::lock_guard<std::mutex> lock(m_TaskMutex);
    // Tasks of other kinds may share the queue; the cast gives null for them and they are skipped.
    for (Vek::ITask* task : m_Tasks)
        if (auto* p = static_cast<LumPackageLoadingTask*>(task->CastTo(LumPackageLoadingTask::StaticGetClass())))
            tasks.push_back(p);
    return tasks;
}

bool LumPackageLoader::Update(VekTime dt) {
    // An empty queue counts as finished (0 of 0), so such a loader ends at its first update. An
    // error ends the wait early, with tasks possibly still undone.
    if (GetTaskCount() != GetDoneCount() && !HasError()) return true;
    // The join comes before the owner is told, so the worker is no longer running when the owner
    // handles the event.
    if (m_SystemThread && m_Running.load()) Join();
    return OnLoadingFinished();
}

bool LumPackageLoader::OnLoadingFinished() {
    // The owner is held weakly and may have gone during the loading; the loader then just removes
    // itself.
    if (Vek::Object* owner = m_Owner.Get()) {
        Vek::Event loaded(kLumPackagesLoadedEvent, 0, this);
        owner->OnEvent(loaded);
    }
    // Done: the loader leaves every parent. The walk that updates it holds it
    // across this step and frees it afterwards.
    RemoveFromParents();
    return true;
}

// For 1920 x 1200 the band is 1080 high with its top at 60. On a wider screen such as 2560 x 1080
// it is 1440 high with its top at -180, so the picture is cropped above and below.
void LumLoadingBand(f32 width, f32 height, f32& bandHeight, f32& top) {
    bandHeight = width * 9.0f * 0.0625f;
    top = (height - bandHeight) * 0.5f;
}

bool LumPackageLoader::Render(VekTime dt) {
    Vek::Root* root = Vek::Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    f32 band = 0, top = 0;
    LumLoadingBand(w, h, band, top);

    Vek::Graphics::SetRenderMode(Vek::Graphics::kRenderMode2D);
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    Vek::Graphics::SetTexture(nullptr);
    // The whole screen is blackened first, so something definite shows even without a backdrop or
    // before its film has a picture.
    Vek::Graphics::DrawRect(0, 0, w, h, 0, 0xFF000000u);

    // A film's current picture, or a picture handed over as it stands.
    auto* video = Vek::VekCast<Vek::VekVideoPlayer2>(m_Backdrop.Get());
    // The backdrop may be a film or a bare texture; an object of another type gives null and
    // leaves the screen black.
    Vek::Texture* picture = video ? video->GetTexture() : Vek::VekCast<Vek::Texture>(m_Backdrop.Get());
    if (picture) {
        if (top > 0) {
            Vek::Graphics::SetTexture(nullptr);
            Vek::Graphics::DrawRect(0, 0, w, top, 0, 0xFF000000u);
            Vek::Graphics::DrawRect(0, top + band, w, h, 0, 0xFF000000u);
        }
        Vek::Graphics::SetTexture(picture->GetDeviceTexture());
        // Sprite 1 covers the video's picture; the whole texture without it.
        const Vek::SpriteEntry* frame = picture->GetSprite(1);
        const f32 u1 = frame ? frame->m_LeftU : 0, u2 = frame ? frame->m_RightU : 1;
        const f32 v1 = frame ? frame->m_TopV : 0, v2 = frame ? frame->m_BottomV : 1;
        Vek::Graphics::DrawRect(0, top, w, top + band, 0, 0xFFFFFFFFu, u1, v1, u2, v2);
    }
    // Requested after the drawing above and only by a loader that raised the request counter in
    // its constructor.
    if (m_PostProcess) {
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, 1.0f);
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, 1.0f);
        Vek::Graphics::SetPostProcessColor(0xFF646464u);
        Vek::Graphics::EndPostProcess();
    }
    return true;
}
