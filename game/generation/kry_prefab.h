#pragma once
// Prefabs: named lists of tileset elements with two reference points that
// order their drawing. A connector marks an opening of a tile and names the
// connector that fits it on the other side; a tile template is the unit the
// generator grows maps from: an outline, connector instances, optional
// functions and a path-length factor.

#include "engine/core/object/dyn_group_helper.h"
#include "engine/core/root/point.h"
#include "game/generation/kry_tileset_element.h"

#include <unordered_set>
#include <vector>

class KryGeomElement;
class KryPrefabInstElement;
class KryTileFunction;
class KryTileset;

class KryPrefab : public Vek::DynGroupHelper<Vek::Object>, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(KryPrefab)
    static constexpr VekGroup kElementsGroup = 0;

    explicit KryPrefab(const VekString& name = VekString("unnamed"));
    ~KryPrefab() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;
    VekGroup InsertObject(Vek::Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          Vek::RefObj* param = nullptr) override;

    // The prefab's share of a map's path length: elements of weight 1 or more.
    virtual f32 GetPathLength();
    virtual void Translate(s32 dx, s32 dy);
    virtual Vek::Color GetEditorColor() const { return Vek::Color(); }

    // The elements in list order, each with the chance rule.
    void InstantiateElements(KryLevelGeometryBuilder* context);
    // True when prefab is this one or one of the elements refers to it.
    bool References(KryPrefab* prefab);
    // The elements of group 0 in list order.
    std::vector<KryTilesetElement*> GetElements();

    KryPrefab* GetMirrorPrefab() const { return m_MirrorPrefab.Get(); }
    // Refuses this prefab itself (logged); null clears it.
    bool SetMirrorPrefab(KryPrefab* prefab);
    // The first tileset among the parents and theirs, or null.
    KryTileset* FindTileset();

    Vek::WeakPtr<KryPrefab> m_MirrorPrefab;
    Vek::Point2D_s32 m_RefPointBack;
    Vek::Point2D_s32 m_RefPointFront;
    bool m_SkipPrefabRecord = false;

protected:
    // The record of every prefab kind; false on a damaged record.
    bool SerializePrefab(Vek::BlockIO& io);
    // The insertion rule of prefabs, templates and connectors.
    VekGroup InsertPrefabChild(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param);
    static void TranslateAll(const std::vector<KryTilesetElement*>& elements, s32 dx, s32 dy);
    static void MirrorAll(const std::vector<KryTilesetElement*>& elements);

    Vek::StdListDynGroup<KryTilesetElement> m_Elements;

private:
    friend class KryPrefabInstElement;
    // References with the prefabs already walked, so that a circle of
    // pending references ends.
    bool ReferencesWalked(KryPrefab* prefab, std::unordered_set<KryPrefab*>& walked);
    KryPrefab* m_LoadedMirror = nullptr;
};

class KryConnector : public KryPrefab {
    VEK_DECLARE_CLASS(KryConnector)
    explicit KryConnector(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;

    KryConnector* GetOtherSideConnector() const { return m_OtherSideConnector.Get(); }
    // Refuses this connector itself (logged); null clears it.
    bool SetOtherSideConnector(KryConnector* connector);

    Vek::WeakPtr<KryConnector> m_OtherSideConnector;
    Vek::Point2D_s32 m_RefPoint;

private:
    // A connector's group 0 ("Geoms") holds geometry only.
    Vek::StdListDynGroup<KryGeomElement> m_Geoms;
    KryConnector* m_LoadedOtherSide = nullptr;
};

struct KryBounds {
    s32 m_MinX = 0, m_MinY = 0, m_MaxX = 0, m_MaxY = 0;
    bool operator==(const KryBounds&) const = default;
    // Both edges included.
    bool Overlaps(const KryBounds& o) const {
        return m_MinX <= o.m_MaxX && o.m_MinX <= m_MaxX && m_MinY <= o.m_MaxY && o.m_MinY <= m_MaxY;
    }
    KryBounds Moved(s32 dx, s32 dy) const { return {m_MinX + dx, m_MinY + dy, m_MaxX + dx, m_MaxY + dy}; }
    s64 Area() const { return s64(m_MaxX - m_MinX) * s64(m_MaxY - m_MinY); }
};

class KryTileTemplate : public KryPrefab {
    VEK_DECLARE_CLASS(KryTileTemplate)
    static constexpr VekGroup kConnectorsGroup = 1;
    static constexpr VekGroup kFunctionsGroup = 2;
    // FunctionKind: the tile's functions are listed in group 2.
    static constexpr u8 kListedFunctions = 10;

    explicit KryTileTemplate(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    f32 GetPathLength() override;
    void Translate(s32 dx, s32 dy) override;
    Vek::Color GetEditorColor() const override;

    // The bounding box of the outline; a template without outline points has
    // the empty box at (0, 0).
    KryBounds GetBounds() const;
    // The connector instances, then the elements, each with the chance rule;
    // then, for a template with listed functions, every function of that number.
    void Instantiate(KryLevelGeometryBuilder* context, u8 function);
    // Whether the tile provides the function: its kind is that number, or it
    // lists the functions and one of them has it.
    bool ProvidesFunction(u8 function);
    // Mirrors the template in place: outline x negated, then every element,
    // connector instance and function mirrored.
    void MirrorTile();
    s32 MirrorTileProp() {
        MirrorTile();
        return 0;
    }

    std::vector<KryPrefabInstElement*> GetConnectors();
    std::vector<KryTileFunction*> GetFunctions();

    std::vector<Vek::Point2D_s32> m_Outline;
    u8 m_FunctionKind = 0;
    f32 m_PathLengthMulti = 1.0f;

private:
    Vek::StdListDynGroup<KryPrefabInstElement> m_Connectors;
    Vek::StdListDynGroup<KryTileFunction> m_Functions;
};
