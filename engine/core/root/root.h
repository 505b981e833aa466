#pragma once
// The application root: log outputs, packages, resource managers, the
// objects updated every frame and the input sources, plus the input state.

#include "engine/core/files/package.h"
#include "engine/core/object/class.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/init_settings.h"
#include "engine/core/root/input_state.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"
#include "engine/core/root/singleton.h"

#include <cstdarg>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace Vek {

class ResourceManagerBase;

enum RootGroup : VekGroup {
    kRootLogOutputs = 0,
    kRootPackages = 1,
    kRootResourceManagers = 2,
    kRootUpdate = 3,
    kRootInputSources = 4,
};

enum InputEventType : s32 {
    kInputKeyDown = 0,
    kInputKeyUp = 1,
    kInputChar = 2,
    kInputCursorMove = 3,
    kInputActivation = 4,
    kInputCursorInWindow = 5,
    kInputWheel = 7,
};

class Root : public DynGroupHelper<Object>, public Singleton<Root> {
    VEK_DECLARE_CLASS(Root)

    Root();
    ~Root() override;

    static Root* Get() { return Singleton<Root>::Get(); }

    // Shutdown sequence; the memory itself goes at program exit.
    void DeleteThis() override;
    bool Update(VekTime dt) override;
    // Offers the event to the members of the update group in order; false
    // at the first refusal. A notification that rose from a member's subtree
    // (its sender is the member or below it) is not offered back to that
    // member, and an event the root is offering already, handed up to it
    // again by a member, is answered true without a second round.
    bool OnEvent(Event& event) override;
    // Log outputs change under the log mutex, so threads that log never see
    // the output group half-changed; packages under the package mutex, so
    // loader threads can look them up.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;
    s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override;

    bool VekInit(const InitSettings& settings);
    bool Close();
    void OnInputEvent(s32 type, s32 value, s32 extra);
    void NotifyFilesDropped();
    Package* LoadPackage(const VekString& name, bool memory, bool tryPackageFile);
    // A new package over the archive "<name>.pac" (archive) or over the
    // folder of that name, not mounted and no reference held yet; null when
    // there is none.
    static Package* OpenPackage(const VekString& name, bool memory, bool archive);
    // A file the caller releases once, or null.
    File* OpenFile(const VekString& path, bool warn = true);
    // Loads a string file into the root's table; -1 when it cannot be opened
    // or is empty.
    s32 LoadStringTable(const VekString& path);
    const VekString& GetString(const VekString& id) { return m_StringTable.GetString(id); }
    bool HasString(const VekString& id) const { return m_StringTable.HasString(id); }

    void Log(s32 level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // A line written kLogRepeatBurst times is held from then on: once per
    // kLogRepeatSpan frames (and when the root goes) one line tells how many
    // were held; a line that stays away a whole span starts afresh, as every
    // line does when a log output comes or goes.
    void LogV(s32 level, const char* format, va_list args);
    static constexpr u32 kLogRepeatBurst = 1000;
    static constexpr s32 kLogRepeatSpan = 600;
    void AdjustLogIndent(s32 delta);
    s32 GetLogIndent() const;

    s32 GetScreenWidth() const;
    s32 GetScreenHeight() const;
    bool IsCursorInRect(f32 left, f32 top, f32 right, f32 bottom) const;
    bool IsInputEnabled() const { return !m_Input.m_InputBlocked; }
    bool IsMouseInputActive() const { return !m_Input.m_InputBlocked && m_Input.m_PadCursorCounter == 0; }
    bool IsMainThread() const { return std::this_thread::get_id() == m_MainThreadId; }

    InputState& GetInput() { return m_Input; }
    const InitSettings& GetSettings() const { return m_Settings; }
    IStorePlatform* GetStorePlatform() const { return m_StorePlatform; }
    // The root owns the store platform and deletes it at shutdown.
    void SetStorePlatform(IStorePlatform* platform) { m_StorePlatform = platform; }
    void AddCharReceiver(ICharEventReceiver* r) { m_CharReceivers.push_back(r); }
    void RemoveCharReceiver(ICharEventReceiver* r) { m_CharReceivers.remove(r); }
    void AddActivityReceiver(IActivityEventReceiver* r) { m_ActivityReceivers.push_back(r); }
    void RemoveActivityReceiver(IActivityEventReceiver* r) { m_ActivityReceivers.remove(r); }

    f32 m_DoubleClickTimer1 = 0;
    f32 m_DoubleClickTimer2 = 0;
    // Recursive: a change of the output group may itself log.
    mutable std::recursive_mutex m_LogMutex;
    // Guards the package group against loader threads; recursive, since a
    // change of the group can release a package, which removes itself.
    mutable std::recursive_mutex m_PackageMutex;
    u8 m_Closing = 0;
    InitSettings m_Settings;
    s32 m_LogIndent = 0;
    s32 m_AppState = 2;
    s32 m_FrameCounter = 0;
    InputState m_Input;
    StringTable m_StringTable;
    std::vector<VekString> m_DroppedFiles;
    u8 m_Initialized = 0;
    u8 m_PauseWhenInactive = 1;
    u8 m_Minimized = 0;
    StdListDynGroup<Object> m_UpdateGroup;
    StdListDynGroup<LogOutput> m_LogOutputs;
    StdListDynGroup<ResourceManagerBase> m_ResourceManagers;
    StdListDynGroup<Package> m_Packages;
    StdListDynGroup<VekInputSource> m_InputSources;
    std::list<ICharEventReceiver*> m_CharReceivers;
    std::list<IActivityEventReceiver*> m_ActivityReceivers;
    u8 m_AppActive = 1;
    u8 m_CursorInWindow = 0;
    std::thread::id m_MainThreadId;

private:
    // With the package mutex held: the package of that name in the package
    // group, moved to the front, or null.
    Package* FrontLoadedPackage(const VekString& name);
    // A loaded package of that name moved to the front, or null.
    Package* FindAndMoveToFront(const VekString& name);
    // Inserts a new package at the front; when another thread loaded one of
    // that name meanwhile, that one moves to the front and the new one goes.
    Package* InsertPackageFront(Package* pkg);
    std::unique_lock<std::recursive_mutex> LockGroupOf(Object* obj, VekGroup group);
    // The members of the groups, each with a reference held, so that the
    // handlers called for them may remove any member.
    std::vector<RefPtr<Object>> HoldMembers(std::initializer_list<VekGroup> groups);

    // The lines' repeats, by text from the level tag on.
    struct LogRepeat {
        u32 m_Written = 0;
        u32 m_Held = 0;
        s32 m_SpanStart = 0;
        s32 m_LastSeen = 0;
    };
    static constexpr size_t kLogRepeatLines = 4096;
    // Whether the line just formatted is written; with the log mutex held.
    bool PassRepeat(const char* line);
    void TellHeld(const std::string& text, LogRepeat& repeat);
    // Tells the held lines whose span is over (all of them when asked) and
    // forgets the lines that stayed away a span.
    void TellHeldLines(bool all);
    void WriteLogLine(const char* line);
    // Tells every held line and starts all lines afresh.
    void ForgetRepeats();
    // "hh:mm:ss.f - ", f the frame counter's last digit: the first 12 characters.
    void StampLogLine(char* line) const;

    IStorePlatform* m_StorePlatform = nullptr;
    char m_LogLine[kLogLineSize] = {};
    std::unordered_map<std::string, LogRepeat> m_LogRepeats;
};

}  // namespace Vek
