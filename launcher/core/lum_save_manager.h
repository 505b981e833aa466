#pragma once
// The save slots of the current profile: games registered with a number of
// slots, each slot a folder "game_<code>\slot_<n>" in the profile's ".files"
// folder, with a marker file per game ("game_<code>.dirty") and per slot
// ("game_<code>\slot_<n>.dirty"): three little-endian s32 values.
//
// A slot's marker starts with 1 from the moment a file of the slot is opened
// for writing until every such file has been put in place whole; a marker that
// still holds 1 when the slots are set up again tells of a save that was cut
// short. Files opened for writing replace their old version whole when they
// are closed (see Vek::ReplacingFile).
//
// A save set replaces files of several slots of one game together: while it
// is open the files opened for writing wait beside their targets; its commit
// syncs them all, marks the game ("game_<code>.dirty" value 1), puts them in
// place and clears the markers. The next Reset finishes a set whose game is
// marked and removes the waiting files of a set that never got that far, so
// the slots hold either every old file or every new one.

#include "engine/core/files/disk_file.h"
#include "engine/core/files/replacing_file.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/root/singleton.h"

#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

class LumSaveManager : public Vek::Object, public Vek::Singleton<LumSaveManager> {
    VEK_DECLARE_CLASS(LumSaveManager)

    static constexpr u32 kGameMarkerValues = 4;
    static constexpr u32 kSlotMarkerValues = 3;

    struct GameEntry {
        VekString m_Code;
        s32 m_SlotCount = 0;
    };
    struct GameRecord {
        VekString m_Code;
        s32 m_Values[kGameMarkerValues] = {};
    };
    struct SlotRecord {
        s32 m_Slot = 0;
        GameRecord* m_Game = nullptr;
        VekString m_Folder;
        // [0]: 1 while a save of the slot is under way.
        s32 m_Values[kSlotMarkerValues] = {};
    };

    LumSaveManager();
    ~LumSaveManager() override;

    static LumSaveManager* Get() { return Vek::Singleton<LumSaveManager>::Get(); }
    static LumSaveManager* CreateInstance() { return Get(); }

    // A file of the slot of the current profile, opened with a C mode, without
    // a reference held; null without a current profile or when it does not
    // open. A mode without 'r' marks the slot as being saved.
    // The result tells a missing file from one that could not be opened.
    Vek::DiskFile* OpenSlotFile(const VekString& name, const char* mode, const VekString& code, s32 slot,
                                Vek::FileOpenResult* result = nullptr);
    bool RenameSlotFile(const VekString& code, s32 slot, const VekString& oldName, const VekString& newName);
    // Moves a file (or folder) of the slot that could not be used out of the
    // way of the saves, under the first free name of "<name>_failed",
    // "<name>_failed.2", ...: nothing kept aside earlier is replaced. The
    // name it took, logged; empty (logged) when it could not be moved.
    VekString KeepSlotEntryAside(const VekString& code, s32 slot, const VekString& name);
    // Removes every entry of the slot but those kept aside; the folder and
    // its marker stay.
    bool ClearSlot(const VekString& code, s32 slot);
    // A name KeepSlotEntryAside gives.
    static bool IsKeptAsideName(const VekString& name);
    bool RemoveSlotFileOrDirectory(const VekString& code, s32 slot, const VekString& name);
    // The slot's files, then its folders, by name.
    std::list<VekString> ListSlotEntries(const VekString& code, s32 slot);
    void MarkSlotAsSaveInProgress(const VekString& code, s32 slot);

    // Opens a save set of the game; false (logged) while one is open.
    bool BeginSaveSet(const VekString& code);
    // Puts the set's files in place; false, with every old file kept, when a
    // file of the set could not be opened or written, or the game could not
    // be marked. Files put in place before a failing rename stay new.
    bool CommitSaveSet();
    // Removes the set's files; the old ones stay.
    void AbandonSaveSet();
    bool IsSaveSetOpen() const { return m_Set.m_Open; }

    void RegisterGame(const VekString& code, s32 slotCount);
    // Rebuilds the records from the markers of the current profile and makes
    // the missing markers. False without a current profile or when a marker
    // could not be made. The text names the computer; it is only kept.
    bool Reset(const VekString& text);
    void LoadGameSlots(const VekString& code, s32 slotCount);
    bool EnsureAllDirtyFiles();
    bool EnsureDirtyFiles(s32 slotCount, const VekString& code);
    void ReadGameMarker(GameRecord& game);
    void ReadSlotMarker(SlotRecord& slot);

    // Whether the markers read by the last Reset tell of a save of the slot
    // that was cut short.
    bool IsSlotSaveInterrupted(const VekString& code, s32 slot) const;

    // The save manager's after-profile-change notification resets. True.
    bool OnEvent(Vek::Event& event) override;

    std::vector<GameEntry> m_Games;
    std::list<GameRecord> m_GameRecords;
    std::list<SlotRecord> m_SlotRecords;
    VekString m_ComputerName;

private:
    using SlotKey = std::pair<VekString, s32>;

    SlotRecord* FindSlot(const VekString& code, s32 slot);
    const SlotRecord* FindSlot(const VekString& code, s32 slot) const;
    bool WriteSlotMarker(const SlotKey& key, s32 inProgress);
    // A writing file of the slot is done; the last one ends the save.
    void EndSlotWrite(const SlotKey& key, bool committed);
    // After a save of the slot that ended (before its entry in m_Saving
    // goes): its marker back to 0 when this save marked it or an earlier
    // one left it marked.
    void UnmarkSlot(const SlotKey& key);
    bool CreateMarker(const VekString& path);
    // Removes the new versions of files whose writing was cut short.
    void RemoveLeftovers(const VekString& folder);
    // The same below a slot's folder on the disk, sub-folders included.
    void RemoveSlotLeftovers(const VekString& diskFolder);
    // Puts the waiting files of a committed set in place in a slot's folder.
    void FinishSlotSet(const VekString& diskFolder);
    // Finishes the set of a marked game: its marked slots get their new
    // files and every marker of the game is cleared.
    void FinishGameSet(GameRecord& game);
    bool WriteGameMarker(const VekString& code, s32 committing);
    Vek::DiskFile* OpenSetFile(const VekString& path, const char* mode, const VekString& code, s32 slot);
    Vek::DiskFile* OpenSlotFileToWrite(const VekString& path, const char* mode, const VekString& code, s32 slot);

    // Slots being saved: open writing files and whether every one so far was committed.
    struct SaveInProgress {
        s32 m_OpenFiles = 0;
        bool m_AllCommitted = true;
        // The slot's marker says a save is in progress: written before the
        // first of its files takes its place.
        bool m_Marked = false;
    };
    std::map<SlotKey, SaveInProgress> m_Saving;

    struct SaveSet {
        bool m_Open = false;
        bool m_Failed = false;
        VekString m_Code;
        std::set<s32> m_Slots;
        struct Waiting {
            VekString m_Path;  // profile-relative
            s32 m_Slot = 0;
            Vek::RefPtr<Vek::ReplacingFile> m_File;
        };
        std::vector<Waiting> m_Files;
    };
    SaveSet m_Set;
};

enum class LumFileRead { kMissing, kLoaded, kFailed };

// A progress file of the launcher's own slot ("general", 0): an object file
// whose only object is its owner, written whole or not at all. A file the
// owner refuses to read (another version) is never overwritten.
class LumLauncherFile {
public:
    explicit LumLauncherFile(const char* name) : m_Name(name) {}

    // False when nothing was written.
    bool Save(Vek::Object* owner);
    // Loads the file's data into the owner; a file of another class fails unread.
    LumFileRead Load(Vek::Object* owner);
    // Called by the owner's Serialize while loading a file it cannot read.
    void Refuse() { m_Refusing = true; }
    bool IsRefused() const { return m_Refused; }
    const char* GetName() const { return m_Name; }

    // What the save area's notifications ask of the owner: save before a
    // profile change and after every save, load after a profile change.
    enum class Action { kNone, kSave, kLoad };
    static Action ActionFor(const Vek::Event& event);

private:
    const char* m_Name;
    bool m_Refused = false;
    bool m_Refusing = false;
};

// "game_<code>\slot_<n>" and "game_<code>\slot_<n>\<name>".
VekString LumSlotPath(const VekString& code, s32 slot);
VekString LumSlotFilePath(const VekString& code, s32 slot, const VekString& name);
