#pragma once
// A prefab placed inside another prefab or tile, repeated over columns
// (down-right) and rows (down-left) of the isometric sub-tile grid; and the
// painter, whose grid gives every cell a prefab of its own.

#include "engine/core/root/point.h"
#include "game/generation/kry_tileset_element.h"

#include <vector>

class KryPrefabInstElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryPrefabInstElement)
    // A file's repeat counts lie within this (a level's width in cells).
    static constexpr s32 kMaxRepeat = 1024;

    explicit KryPrefabInstElement(const VekString& name = VekString("unnamed"));
    ~KryPrefabInstElement() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;
    void Instantiate(KryLevelGeometryBuilder* context) override;
    bool References(KryPrefab* prefab) override;
    void Mirror() override;
    void Translate(s32 dx, s32 dy) override;
    f32 GetPathLength() override;
    Vek::Color GetEditorColor() const override { return Vek::Color(32, 32, 225, 255); }
    // Values of 0 or less become 1.
    virtual void SetRepeat(s32 columns, s32 rows);

    KryPrefab* GetPrefab() const { return m_Prefab.Get(); }
    // Refuses (with a logged error, keeping the old prefab) the prefab that
    // holds this element and any prefab that refers to it.
    bool SetPrefab(KryPrefab* prefab);
    // The first prefab among the element's parents and theirs, or null.
    KryPrefab* FindOwnerPrefab();
    // The prefab or, while a file is read, the one it names.
    KryPrefab* CurrentPrefab() const { return m_Prefab ? m_Prefab.Get() : m_LoadedPrefab; }

    Vek::RefPtr<KryPrefab> m_Prefab;
    Vek::Point2D_s32 m_Position;
    s32 m_Columns = 1;
    s32 m_Rows = 1;
    bool m_NoGeometry = false;
    // Stored with the record; nothing reads it.
    bool m_StoredFlag = false;

protected:
    // The prefab that a cell instantiates.
    virtual KryPrefab* CellPrefab(s32 column, s32 row) { return m_Prefab.Get(); }
    // Bytes that the rest of a record of this kind takes after its repeat
    // counts, at least; a reader refuses counts the stream cannot hold.
    virtual u64 BytesAfterRepeat(s32 columns, s32 rows) const { return 6; }
    // Whether adopting prefab would make a circle of instances.
    bool WouldBeCircular(KryPrefab* prefab);

    KryPrefab* m_LoadedPrefab = nullptr;
};

class KryPrefabPainterElement : public KryPrefabInstElement {
    VEK_DECLARE_CLASS(KryPrefabPainterElement)
    explicit KryPrefabPainterElement(const VekString& name = VekString("unnamed"));
    ~KryPrefabPainterElement() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;
    bool References(KryPrefab* prefab) override;
    void Mirror() override;
    f32 GetPathLength() override;
    // Ignores values of 0 or less; keeps the cells that fit the new size.
    void SetRepeat(s32 columns, s32 rows) override;

    KryPrefab* GetCell(s32 column, s32 row) const;
    // The cell or, while a file is read, the one it names.
    KryPrefab* CurrentCell(s32 column, s32 row) const;
    // Refuses circular cells as the instance refuses its prefab.
    bool SetCell(s32 column, s32 row, KryPrefab* prefab);

    // Row by row, Columns cells each.
    std::vector<Vek::RefPtr<KryPrefab>> m_Cells;

protected:
    KryPrefab* CellPrefab(s32 column, s32 row) override { return GetCell(column, row); }
    u64 BytesAfterRepeat(s32 columns, s32 rows) const override;

private:
    std::vector<KryPrefab*> m_LoadedCells;
};

// The insertion rules that turn prefabs dropped into prefabs and groups into
// instances. insert(obj, group) is the owner's ordinary insertion and
// remove(obj) takes the object out of every group again.
namespace KryPrefabInsertion {

void LogConverted();
void LogSetToNull();

// A new instance named after the prefab with "_inst" appended, inserted into
// the group and set to the prefab; refused prefabs take the instance out again.
template <class Insert, class Remove>
VekGroup InsertAsInstance(KryPrefab* prefab, const VekString& prefabName, VekGroup group, Insert&& insert,
                          Remove&& remove) {
    Vek::RefPtr<KryPrefabInstElement> inst(new KryPrefabInstElement(prefabName + "_inst"));
    const VekGroup result = insert(inst.Get(), group);
    if (result == VEK_GROUP_NONE) return result;
    if (!inst->SetPrefab(prefab)) {
        remove(inst.Get());
        return VEK_GROUP_NONE;
    }
    LogConverted();
    return result;
}

// An instance with a prefab is inserted without it and the prefab set again,
// so that the circle checks see the new parent. A refused prefab takes the
// instance out again (removeRefused) or leaves it without a prefab.
template <class Insert, class Remove>
VekGroup Reinsert(KryPrefabInstElement* inst, VekGroup group, bool removeRefused, Insert&& insert, Remove&& remove) {
    Vek::RefPtr<KryPrefab> prefab(inst->GetPrefab());
    inst->m_Prefab = nullptr;
    const VekGroup result = insert(inst, group);
    if (result == VEK_GROUP_NONE) {
        inst->m_Prefab = prefab;
        return result;
    }
    if (inst->SetPrefab(prefab.Get())) {
        LogConverted();
        return result;
    }
    if (!removeRefused) {
        LogSetToNull();
        return result;
    }
    remove(inst);
    return VEK_GROUP_NONE;
}

}  // namespace KryPrefabInsertion
