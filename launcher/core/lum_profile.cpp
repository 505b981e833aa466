/*
 * Keeps the launcher's profile record and looks after the files stored under its name. Serialize
 * reads and writes a versioned record, Duplicate copies a profile with its files, and
 * LumBackupProfiles moves whole profiles into a dated folder. The name checks build on each other:
 * a player name must first fit the allowed letters and then pass as a profile name, and a store
 * name that fails gives way to the string-table name or a fixed word. When the save manager
 * reports the profile as current, OnEvent leads through SetAsActive to LumSaveManager::Reset.
 */
#include "launcher/core/lum_profile.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/platform/online/steam_api.h"
#include "launcher/core/lum_save_manager.h"
#include "launcher/core/lum_utils.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <set>

#include <utf8.h>

using Vek::Root;

namespace {

Root* Log() { return Root::Get(); }

constexpr const char kTestProfilePrefix[] = "qm7zx";
// sizeof also counts the closing zero, 6 bytes here, so one is taken off to compare 5 characters.
constexpr size_t kTestProfilePrefixLength = sizeof kTestProfilePrefix - 1;

// The properties cover only part of the record: m_SecondPlayed, m_FeedbackEmail and m_ShowSurvey
// are stored by Serialize but have no property here.
void RegisterProfileProps(Vek::CppClass* c) {
    using Vek::MemberOffset;
    using Vek::MemberProp;
    c->AddValueProperty(new MemberProp<bool>("Game played: KrY", MemberOffset(&LumProfile::m_PlayedThisGame)));
    c->AddValueProperty(new MemberProp<bool>("Test profile", MemberOffset(&LumProfile::m_TestProfile)));
    c->AddValueProperty(new MemberProp<bool>("Beta", MemberOffset(&LumProfile::m_Beta)));
    c->AddValueProperty(
        new MemberProp<bool>("ShowAvatarUnlockedWindow", MemberOffset(&LumProfile::m_ShowAvatarUnlockedWindow)));
    c->AddValueProperty(new MemberProp<bool>("ShowAvatarAutoResearchedWindow",
                                             MemberOffset(&LumProfile::m_ShowAvatarAutoResearchedWindow)));
    c->AddValueProperty(new MemberProp<VekString>("LastPlayedGame", MemberOffset(&LumProfile::m_LastPlayedGame)));
}

// The code points of a valid UTF-8 text; false for invalid text.
bool CodePoints(const VekString& text, std::vector<u32>& out) {
    if (!utf8::is_valid(text.begin(), text.end())) return false;
    utf8::utf8to32(text.begin(), text.end(), std::back_inserter(out));
    return true;
}

}  // namespace

VEK_IMPLEMENT_CLASS(
    LumProfile, "LumProfile",
    Vek::ClassSpec<LumProfile>().ByName().Stored().Props(&RegisterProfileProps).Base<Vek::Object>()
        .Base<Vek::IDuplicatable>())

LumProfile::LumProfile(const VekString& name, bool beta) : Vek::Object(name), m_Beta(beta) {
    // Judged from the name at construction; when a stored profile is loaded, Serialize replaces it
    // with the stored flag.
    m_TestProfile = LumIsTestProfileName(name);
}

LumProfile::~LumProfile() { Vek::LogScope scope(Vek::kLogInfo, "LumProfile::~LumProfile()"); }

LumProfile* LumProfile::GetCurrent() {
    // A question: it makes no save area where there is none.
    Vek::SaveManager* saves = Vek::SaveManager::GetIfExists();
    return saves ? Vek::VekCast<LumProfile>(saves->GetCurrentProfile()) : nullptr;
}

bool LumProfile::HasPlayedGame(s32 gameId) const {
    if (gameId == 1) return m_PlayedThisGame;
    if (gameId == 3) return m_SecondPlayed;
    return false;
}

void LumProfile::SetAsActive() {
    Vek::LogScope scope(Vek::kLogInfo, "LumProfile::SetAsActive");
    // The empty text becomes the computer name. What matters is that Reset reads the save markers
    // again, as they lie among the files of the current profile.
    LumSaveManager::Get()->Reset(VekString());
}

bool LumProfile::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::kObjectEvent) && event.m_Param == 1) SetAsActive();
    return false;
}

// The record carries no field names, so the order of these calls is the format, for loading and
// saving alike. A new field needs a higher kVersion and its own version test. A version 1 file
// holds the version byte, six flags, the last game and the survey flag; the e-mail, which version
// 2 puts before the survey flag, is skipped and keeps the value it had.
bool LumProfile::Serialize(Vek::ObjectSerializator* ser) {
    const bool loading = ser->IsLoading();
    u8 version = loading ? 0 : u8(kVersion);
    ser->SerializeBytes(&version, 1);
    if (loading) m_Version = version;
    bool* flags[] = {&m_Beta,        &m_PlayedThisGame,           &m_SecondPlayed,
                     &m_TestProfile, &m_ShowAvatarUnlockedWindow, &m_ShowAvatarAutoResearchedWindow};
    for (bool* flag : flags) ser->SerializeBools(flag, 1);
    ser->SerializeString(m_LastPlayedGame);
    if (version >= 2) ser->SerializeString(m_FeedbackEmail);
    if (version >= 1) ser->SerializeBools(&m_ShowSurvey, 1);
    return true;
}

Vek::Object* LumProfile::Duplicate(const VekString& name) {
    // Checked before anything is copied, because the name becomes part of a path below.
    if (!LumIsValidProfileName(name, "LumProfile::Duplicate")) return nullptr;
    Vek::Object* copy = Vek::IDuplicatable::Duplicate(name);
    const VekString root = Vek::SaveManager::Get()->GetSavePath();
    const s32 result =
        Vek::DiskUtils::CopyDirectory(root + "/" + GetName() + ".files", root + "/" + name + ".files", true);
    // A failed copy of the files only warns: the new profile is still returned, though its files
    // may be incomplete.
    if (result != Vek::kDiskOk)
        Log()->Log(Vek::kLogWarning, "Problem occured while attempting to copu profile files:%d", result);
    return copy;
}

// --- Names -----------------------------------------------------------------------

bool LumIsTestProfileName(const VekString& name) {
    return kLumTestEntries && name.size() >= kTestProfilePrefixLength &&
           name.compare(0, kTestProfilePrefixLength, kTestProfilePrefix) == 0;
}

bool LumIsValidProfileName(const VekString& name, const char* operation) {
    if (!Vek::SaveManager::IsValidFileName(name, operation)) return false;
    // The limit counts bytes, not letters: 64 bytes pass, while 22 letters of three bytes each
    // make 66 and are refused. A name that breaks both rules is reported for the ":".
    const char* why = name.find(':') != VekString::npos       ? "it holds \":\""
                      : name.size() > kLumMaxProfileNameBytes ? "it is too long"
                                                              : nullptr;
    if (!why) return true;
    Log()->Log(Vek::kLogError, "%s -> refused the name \"%s\": %s", operation, name.c_str(), why);
    return false;
}

bool LumIsValidPlayerName(const VekString& name) {
    std::vector<u32> letters;
    if (name.empty() || !CodePoints(name, letters)) return false;
    Root* root = Root::Get();
    // Whole code points are compared, so a letter of several bytes counts as one. The plain
    // letters and digits stand in only when the table has no such text; a text that is not valid
    // UTF-8 leaves the set empty, and then no name is accepted.
    std::set<u32> allowed;
    if (root->HasString("supported_input_characters")) {
        std::vector<u32> supported;
        CodePoints(root->GetString("supported_input_characters"), supported);
        allowed.insert(supported.begin(), supported.end());
    } else {
        for (u32 c = 'A'; c <= 'Z'; ++c) allowed.insert(c);
        for (u32 c = 'a'; c <= 'z'; ++c) allowed.insert(c);
        for (u32 c = '0'; c <= '9'; ++c) allowed.insert(c);
    }
    for (u32 c : letters)
        if (!allowed.count(c)) return false;
    return LumIsValidProfileName(name, "LumIsValidPlayerName");
}

VekString LumGetDefaultPlayerName() {
    Root* root = Root::Get();
    if (root->HasString("player")) {
        const VekString name = root->GetString("player");
        if (LumIsValidProfileName(name, "LumGetDefaultPlayerName")) return name;
    }
    return "Player";
}

VekString LumGetStoreUserName() {
    // Without a store client, or with a persona that is empty or holds a letter outside the
    // allowed set, control falls through to the default name.
    if (store::Client* store = store::Get())
        if (const VekString& persona = store->GetPersonaName(); !persona.empty() && LumIsValidPlayerName(persona))
            return persona;
    return LumGetDefaultPlayerName();
}

// --- Backups -----------------------------------------------------------------------

namespace {

// A new folder "<root>/backup-YYYY-MM-DD-hhmm[.n]"; empty when none could be made.
VekString CreateBackupFolder(const VekString& root, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become 2024 and 03.
    std::snprintf(name, sizeof name, "/backup-%d-%02d-%02d-%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    const VekString base = root + name;
    // The first try is the bare name, the next ones add ".1" to ".999". An existing folder is
    // passed over, so two backups within one minute do not mix.
    for (int n = 0; n < 1000; ++n) {
        const VekString folder = n ? base + "." + std::to_string(n) : base;
        if (!Vek::DiskUtils::Exists(folder) && Vek::DiskUtils::CreateSingleDirectory(folder) == Vek::kDiskOk)
            return folder;
    }
    Log()->Log(Vek::kLogError, "Could not create directory %s", base.c_str());
    return VekString();
}

// A profile may have no folder or no file yet; what is missing needs no move and counts as done.
bool MovedOrMissing(s32 result) { return result == Vek::kDiskOk || result == Vek::kDiskErrorMissing; }

}  // namespace

s32 LumBackupProfiles(const VekString& root, const std::list<LumProfile*>& profiles) {
    return LumBackupProfiles(root, profiles, std::time(nullptr));
}

s32 LumBackupProfiles(const VekString& root, const std::list<LumProfile*>& profiles, std::time_t when) {
    // Made before any profile is touched: without a folder nothing moves. An empty list still
    // leaves an empty folder behind.
    const VekString backup = CreateBackupFolder(root, when);
    if (backup.empty()) return 0;
    s32 moved = 0;
    for (LumProfile* profile : profiles) {
        const VekString name = profile->GetName();
        const VekString folder = root + "/" + name + ".files", file = root + "/" + name + ".profile";
        const VekString folderTarget = backup + "/" + name + ".files", fileTarget = backup + "/" + name + ".profile";
        bool ok = MovedOrMissing(Vek::DiskUtils::MoveDirectory(folder, folderTarget, true));
        // The folder has already moved at this point. If the file cannot follow, the folder is
        // brought back, so that a profile is not split between the save root and the backup.
        if (ok && !MovedOrMissing(Vek::DiskUtils::MoveFile(file, fileTarget))) {
            ok = false;
            if (Vek::DiskUtils::Exists(folderTarget) &&
                Vek::DiskUtils::MoveDirectory(folderTarget, folder, false) != Vek::kDiskOk)
                Log()->Log(Vek::kLogError, "LumBackupProfiles -> the files of %s stay in %s", name.c_str(),
                           folderTarget.c_str());
        }
        if (!ok) {
            Log()->Log(Vek::kLogError, "LumBackupProfiles -> could not move profile %s; it stays", name.c_str());
            continue;
        }
        // Reached only after both moves succeeded; a profile that stayed on the disk also stays in
        // the save manager.
        Vek::SaveManager::Get()->RemoveObject(profile, Vek::kSaveProfiles);
        ++moved;
    }
    return moved;
}
