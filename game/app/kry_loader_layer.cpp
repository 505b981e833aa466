#include "game/app/kry_loader_layer.h"

#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryLoaderLayer, "KryLoaderLayer", Vek::ClassSpec<KryLoaderLayer>().Base<Vek::AppLoaderLayer>())

const Vek::EventKind KryLoaderLayer::LoadingFinished{"KryLoaderLayer::LoadingFinished"};

KryLoaderLayer::KryLoaderLayer(Vek::Object* notifyTarget, Vek::Texture* picture) : Vek::AppLoaderLayer("loader") {
    if (notifyTarget) m_NotifyTarget = notifyTarget;
    m_Picture = picture;
}

KryLoaderLayer::~KryLoaderLayer() = default;

bool KryLoaderLayer::Update(VekTime dt) { return true; }

bool KryLoaderLayer::Render(VekTime dt) { return true; }

s32 KryLoaderLayer::ReleaseResourceList(const VekString& path) { return 0; }

void KryLoaderLayer::RemoveTask(Vek::ITask* task) {
    if (!task) return;
    if (m_Running.load()) {
        m_Error = true;
        Join();
    }
    std::lock_guard<std::mutex> lock(m_TaskMutex);
    m_Tasks.remove(task);
}
