/*
 * Works through a list of tasks, either on a worker thread begun by StartLoading or one per Update
 * in step mode, and draws the share done as a bar. m_TaskMutex guards the list, while the atomic
 * count and error flag carry progress between the threads. Tasks stay in the list after they have
 * run, so its size remains the total that the done count is compared with. A failed task ends the
 * load just as completion does.
 */
#include "engine/platform/app/app_loader_layer.h"

#include "engine/core/files/decoded_files.h"
#include "engine/core/files/file.h"
#include "engine/core/resources/res_list_parser.h"
#include "engine/core/resources/resource_task.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_files.h"
#include "engine/platform/app/crash_handlers.h"
#include "engine/platform/media/sound.h"

#include <chrono>
#include <iterator>
#include <thread>

namespace Vek {

VEK_IMPLEMENT_CLASS(AppLoaderLayer, "AppLoaderLayer", ClassSpec<AppLoaderLayer>().Base<AppObject>())

AppLoaderLayer::AppLoaderLayer(const VekString& name) : AppObject(name) {}

AppLoaderLayer::~AppLoaderLayer() {
    // Destroyed by one of its own tasks, the worker cannot wait for itself;
    // the thread part detaches it then.
    const bool onWorker = m_SystemThread && m_SystemThread->get_id() == std::this_thread::get_id();
    // Run tests m_Error before it executes a task, so Join waits for one task at most and not for
    // the rest of the list.
    if (m_Running.load() && !onWorker) {
        m_Error = true;
        Join();
    }
    std::lock_guard<std::mutex> lock(m_TaskMutex);
    for (ITask* task : m_Tasks)
        if (task->IsOwnedByQueue()) delete task;
    m_Tasks.clear();
}

u32 AppLoaderLayer::LoadResourceList(const VekString& path) {
    if (File* file = Root::Get()->OpenFile(path, true)) {
        std::list<ITask*> tasks;
        ResListParser::ParseResourceList(file, kResourceLoad, &tasks);
        file->Release();
        // The file is parsed into a local list first, so the lock is held only for the splice,
        // which moves the nodes without copying. The lock must end with this block: GetTaskCount
        // takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_TaskMutex);
        m_Tasks.splice(m_Tasks.end(), tasks);
    }
    return GetTaskCount();
}

// The tasks are parsed only to learn the class and path of what they would load. None is executed,
// and all are deleted here because they never enter m_Tasks.
void AppLoaderLayer::PrepareResourceList(const VekString& path) {
    if (!DecodedFiles::IsOpen()) return;
    File* file = DecodedFiles::OpenFile(path);
    if (!file) return;
    std::list<ITask*> tasks;
    ResListParser::ParseResourceList(file, kResourceLoad, &tasks);
    file->Release();
    for (ITask* task : tasks) {
        if (auto* load = dynamic_cast<ResourceTask*>(task); load && load->m_Class) {
            if (load->m_Class->IsKindOf(Texture::StaticGetClass()))
                PrepareTextureFiles(load->m_Path);
            else if (load->m_Class->IsKindOf(Sound::StaticGetClass()))
                Sound::PrepareFile(load->m_Path);
        }
        delete task;
    }
}

u32 AppLoaderLayer::AddTask(ITask* task) {
    std::lock_guard<std::mutex> lock(m_TaskMutex);
    if (task) m_Tasks.push_back(task);
    return u32(m_Tasks.size());
}

u32 AppLoaderLayer::GetTaskCount() const {
    std::lock_guard<std::mutex> lock(m_TaskMutex);
    return u32(m_Tasks.size());
}

ITask* AppLoaderLayer::TaskAt(u32 position) const {
    std::lock_guard<std::mutex> lock(m_TaskMutex);
    if (position >= m_Tasks.size()) return nullptr;
    return *std::next(m_Tasks.begin(), position);
}

void AppLoaderLayer::StartLoading(bool flag) {
    m_FirstOption = flag ? 1 : 0;
    // Step mode must be off before the worker starts, or Update would execute tasks from the same
    // list on the main thread.
    m_StepMode = 0;
    if (flag) m_SecondOption = 0;
    Start();
}

void AppLoaderLayer::Run() {
    // Signal stacks belong to a thread, so the worker has to make this call itself; the
    // process-wide handlers are left alone.
    InstallCrashHandlers(false, true);
    m_DoneCount = 0;
    std::list<ITask*>::iterator it;
    {
        std::lock_guard<std::mutex> lock(m_TaskMutex);
        it = m_Tasks.begin();
    }
    for (;;) {
        ITask* task;
        {
            // Only the step through the list is locked. Execute runs outside the lock, so
            // GetTaskCount and the progress bar do not wait for a long task.
            std::lock_guard<std::mutex> lock(m_TaskMutex);
            if (it == m_Tasks.end()) break;
            task = *it++;
        }
        if (m_Error.load()) break;
        if (!task->Execute()) {
            m_Error = true;
            break;
        }
        ++m_DoneCount;
    }
    { std::lock_guard<std::mutex> lock(m_EndMutex); }
    // Taking and dropping m_EndMutex first closes a gap: without it the signal could fall between
    // the test in AwaitEnd and its sleep, and the waiter would sleep out its full time.
    m_Ended.notify_all();
}

bool AppLoaderLayer::AwaitEnd(u32 milliseconds) {
    if (HasEnded()) return true;
    if (m_StepMode || !m_Running.load()) return false;
    // The worker counts its last task before it locks to signal.
    std::unique_lock<std::mutex> lock(m_EndMutex);
    // HasEnded takes m_TaskMutex while m_EndMutex is held. That cannot deadlock with Run, which
    // has released m_TaskMutex before it locks m_EndMutex.
    return m_Ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return HasEnded(); });
}

void AppLoaderLayer::StepTask() {
    if (!m_StepMode || m_Error.load()) return;
    ITask* task = TaskAt(m_StepPosition);
    if (!task) return;
    if (task->Execute()) {
        ++m_DoneCount;
        ++m_StepPosition;
    } else {
        m_Error = true;
    }
}

// An error counts as ended too, so the click also leads to OnLoadingFinished after a failed load.
// A worker still marked as running is joined first.
bool AppLoaderLayer::Update(VekTime dt) {
    StepTask();
    if (!HasEnded()) return true;
    if (!Root::Get()->GetInput().IsKeyPressed(VK_LBUTTON)) return true;
    if (m_SystemThread && m_Running.load()) Join();
    return OnLoadingFinished();
}

bool AppLoaderLayer::Render(VekTime dt) {
    Root* root = Root::Get();
    const s32 w = root->GetScreenWidth(), h = root->GetScreenHeight();
    Graphics::Clear(false, 0.0f, 0xFF000000u);

    const f32 left = f32(w) * 0.25f;
    const f32 right = f32((w / 4) * 3);
    const f32 top = f32((h / 4) * 3);
    const f32 bottom = f32(h / 4) * 3.2f;
    const u32 tasks = GetTaskCount(), done = GetDoneCount();
    // At 1280 by 720 the bar spans x 320 to 960, so 3 of 12 tasks fill it to 480. An empty list
    // gives a full bar and avoids dividing by zero.
    const f32 fillRight = tasks ? left + (right - left) * f32(done) / f32(tasks) : right;

    Graphics::SetTexture(nullptr);
    Graphics::DrawRect(left, top, right, bottom, 0.0f, 0xFF808080u);
    Graphics::DrawRect(left, top, fillRight, bottom, 0.0f, done == tasks ? 0xFFFFFFFFu : 0xFFE1E1E1u);
    return true;
}

}  // namespace Vek
