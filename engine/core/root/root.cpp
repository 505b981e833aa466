/*
 * Keeps five member groups and carries the application through start, frames and shutdown. VekInit
 * starts the modules through the hook table, Update then drives input sources and groups once per
 * frame, and DeleteThis takes everything but the log outputs apart before the destructor ends
 * those too. Events go to the update group, platform input goes through OnInputEvent into m_Input,
 * and file requests walk the packages from front to back. Log lines are stamped, checked for
 * repeats and written under the log mutex. The package mutex covers lookups from loader threads,
 * and both mutexes are recursive because these methods call each other while holding them.
 */
#include "engine/core/root/root.h"

#include "engine/core/files/cpp_package.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/folder_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/object/property.h"
#include "engine/core/resources/resource_manager_base.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

namespace Vek {

namespace {

// The indices here are the ones the constructor hands to SetGroup, so a new group needs an entry
// in both places and a higher count in SetGroupCount.
void RegisterRootProperties(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Log Outputs", 0, kRootLogOutputs, LogOutput::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Packages", 0, kRootPackages, Package::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Resource Managers", 0, kRootResourceManagers,
                                          ResourceManagerBase::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Update", 0, kRootUpdate, Object::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Input Sources", 0, kRootInputSources, VekInputSource::StaticGetClass()));
}

// Indexed by the clamped level, 0 to 4. Each tag must stay exactly four characters long, since
// LogV copies four bytes and starts the message right behind them.
const char* const kLevelTags[] = {" E. ", " W. ", " I. ", " D. ", " Y. "};

}  // namespace

VEK_IMPLEMENT_CLASS(Root, "Root", ClassSpec<Root>().Props(&RegisterRootProperties).Base<Object>())

RootHooks& GetRootHooks() {
    // Constructed on the first call, so a module that fills its slots during static initialization
    // finds the table ready, whatever the order of the translation units.
    static RootHooks hooks;
    return hooks;
}

Root::Root() : DynGroupHelper<Object>(VekString("Root")) {
    SetGroupCount(5);
    SetGroup(kRootLogOutputs, &m_LogOutputs);
    SetGroup(kRootPackages, &m_Packages);
    SetGroup(kRootResourceManagers, &m_ResourceManagers);
    SetGroup(kRootUpdate, &m_UpdateGroup);
    SetGroup(kRootInputSources, &m_InputSources);
    m_LogOutputs.m_Flags = kGroupHoldsRefs;
    m_Packages.m_Flags = kGroupHoldsRefs;
    m_ResourceManagers.m_Flags = kGroupUpdated | kGroupHoldsRefs;
    m_UpdateGroup.m_Flags = kGroupUpdated | kGroupHoldsRefs;
    m_InputSources.m_Flags = kGroupUpdated | kGroupHoldsRefs;
    m_Input.Reset();
    // IsMainThread compares against this, so the thread that constructs the root counts as the
    // main thread.
    m_MainThreadId = std::this_thread::get_id();
    AddRef();
}

Root::~Root() {
    // Held counts have to be written while the outputs are still in their group; after the Clear
    // below a line reaches only stderr.
    TellHeldLines(true);
    Log(kLogInfo, "Vek::Root::~Root -> Destroying log outputs");
    {
        std::lock_guard<std::recursive_mutex> lock(m_LogMutex);
        m_LogOutputs.Clear(this, kRootLogOutputs);
    }
    // DeleteThis sets the pointer to null after its own delete, so this one has an effect only
    // when that shutdown did not run or a platform was set after it.
    delete m_StorePlatform;
    m_StorePlatform = nullptr;
    ReleaseGroups(true);
}

// The order matters: updated objects go first, then the managers, then the packages, and the audio
// and shutdown hooks run last. The log outputs stay until the destructor, so every step here can
// still log.
void Root::DeleteThis() {
    LogScope scope(kLogInfo, "Vek::Root::DeleteThis()");
    m_UpdateGroup.Clear(this, kRootUpdate);
    m_CharReceivers.clear();

    // Works on a copy because RemoveObject below changes the group. Higher release orders go first
    // and the stable sort keeps group order among equals: orders 1, 3, 3, 2 are handled as 3, 3,
    // 2, 1.
    std::vector<ResourceManagerBase*> managers(m_ResourceManagers.begin(), m_ResourceManagers.end());
    std::stable_sort(managers.begin(), managers.end(), [](ResourceManagerBase* a, ResourceManagerBase* b) {
        return a->GetReleaseOrder() > b->GetReleaseOrder();
    });
    for (ResourceManagerBase* m : managers) {
        if (GetRootHooks().m_DeleteManagerPreview) GetRootHooks().m_DeleteManagerPreview(m);
        Event shutdown(kShutdownEvent, 0, this);
        m->OnEvent(shutdown);
    }
    // A second loop, so that every manager has handled the shutdown event before the first one
    // leaves the group.
    for (ResourceManagerBase* m : managers) RemoveObject(m, kRootResourceManagers);
    {
        std::lock_guard<std::recursive_mutex> lock(m_PackageMutex);
        m_Packages.Clear(this, kRootPackages);
    }
    m_InputSources.Clear(this, kRootInputSources);
    // Takes out managers that joined the group after the copy above was made.
    m_ResourceManagers.Clear(this, kRootResourceManagers);

    delete m_StorePlatform;
    m_StorePlatform = nullptr;
    if (GetRootHooks().m_AudioShutdown) GetRootHooks().m_AudioShutdown();
    if (GetRootHooks().m_Shutdown) GetRootHooks().m_Shutdown();
}

bool Root::VekInit(const InitSettings& settings) {
    RootHooks& hooks = GetRootHooks();
    if (!m_Initialized) {
        // Mounted before any hook runs, so the modules can already open files from it while they
        // start.
        InsertPackageFront(new CppPackage("_cpp_res_package"));
        LogScope scope(kLogInfo, "Vek::Root::VekInit");
        if (hooks.m_RegisterCoreScripts) hooks.m_RegisterCoreScripts();
        m_Settings = settings;
        bool ok = hooks.m_WindowInit ? hooks.m_WindowInit(m_Settings) : true;
        // The hook call stands left of "&& ok" so that it runs even after an earlier failure. If
        // the window hook fails and graphics succeeds, ok stays false and audio is still started.
        ok = (hooks.m_GraphicsInit ? hooks.m_GraphicsInit(m_Settings) : true) && ok;
        ok = (hooks.m_AudioInit ? hooks.m_AudioInit() : true) && ok;
        // Set whatever ok says: a call after a failed first one takes the reinitializing path
        // below.
        m_Initialized = 1;
        return ok;
    }
    LogScope scope(kLogInfo, "Vek::Root::VekInit -> reinitializing VEK with new settings");
    // The hooks get a copy, and m_Settings takes it over only after all of them succeeded. After a
    // failure GetSettings still reports the previous settings.
    InitSettings next = settings;
    if (hooks.m_GraphicsReInit && !hooks.m_GraphicsReInit(next))
        return LogFailure(kLogError, "Vek::Root::VekInit -> Graphics::ReInit failed");
    if (hooks.m_WindowReInit && !hooks.m_WindowReInit(next))
        return LogFailure(kLogError, "Vek::Root::VekInit -> WindowSystem::ReInit failed");
    if (hooks.m_AudioReInit && !hooks.m_AudioReInit(next))
        return LogFailure(kLogError, "Vek::Root::VekInit -> Audio::ReInit failed");
    m_Settings = next;
    return true;
}

bool Root::Close() {
    LogScope scope(kLogInfo, "Vek::Root::Close");
    // Set before the hook runs, so code called from it can already see that the application is
    // closing.
    m_Closing = 1;
    return GetRootHooks().m_Close ? GetRootHooks().m_Close() : true;
}

bool Root::Update(VekTime dt) {
    // A paused frame leaves before the counter moves, so double-click timers and the log's repeat
    // spans, which count frames, stand still as well.
    if (m_PauseWhenInactive && (!m_AppActive || m_Minimized)) return true;
    ++m_FrameCounter;
    if (m_FrameCounter % kLogRepeatSpan == 0) TellHeldLines(false);
    // The first source whose Poll returns true ends the round, so the order in the group decides
    // which source wins.
    for (VekInputSource* src : m_InputSources)
        if (src->Poll()) break;
    // Limits what one long frame can advance: after a stall of 2 seconds, timers and members move
    // on by 0.25.
    dt = std::min(dt, 0.25f);
    m_DoubleClickTimer1 = std::max(0.0f, m_DoubleClickTimer1 - dt);
    m_DoubleClickTimer2 = std::max(0.0f, m_DoubleClickTimer2 - dt);
    if (m_StorePlatform) m_StorePlatform->Update(dt);
    DynGroupHelper<Object>::Update(dt);
    // Comes after the group update, so members see this frame's input before the input state
    // closes the frame.
    m_Input.EndFrame(dt, GetScreenWidth(), GetScreenHeight());
    // What loading read from the archives leaves the process once it is over.
    PacMapping::DropPagesWhenQuiet();
    return true;
}

// Log outputs change under the log mutex, packages under the package mutex
// (chosen by group as well as by class: an object in its destructor no longer
// casts to its class).
std::unique_lock<std::recursive_mutex> Root::LockGroupOf(Object* obj, VekGroup group) {
    // The lock is moved out to the caller and lasts as long as the caller's variable. The class
    // test matters when the group is not named, as in a RemoveObject call with the default
    // VEK_GROUP_MULTIPLE. Other objects get an empty lock that owns no mutex.
    if (group == kRootLogOutputs || VekCast<LogOutput>(obj)) return std::unique_lock(m_LogMutex);
    if (group == kRootPackages || VekCast<Package>(obj)) return std::unique_lock(m_PackageMutex);
    return {};
}

VekGroup Root::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    auto lock = LockGroupOf(obj, group);
    // Runs before the insertion, so pending counts go to the outputs that saw the lines, and the
    // new output starts with an empty repeat table.
    if (group == kRootLogOutputs) ForgetRepeats();
    return DynGroupHelper<Object>::InsertObject(obj, group, flags, param);
}

s32 Root::RemoveObject(Object* obj, VekGroup group) {
    auto lock = LockGroupOf(obj, group);
    // Runs before the removal, so the departing output still receives the counts of lines held
    // back from it.
    if (group == kRootLogOutputs) ForgetRepeats();
    return DynGroupHelper<Object>::RemoveObject(obj, group);
}

void Root::ForgetRepeats() {
    // Telling comes before clearing, or the held counts would be lost. The caller must hold the
    // log mutex, because the clear below takes no lock itself.
    TellHeldLines(true);
    m_LogRepeats.clear();
}

std::vector<RefPtr<Object>> Root::HoldMembers(std::initializer_list<VekGroup> groups) {
    std::vector<RefPtr<Object>> held;
    for (VekGroup g : groups) {
        // Lives for one pass of the loop: the raw package pointers become counted references while
        // it is held, and it is released before any handler runs.
        std::unique_lock<std::recursive_mutex> lock(m_PackageMutex, std::defer_lock);
        if (g == kRootPackages) lock.lock();
        std::vector<Object*> members;
        EnumObjects(g, members);
        held.insert(held.end(), members.begin(), members.end());
    }
    return held;
}

namespace {

// The events each thread's OnEvent calls are offering, with their roots.
thread_local std::vector<std::pair<const Root*, const Event*>> t_EventsOffered;

// The sender and its ancestors below the root; bounded, so a damaged tree
// that links back to itself ends the walk.
std::vector<const Object*> SenderAndAncestors(Object* sender, const Object* root) {
    std::vector<const Object*> found;
    if (!sender) return found;
    found.push_back(sender);
    // The vector is both result and work queue, hence the index: push_back may move the elements.
    // An object can have several parents, and each is added once. For a button in a panel in a
    // window under the root, the result is button, panel, window.
    for (size_t i = 0; i < found.size() && found.size() < 10000; ++i)
        for (ParentLink* l = found[i]->GetParentLinks(); l; l = l->m_Next)
            if (l->m_Parent != root && std::find(found.begin(), found.end(), l->m_Parent) == found.end())
                found.push_back(l->m_Parent);
    return found;
}

}  // namespace

bool Root::OnEvent(Event& event) {
    // A member that hands every event on to its parents (a widget) passes
    // the root's own offer back up: that round is already running.
    const std::pair<const Root*, const Event*> offer(this, &event);
    if (std::find(t_EventsOffered.begin(), t_EventsOffered.end(), offer) != t_EventsOffered.end()) return true;
    // Collected before the first offer, since handlers may move or detach the sender during the
    // round.
    const std::vector<const Object*> source = SenderAndAncestors(event.m_Sender, this);
    t_EventsOffered.push_back(offer);
    bool accepted = true;
    // A handler may remove itself or another member: members removed by an
    // earlier handler are passed over.
    for (const RefPtr<Object>& o : HoldMembers({kRootUpdate})) {
        if (!o->IsPlacedIn(this, kRootUpdate) || std::find(source.begin(), source.end(), o.Get()) != source.end())
            continue;
        if (!o->OnEvent(event)) {
            accepted = false;
            break;
        }
    }
    // Offers are compared by address. An entry left behind would make a later event at the same
    // address look as if it were already running, and it would be answered without reaching
    // anyone.
    t_EventsOffered.erase(std::find(t_EventsOffered.begin(), t_EventsOffered.end(), offer));
    return accepted;
}

void Root::OnInputEvent(s32 type, s32 value, s32 extra) {
    switch (type) {
    case kInputKeyDown: {
        if (value < 0 || !m_Input.TakesPress(u32(value))) return;
        m_Input.PressKey(u32(value));
        m_Input.m_PadInput = 0;
        // The first click arms the timer for 0.3 seconds; a second one within that time presses
        // the pseudo key and disarms it. With clicks at 0.0, 0.2 and 0.4 seconds, the second is a
        // double click and the third only arms the timer again.
        auto doubleClick = [this](f32& timer, u32 pseudoKey) {
            if (timer > 0) {
                m_Input.m_Keys[pseudoKey] |= kKeyDown | kKeyPressed;
                timer = 0;
            } else {
                timer = 0.3f;
            }
        };
        if (value == VK_LBUTTON) doubleClick(m_DoubleClickTimer1, VK_DOUBLECLICK_L);
        if (value == VK_RBUTTON) doubleClick(m_DoubleClickTimer2, VK_DOUBLECLICK_R);
        return;
    }
    case kInputKeyUp: {
        if (value < 0 || u32(value) >= kKeyCount) return;
        m_Input.ReleaseKey(u32(value));
        // The pseudo key has no key-up message of its own, so it is let go together with its
        // button, and only if a double click had set it.
        if (value == VK_LBUTTON && (m_Input.m_Keys[VK_DOUBLECLICK_L] & kKeyDown)) m_Input.ReleaseKey(VK_DOUBLECLICK_L);
        if (value == VK_RBUTTON && (m_Input.m_Keys[VK_DOUBLECLICK_R] & kKeyDown)) m_Input.ReleaseKey(VK_DOUBLECLICK_R);
        return;
    }
    case kInputChar:
        // A receiver may end another one (a text box whose Enter closes a
        // window): receivers that left the list meanwhile are passed over.
        for (ICharEventReceiver* r : std::list<ICharEventReceiver*>(m_CharReceivers)) {
            if (std::find(m_CharReceivers.begin(), m_CharReceivers.end(), r) == m_CharReceivers.end()) continue;
            // A receiver that returns false keeps the character from those after it.
            if (!r->OnChar(u32(value))) break;
        }
        return;
    case kInputCursorMove: {
        // Compared with the last reported position, not with m_CursorX, because the cursor hook
        // below takes its arguments by reference and may change them. A repeated report of the
        // same position leaves m_PadInput alone.
        if (value == m_Input.m_LastCursorX && extra == m_Input.m_LastCursorY) return;
        m_Input.m_CursorX = m_Input.m_LastCursorX = value;
        m_Input.m_CursorY = m_Input.m_LastCursorY = extra;
        m_Input.m_PadInput = 0;
        if (GetRootHooks().m_Cursor) GetRootHooks().m_Cursor(m_Input.m_CursorX, m_Input.m_CursorY);
        return;
    }
    case kInputActivation: {
        Log(kLogInfo, "Vek::Root::App activated... %d", value);
        bool active = value > 0;
        if (active != bool(m_AppActive)) {
            // Activation alone does not resume a minimized application: with m_Minimized set and
            // m_PauseWhenInactive on, paused stays true and the hook, which expects "running",
            // gets false.
            bool paused = (!active || m_Minimized) && m_PauseWhenInactive;
            if (GetRootHooks().m_Pause) GetRootHooks().m_Pause(!paused);
            if (GetRootHooks().m_Activation) GetRootHooks().m_Activation(active);
            m_AppActive = active ? 1 : 0;
            for (IActivityEventReceiver* r : std::list<IActivityEventReceiver*>(m_ActivityReceivers))
                if (!r->OnActivityChanged(active)) break;
        }
        // Key-up messages may go to another window once focus is lost, so every key still down is
        // turned into a released one here. Otherwise it would stay down after the return.
        if (!m_AppActive)
            for (u8& k : m_Input.m_Keys)
                if (k & kKeyDown) k = kKeyReleased;
        return;
    }
    case kInputCursorInWindow:
        m_CursorInWindow = value > 0 ? 1 : 0;
        return;
    case kInputWheel:
        m_Input.m_PadInput = 0;
        // Adds up, since several wheel messages may arrive within one frame.
        m_Input.m_WheelDelta += f32(value);
        return;
    default:
        return;
    }
}

void Root::NotifyFilesDropped() {
    for (const RefPtr<Object>& o : HoldMembers({kRootLogOutputs, kRootPackages, kRootResourceManagers, kRootUpdate})) {
        // A handler called earlier in this loop may have removed the member; the held reference
        // keeps it alive but it is passed over.
        if (o->GetGroupOfParent(this) == VEK_GROUP_NONE) continue;
        // A fresh event for each member, so nothing one handler changes in it reaches the next.
        // The answers are ignored: a refusal does not stop the round.
        Event ev(kFilesDroppedEvent, -1, this);
        o->OnEvent(ev);
    }
}

// Loader threads load packages while the main thread changes the root's
// groups: only the package group is searched, and only under its mutex. A
// move to the front reorders the group in place, so no reference count of a
// package is touched off the main thread.
Package* Root::FrontLoadedPackage(const VekString& name) {
    auto& members = m_Packages.Members();
    auto it = std::find_if(members.begin(), members.end(), [&](Package* p) { return p->GetName() == name; });
    if (it == members.end()) return nullptr;
    // The position decides which file wins: OpenFile asks from the front, so the package requested
    // last hides files of the same path in the others.
    members.splice(members.begin(), members, it);
    return members.front();
}

Package* Root::FindAndMoveToFront(const VekString& name) {
    std::lock_guard<std::recursive_mutex> lock(m_PackageMutex);
    return FrontLoadedPackage(name);
}

Package* Root::InsertPackageFront(Package* pkg) {
    std::lock_guard<std::recursive_mutex> lock(m_PackageMutex);
    // Looked up again because the package was opened outside the mutex. If two threads open the
    // same archive, the first one inserts its package and the second finds it here, drops its own
    // and returns the first. Callers must go on with the returned pointer.
    if (Package* loaded = FrontLoadedPackage(pkg->GetName())) {
        pkg->Release();  // never claimed, so this deletes it
        return loaded;
    }
    InsertObject(pkg, kRootPackages, 0);
    return pkg;
}

Package* Root::OpenPackage(const VekString& name, bool memory, bool archive) {
    if (archive) {
        const VekString pacPath = name + ".pac";
        if (!DiskUtils::IsRegularFile(DiskUtils::ResolveDiskPath(pacPath))) return nullptr;
        // The memory choice concerns archives only; a folder package below is the same either way.
        return memory ? static_cast<Package*>(new PacMemPackage(pacPath)) : new PacPackage(pacPath);
    }
    return DiskUtils::IsDirectory(DiskUtils::ResolveDiskPath(name)) ? new FolderPackage(name) : nullptr;
}

// Tries, in order, the mounted archive, the archive on disk, the mounted folder and the folder on
// disk. For "data" that means "data.pac" before "data", so an archive takes precedence over a
// folder of the same name.
Package* Root::LoadPackage(const VekString& name, bool memory, bool tryPackageFile) {
    if (tryPackageFile) {
        VekString pacPath = name + ".pac";
        if (Package* loaded = FindAndMoveToFront(pacPath)) return loaded;
        // Read outside the mutex: a memory package reads its whole archive.
        if (Package* made = OpenPackage(name, memory, true)) {
            Package* pkg = InsertPackageFront(made);
            // Only the caller whose package really went in reports it; one that lost the race
            // stays silent.
            if (pkg == made)
                Log(kLogInfo, memory ? "Root::LoadPackage(%s) -> Memory pack added" : "Root::LoadPackage(%s) -> Pack added",
                    pacPath.c_str());
            return pkg;
        }
    }
    if (Package* loaded = FindAndMoveToFront(name)) return loaded;
    if (Package* made = OpenPackage(name, memory, false)) {
        Package* pkg = InsertPackageFront(made);
        if (pkg == made) Log(kLogInfo, "Root::LoadPackage(%s) -> Folder package added", name.c_str());
        return pkg;
    }
    if (tryPackageFile)
        Log(kLogWarning, "Root::LoadPackage(%s) -> Neither folder nor pack found", name.c_str());
    else
        Log(kLogWarning, "Root::LoadPackage(%s) -> Folder not found", name.c_str());
    return nullptr;
}

File* Root::OpenFile(const VekString& path, bool warn) {
    // Held for the whole walk so that no package leaves the list meanwhile. Logging below takes
    // the log mutex on top, which fixes the order: package mutex first, log mutex second. A
    // LogOutput::Write that opened a file through the root would take them the other way round and
    // could deadlock with another thread.
    std::lock_guard<std::recursive_mutex> lock(m_PackageMutex);
    for (Package* pkg : m_Packages) {
        if (File* f = pkg->OpenFile(path)) {
            Log(kLogInfo, "VEK::Root->File Opened: %s", path.c_str());
            return f;
        }
    }
    if (warn) Log(kLogWarning, "Vek::Root::OpenFile -> Could not open file %s in any package", path.c_str());
    return nullptr;
}

s32 Root::LoadStringTable(const VekString& path) {
    File* file = OpenFile(path, true);
    if (!file) return -1;
    s32 count = m_StringTable.Load(file);
    file->Release();
    return count;
}

void Root::Log(s32 level, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    LogV(level, format, ap);
    va_end(ap);
}

void Root::LogV(s32 level, const char* format, va_list args) {
    // All lines go through the one application root, whichever root logs.
    Root* app = Singleton<Root>::GetIfExists();
    if (app && app != this) {
        app->LogV(level, format, args);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_LogMutex);
    char* line = m_LogLine;
    StampLogLine(line);
    const char* tag = kLevelTags[std::clamp(level, 0, 4)];
    // The stamp ends in a space at index 12, which the tag's leading space replaces, along with
    // the terminator at 13. A line thus reads "09:05:07.3 - I. text", with the message or its
    // indent from index 16.
    std::memcpy(line + 12, tag, 4);
    size_t pos = 16;
    // Capped so that pos reaches kLogLineSize - 1 at most, which leaves vsnprintf room for the
    // terminator even at an extreme indent.
    size_t indent = size_t(std::clamp(m_LogIndent, 0, s32(kLogLineSize - 1 - pos)));
    std::memset(line + pos, ' ', indent);
    pos += indent;
    std::vsnprintf(line + pos, kLogLineSize - pos, format, args);
    line[kLogLineSize - 1] = 0;
    if (PassRepeat(line)) WriteLogLine(line);
}

void Root::StampLogLine(char* line) const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The double modulo keeps the digit between 0 and 9 for a negative counter too: -3 gives 7. A
    // minus sign would shift the fixed columns that the tag and the repeat text rely on.
    std::snprintf(line, kLogLineSize, "%02d:%02d:%02d.%d - ", local.tm_hour, local.tm_min, local.tm_sec,
                  ((m_FrameCounter % 10) + 10) % 10);
}

void Root::WriteLogLine(const char* line) {
    // Called with the log mutex held, which keeps the output group unchanged during the walk.
    for (LogOutput* out : m_LogOutputs) out->Write(line);
    std::fprintf(stderr, "%s\n", line);
}

bool Root::PassRepeat(const char* line) {
    // The time stamp is not the line's text.
    std::string text(line + 12);
    const s32 frame = m_FrameCounter;
    auto it = m_LogRepeats.find(text);
    if (it == m_LogRepeats.end()) {
        // When the table is full, entries with nothing held make room; the others stay because
        // their count is still to be told. If that frees nothing, the new line is written without
        // being tracked.
        if (m_LogRepeats.size() >= kLogRepeatLines)
            std::erase_if(m_LogRepeats, [](auto& e) { return !e.second.m_Held; });
        if (m_LogRepeats.size() < kLogRepeatLines) m_LogRepeats.emplace(std::move(text), LogRepeat{1, 0, frame, frame});
        return true;
    }
    LogRepeat& r = it->second;
    if (frame - r.m_LastSeen >= kLogRepeatSpan) {
        TellHeld(it->first, r);
        // Starts at zero written because the code below counts the present line, while a new entry
        // above starts at one.
        r = LogRepeat{0, 0, frame, frame};
    }
    r.m_LastSeen = frame;
    // Of 1500 equal lines in one frame, 1000 are written and 500 are held.
    if (r.m_Written < kLogRepeatBurst) {
        ++r.m_Written;
        return true;
    }
    ++r.m_Held;
    if (frame - r.m_SpanStart >= kLogRepeatSpan) TellHeld(it->first, r);
    return false;
}

void Root::TellHeld(const std::string& text, LogRepeat& repeat) {
    if (repeat.m_Held) {
        // Needs its own buffer: when called from PassRepeat, m_LogLine still holds the line that
        // LogV is about to write.
        char told[kLogLineSize];
        StampLogLine(told);
        // The 48 characters kept free cover the 12 of the stamp, up to 29 for the suffix with a
        // ten-digit count, and the terminator, so a long text is cut but the count is not.
        std::snprintf(told + 12, kLogLineSize - 12, "%.*s (held %u more times)", s32(kLogLineSize - 48), text.c_str(),
                      repeat.m_Held);
        WriteLogLine(told);
    }
    // m_Written is left as it is, so a line that keeps coming stays held and only its count
    // appears once per span.
    repeat.m_Held = 0;
    repeat.m_SpanStart = m_FrameCounter;
}

void Root::TellHeldLines(bool all) {
    std::lock_guard<std::recursive_mutex> lock(m_LogMutex);
    const s32 frame = m_FrameCounter;
    for (auto& [text, r] : m_LogRepeats)
        if (all || frame - r.m_SpanStart >= kLogRepeatSpan) TellHeld(text, r);
    // Loses no counts: a line with held repeats was last seen at or after its span start, so if it
    // has been away a whole span, the loop above has just told it.
    std::erase_if(m_LogRepeats, [frame](auto& e) { return frame - e.second.m_LastSeen >= kLogRepeatSpan; });
}

void Root::AdjustLogIndent(s32 delta) {
    Root* app = Singleton<Root>::GetIfExists();
    if (app && app != this) return app->AdjustLogIndent(delta);
    std::lock_guard<std::recursive_mutex> lock(m_LogMutex);
    // Surplus decreases stop at the left edge: an indent of 1 changed by -3 becomes 0.
    m_LogIndent = std::max(0, m_LogIndent + delta);
}

s32 Root::GetLogIndent() const {
    std::lock_guard<std::recursive_mutex> lock(m_LogMutex);
    return m_LogIndent;
}

s32 Root::GetScreenWidth() const {
    // A logical width of zero stands for "same as the window": 0 with a window width of 1280 gives
    // 1280. Width and height are decided separately.
    return m_Settings.m_LogicalWidth ? m_Settings.m_LogicalWidth : m_Settings.m_WindowWidth;
}

s32 Root::GetScreenHeight() const {
    return m_Settings.m_LogicalHeight ? m_Settings.m_LogicalHeight : m_Settings.m_WindowHeight;
}

bool Root::IsCursorInRect(f32 left, f32 top, f32 right, f32 bottom) const {
    if (m_Input.m_InputBlocked || !m_CursorInWindow) return false;
    f32 x = f32(m_Input.m_CursorX), y = f32(m_Input.m_CursorY);
    // All four edges belong to the rectangle, so a cursor at x = 100 is inside both 0 to 100 and
    // 100 to 200.
    return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace Vek
