// The level's ".dung" file in the character's save slot: its name, the
// save (or the cinematic snapshot's bytes), the guarded read, and the
// level's record with the repairs made while it is read (the tombstone and
// the town portal of another level dropped, the entrance found again, the
// player placed) and its scheduled monster timers.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/disk_file.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/files/replacing_file.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "launcher/core/lum_save_manager.h"

#include <cctype>

namespace {

// The names a level file is made of: letters, digits, '_' and '-'.
bool IsPlainName(const VekString& name) {
    // The loop below finds nothing to refuse in an empty name, so emptiness is tested first.
    if (name.empty()) return false;
    // The unsigned type matters: std::isalnum is undefined for negative values, which a plain char
    // above 127 can give.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

// "dung\<name>.dung" with a plain name part.
bool IsLevelFileName(const VekString& name) {
    static const VekString kPrefix = "dung\\", kSuffix = ".dung";
    // The length is tested first so that prefix and suffix cannot overlap and the subtractions
    // below cannot wrap. Both are five characters long, so the shortest accepted name has eleven,
    // as in "dung\a.dung".
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return false;
    // The middle part may hold no backslash and no dot, so an accepted name cannot lead out of the
    // "dung" folder.
    return IsPlainName(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
}

// The timer id, the seconds and the reference of one scheduled call.
constexpr u32 kTimerCallBytes = 12;

}  // namespace

// A stored name wins. ExitPlayer stores one when the player leaves through an entrance of kind 0,
// so a later save still goes to the level that was left, even after the game has moved on to
// another. Otherwise game "A" on level "B" gives "dung\A_B.dung".
VekString KryDungeon::GetLevelFileName() {
    if (!m_LevelFileName.empty()) return m_LevelFileName;
    return "dung\\" + Game().GetGameName() + "_" + Game().GetCurrentLevelName() + ".dung";
}

// True means saved or nothing to save; false means that a save was due and failed. The checks run
// before the file is opened, so a refusal touches no file.
bool KryDungeon::SaveLevel() {
    if (!m_SaveOnExit || m_DeleteDungeonSaves) return true;
    if (m_LevelID < 0) {
        Vek::Log(Vek::kLogWarning, "Dungeon save skipped due to m_LevelID < 0");
        return true;
    }
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.HasOpenGame()) {
        Vek::Log(Vek::kLogError, "Failed to save dungeon - no open game in character");
        return false;
    }
    if (!game.IsCurrentLevelAlive()) {
        Vek::Log(Vek::kLogError, "Failed to save dungeon - no current level");
        return false;
    }
    const VekString name = GetLevelFileName();
    if (!IsLevelFileName(name)) {
        Vek::Log(Vek::kLogError, "KryDungeon::SaveLevel -> %s is not a level file name", name.c_str());
        return false;
    }
    Vek::RefPtr<Vek::DiskFile> file(
        LumSaveManager::CreateInstance()->OpenSlotFile(name, "wbc", kGameFolder, game.GetSaveSlot()));
    if (!file) return false;
    bool ok = false;
    // During a cinematic the snapshot taken by SetCinematicMode is written in place of the live
    // level, which may be halfway through the scene.
    if (m_Snapshot && !m_Snapshot->m_Data.empty()) {
        // A short write counts as a failure.
        ok = file->Write(m_Snapshot->m_Data.data(), u32(m_Snapshot->m_Data.size())) == s32(m_Snapshot->m_Data.size());
    } else {
        Vek::BasicSerializator ser(file.Get(), false);
        ok = ser.SaveHierarchy(this);
    }
    // A file of the slots' open save set takes its place with the set's
    // other files; a file of its own, here.
    if (auto* replacing = dynamic_cast<Vek::ReplacingFile*>(file.Get())) {
        // A failed write is discarded so that a partial file cannot replace the good one. A failed
        // commit also makes the whole save fail.
        if (!ok)
            replacing->Discard();
        else if (replacing->m_CommitOnClose)
            ok = replacing->Commit();
    }
    file = nullptr;
    if (ok)
        Vek::Log(Vek::kLogInfo, "Dungeon saved to file: %s", name.c_str());
    else
        Vek::Log(Vek::kLogError, "KryDungeon::SaveLevel -> could not write %s", name.c_str());
    return ok;
}

// Returns null for a refused name, a file that does not open, a file too large or a root that is
// not a KryDungeon. The last two also set the file aside under another name.
KryDungeon* KryDungeon::LoadLevelFile(const VekString& name) {
    KryDungeonGame& game = KryDungeonGame::Get();
    if (!IsLevelFileName(name)) {
        Vek::Log(Vek::kLogError, "KryDungeon::LoadLevelFile -> %s is not a level file name", name.c_str());
        return nullptr;
    }
    const s32 slot = game.GetSaveSlot();
    LumSaveManager* saves = LumSaveManager::CreateInstance();
    Vek::RefPtr<Vek::DiskFile> file(saves->OpenSlotFile(name, "rb", kGameFolder, slot));
    if (!file) return nullptr;
    KryDungeon* dungeon = nullptr;
    // A negative size is raised to zero before it is widened; as a u64 it would otherwise become a
    // huge number.
    if (u64(std::max(0, file->GetSize())) >= kMaxFileSize) {
        Vek::Log(Vek::kLogError, "Skipping corrupt dung save file...");
    } else {
        // Only a level object is made from the root record.
        Vek::BasicSerializator ser(file.Get(), false);
        Vek::Object* root = ser.LoadHierarchyOfClass(StaticGetClass(), true, false, KryDungeonBase::StaticGetClass());
        dungeon = Vek::VekCast<KryDungeon>(root);
        // The loader accepts the base class too, so a root can exist and still not be a
        // KryDungeon. It is released here because no one else will hold it.
        if (!dungeon && root) root->Release();
    }
    // The file is let go before the rename, which can fail while the file is still open.
    file = nullptr;
    if (!dungeon) {
        // With the new name, such as "dung\A_B.dung_failed", the next load no longer finds the
        // file, yet its bytes are kept.
        saves->RenameSlotFile(kGameFolder, slot, name, name + "_failed");
        return nullptr;
    }
    dungeon->RemoveTempWallColliders();
    return dungeon;
}

// One routine both reads and writes, with io.Loading() telling the direction. The order of the
// fields is therefore the file format, and a change to it needs a new kRecordVersion.
bool KryDungeon::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!io.Loading()) {
        KryDungObj* player = m_Player.Get();
        if (!player || !(player->m_Flags & kDungObjSerializable)) Game().DeactivateActiveCards();
    }
    // Preset for writing and overwritten by reading. No other version is converted; any difference
    // ends the read.
    u8 version = kRecordVersion;
    if (!io.U8(version).Ok() || version != kRecordVersion) {
        if (io.Loading()) Vek::Log(Vek::kLogError, "KryDungeon::Serialize -> record version %d refused", version);
        return false;
    }
    // Emptied first, so that after a read it can only be a portal that LoadDungObj kept.
    m_TownPortal = nullptr;
    m_ReadingRecord = io.Loading();
    const bool ok = KryDungeonBase::Serialize(ser);
    // Cleared before the result is tested, so a failed read does not leave the flag set.
    m_ReadingRecord = false;
    if (!ok) return false;
    if (!io.Bool(m_PathRetraced).Bool(m_ExitDiscovered).Ok()) return false;
    if (io.Loading()) {
        // Reached only after the whole record was read, so a level that failed to load is not
        // marked for saving.
        AllocatePrizesTimers(false);
        m_SaveOnExit = true;
    }
    return true;
}

// The base makes the object; this then drops it, or remembers it as the portal or the player. A
// remembered player keeps SerializeObjectsFinalize from making a new one.
KryLoadedDungObj KryDungeon::LoadDungObj(Vek::ObjectSerializator* ser) {
    KryLoadedDungObj out = KryDungeonBase::LoadDungObj(ser);
    KryDungObj* obj = out.m_Object;
    if (!obj) return out;
    // The id table is cleared of the object before the release; otherwise a later lookup by id
    // would reach a freed object. The entry itself stays, holding null.
    auto drop = [&](const char* message) {
        for (auto& [id, known] : m_ObjectsById)
            if (known == obj) known = nullptr;
        Vek::Log(Vek::kLogInfo, "%s", message);
        obj->Release();
        out.m_Object = nullptr;
    };
    if (KryIsExactly(obj, KryClassName::kPlayerTombstone)) {
        if (!Game().IsCorpseLevelCurrent()) drop("Removing tomstone object (delayed corpse consolidation)");
    } else if (KryIsExactly(obj, KryClassName::kTownPortal)) {
        if (!Game().IsPortalLevelCurrent())
            drop("Removing portal object (portal should not be opened on this level)");
        else
            m_TownPortal = obj;
    } else if (KryIsExactly(obj, KryClassName::kPlayer)) {
        m_Player = obj;
    }
    return out;
}

bool KryDungeon::SerializeObjectsFinalize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    // Level state 2 looks for an entrance of kind 0, the kind through which ExitPlayer advances;
    // other states look for kind 1.
    const u8 kind = Game().GetLevelState() == 2 ? 0 : 1;
    KryDungObj* entrance = nullptr;
    ForEachObject([&](KryDungObj* o) {
        // The first match wins: once it is set, the rest of the walk does nothing.
        if (KryIEntrance* e = entrance ? nullptr : KryAs<KryIEntrance>(o); e && e->GetEntranceKind() == kind)
            entrance = o;
    });
    m_Entrance = entrance;
    if (!entrance) Vek::Log(Vek::kLogError, "KryDungeon::Serialize -> No entrance on load. Fail!");
    // A player from the record only needs the camera. Without one, a new player enters at the
    // entrance, and with neither the load fails.
    if (io.Loading()) {
        if (m_Player) {
            m_CameraTarget.Reset(m_Player.Get());
        } else if (m_Entrance) {
            PlayerEnterLevel(m_Entrance.Get(), m_TownPortal, false);
        } else {
            Vek::Log(Vek::kLogError,
                     "KryDungeon::SerializeObjectsFinalize -> No player obj found and entry object after load");
            return false;
        }
    }
    u32 count = u32(m_TimerCalls.size());
    if (!io.U32(count).Ok()) return false;
    if (io.Loading() && count > 0) {
        // Tested before the list is sized, so a damaged count cannot ask for a huge allocation. At
        // 12 bytes a call, 100 calls need 1200 bytes left in the file.
        if (!io.Fits(count, kTimerCallBytes)) {
            Vek::Log(Vek::kLogError, "KryDungeon::Serialize -> %u timer calls do not fit the file", count);
            return false;
        }
        m_TimerCalls.assign(count, KryTimerCall());
    }
    // The same loop fills the empty entries on a read and writes the live ones on a save.
    for (KryTimerCall& call : m_TimerCalls) {
        if (!io.S32(call.m_Id).F32(call.m_Seconds).Ok() || !SerializeObjectRef(&call.m_Monster, ser)) return false;
    }
    return KryDungeonBase::SerializeObjectsFinalize(ser);
}
