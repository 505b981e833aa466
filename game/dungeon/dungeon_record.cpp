// The level's record in an object file: settings, the placed tiles the
// geometry is built again from, the path trail, every serializable object of
// the grid, and the references between objects, resolved once all are read.

#include "engine/animation/hier_mover.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "launcher/core/lum_globals.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// The text generation wrote, then "," and the version of each save. Only
// changes of version are kept, and of them the latest few: a level saved
// again and again keeps its size, and a text earlier saves grew is cut back
// at the next save.
constexpr size_t kKeptSavingVersions = 4;

// Keeps the text before the first comma and rebuilds the list after it, dropping an entry equal to
// the one before. With "gen,1,1,2,3,4" and version 5 the list becomes 1,2,3,4,5 and the result
// "gen,2,3,4,5".
void NoteSavingVersion(VekString& info, const VekString& version) {
    // Without a comma, find gives npos; the min turns that into the text's length, so the loop
    // below does not run and the whole text is the head.
    const size_t headEnd = std::min(info.find(','), info.size());
    std::vector<std::string_view> saves;
    const std::string_view text(info);
    for (size_t at = headEnd; at < text.size();) {
        const size_t next = std::min(text.find(',', at + 1), text.size());
        const std::string_view entry = text.substr(at + 1, next - at - 1);
        if (saves.empty() || saves.back() != entry) saves.push_back(entry);
        at = next;
    }
    if (saves.empty() || saves.back() != version) saves.push_back(version);
    VekString kept = info.substr(0, headEnd);
    for (size_t i = saves.size() > kKeptSavingVersions ? saves.size() - kKeptSavingVersions : 0; i < saves.size(); ++i)
        kept.append(",").append(saves[i]);
    // The entries are views into info, so it is replaced last, once they have been copied into
    // kept.
    info = std::move(kept);
}

// The least bytes of an object record (class name length and identity) and
// of a placed-tile record (name length, x, y, byte).
constexpr u32 kMinObjectRecordBytes = 8;
constexpr u32 kMinTileRecordBytes = 13;

}  // namespace

// Ids are numbered afresh for each save and forgotten after it: they are keyed by address, which
// another object may hold by the next save.
bool KryDungeonBase::Serialize(Vek::ObjectSerializator* ser) {
    SetCurrent(this);
    const bool loading = ser->IsLoading();
    if (!loading) m_SaveIds.clear();
    const bool ok = SerializeLevelRecord(ser);
    m_SaveIds.clear();
    m_RebuiltObjects.clear();
    if (loading && !ok) {
        // Nothing of a failed read may resolve later.
        m_PendingObjRefs.clear();
        // The map holds plain pointers, and an object refused by the grid has been released while
        // still listed here. A read that ends early does not reach SerializeObjectsFinalize, which
        // otherwise empties these tables.
        m_ObjectsById.clear();
        m_StateObjects.clear();
    }
    return ok;
}

// One sequence serves both saving and loading, so the order of the calls is the file's format. A
// field added or moved here changes the record in both directions.
bool KryDungeonBase::SerializeLevelRecord(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    u8 version = 0;
    if (!io.Version(kRecordVersion, 1, kRecordVersion, &version)) {
        if (io.Loading())
            Vek::Log(Vek::kLogError, "KryDungeonBase::Serialize -> unknown level record version %d", version);
        return false;
    }
    // While loading this is the version found in the file, not the current one.
    m_RecordVersion = io.Loading() ? version : kRecordVersion;
    if (!Vek::AppObject::Serialize(ser)) return false;
    // Must come before the text is written, so that the file already names the version saving it.
    if (!io.Loading()) NoteSavingVersion(m_GenerationInfo, LumGetVersion());
    KryMapGenParams& p = m_MapGenParams;
    io.String(m_GenerationInfo).String(p.m_TilesetName).String(p.m_RuleSetName);
    io.U32(p.m_Seed).F32(p.m_RequestedPathLength).F32(p.m_BuildMod);
    io.U8(p.m_StandCountA).U8(p.m_StandCountB).U8(p.m_SarcophagusCount).U8(p.m_FinalLevel);
    io.U8(p.m_StartFunction).U8(p.m_ExitFunction).U8(p.m_SpecialTile).U8(p.m_EventTile);
    io.U8(p.m_ExtraKinds[0]).U8(p.m_ExtraKinds[1]);
    io.F32(m_LevelClock).F32(m_WindowCountdown).S32(m_WindowMargin);
    u32 templates = u32(m_Templates.size());
    if (!io.U32(templates).Ok()) return false;
    if (io.Loading()) {
        // Checked before the table is sized, so a damaged count cannot ask for a huge allocation.
        // 1000 tiles, for instance, need at least 13000 bytes.
        if (!io.Fits(templates, kMinTileRecordBytes)) {
            Vek::Log(Vek::kLogError, "KryDungeonBase::Serialize -> %u tile records do not fit the file", templates);
            return false;
        }
        m_Templates.assign(templates, KryTileRecord());
    }
    for (KryTileRecord& t : m_Templates) {
        io.String(t.m_TemplateName);
        s32 xy[2] = {t.m_X, t.m_Y};
        if (io.Ok() && ser->Serialize32(xy, 2) != 2) io.Fail();
        t.m_X = xy[0];
        t.m_Y = xy[1];
        io.U8(t.m_Function);
        // A place no level reaches would overflow the geometry's sums.
        if (io.Loading() && io.Ok() &&
            (std::abs(s64(t.m_X)) > kMaxTileCoordinate || std::abs(s64(t.m_Y)) > kMaxTileCoordinate)) {
            // The test widens to s64 first, because the magnitude of the lowest s32 does not fit
            // in 32 bits.
            Vek::Log(Vek::kLogError, "KryDungeonBase::Serialize -> a tile record at (%d, %d) lies outside any level",
                     t.m_X, t.m_Y);
            return false;
        }
    }
    // The loop does not stop at a failed read, so this keeps geometry from being built out of
    // half-read records.
    if (!io.Ok()) return false;

    if (io.Loading()) {
        const KryDungeonHooks& hooks = KryGetDungeonHooks();
        Vek::Object* tileset = hooks.m_FindTileset ? hooks.m_FindTileset(p.m_TilesetName) : nullptr;
        if (!tileset) {
            Vek::Log(Vek::kLogError, "KryDungeonBase::Serialize -> tileset %s not found", p.m_TilesetName.c_str());
            return false;
        }
        // The tileset is set before the hook runs, so the rebuild finds it on the level. The cells
        // it must leave behind are what the object records below are read into.
        SetTileset(tileset);
        if (!hooks.m_RebuildLevelGeometry || !hooks.m_RebuildLevelGeometry(this)) return false;
        if (!m_Cells) {
            Vek::Log(Vek::kLogError, "KryDungeonBase::Serialize -> the level's geometry was not built");
            return false;
        }
    }

    // The file holds no count of nodes or links; the loops take both from memory. The path must
    // therefore have the same nodes and links, in the same order, as when it was saved.
    for (u32 n = 0; n < m_PathNodes.size(); ++n) {
        KryPathNode& node = m_PathNodes[n];
        io.Bool(node.m_Visited);
        for (u32 l = 0; l < node.m_Links.size() && io.Ok(); ++l) {
            KryPathLink& link = node.m_Links[l];
            u16 trodden = link.Trodden();
            bool completed = link.IsCompleted();
            io.U16(trodden).Bool(completed);
            if (!io.Ok() || !io.Loading()) continue;
            link.SetTrodden(trodden);
            // Replaces bit 0 and keeps the others: 6 with completed set becomes 7, and 7 with it
            // unset becomes 6.
            link.m_Completed = u8((link.m_Completed & ~1u) | (completed ? 1u : 0u));
            // The prints themselves are not in the record; they are laid again for each link with
            // a trodden length.
            if (link.Trodden() != 0) PlaceFootprints(n, l, 255, completed ? 0.0f : -1.0f);
        }
        if (!io.Ok()) return false;
    }

    // Reached without cells when saving, since a load has already failed above. The scheduled
    // states are still written.
    if (!m_Cells) return SerializeObjectsFinalize(ser);
    for (u32 y = 0; y < m_GridHeight; ++y)
        for (u32 x = 0; x < m_GridWidth; ++x) {
            KryDungCell& cell = m_Cells[x][y];
            if (!io.Loading()) {
                // The count goes ahead of the records, so this loop and the writing loop must pick
                // objects by the same flag.
                u32 count = 0;
                for (KryDungObj* o = cell.m_Head; o; o = o->m_Next)
                    if (o->m_Flags & kDungObjSerializable) ++count;
                if (!io.U32(count).Ok()) return false;
                for (KryDungObj* o = cell.m_Head; o; o = o->m_Next) {
                    if (!(o->m_Flags & kDungObjSerializable)) continue;
                    VekString cls = o->GetClass()->GetName();
                    // An object that an earlier record referred to already has its id, and gets
                    // the same one here.
                    u32 id = GetSaveId(o);
                    if (!io.String(cls).U32(id).Ok() || !o->Serialize(ser, this)) return false;
                }
            } else {
                u32 count = 0;
                if (!io.U32(count).Ok()) return false;
                if (!io.Fits(count, kMinObjectRecordBytes)) {
                    Vek::Log(Vek::kLogError, "KryDungeonBase::Serialize -> %u objects do not fit the file", count);
                    return false;
                }
                for (u32 i = 0; i < count; ++i) {
                    KryLoadedDungObj loaded = LoadDungObj(ser);
                    if (!loaded.m_Object) {
                        // A record read whole whose object was dropped is passed over.
                        if (loaded.m_Consumed) continue;
                        return false;
                    }
                    if (!AddObject(loaded.m_Object, false)) {
                        // Gives up the reference LoadDungObj handed over, as the grid did not take
                        // the object.
                        loaded.m_Object->Release();
                        return false;
                    }
                }
            }
            if (!io.F32(cell.m_ActiveStamp).Ok()) return false;
        }
    return SerializeObjectsFinalize(ser);
}

// Reads what the saving loop wrote: class name, id, then the object's own data. On success the
// caller receives the object's reference.
KryLoadedDungObj KryDungeonBase::LoadDungObj(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    VekString name;
    if (!io.String(name).Ok()) return {nullptr, false};
    Vek::Class* cls = Vek::Class::FindClass(name);
    // A record carries no length, so one of an unknown class cannot be skipped and the load ends.
    if (!cls) {
        Vek::Log(Vek::kLogError, "KryDungeon::LoadDungObj -> Could not find class: %s", name.c_str());
        return {nullptr, false};
    }
    // Only dungeon objects are made from a level's records.
    Vek::RefObj* made = cls->IsKindOf(KryDungObj::StaticGetClass()) && !cls->IsAbstract() ? cls->CreateObjectUnnamed()
                                                                                           : nullptr;
    KryDungObj* obj = Vek::VekCast<KryDungObj>(made);
    if (!obj) {
        if (made) made->Release();
        Vek::Log(Vek::kLogError, "KryDungeon::LoadDungObj -> Could not create class instance: %s", name.c_str());
        return {nullptr, false};
    }
    u32 id = 0;
    if (!io.U32(id).Ok() || !obj->Serialize(ser, this)) {
        Vek::Log(Vek::kLogError, "KryDungeon::LoadDungObj -> Failed to load obj of class: %s", name.c_str());
        obj->Release();
        return {nullptr, false};
    }
    // Listed after its data was read, so an object released above is not in the map. References to
    // it met earlier, even its own, wait for SerializeObjectsFinalize.
    m_ObjectsById.emplace(id, obj);
    return {obj, true};
}

// Ids run from 1 in the order objects are first met, as a record or as a reference; 0 stands for
// null. The new number is worked out before the insert, and emplace leaves an existing entry as it
// is.
u32 KryDungeonBase::GetSaveId(const void* obj) {
    if (!obj) return 0;
    auto [it, added] = m_SaveIds.emplace(obj, u32(m_SaveIds.size() + 1));
    return it->second;
}

// Loading queues the slot's address, not a value, so the slot must stay where it is until
// SerializeObjectsFinalize fills it.
bool KryDungeonBase::SerializeObjectRef(KryDungObj** slot, Vek::ObjectSerializator* ser, u8 mode, bool addRef) {
    if (!ser->IsLoading()) {
        u32 id = GetSaveId(*slot);
        return ser->Serialize32(&id, 1) == 1;
    }
    // With another mode the slot keeps what it held if the id is 0 or is not found later.
    if (mode == 0) *slot = nullptr;
    // A plain pointer slot is never resolved as a weak handle.
    const u8 plain = (mode & 0x7F) == 2 ? 1 : u8(mode & 0x7F);
    u32 id = 0;
    // A reference the file is too short for fails, so that its record does
    // not read on from the wrong place.
    if (ser->Serialize32(&id, 1) != 1) return false;
    if (id != 0) m_PendingObjRefs.push_back({slot, id, plain, addRef});
    return true;
}

// Queued with mode 2, which tells the resolving loop that the slot is a weak handle and not a
// plain pointer.
bool KryDungeonBase::SerializeObjectRef(Vek::WeakPtr<KryDungObj>* slot, Vek::ObjectSerializator* ser) {
    if (!ser->IsLoading()) {
        u32 id = GetSaveId(slot->Get());
        return ser->Serialize32(&id, 1) == 1;
    }
    u32 id = 0;
    if (ser->Serialize32(&id, 1) != 1) return false;
    if (id != 0) m_PendingObjRefs.push_back({slot, id, 2, false});
    return true;
}

// For objects without a record of their own, of which just the state is saved. States carry no id
// and are matched by position, so a load must schedule the same objects in the same order as the
// save.
void KryDungeonBase::ScheduleObjSerialize(KryDungObj* obj) {
    if (!obj) return;
    if (obj->m_Flags & kDungObjSerializable) {
        Vek::Log(Vek::kLogWarning, "Schedule obj serialize not compatible with serializable objects (%s)",
                 obj->GetClass()->GetName().c_str());
        return;
    }
    m_ScheduledSerialize.emplace_back(obj);
}

// The order matters: states are read first, since they may queue references too, then references
// are resolved, and OnLoaded comes last, when objects can follow their pointers.
bool KryDungeonBase::SerializeObjectsFinalize(Vek::ObjectSerializator* ser) {
    const bool loading = ser->IsLoading();
    u32 n = u32(m_ScheduledSerialize.size());
    if (ser->Serialize32(&n, 1) != 1) return false;
    bool ok = true;
    // A mismatch does not fail the load; references are still resolved and OnLoaded still runs.
    if (n != m_ScheduledSerialize.size()) {
        Vek::Log(Vek::kLogError, "DungObj serialize state count mismatch (%d, %d). Skipping this part.", s32(n),
                 s32(m_ScheduledSerialize.size()));
    } else {
        for (Vek::WeakPtr<KryDungObj>& handle : m_ScheduledSerialize) {
            KryDungObj* obj = handle.Get();
            // Loading overwrites this with the saved value. An object gone at save time left a
            // lone false and no state, so the next entry follows directly.
            bool alive = obj != nullptr;
            if (ser->SerializeBools(&alive, 1) != 1) {
                ok = false;
                break;
            }
            if (!alive) continue;
            // A state saved for an object that no longer exists cannot be read past.
            if (!obj || !obj->SerializeState(ser, this)) {
                Vek::Log(Vek::kLogError, "KryDungeonBase::SerializeObjectsFinalize -> object state failed");
                ok = false;
                break;
            }
        }
    }
    for (const KryPendingObjRef& ref : m_PendingObjRefs) {
        auto it = m_ObjectsById.find(ref.m_Id);
        // An id without a record, such as that of a referenced object that is not serializable,
        // leaves its slot untouched.
        if (it == m_ObjectsById.end() || !it->second) continue;
        KryDungObj* obj = it->second;
        if (ref.m_Mode == 2) {
            // The slot is stored untyped, so the mode must match the type it was queued with.
            static_cast<Vek::WeakPtr<KryDungObj>*>(ref.m_Slot)->Reset(obj);
        } else {
            *static_cast<KryDungObj**>(ref.m_Slot) = obj;
            // For slots that own a counted reference.
            if (ref.m_AddRef) obj->AddRef();
        }
    }
    m_PendingObjRefs.clear();
    m_ObjectsById.clear();
    if (ok && loading) {
        // Held across the calls: an object may add or remove others.
        std::vector<Vek::RefPtr<KryDungObj>> loaded;
        ForEachObject([&loaded](KryDungObj* o) { loaded.emplace_back(o); });
        // The list is complete before the first call: objects added by OnLoaded are not called
        // here, and those it took off the grid are passed over.
        for (const Vek::RefPtr<KryDungObj>& o : loaded)
            if (o->IsInGrid()) o->OnLoaded(this);
    }
    m_StateObjects.clear();
    return ok;
}

// A later mover under the same id replaces the earlier one, and null is ignored. Entries last
// until SerializeObjectsFinalize ends or a load fails, so look them up while states are being
// read.
void KryDungeonBase::RegisterStateObject(u32 id, Vek::HierMover* mover) {
    if (mover) m_StateObjects[id] = mover;
}

Vek::HierMover* KryDungeonBase::FindStateObject(u32 id) const {
    auto it = m_StateObjects.find(id);
    return it == m_StateObjects.end() ? nullptr : it->second;
}
