#pragma once
// The per-user save area below <user data folder>/<family>_<product>[/<user id>]:
//
//   general.dat             string current profile name, u32 kept value
//   <name>.profile          object file of a profile, with the CRC trailer
//   <name>.files/           the profile's own files
//   <name>.setting          object file of a settings object
//   <name>.profile.backup,  <name>.files.backup      written by BackupProfile
//   <name>.profile.corrupted[.n], <name>.files.corrupted[.n]   damaged profiles
//
// Every file the manager writes replaces the old one whole or not at all.

#include "engine/core/files/disk_file.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/object/dyn_group_helper.h"
#include "engine/core/root/singleton.h"

#include <list>

namespace Vek {

class ReplacingFile;

// What opening a saved file came to: a file that is not there differs from
// one that is there and could not be opened (unreadable, or a folder in its
// place), which must never be taken for absent.
enum class FileOpenResult : u8 { kOpened, kMissing, kFailed };

enum SaveManagerGroup : VekGroup {
    kSaveProfiles = 0,
    kSaveSettings = 1,
    kSaveObservers = 2,
};

class SaveManager : public DynGroupHelper<Object>, public Singleton<SaveManager> {
    VEK_DECLARE_CLASS(SaveManager)

    // Sent to the observers with m_Param 1 and the manager as sender.
    static const EventKind ProfileChangingEvent;
    static const EventKind ProfileChangedEvent;
    static const EventKind SavedEvent;

    // Named "SaveManager", placed in the root's default group.
    SaveManager();
    ~SaveManager() override;

    static SaveManager* Get() { return Singleton<SaveManager>::Get(); }

    // $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    static VekString GetRoamingFolder();
    // <roaming folder>/<family>_<product>, plus /<userId> when one is given;
    // creates nothing.
    static VekString MakeSavePath(const VekString& family, const VekString& product, const char* userId);
    // The same path with its missing folders created; empty when the words do
    // not make folder names.
    static VekString CreateSavePath(const char* family, const char* product, const char* userId);
    // Asks the system to write every file below the folder (pattern "*.*":
    // every file) to the disk.
    static void FlushFilesToDisk(const VekString& folder, const VekString& pattern);
    // Whether the name can become a file name of the save area: not empty, no
    // path separator, no "..", no NUL or other control character. A refused
    // name logs an error that names the operation.
    static bool IsValidFileName(const VekString& name, const char* operation);

    // Saves first while saving is enabled.
    void DeleteThis() override;
    // Refuses null, a name a profile already has and (except for observers)
    // a name that cannot be a file name. Profiles get their ".files" folder.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;
    // Afterwards the first profile is current; a removed profile's files go.
    s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override;

    // With family and product the save root is made anew, else the previous
    // one is reused; then everything below it is loaded.
    void Load(const char* family, const char* product, s32 unused = 0, bool loadSettings = true,
              const char* userId = nullptr);
    void LoadEverything(bool loadSettings);
    // Writes general.dat, then every profile and every settings object, and
    // sends the saved event. Stops when general.dat cannot be written; false
    // when any file could not be written (the others are still written).
    bool Save();

    void SetCurrentProfile(Object* profile);
    Object* GetCurrentProfile() const { return m_CurrentProfile; }
    bool IsProfileNameFree(const VekString& name);

    // Files directly below the root; the caller releases the file.
    DiskFile* OpenFile(const VekString& relativePath, const char* mode);
    bool RemoveFile(const VekString& relativePath);
    void ListFiles(std::list<VekString>& out);

    // Files of the current profile, in <root>/<profile>.files; relative paths
    // may use backslashes. The file comes without a reference held.
    void ListProfileFiles(std::list<VekString>& out, const VekString& subFolder);
    void ListProfileDirectories(std::list<VekString>& out, const VekString& subFolder);
    DiskFile* OpenProfileFile(const VekString& relativePath, const char* mode, FileOpenResult* result = nullptr);
    // An entry of the current profile's folder (a file or a folder) exists.
    bool ProfileEntryExists(const VekString& relativePath) const;
    // A new version of the file that replaces it whole when it is committed
    // (see ReplacingFile); null on the same failures as OpenProfileFile. The
    // file comes without a reference held.
    ReplacingFile* OpenProfileFileToReplace(const VekString& relativePath);
    bool RenameProfileFile(const VekString& oldPath, const VekString& newPath);
    // oldName null: the current profile.
    bool RenameProfile(const VekString& newName, const char* oldName, bool overwrite);
    bool RemoveProfileFiles(const char* file, const char* profileName);
    // Copies the profile file and its folder to their ".backup" names; the
    // profile itself is never moved.
    bool BackupProfile(Object* profile);

    bool CheckSourceDestDirectory(const char* source, const char* destination, bool keepDestination);
    bool DuplicateGlobalDirectory(const char* source, const char* destination);
    bool RenameGlobalDirectory(const char* destination, const char* source);
    bool GlobalDirectoryExists(const char* name);

    const VekString& GetSavePath() const { return m_SaveRoot; }
    s32 GetFailedProfileCount() const { return m_FailedProfiles; }
    u32 GetKeptValue() const { return m_KeptValue; }
    bool IsSaveEnabled() const { return m_SaveEnabled != 0; }
    void SetSaveEnabled(bool enabled) { m_SaveEnabled = enabled ? 1 : 0; }

    s32 m_FailedProfiles = 0;
    Object* m_CurrentProfile = nullptr;
    VekString m_SaveRoot;
    u32 m_KeptValue = 0;
    u8 m_SaveEnabled = 1;
    StdListDynGroup<Object> m_Profiles;
    StdListDynGroup<Object> m_Settings;
    StdListDynGroup<Object> m_Observers;

private:
    bool HasUsableRoot() const;
    // <root>/<relative path with "/" for "\">; empty without a usable root.
    VekString RootPath(const VekString& relativePath) const;
    // <root>/<current profile>.files/<relative path>; empty without a current profile.
    VekString ProfilePath(const VekString& relativePath) const;
    // Creates the folder above the file; on failure tells the user and logs.
    bool CreateFolderOf(const VekString& path);
    void ListProfileEntries(std::list<VekString>& out, const VekString& subFolder, bool directories);
    void Notify(const EventKind& kind);
    Object* FirstProfile();
    void LoadProfile(const VekString& path, const VekString& name);
    void LoadSetting(const VekString& path, const VekString& name);
    void LoadGeneral();
    bool MoveAside(const VekString& path, const VekString& folder);
    bool SaveObject(DiskUtils::StagedFiles& staged, Object* obj, const char* extension, bool withCrc);
    bool TransferGlobalDirectory(const char* source, const char* destination, bool move);
};

}  // namespace Vek
