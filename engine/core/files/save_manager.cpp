/*
 * Keeps profiles, settings and observers in three groups and mirrors the first two in a save
 * folder on disk. Load fixes that folder in m_SaveRoot, on which the path building depends, then
 * reads the profile and setting files and finally general.dat, which names the current profile.
 * Save writes the same set back through staged files. A profile owns a ".profile" file and a
 * ".files" folder of its name, so inserting, removing and renaming profiles also changes the disk.
 * Observers hear of profile changes and saves through Notify.
 */
#include "engine/core/files/save_manager.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/replacing_file.h"
#include "engine/core/files/user_files.h"
#include "engine/core/object/property.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"

#include <boost/filesystem.hpp>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

namespace Vek {

// SetCurrentProfile sends this while the old profile is still the current one, so observers can
// still store what belongs to it; ProfileChanged follows once m_CurrentProfile has its new value.
const EventKind SaveManager::ProfileChangingEvent{"ProfileChanging"};
const EventKind SaveManager::ProfileChangedEvent{"ProfileChanged"};
const EventKind SaveManager::SavedEvent{"Saved"};

namespace {

// The longest save root the manager works with.
constexpr size_t kMaxRootLength = 260;
constexpr const char* kGeneralFile = "general.dat";
constexpr const char* kProfileExtension = ".profile";
constexpr const char* kSettingExtension = ".setting";
constexpr const char* kFilesExtension = ".files";
// Shared by ".profile" and ".setting", which both have 8 characters; an extension of another
// length would break FolderOfProfile and the EndsWith tests.
constexpr size_t kExtensionLength = 8;

Root* Log() { return Root::Get(); }

void RegisterSaveManagerProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Profiles", 0, kSaveProfiles, Object::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Settings", 0, kSaveSettings, Object::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Observers", 0, kSaveObservers, Object::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&SaveManager::GetCurrentProfile, &SaveManager::SetCurrentProfile>(
        "Cur Profile", Object::StaticGetClass()));
}

// Save-area paths may be written with backslashes; the disk wants slashes.
VekString ToDisk(const VekString& relative) {
    VekString out = relative;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

const char* OrNull(const char* text) { return text ? text : "(null)"; }

bool EndsWith(const VekString& text, const char* tail, size_t length) {
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

// <root>/<name>.profile -> <root>/<name>.files
VekString FolderOfProfile(const VekString& profilePath) {
    // The path must end in ".profile": the last 8 characters are cut without a test, so
    // "/s/a.profile" gives "/s/a.files".
    return profilePath.substr(0, profilePath.size() - kExtensionLength) + kFilesExtension;
}

// The file's tree with one reference for the caller, or null.
Object* LoadObjectFrom(const VekString& path, bool checkCrc) {
    DiskFile* file = DiskFile::Create(path, "rb");
    file->AddRef();
    Object* obj = nullptr;
    if (file->IsOpen()) {
        BasicSerializator ser(file, false);
        if (!checkCrc || ser.VerifyCRC()) obj = ser.LoadHierarchy(nullptr, true, false);
    }
    file->Release();
    return obj;
}

std::list<VekString> NamesOf(const std::list<VekString>& paths) {
    std::list<VekString> names;
    for (const VekString& p : paths) names.push_back(DiskUtils::GetFileName(p));
    return names;
}

// Whether the object sits in that group of the parent.
bool IsInGroup(const Object* obj, const Object* parent, VekGroup group) {
    for (const ParentLink* l = obj->GetParentLinks(); l; l = l->m_Next)
        if (l->m_Parent == parent && l->m_Group == group) return true;
    return false;
}

u32 MakeKeptValue() { return GetRandomEngine().Next() ^ (u32(std::time(nullptr)) << 7); }

}  // namespace

VEK_IMPLEMENT_CLASS(SaveManager, "SaveManager",
                    ClassSpec<SaveManager>().Props(&RegisterSaveManagerProps).Base<Object>())

SaveManager::SaveManager() : DynGroupHelper<Object>(VekString("SaveManager")) {
    SetGroupCount(3);
    SetGroup(kSaveProfiles, &m_Profiles);
    SetGroup(kSaveSettings, &m_Settings);
    SetGroup(kSaveObservers, &m_Observers);
    m_Profiles.m_Flags = kGroupHoldsRefs;
    m_Settings.m_Flags = kGroupHoldsRefs;
    m_Observers.m_Flags = kGroupHoldsRefs;
    m_SaveEnabled = 1;
    Root* root = Root::Get();
    root->InsertObject(this);
    root->Log(kLogInfo, "SaveManager created");
}

SaveManager::~SaveManager() {
    DiskUtils::FlushAll(m_SaveRoot);
    m_CurrentProfile = nullptr;
    // Deleted at exit while the root still holds it: leave the root cleanly.
    if (m_Parents) {
        m_RefCount = kRefCountDeleting;
        RemoveFromParents();
    }
}

void SaveManager::DeleteThis() {
    // Saving comes first because it writes the objects in the groups, which are released next;
    // m_CurrentProfile is cleared in between so that it does not outlast them.
    if (m_SaveEnabled) Save();
    m_CurrentProfile = nullptr;
    ReleaseGroups(false);
    DynGroupHelper<Object>::DeleteThis();
}

// --- Paths -----------------------------------------------------------------

VekString SaveManager::GetRoamingFolder() {
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask. With it unset and a home of
    // /home/u the answer is /home/u/.local/share; without a home folder the working directory
    // serves, and "." when even that cannot be read.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return data;
    const VekString home = GetHomeFolder();
    if (!home.empty()) return home + "/.local/share";
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? VekString(cwd) : VekString(".");
}

// Only joins text and creates nothing: family "F", product "G" and user "7" give F_G/7 below the
// roaming folder; a null or empty user leaves out the last part.
VekString SaveManager::MakeSavePath(const VekString& family, const VekString& product, const char* userId) {
    VekString path = GetRoamingFolder() + "/" + family + "_" + product;
    if (userId && *userId) path += VekString("/") + userId;
    return path;
}

VekString SaveManager::CreateSavePath(const char* family, const char* product, const char* userId) {
    const char* op = "SaveManager::CreateSavePath";
    // The names are tested before the first folder is made, so a refused one leaves the disk
    // untouched. The empty answer makes HasUsableRoot false, and loading and saving then stop with
    // a warning.
    if (!family || !product || !IsValidFileName(VekString(family) + "_" + product, op)) return VekString();
    bool withUser = userId && *userId;
    if (withUser && !IsValidFileName(userId, op)) return VekString();
    DiskUtils::CreateDirectory(GetRoamingFolder());
    VekString root = MakeSavePath(family, product, nullptr);
    DiskUtils::CreateSingleDirectory(root);
    if (withUser) {
        root = MakeSavePath(family, product, userId);
        // A result other than kDiskOk can simply mean a folder from an earlier run, so it is
        // logged as information and the path is still returned; LoadEverything tests whether the
        // folder is there.
        if (DiskUtils::CreateSingleDirectory(root) == kDiskOk)
            Log()->Log(kLogInfo, "SaveManager: Directory Created: %s", root.c_str());
        else
            Log()->Log(kLogInfo, "SaveManager: Could not create dir or dir exists: %s", root.c_str());
    }
    return root;
}

// Names become file names below the save root, where a separator or ".." could lead out of it. The
// test for ".." is a plain search and refuses "a..b" too. Characters are compared as unsigned, so
// bytes of 0x80 and above, as in UTF-8 names, pass.
bool SaveManager::IsValidFileName(const VekString& name, const char* operation) {
    const char* why = nullptr;
    if (name.empty())
        why = "it is empty";
    else if (name.find_first_of("/\\") != VekString::npos)
        why = "it holds a path separator";
    else if (name.find("..") != VekString::npos)
        why = "it holds \"..\"";
    else
        for (unsigned char c : name)
            if (c < 0x20 || c == 0x7F) why = "it holds a control character";
    if (!why) return true;
    Log()->Log(kLogError, "%s -> refused the name \"%s\": %s", operation, name.c_str(), why);
    return false;
}

bool SaveManager::HasUsableRoot() const { return m_SaveRoot.size() >= 2 && m_SaveRoot.size() <= kMaxRootLength; }

VekString SaveManager::RootPath(const VekString& relativePath) const {
    // The empty answer stands for "no usable root", and callers must test for it before they
    // append to it or open anything. With the root "/s", "a\b.dat" becomes "/s/a/b.dat".
    return HasUsableRoot() ? m_SaveRoot + "/" + ToDisk(relativePath) : VekString();
}

VekString SaveManager::ProfilePath(const VekString& relativePath) const {
    // Needs a current profile as well as a root. For the profile "p1" the path "maps\a.dat" lies
    // at p1.files/maps/a.dat below the root.
    if (!m_CurrentProfile) return VekString();
    VekString folder = RootPath(m_CurrentProfile->GetName() + kFilesExtension);
    return folder.empty() ? folder : folder + "/" + ToDisk(relativePath);
}

// --- Groups ----------------------------------------------------------------

Object* SaveManager::FirstProfile() { return m_Profiles.Size() ? *m_Profiles.begin() : nullptr; }

// Works on a copy of the group with a reference on each observer, because a handler may insert or
// remove observers or drop the last other reference to one. An observer removed during the round
// still gets this event.
void SaveManager::Notify(const EventKind& kind) {
    std::vector<Object*> observers;
    EnumObjects(kSaveObservers, observers);
    for (Object* o : observers) o->AddRef();
    for (Object* o : observers) {
        Event event(kind, 1, this);
        o->OnEvent(event);
    }
    for (Object* o : observers) o->Release();
}

VekGroup SaveManager::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    // The name is checked against the profiles whatever the group, so a setting or observer cannot
    // take a loaded profile's name either. The file name test below leaves out observers, which
    // are not saved.
    if (!obj || !IsProfileNameFree(obj->GetName())) return VEK_GROUP_NONE;
    if (group != kSaveObservers && !IsValidFileName(obj->GetName(), "SaveManager::InsertObject")) return VEK_GROUP_NONE;
    VekGroup placed = DynGroupHelper<Object>::InsertObject(obj, group, flags, param);
    // With no current profile the first of the group steps in, without the events that
    // SetCurrentProfile sends.
    if (!m_CurrentProfile) m_CurrentProfile = FirstProfile();
    if (placed != kSaveProfiles) return placed;
    VekString folder = RootPath(obj->GetName() + kFilesExtension);
    if (!folder.empty()) DiskUtils::CreateSingleDirectory(folder);
    return 0;
}

s32 SaveManager::RemoveObject(Object* obj, VekGroup group) {
    if (!obj) return 0;
    // Keeps the object alive through the removal, which may drop the last other reference; its
    // name and parent links are still read afterwards. Whether it was a profile has to be noted
    // before, as that link is gone then.
    obj->AddRef();
    const bool wasProfile = IsInGroup(obj, this, kSaveProfiles);
    if (obj == m_CurrentProfile) SetCurrentProfile(nullptr);
    s32 removed = DynGroupHelper<Object>::RemoveObject(obj, group);
    if (m_Profiles.Size()) {
        m_CurrentProfile = FirstProfile();
        Notify(ProfileChangedEvent);
    }
    // Only a profile owns files of its name: another object that happens to
    // carry that name leaves them alone.
    if (removed && wasProfile && !IsInGroup(obj, this, kSaveProfiles)) {
        const VekString name = obj->GetName();
        // The ".backup" copies are left alone. They do not bring the profile back by themselves,
        // since loading looks for names ending in ".profile" and turns to a backup only when such
        // a file fails to load.
        VekString file = RootPath(name + kProfileExtension);
        if (!file.empty() && DiskUtils::IsRegularFile(file)) DiskUtils::RemoveFile(file);
        RemoveProfileFiles(nullptr, name.c_str());
    }
    obj->Release();
    return removed;
}

bool SaveManager::IsProfileNameFree(const VekString& name) {
    return FindObject(name, nullptr, kSaveProfiles) == nullptr;
}

void SaveManager::SetCurrentProfile(Object* profile) {
    if (profile) {
        // A profile that is already current, or that FindObject does not return for its name, is
        // ignored without an event. Otherwise the profile itself is told between the two
        // notifications, when it is already the current one.
        if (profile == m_CurrentProfile) return;
        if (FindObject(profile->GetName(), profile->GetClass(), kSaveProfiles) != profile) return;
        Notify(ProfileChangingEvent);
        m_CurrentProfile = profile;
        Event activated(kObjectEvent, 1, this);
        profile->OnEvent(activated);
        Notify(ProfileChangedEvent);
    } else if (m_CurrentProfile) {
        Notify(ProfileChangingEvent);
        m_CurrentProfile = nullptr;
        Notify(ProfileChangedEvent);
    }
}

// --- Loading ---------------------------------------------------------------

void SaveManager::Load(const char* family, const char* product, s32, bool loadSettings, const char* userId) {
    // Without both names m_SaveRoot keeps the value of an earlier call; if none was set,
    // LoadEverything stops with a warning.
    if (family && product) {
        Log()->Log(kLogInfo, "SaveManager::Load(%s, %s) ...", family, product);
        m_SaveRoot = CreateSavePath(family, product, userId);
    } else {
        Log()->Log(kLogInfo, "SaveManager::Load() -> reusing previous path");
    }
    LoadEverything(loadSettings);
    Log()->Log(kLogInfo, "SaveManager::Load() ... DONE");
}

void SaveManager::LoadEverything(bool loadSettings) {
    if (!HasUsableRoot()) {
        Log()->Log(kLogWarning, "SaveManager:LoadEverything failed due to uninitialized save path...");
        return;
    }
    if (!DiskUtils::IsDirectory(m_SaveRoot)) {
        Log()->Log(kLogWarning, "SaveManager:LoadEverything failed - save path does not exist");
        return;
    }
    // What interrupted saves left behind of the area's own files.
    DiskUtils::RemoveStaleTemporaries(m_SaveRoot, [](const VekString& name) {
        return name == kGeneralFile || EndsWith(name, kProfileExtension, kExtensionLength) ||
               EndsWith(name, kSettingExtension, kExtensionLength) || EndsWith(name, ".backup", 7);
    });
    std::list<VekString> files;
    DiskUtils::ListRegularFiles(m_SaveRoot, files);
    for (const VekString& name : NamesOf(files)) {
        // A file called just ".profile" has no name in front of the extension and is passed over.
        // "p1.profile.backup" is not loaded either, as it does not end in one of the two
        // extensions.
        if (name.size() <= kExtensionLength) continue;
        const VekString path = m_SaveRoot + "/" + name;
        if (EndsWith(name, kProfileExtension, kExtensionLength))
            LoadProfile(path, name);
        else if (loadSettings && EndsWith(name, kSettingExtension, kExtensionLength))
            LoadSetting(path, name);
    }
    // Only a starting choice: LoadGeneral replaces it with the profile named in general.dat, so it
    // has to run after the profiles are loaded. Neither assignment sends an event.
    m_CurrentProfile = FirstProfile();
    LoadGeneral();
}

void SaveManager::LoadProfile(const VekString& path, const VekString& name) {
    const VekString folder = FolderOfProfile(path);
    // The first round reads the profile as it is, the second reads the restored backup. A backup
    // that fails as well is moved aside in turn, as MoveAside is evaluated before the attempt is
    // tested; m_FailedProfiles counts such a profile once.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (Object* obj = LoadObjectFrom(path, true)) {
            Log()->Log(kLogInfo, "Profile object loaded: %s", name.c_str());
            InsertObject(obj, kSaveProfiles, 1);
            // InsertObject may have refused the object, for instance when a repeated Load finds a
            // profile of that name already in the group; this gives back the reference from
            // LoadObjectFrom in either case.
            obj->Release();
            return;
        }
        if (attempt == 1) ++m_FailedProfiles;
        Log()->Log(kLogWarning, "Failed to load profile: %s", name.c_str());
        // Without the damaged copy safely aside, the backup must not take its place.
        if (!MoveAside(path, folder) || attempt == 2) return;

        Log()->Log(kLogInfo, "Tryig to retrieve profile from backup");
        if (DiskUtils::CopyDiskFile(path + ".backup", path, true) != kDiskOk) {
            Log()->Log(kLogInfo, "Backup not found");
            return;
        }
        Log()->Log(kLogInfo, "Backup profile found");
        const VekString folderBackup = folder + ".backup";
        // The folder was moved aside with its profile, so this rebuilds it from the copy that goes
        // with the backup; a failure here does not stop the second round.
        if (DiskUtils::IsDirectory(folderBackup)) DiskUtils::CopyDirectory(folderBackup, folder, true);
    }
}

// Moves the file, and the folder when there is one, to the first pair of
// ".corrupted" names that replaces nothing.
bool SaveManager::MoveAside(const VekString& path, const VekString& folder) {
    std::vector<VekString> paths{path};
    if (!folder.empty()) paths.push_back(folder);
    const VekString suffix = DiskUtils::FindFreeSuffix(paths, ".corrupted");
    bool moved = !suffix.empty() && DiskUtils::RenameFile(path, path + suffix) == kDiskOk;
    if (moved && !folder.empty()) {
        s32 r = DiskUtils::MoveDirectory(folder, folder + suffix, false);
        moved = r == kDiskOk || r == kDiskErrorMissing;
    }
    if (!moved) {
        Log()->Log(kLogError, "SaveManager::LoadEverything -> could not move %s aside; it stays as it is",
                   path.c_str());
        return false;
    }
    Log()->Log(kLogInfo, "SaveManager::LoadEverything -> moved %s aside as %s", path.c_str(),
               (path + suffix).c_str());
    return true;
}

void SaveManager::LoadSetting(const VekString& path, const VekString& name) {
    if (Object* obj = LoadObjectFrom(path, false)) {
        Log()->Log(kLogInfo, "Setting object loaded: %s", name.c_str());
        InsertObject(obj, kSaveSettings, 1);
        obj->Release();
        return;
    }
    Log()->Log(kLogWarning, "Failed to load settings object: %s", name.c_str());
    // A new settings object of that name would replace the damaged file.
    MoveAside(path, VekString());
}

void SaveManager::LoadGeneral() {
    const VekString path = m_SaveRoot + "/" + kGeneralFile;
    DiskFile* file = DiskFile::Create(path, "rb");
    file->AddRef();
    bool keptRead = false;
    if (!file->IsOpen()) {
        // Missing on a first run; a file that is there but cannot be opened is worth a warning.
        Log()->Log(DiskUtils::Exists(path) ? kLogWarning : kLogInfo, "SaveManager:LoadEverything - can't open file: %s",
                   path.c_str());
    } else {
        VekString name;
        if (file->ReadString(name)) {
            // An empty name means that no profile was current at the save, and the first one
            // stays. A name that matches no loaded profile leaves none current.
            if (!name.empty()) m_CurrentProfile = FindObject(name, nullptr, kSaveProfiles);
            keptRead = file->Read32(&m_KeptValue, 1) == 1;
        } else {
            Log()->Log(kLogWarning, "SaveManager:LoadEverything - damaged file: %s", path.c_str());
        }
    }
    file->Release();
    // Covers a missing, unopened or damaged file and one that ends right after the name: the value
    // is made anew and lasts from the next Save on.
    if (!keptRead) m_KeptValue = MakeKeptValue();
}

// --- Saving ----------------------------------------------------------------

bool SaveManager::Save() {
    if (!HasUsableRoot()) {
        Log()->Log(kLogWarning, "SaveManager:Save failed due to uninitialized save path...");
        return false;
    }
    const VekString general = m_SaveRoot + "/" + kGeneralFile;
    const VekString current = m_CurrentProfile ? m_CurrentProfile->GetName() : VekString();
    // Every file is written aside first and all are renamed at the end,
    // general.dat first: when it cannot take its place, nothing else does.
    DiskUtils::StagedFiles first, staged;
    // The name and then the 32-bit value is the order in which LoadGeneral reads them back.
    bool ok = first.Write(general, [&](DiskFile& file) {
        return file.WriteString(current) && file.Write32(&m_KeptValue, 1) == 1;
    });
    if (!ok) {
        Log()->Log(kLogWarning, "SaveManager:Save failed - can't open file: %s", general.c_str());
        return false;
    }

    std::vector<Object*> profiles, settings;
    EnumObjects(kSaveProfiles, profiles);
    EnumObjects(kSaveSettings, settings);
    // SaveObject stands in front of the && so that it runs for each object even after a failure:
    // one profile that cannot be written does not keep the others from being saved.
    for (Object* p : profiles) ok = SaveObject(staged, p, kProfileExtension, true) && ok;
    for (Object* s : settings) ok = SaveObject(staged, s, kSettingExtension, false) && ok;
    if (!first.Commit()) {
        Log()->Log(kLogWarning, "SaveManager:Save failed - can't open file: %s", general.c_str());
        return false;
    }
    ok = staged.Commit() && ok;
    // The observers hear of every save that got past general.dat; the result
    // tells whether every file was written.
    Notify(SavedEvent);
    return ok;
}

bool SaveManager::SaveObject(DiskUtils::StagedFiles& staged, Object* obj, const char* extension, bool withCrc) {
    // InsertObject tests the name too, but an object can be renamed while it sits in a group, and
    // here the name becomes part of a path.
    if (!IsValidFileName(obj->GetName(), "SaveManager::Save")) return false;
    const VekString path = m_SaveRoot + "/" + obj->GetName() + extension;
    bool ok = staged.Write(path, [&](DiskFile& file) {
        BasicSerializator ser(&file, false);
        if (!ser.SaveHierarchy(obj)) return false;
        // LoadProfile refuses a file whose checksum does not verify and LoadSetting asks for none,
        // so withCrc must agree with the flag that each loader passes to LoadObjectFrom.
        if (withCrc) ser.WriteCRC();
        return true;
    });
    if (!ok)
        Log()->Log(kLogError, "SaveManager::Save -> %s was not saved; the file keeps its old content", path.c_str());
    return ok;
}

bool SaveManager::BackupProfile(Object* profile) {
    if (!profile) return false;
    const VekString name = profile->GetName();
    const VekString file = RootPath(name + kProfileExtension);
    if (file.empty() || !IsValidFileName(name, "SaveManager::BackupProfile") || !DiskUtils::IsRegularFile(file)) {
        Log()->Log(kLogError, "Could not backup profile: %s", name.c_str());
        return false;
    }
    // The folder is copied aside first, so a failure leaves both old backups.
    const VekString folder = RootPath(name + kFilesExtension);
    const VekString folderBackup = folder + ".backup";
    const VekString staging = folderBackup + ".tmp";
    const bool hasFolder = DiskUtils::IsDirectory(folder);
    if (hasFolder) {
        if (DiskUtils::Exists(staging)) DiskUtils::DeleteDirectory(staging, true);
        // Files the last backup holds as they are now are taken from it.
        if (DiskUtils::CopyDirectoryReusing(folder, staging, folderBackup) != kDiskOk) {
            DiskUtils::DeleteDirectory(staging, true);
            Log()->Log(kLogError, "Backup of %s failed", folder.c_str());
            return false;
        }
    }
    // The staged folder waits until the profile file has its new backup; when that copy fails the
    // staged folder is deleted, and the old folder backup has not been touched.
    if (!DiskUtils::CopyFileAtomically(file, file + ".backup")) {
        if (hasFolder) DiskUtils::DeleteDirectory(staging, true);
        Log()->Log(kLogError, "Could not backup profile: %s", name.c_str());
        return false;
    }
    if (hasFolder && DiskUtils::MoveDirectory(staging, folderBackup, true) != kDiskOk) {
        Log()->Log(kLogError, "Backup of %s failed", folder.c_str());
        return false;
    }
    return true;
}

// --- Files -----------------------------------------------------------------

DiskFile* SaveManager::OpenFile(const VekString& relativePath, const char* mode) {
    const VekString path = RootPath(relativePath);
    if (path.empty() || !mode) return nullptr;
    DiskFile* file = DiskFile::Create(path, mode);
    if (file->IsOpen()) return file;
    file->Release();
    return nullptr;
}

bool SaveManager::RemoveFile(const VekString& relativePath) {
    const VekString path = RootPath(relativePath);
    return !path.empty() && DiskUtils::RemoveFile(path) == kDiskOk;
}

void SaveManager::ListFiles(std::list<VekString>& out) {
    if (!HasUsableRoot()) return;
    std::list<VekString> paths;
    DiskUtils::ListRegularFiles(m_SaveRoot, paths);
    out.splice(out.end(), NamesOf(paths));
}

// The list gets bare names, without the subfolder, behind what it already holds. An empty
// subFolder lists the profile's top folder; without a current profile the list stays as it is.
void SaveManager::ListProfileEntries(std::list<VekString>& out, const VekString& subFolder, bool directories) {
    const VekString folder = ProfilePath(subFolder);
    if (folder.empty()) return;
    std::list<VekString> paths;
    if (directories)
        DiskUtils::ListDirectories(folder, paths);
    else
        DiskUtils::ListRegularFiles(folder, paths);
    out.splice(out.end(), NamesOf(paths));
}

void SaveManager::ListProfileFiles(std::list<VekString>& out, const VekString& subFolder) {
    ListProfileEntries(out, subFolder, false);
}

void SaveManager::ListProfileDirectories(std::list<VekString>& out, const VekString& subFolder) {
    ListProfileEntries(out, subFolder, true);
}

bool SaveManager::CreateFolderOf(const VekString& path) {
    const VekString folder = path.substr(0, path.rfind('/'));
    if (DiskUtils::IsDirectory(folder)) return true;
    const s32 made = DiskUtils::CreateDirectory(folder);
    if (made == kDiskOk) return true;
    // Something that is no folder stands in its place.
    if (made == kDiskErrorExists) DiskUtils::NoteWriteFault(folder, ENOTDIR);
    if (GetRootHooks().m_ShowSystemMessageBox)
        GetRootHooks().m_ShowSystemMessageBox("Error", "Could not create profile directory", kSystemBoxOk,
                                              kSystemBoxIconError);
    Log()->Log(kLogWarning, "Open profile file: %s -> failed (create directory)", path.c_str());
    return false;
}

ReplacingFile* SaveManager::OpenProfileFileToReplace(const VekString& relativePath) {
    const VekString path = ProfilePath(relativePath);
    if (path.empty() || !CreateFolderOf(path)) return nullptr;
    // The caller has to call Commit: m_CommitOnClose is left false, so a file released without it
    // is discarded and the old content stays.
    ReplacingFile* file = ReplacingFile::Create(path, "SaveManager::OpenProfileFileToReplace");
    if (file->IsOpen()) return file;
    file->Release();
    Log()->Log(kLogWarning, "Open profile file: %s -> failed", path.c_str());
    return nullptr;
}

DiskFile* SaveManager::OpenProfileFile(const VekString& relativePath, const char* mode, FileOpenResult* result) {
    FileOpenResult unused = FileOpenResult::kFailed;
    // The reference lets the code below write an outcome whether or not the caller wants one; it
    // starts as kFailed, so the early returns need not set it.
    FileOpenResult& outcome = result ? *result : unused;
    outcome = FileOpenResult::kFailed;
    const VekString path = ProfilePath(relativePath);
    if (path.empty() || !mode || !CreateFolderOf(path)) return nullptr;
    if (mode[0] == 'r' && !DiskUtils::Exists(path)) {
        Log()->Log(kLogInfo, "Open profile file: %s -> file does not exist", path.c_str());
        outcome = FileOpenResult::kMissing;
        return nullptr;
    }
    // On Linux a folder can be opened for reading and only the reads fail, so it is turned away
    // before the open.
    if (mode[0] == 'r' && !DiskUtils::IsRegularFile(path)) {
        Log()->Log(kLogWarning, "Open profile file: %s -> failed (not a file)", path.c_str());
        return nullptr;
    }
    DiskFile* file = DiskFile::Create(path, mode);
    if (file->IsOpen()) {
        outcome = FileOpenResult::kOpened;
        return file;
    }
    file->Release();
    Log()->Log(kLogWarning, "Open profile file: %s -> failed", path.c_str());
    return nullptr;
}

bool SaveManager::ProfileEntryExists(const VekString& relativePath) const {
    const VekString path = ProfilePath(relativePath);
    return !path.empty() && DiskUtils::Exists(path);
}

bool SaveManager::RenameProfileFile(const VekString& oldPath, const VekString& newPath) {
    const VekString from = ProfilePath(oldPath), to = ProfilePath(newPath);
    if (from.empty()) return false;
    if (!DiskUtils::Exists(from)) {
        Log()->Log(kLogInfo, "SaveManager::RenameProfileFile -> %s does not exist", from.c_str());
        return false;
    }
    if (DiskUtils::RenameFile(from, to) != kDiskOk) {
        Log()->Log(kLogError, "SaveManager::RenameProfileFile -> failed");
        return false;
    }
    return true;
}

bool SaveManager::RenameProfile(const VekString& newName, const char* oldName, bool overwrite) {
    LogScope scope(kLogInfo, "SaveManager::RenameProfile");
    Log()->Log(kLogInfo, "params: %s to %s", OrNull(oldName), newName.c_str());
    Object* profile = oldName ? FindObject(oldName, nullptr, kSaveProfiles) : m_CurrentProfile;
    if (!profile || !HasUsableRoot()) {
        Log()->Log(kLogWarning, "Could not rename profile %s (Does not exist!)", OrNull(oldName));
        return false;
    }
    if (!IsValidFileName(newName, "SaveManager::RenameProfile")) return false;
    const VekString name = profile->GetName();
    // Renaming onto itself would delete its own files below.
    if (newName == name) return true;

    const VekString sourceFolder = RootPath(name + kFilesExtension), destFolder = RootPath(newName + kFilesExtension);
    const VekString sourceFile = RootPath(name + kProfileExtension), destFile = RootPath(newName + kProfileExtension);
    // Nothing is moved until both destinations are clear. Without overwrite an existing folder or
    // file stops the rename before the disk is changed; with it they are deleted before the moves
    // are tried and are not brought back if a move fails.
    if (DiskUtils::Exists(destFolder)) {
        if (!overwrite) {
            Log()->Log(kLogError, "Dest dir exists (aborting rename)");
            return false;
        }
        if (DiskUtils::DeleteDirectory(destFolder, true) != kDiskOk) {
            Log()->Log(kLogError, "Failed to delete dest dir");
            return false;
        }
        Log()->Log(kLogInfo, "Dest directory removed");
    }
    if (DiskUtils::Exists(destFile)) {
        if (!overwrite) {
            Log()->Log(kLogError, "Dest profile exists (aborting rename)");
            return false;
        }
        if (DiskUtils::RemoveFile(destFile) != kDiskOk) {
            Log()->Log(kLogError, "Failed to delete dest profile");
            return false;
        }
        Log()->Log(kLogInfo, "Dest profile removed");
    }
    // The object keeps its name unless its files moved with it.
    const bool movedFolder = DiskUtils::Exists(sourceFolder);
    if (movedFolder && DiskUtils::MoveDirectory(sourceFolder, destFolder, false) != kDiskOk) {
        Log()->Log(kLogError, "SaveManager::RenameProfile -> could not move %s", sourceFolder.c_str());
        return false;
    }
    if (DiskUtils::Exists(sourceFile) && DiskUtils::RenameFile(sourceFile, destFile) != kDiskOk) {
        Log()->Log(kLogError, "SaveManager::RenameProfile -> could not move %s", sourceFile.c_str());
        // The folder went first; when the file cannot follow, the folder is moved back so that
        // both carry the old name again.
        if (movedFolder) DiskUtils::MoveDirectory(destFolder, sourceFolder, false);
        return false;
    }
    // general.dat still names the old profile until the next Save writes it.
    profile->SetName(newName);
    return true;
}

// The two arguments choose what goes. A file alone is a file or folder of the current profile, and
// the answer is true even when nothing was there. A profile name selects that profile's folder,
// or, with a file given too, the subfolder of that name. With neither, the whole folder of the
// current profile goes.
bool SaveManager::RemoveProfileFiles(const char* file, const char* profileName) {
    Log()->Log(kLogInfo, "Removing profile files: %s, %s", OrNull(file), OrNull(profileName));
    if (profileName && !IsValidFileName(profileName, "SaveManager::RemoveProfileFiles")) return false;
    if (file && !profileName) {
        const VekString path = ProfilePath(file);
        if (path.empty()) return false;
        if (DiskUtils::IsDirectory(path)) DiskUtils::DeleteDirectory(path, true);
        if (DiskUtils::IsRegularFile(path)) DiskUtils::RemoveFile(path);
        return true;
    }
    const char* owner = profileName ? profileName : m_CurrentProfile ? m_CurrentProfile->GetName().c_str() : nullptr;
    if (!owner) return false;
    VekString folder = RootPath(VekString(owner) + kFilesExtension);
    if (folder.empty()) return false;
    if (file) folder += "/" + ToDisk(file);
    return DiskUtils::DeleteDirectory(folder, true) == kDiskOk;
}

// --- Folders below the root --------------------------------------------------

bool SaveManager::CheckSourceDestDirectory(const char* source, const char* destination, bool keepDestination) {
    // Equal paths must stop here, as the destination is deleted below and would take the source
    // with it. The comparison is on the text; TransferGlobalDirectory passes both through RootPath
    // first, which makes "a\b" and "a/b" equal.
    if (!source || !destination || VekString(source) == destination) {
        Log()->Log(kLogError, "SaveManager::CheckSourceDestDirectory -> bad params");
        return false;
    }
    if (!DiskUtils::IsDirectory(source)) {
        Log()->Log(kLogError, "Source does not exist or is not a dir");
        return false;
    }
    if (!DiskUtils::Exists(destination)) return true;
    if (keepDestination) {
        Log()->Log(kLogWarning, "Dest directory exists");
        return false;
    }
    LogScope scope(kLogInfo, "Removing old dest directory");
    DiskUtils::DeleteDirectory(destination, true);
    DiskUtils::RemoveFile(destination);
    return true;
}

bool SaveManager::TransferGlobalDirectory(const char* source, const char* destination, bool move) {
    const char* title = move ? "SaveManager::RenameGlobalDirectory" : "SaveManager::DuplicateGlobalDirectory";
    LogScope scope(kLogInfo, title);
    Log()->Log(kLogInfo, "params: %s, %s, %d", OrNull(source), OrNull(destination), move ? 1 : 0);
    if (!source || !destination || !HasUsableRoot()) return false;
    const VekString from = RootPath(source), to = RootPath(destination);
    // An existing destination is deleted before the transfer, and it is not brought back when the
    // transfer then fails.
    if (!CheckSourceDestDirectory(from.c_str(), to.c_str(), false)) return false;
    s32 r = move ? DiskUtils::MoveDirectory(from, to, true) : DiskUtils::CopyDirectory(from, to, true);
    if (r != kDiskOk) {
        Log()->Log(kLogError, move ? "MoveDirectory failed" : "CopyDirectory failed");
        return false;
    }
    return true;
}

bool SaveManager::DuplicateGlobalDirectory(const char* source, const char* destination) {
    return TransferGlobalDirectory(source, destination, false);
}

// The destination comes first here, the reverse of DuplicateGlobalDirectory. When both folders
// exist, swapped arguments delete the one that was to be moved.
bool SaveManager::RenameGlobalDirectory(const char* destination, const char* source) {
    return TransferGlobalDirectory(source, destination, true);
}

bool SaveManager::GlobalDirectoryExists(const char* name) {
    if (!name) return false;
    const VekString path = RootPath(name);
    return !path.empty() && DiskUtils::IsDirectory(path);
}

// --- Flushing --------------------------------------------------------------

namespace {

// Other patterns go to fnmatch without flags, so case counts and "*" also matches a leading dot:
// "*.dat" takes "general.dat" and ".dat" but not "general.DAT".
bool MatchesPattern(const VekString& name, const VekString& pattern) {
    // "*.*" names every file, also those without an extension.
    return pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

}  // namespace

void SaveManager::FlushFilesToDisk(const VekString& folder, const VekString& pattern) {
    namespace fs = boost::filesystem;
    boost::system::error_code ec;
    std::list<fs::path> files;
    // The walk ends quietly at the first error, also when the folder cannot be listed; the files
    // found until then are still flushed.
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        boost::system::error_code kindEc;
        // symlink_status does not follow links, so a link to a folder is not descended into, and a
        // link back up the tree cannot cause endless recursion.
        fs::file_status st = fs::symlink_status(it->path(), kindEc);
        if (fs::is_directory(st))
            FlushFilesToDisk(it->path().string(), pattern);
        else if (MatchesPattern(it->path().filename().string(), pattern))
            files.push_back(it->path());
    }
    for (const fs::path& f : files) {
        // A file that cannot be opened for reading and writing is skipped without a log line.
        int fd = ::open(f.c_str(), O_RDWR);
        if (fd < 0) continue;
        if (::fsync(fd) != 0) Log()->Log(kLogError, "SaveManager::FlushFilesToDisk -> FlushFileBuffers error");
        ::close(fd);
    }
}

}  // namespace Vek
