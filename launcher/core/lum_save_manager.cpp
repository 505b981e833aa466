/*
 * Writes the files of game save slots so that an interrupted save can be recognised and either
 * completed or dropped. A single file is written beside the old one and takes its place when
 * closed, while a save set holds back all its files until CommitSaveSet puts them in place
 * together. Marker files on the disk say which slot or game was in the middle of this, and
 * m_Saving holds the same for the saves now running. Reset reads the markers for the current
 * profile, finishes sets that had got as far as the game's mark and removes other leftovers.
 * LumLauncherFile stores the launcher's own objects through the same slot files.
 */
#include "launcher/core/lum_save_manager.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/replacing_file.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"

#include <cstring>

using Vek::Root;
using Vek::SaveManager;

namespace {

Root* Log() { return Root::Get(); }

VekString GameMarkerPath(const VekString& code) { return "game_" + code + ".dirty"; }

// The marker lies beside the slot's folder, not in it: "game_general\slot_0.dirty" next to
// "game_general\slot_0". Clearing the slot therefore leaves it alone.
VekString SlotMarkerPath(const VekString& code, s32 slot) { return LumSlotPath(code, slot) + ".dirty"; }

// Reads up to count s32 values; missing ones stay 0.
void ReadMarker(const VekString& path, s32* values, u32 count) {
    Vek::DiskFile* file = SaveManager::Get()->OpenProfileFile(path, "rb");
    // Without a marker file the values stay as the caller set them.
    if (!file) return;
    file->AddRef();
    file->Read32(values, count);
    file->Release();
}

bool WriteMarker(const VekString& path, const s32* values, u32 count) {
    Vek::ReplacingFile* file = SaveManager::Get()->OpenProfileFileToReplace(path);
    if (!file) return false;
    file->AddRef();
    // Committed only when every value was written, so a short write leaves the old marker in
    // force.
    const bool ok = file->Write32(values, count) == s32(count) && file->Commit();
    file->Release();
    return ok;
}

// The old content first, so that appending keeps it.
bool CopyInto(Vek::DiskFile& to, const VekString& relativePath) {
    Vek::DiskFile* from = SaveManager::Get()->OpenProfileFile(relativePath, "rb");
    // Appending to a file that does not exist yet is no failure: the new version just starts
    // empty.
    if (!from) return true;
    from->AddRef();
    const VekString bytes = from->ReadToEnd();
    from->Release();
    return to.Write(bytes.data(), u32(bytes.size())) == s32(bytes.size());
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumSaveManager, "LumSaveManager", Vek::ClassSpec<LumSaveManager>().Base<Vek::Object>())

VekString LumSlotPath(const VekString& code, s32 slot) { return "game_" + code + "\\slot_" + std::to_string(slot); }

VekString LumSlotFilePath(const VekString& code, s32 slot, const VekString& name) {
    return LumSlotPath(code, slot) + "\\" + name;
}

LumSaveManager::LumSaveManager() : Vek::Object("LumSaveManager") { EnsureAllDirtyFiles(); }

LumSaveManager::~LumSaveManager() = default;

// --- Slot files ----------------------------------------------------------------------

Vek::DiskFile* LumSaveManager::OpenSlotFile(const VekString& name, const char* mode, const VekString& code, s32 slot,
                                            Vek::FileOpenResult* result) {
    // Set to failed first, so that the early returns below need not do it.
    if (result) *result = Vek::FileOpenResult::kFailed;
    if (!mode) return nullptr;
    const VekString path = LumSlotFilePath(code, slot, name);
    // A mode without 'r' counts as writing. "wbc" or "ab" goes through a replacing file; another
    // writing mode opens the file in place, so its slot has to be marked before the open.
    const bool writing = std::strchr(mode, 'r') == nullptr;
    if (!writing || (mode[0] != 'w' && mode[0] != 'a')) {
        if (writing) MarkSlotAsSaveInProgress(code, slot);
        return SaveManager::Get()->OpenProfileFile(path, mode, result);
    }
    Vek::DiskFile* file = OpenSlotFileToWrite(path, mode, code, slot);
    if (result && file) *result = Vek::FileOpenResult::kOpened;
    return file;
}

Vek::DiskFile* LumSaveManager::OpenSlotFileToWrite(const VekString& path, const char* mode, const VekString& code,
                                                   s32 slot) {
    // Only the game of the open set is gathered into it; a file of another game written meanwhile
    // is saved on its own.
    if (m_Set.m_Open && m_Set.m_Code == code) return OpenSetFile(path, mode, code, slot);
    // The slot is marked as the new version is about to take the old one's
    // place: a file saved with the bytes it holds leaves the marker alone.
    const SlotKey key{code, slot};
    // The entry exists before the file does, so that a Reset in between takes the slot as being
    // saved and does not clear its temporary files away.
    m_Saving[key];
    Vek::ReplacingFile* file = SaveManager::Get()->OpenProfileFileToReplace(path);
    if (file && mode[0] == 'a' && !CopyInto(*file, path)) {
        // Given up before the callbacks below are attached, so only the next branch ends this slot
        // write.
        file->Release();
        file = nullptr;
    }
    if (!file) {
        EndSlotWrite(key, false);
        return nullptr;
    }
    // Files open in the same slot share one entry. With two open, the first to finish brings the
    // count from 2 to 1 and the mark stays; the second brings it to 0 and ends the save.
    ++m_Saving[key].m_OpenFiles;
    file->m_CommitOnClose = true;
    // The callbacks hold copies of the code and slot and look the manager up again when they run,
    // as the file may be closed after the manager is gone.
    file->m_BeforeReplacing = [code, slot] {
        if (LumSaveManager* manager = LumSaveManager::GetIfExists()) manager->MarkSlotAsSaveInProgress(code, slot);
    };
    file->m_OnFinished = [key](bool committed) {
        if (LumSaveManager* manager = LumSaveManager::GetIfExists()) manager->EndSlotWrite(key, committed);
    };
    return file;
}

Vek::DiskFile* LumSaveManager::OpenSetFile(const VekString& path, const char* mode, const VekString& code, s32 slot) {
    // The slots are marked when the set is committed, those whose files change.
    m_Saving[{code, slot}];
    m_Set.m_Slots.insert(slot);
    // A file written twice in one set: the later version is the one kept.
    for (auto it = m_Set.m_Files.begin(); it != m_Set.m_Files.end(); ++it)
        if (it->m_Path == path) {
            // Discarded before it leaves the list, so the earlier version cannot take the place of
            // the later one. The loop must end here, as the erase makes its iterator invalid.
            it->m_File->Discard();
            m_Set.m_Files.erase(it);
            break;
        }
    Vek::ReplacingFile* file = SaveManager::Get()->OpenProfileFileToReplace(path);
    if (file && mode[0] == 'a' && !CopyInto(*file, path)) {
        file->Release();
        file = nullptr;
    }
    if (!file) {
        Log()->Log(Vek::kLogError, "LumSaveManager: %s could not be opened; the save of game %s is not kept",
                   path.c_str(), code.c_str());
        // One file that cannot be opened spoils the whole set: CommitSaveSet then abandons it,
        // even if the caller carries on with other files.
        m_Set.m_Failed = true;
        return nullptr;
    }
    // The set holds its own reference, so the file lives until the commit even when the caller has
    // released it.
    m_Set.m_Files.push_back({path, slot, Vek::RefPtr<Vek::ReplacingFile>(file)});
    return file;
}

// Sets do not nest: a second Begin is refused and leaves the open set as it was. Each one has to
// end in CommitSaveSet or AbandonSaveSet before the next can start.
bool LumSaveManager::BeginSaveSet(const VekString& code) {
    if (m_Set.m_Open) {
        Log()->Log(Vek::kLogError, "LumSaveManager::BeginSaveSet(%s) -> a save of game %s is open", code.c_str(),
                   m_Set.m_Code.c_str());
        return false;
    }
    m_Set = SaveSet();
    m_Set.m_Open = true;
    m_Set.m_Code = code;
    return true;
}

void LumSaveManager::AbandonSaveSet() {
    if (!m_Set.m_Open) return;
    for (SaveSet::Waiting& waiting : m_Set.m_Files) waiting.m_File->Discard();
    // Nothing was replaced: the slots hold their old files whole.
    for (s32 slot : m_Set.m_Slots) {
        const SlotKey key{m_Set.m_Code, slot};
        // Before the erase, because UnmarkSlot looks in m_Saving to learn whether this save wrote
        // the mark.
        UnmarkSlot(key);
        m_Saving.erase(key);
    }
    m_Set = SaveSet();
}

bool LumSaveManager::CommitSaveSet() {
    if (!m_Set.m_Open) return false;
    Vek::LogScope scope(Vek::kLogInfo, "LumSaveManager::CommitSaveSet");
    bool ok = !m_Set.m_Failed;
    for (SaveSet::Waiting& waiting : m_Set.m_Files) {
        if (!ok) break;
        // All files are prepared before the first mark is written, so a failure up to here costs
        // only the new versions and the old save stays whole.
        if (!waiting.m_File->Prepare()) {
            Log()->Log(Vek::kLogError, "LumSaveManager: %s could not be written; the save of game %s is not kept",
                       waiting.m_Path.c_str(), m_Set.m_Code.c_str());
            ok = false;
        }
    }
    // The slots whose files change are marked, then the game: from its mark
    // on, the next Reset puts the waiting files in place. A set that changes
    // nothing marks nothing.
    std::set<s32> changing;
    for (const SaveSet::Waiting& waiting : m_Set.m_Files)
        if (ok && !waiting.m_File->IsUnchanged()) changing.insert(waiting.m_Slot);
    // Slots come before the game because FinishGameSet passes over slots without a mark. Were the
    // game marked first and the save cut short there, the next Reset would skip the slots and then
    // delete their waiting files as leftovers.
    for (s32 slot : changing) MarkSlotAsSaveInProgress(m_Set.m_Code, slot);
    if (ok && !changing.empty() && !WriteGameMarker(m_Set.m_Code, 1)) {
        Log()->Log(Vek::kLogError, "LumSaveManager: game %s could not be marked; its save is not kept",
                   m_Set.m_Code.c_str());
        ok = false;
    }
    if (!ok) {
        AbandonSaveSet();
        return false;
    }
    bool placed = true;
    // Commit stands before "&& placed" so that the remaining files are still tried after one has
    // failed. The game is marked by now, and stopping halfway would leave more files of the old
    // save among the new ones.
    for (SaveSet::Waiting& waiting : m_Set.m_Files) placed = waiting.m_File->Commit() && placed;
    if (placed) {
        // For a set over slots 0 and 2 in which only a file of slot 2 differs, both are visited
        // here but only slot 2 was marked; slot 0 is written only if an older mark was still on
        // it. The game's mark goes last, so an interruption in between lets Reset finish the slots
        // that are left. When a file did not take its place, all marks stay for that same reason.
        for (s32 slot : m_Set.m_Slots) UnmarkSlot({m_Set.m_Code, slot});
        if (!changing.empty()) WriteGameMarker(m_Set.m_Code, 0);
    } else {
        Log()->Log(Vek::kLogError, "LumSaveManager: not every file of the save of game %s took its place",
                   m_Set.m_Code.c_str());
    }
    for (s32 slot : m_Set.m_Slots) m_Saving.erase({m_Set.m_Code, slot});
    m_Set = SaveSet();
    return placed;
}

bool LumSaveManager::WriteGameMarker(const VekString& code, s32 committing) {
    s32 values[kSlotMarkerValues] = {};
    GameRecord* record = nullptr;
    for (GameRecord& game : m_GameRecords)
        if (game.m_Code == code) record = &game;
    // The other values of the marker are carried over from the record; only the first one says
    // that a set is being put in place.
    if (record) std::memcpy(values, record->m_Values, sizeof values);
    values[0] = committing;
    if (!WriteMarker(GameMarkerPath(code), values, kSlotMarkerValues)) return false;
    // Changed only after the write succeeded, so that the record keeps agreeing with the disk.
    if (record) record->m_Values[0] = committing;
    return true;
}

void LumSaveManager::MarkSlotAsSaveInProgress(const VekString& code, s32 slot) {
    {
        Vek::LogScope scope(Vek::kLogInfo, "LumSaveManager::MarkSlotAsSaveInProgress");
        Log()->Log(Vek::kLogInfo, "game=%s, slot-%d, val=%d", code.c_str(), slot, 1);
    }
    const SlotKey key{code, slot};
    SaveInProgress& save = m_Saving[key];
    // One save may replace many files, but the marker is written for the first of them only. The
    // flag is set before the write, so a failed write is logged once and the save goes on
    // unmarked.
    if (save.m_Marked) return;
    save.m_Marked = true;
    if (!WriteSlotMarker(key, 1))
        Log()->Log(Vek::kLogError, "LumSaveManager: could not mark game %s, slot %d as being saved", code.c_str(),
                   slot);
}

void LumSaveManager::EndSlotWrite(const SlotKey& key, bool committed) {
    auto it = m_Saving.find(key);
    // The entry may already be gone, for instance when a set that covered the slot has ended.
    if (it == m_Saving.end()) return;
    SaveInProgress& save = it->second;
    if (save.m_OpenFiles > 0) --save.m_OpenFiles;
    // One failure sticks: commits that follow in the same save cannot turn it back to true.
    save.m_AllCommitted = save.m_AllCommitted && committed;
    if (save.m_OpenFiles > 0) return;
    // A save with a failed file stays marked: the slot may hold files of two saves.
    if (save.m_AllCommitted) UnmarkSlot(key);
    m_Saving.erase(it);
}

void LumSaveManager::UnmarkSlot(const SlotKey& key) {
    // A save that changed nothing leaves the marker as it found it.
    const auto saving = m_Saving.find(key);
    const bool marked = saving != m_Saving.end() && saving->second.m_Marked;
    const SlotRecord* record = FindSlot(key.first, key.second);
    // The second test covers a mark that Reset read from the disk: it was left by an earlier save,
    // and this write clears it although the present save did not set it.
    if (marked || (record && record->m_Values[0] != 0)) WriteSlotMarker(key, 0);
}

// Without a record, as before the first Reset or for a game that is not registered, the other
// values are written as 0. The record follows only when the write succeeded.
bool LumSaveManager::WriteSlotMarker(const SlotKey& key, s32 inProgress) {
    s32 values[kSlotMarkerValues] = {};
    SlotRecord* record = FindSlot(key.first, key.second);
    if (record) std::memcpy(values, record->m_Values, sizeof values);
    values[0] = inProgress;
    if (!WriteMarker(SlotMarkerPath(key.first, key.second), values, kSlotMarkerValues)) return false;
    if (record) record->m_Values[0] = inProgress;
    return true;
}

bool LumSaveManager::RenameSlotFile(const VekString& code, s32 slot, const VekString& oldName,
                                    const VekString& newName) {
    const bool ok = SaveManager::Get()->RenameProfileFile(LumSlotFilePath(code, slot, oldName),
                                                          LumSlotFilePath(code, slot, newName));
    if (ok) {
        MarkSlotAsSaveInProgress(code, slot);
        // A rename is whole at once: it ends the save unless files are still open.
        EndSlotWrite({code, slot}, true);
    }
    return ok;
}

// Picks the first free name: "map" becomes "map_failed", then "map_failed.2", "map_failed.3" and
// so on, so an entry kept earlier is not overwritten. IsKeptAsideName has to recognise exactly
// these forms, or ClearSlot would delete them. An empty answer means the entry still has its old
// name.
VekString LumSaveManager::KeepSlotEntryAside(const VekString& code, s32 slot, const VekString& name) {
    SaveManager* saves = SaveManager::Get();
    VekString aside = name + "_failed";
    for (s32 n = 2; saves->ProfileEntryExists(LumSlotFilePath(code, slot, aside)); ++n)
        aside = name + "_failed." + std::to_string(n);
    if (!RenameSlotFile(code, slot, name, aside)) {
        Log()->Log(Vek::kLogError, "%s of slot %d could not be used and could not be kept aside", name.c_str(), slot);
        return VekString();
    }
    Log()->Log(Vek::kLogError, "%s of slot %d could not be used; it is kept as %s", name.c_str(), slot, aside.c_str());
    return aside;
}

bool LumSaveManager::IsKeptAsideName(const VekString& name) {
    const size_t at = name.rfind("_failed");
    if (at == VekString::npos || at == 0) return false;
    // 7 is the length of "_failed". "map_failed" and "map_failed.12" are accepted; "map_failed.",
    // "map_failed.2b" and a bare "_failed" are not.
    const VekString rest = name.substr(at + 7);
    if (rest.empty()) return true;
    return rest.size() > 1 && rest[0] == '.' &&
           rest.find_first_not_of("0123456789", 1) == VekString::npos;
}

std::list<VekString> LumSaveManager::ListSlotEntries(const VekString& code, s32 slot) {
    std::list<VekString> entries;
    SaveManager* saves = SaveManager::Get();
    saves->ListProfileFiles(entries, LumSlotPath(code, slot));
    saves->ListProfileDirectories(entries, LumSlotPath(code, slot));
    return entries;
}

bool LumSaveManager::ClearSlot(const VekString& code, s32 slot) {
    Vek::LogScope scope(Vek::kLogInfo, "LumSaveManager::ClearSlot");
    Log()->Log(Vek::kLogInfo, "game=%s, slot-%d", code.c_str(), slot);
    bool ok = true;
    // Stops at the first entry that cannot be removed, so the slot may be left partly cleared when
    // the answer is false. A slot without entries answers true.
    for (const VekString& entry : ListSlotEntries(code, slot)) {
        // What could not be read stays for the player, as they were told.
        if (IsKeptAsideName(entry)) continue;
        ok = SaveManager::Get()->RemoveProfileFiles(LumSlotFilePath(code, slot, entry).c_str(), nullptr);
        if (!ok) break;
    }
    return ok;
}

bool LumSaveManager::RemoveSlotFileOrDirectory(const VekString& code, s32 slot, const VekString& name) {
    Vek::LogScope scope(Vek::kLogInfo, "LumSaveManager::RemoveSlotFileOrDirectory");
    Log()->Log(Vek::kLogInfo, "game=%s, slot-%d, fname=%s", code.c_str(), slot, name.c_str());
    return SaveManager::Get()->RemoveProfileFiles(LumSlotFilePath(code, slot, name).c_str(), nullptr);
}

// --- Games, records and markers -----------------------------------------------------------

void LumSaveManager::RegisterGame(const VekString& code, s32 slotCount) { m_Games.push_back({code, slotCount}); }

bool LumSaveManager::Reset(const VekString& text) {
    m_ComputerName = text;
    // Slot records point into the game records, so they are dropped first. Without a current
    // profile both lists stay empty and slots are simply not found.
    m_SlotRecords.clear();
    m_GameRecords.clear();
    SaveManager* saves = SaveManager::Get();
    if (!saves->GetCurrentProfile()) return false;
    for (const GameEntry& game : m_Games) LoadGameSlots(game.m_Code, game.m_SlotCount);
    // Must run before any leftovers are removed, as the files waiting for their place are
    // temporary files too. While a set is open its files still belong to it and are left alone.
    if (!m_Set.m_Open)
        for (GameRecord& game : m_GameRecords)
            if (game.m_Values[0] == 1) FinishGameSet(game);
    for (const SlotRecord& slot : m_SlotRecords) {
        // Slots that FinishGameSet completed have 0 here already. What remains was cut short
        // without a game mark, so its new versions are dropped; the mark itself stays, and
        // IsSlotSaveInterrupted reports the slot until a later save completes.
        if (slot.m_Values[0] == 0 || m_Saving.count({slot.m_Game->m_Code, slot.m_Slot})) continue;
        Log()->Log(Vek::kLogWarning,
                   "LumSaveManager: the last save of game %s, slot %d did not finish; its files may come from two "
                   "saves",
                   slot.m_Game->m_Code.c_str(), slot.m_Slot);
        RemoveSlotLeftovers(slot.m_Folder);
    }
    // Markers are written whole too: a cut-short write leaves its new version
    // beside them. A slot file cut short before its slot was marked leaves
    // its new version in the slot.
    if (m_Saving.empty() && !m_Set.m_Open) {
        // Game markers lie at the top of the profile's files and slot markers in the game's
        // folder, so both levels are searched.
        RemoveLeftovers(VekString());
        for (const GameEntry& game : m_Games) RemoveLeftovers("game_" + game.m_Code);
        for (const SlotRecord& slot : m_SlotRecords) RemoveSlotLeftovers(slot.m_Folder);
    }
    return EnsureAllDirtyFiles();
}

void LumSaveManager::RemoveLeftovers(const VekString& folder) {
    SaveManager* saves = SaveManager::Get();
    std::list<VekString> files;
    saves->ListProfileFiles(files, folder);
    // An empty folder name means the top level, where a leading separator must not be added.
    // Sub-folders are not entered.
    for (const VekString& file : files)
        if (Vek::ReplacingFile::IsTemporaryName(file))
            saves->RemoveProfileFiles((folder.empty() ? file : folder + "\\" + file).c_str(), nullptr);
}

namespace {

// The temporary files below a slot's folder on the disk, sub-folders included.
std::vector<VekString> SlotTemporaries(const VekString& diskFolder) {
    std::list<VekString> files;
    Vek::DiskUtils::ListFilesRecursive(diskFolder, files);
    std::vector<VekString> found;
    for (const VekString& file : files) {
        VekString path = diskFolder + "/" + file;
        // Listed paths may use either separator; with one kind the file name can be split off the
        // same way for all.
        for (char& c : path)
            if (c == '\\') c = '/';
        if (Vek::ReplacingFile::IsTemporaryName(Vek::DiskUtils::GetFileName(path))) found.push_back(path);
    }
    return found;
}

}  // namespace

void LumSaveManager::RemoveSlotLeftovers(const VekString& diskFolder) {
    for (const VekString& path : SlotTemporaries(diskFolder)) Vek::DiskUtils::RemoveFile(path);
}

void LumSaveManager::FinishSlotSet(const VekString& diskFolder) {
    // The list is complete before the first move. A file already in place no longer has a
    // temporary name, so running this again after an interruption picks up only the rest.
    for (const VekString& path : SlotTemporaries(diskFolder)) {
        const VekString target = Vek::DiskUtils::GetParentPath(path) + "/" +
                                 Vek::ReplacingFile::TargetOfTemporaryName(Vek::DiskUtils::GetFileName(path));
        if (Vek::DiskUtils::MoveFile(path, target) != Vek::kDiskOk)
            Log()->Log(Vek::kLogError, "LumSaveManager: %s could not take its place", target.c_str());
    }
}

void LumSaveManager::FinishGameSet(GameRecord& game) {
    Log()->Log(Vek::kLogInfo, "LumSaveManager: finishing the last save of game %s", game.m_Code.c_str());
    for (SlotRecord& slot : m_SlotRecords) {
        // A slot of this game without a mark had no changed files in the set, so there is nothing
        // to put in place.
        if (slot.m_Game != &game || slot.m_Values[0] == 0) continue;
        FinishSlotSet(slot.m_Folder);
        if (WriteSlotMarker({game.m_Code, slot.m_Slot}, 0)) slot.m_Values[0] = 0;
    }
    // Cleared after the slots, as in CommitSaveSet: if this run is cut short too, the next Reset
    // comes back here for the slots still marked.
    WriteGameMarker(game.m_Code, 0);
}

void LumSaveManager::LoadGameSlots(const VekString& code, s32 slotCount) {
    // The slot records below keep the address of this one, so game records must not move in memory
    // while slot records exist.
    GameRecord& game = m_GameRecords.emplace_back();
    game.m_Code = code;
    ReadGameMarker(game);
    SaveManager* saves = SaveManager::Get();
    const VekString files = saves->GetCurrentProfile()
                                ? saves->GetSavePath() + "/" + saves->GetCurrentProfile()->GetName() + ".files"
                                : VekString();
    for (s32 n = 0; n < slotCount; ++n) {
        SlotRecord& slot = m_SlotRecords.emplace_back();
        slot.m_Slot = n;
        slot.m_Game = &game;
        // A path on the disk with forward slashes, for DiskUtils; LumSlotPath gives the same place
        // relative to the profile's files for the save manager.
        slot.m_Folder = files + "/" + "game_" + code + "/slot_" + std::to_string(n);
        ReadSlotMarker(slot);
    }
}

void LumSaveManager::ReadGameMarker(GameRecord& game) {
    ReadMarker(GameMarkerPath(game.m_Code), game.m_Values, kGameMarkerValues);
}

void LumSaveManager::ReadSlotMarker(SlotRecord& slot) {
    ReadMarker(SlotMarkerPath(slot.m_Game->m_Code, slot.m_Slot), slot.m_Values, kSlotMarkerValues);
}

bool LumSaveManager::CreateMarker(const VekString& path) {
    // An existing marker is not rewritten: it may hold the sign of an unfinished save.
    if (Vek::DiskFile* existing = SaveManager::Get()->OpenProfileFile(path, "rb")) {
        existing->AddRef();
        existing->Release();
        return true;
    }
    const s32 zeros[kSlotMarkerValues] = {};
    return WriteMarker(path, zeros, kSlotMarkerValues);
}

bool LumSaveManager::EnsureAllDirtyFiles() {
    bool ok = true;
    // The call stands before "&& ok" so that every game gets its markers even after one has
    // failed. Within a game, the first failure ends the attempt.
    for (const GameEntry& game : m_Games) ok = EnsureDirtyFiles(game.m_SlotCount, game.m_Code) && ok;
    return ok;
}

bool LumSaveManager::EnsureDirtyFiles(s32 slotCount, const VekString& code) {
    Vek::LogScope scope(Vek::kLogInfo, "LumSaveManager::EnsureDirtyFiles");
    if (!CreateMarker(GameMarkerPath(code))) {
        Log()->Log(Vek::kLogError, "Can't write to %s", GameMarkerPath(code).c_str());
        return false;
    }
    for (s32 n = 0; n < slotCount; ++n) {
        if (CreateMarker(SlotMarkerPath(code, n))) continue;
        Log()->Log(Vek::kLogError, "Error creating file %s", SlotMarkerPath(code, n).c_str());
        return false;
    }
    return true;
}

LumSaveManager::SlotRecord* LumSaveManager::FindSlot(const VekString& code, s32 slot) {
    for (SlotRecord& record : m_SlotRecords)
        if (record.m_Slot == slot && record.m_Game->m_Code == code) return &record;
    return nullptr;
}

const LumSaveManager::SlotRecord* LumSaveManager::FindSlot(const VekString& code, s32 slot) const {
    // Shares the search of the other overload; the cast is harmless because that search changes
    // nothing.
    return const_cast<LumSaveManager*>(this)->FindSlot(code, slot);
}

bool LumSaveManager::IsSlotSaveInterrupted(const VekString& code, s32 slot) const {
    const SlotRecord* record = FindSlot(code, slot);
    // A slot that is being saved right now is marked as well, so m_Saving is asked to tell it from
    // one left unfinished.
    return record && record->m_Values[0] != 0 && !m_Saving.count({code, slot});
}

bool LumSaveManager::OnEvent(Vek::Event& event) {
    if (event.Is(SaveManager::ProfileChangedEvent)) Reset("My Computer");
    return true;
}

// --- The launcher's own files ----------------------------------------------------------------

namespace {

constexpr const char* kLauncherGame = "general";
constexpr s32 kLauncherSlot = 0;

}  // namespace

bool LumLauncherFile::Save(Vek::Object* owner) {
    // Load sets this for a file of another version; until a later Load clears it, saving would
    // overwrite data this build could not read.
    if (m_Refused) {
        Log()->Log(Vek::kLogWarning, "%s::Save -> %s is of another version and is kept as it is",
                   owner->GetClassName().c_str(), m_Name);
        return false;
    }
    Vek::DiskFile* file = LumSaveManager::Get()->OpenSlotFile(m_Name, "wbc", kLauncherGame, kLauncherSlot);
    if (!file) return false;
    file->AddRef();
    Vek::BasicSerializator ser(file, false);
    bool ok = ser.SaveHierarchy(owner);
    // Committed here rather than by the release, so that the answer tells whether the file took
    // its place. After a failed save it must be discarded: the file commits on close and would
    // otherwise replace the good one with a partial one.
    if (auto* replacing = dynamic_cast<Vek::ReplacingFile*>(file)) {
        if (ok)
            ok = replacing->Commit();
        else
            replacing->Discard();
    }
    file->Release();
    return ok;
}

LumFileRead LumLauncherFile::Load(Vek::Object* owner) {
    // m_Refusing is cleared here and looked at after the load, so it tells what happened during
    // this read only; m_Refused keeps the result for Save.
    m_Refused = m_Refusing = false;
    Vek::DiskFile* file = LumSaveManager::Get()->OpenSlotFile(m_Name, "rb", kLauncherGame, kLauncherSlot);
    if (!file) return LumFileRead::kMissing;
    file->AddRef();
    Vek::BasicSerializator ser(file, false);
    // The class is compared before the owner is filled, so a file holding some other object leaves
    // the owner unchanged.
    bool ok = ser.GetLoadHierarchyRootClass() == owner->GetClass();
    if (!ok) Log()->Log(Vek::kLogError, "%s::Load -> %s holds something else", owner->GetClassName().c_str(), m_Name);
    ok = ok && ser.LoadHierarchy(owner, false, false) != nullptr;
    file->Release();
    if (m_Refusing) {
        m_Refused = true;
        Log()->Log(Vek::kLogError, "%s::Load -> %s is of another version; it is neither read nor written",
                   owner->GetClassName().c_str(), m_Name);
    }
    return ok ? LumFileRead::kLoaded : LumFileRead::kFailed;
}

LumLauncherFile::Action LumLauncherFile::ActionFor(const Vek::Event& event) {
    // Saving happens while the old profile is still current, because file paths follow the current
    // profile; loading waits until the new one has taken over.
    if (event.Is(SaveManager::ProfileChangingEvent) || event.Is(SaveManager::SavedEvent)) return Action::kSave;
    if (event.Is(SaveManager::ProfileChangedEvent)) return Action::kLoad;
    return Action::kNone;
}
