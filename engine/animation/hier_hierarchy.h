#pragma once
// A hierarchy: the shared, read-only data of one animated character or prop.
// Flat lists, not a transform tree: body parts own their elements; each
// direction lists the elements drawn in it, back to front; body types are up
// to four rotation slots; states are show/hide presets; polygon groups hold
// outlines per direction. The hierarchy's instance operations create,
// update, draw and query the instances made from it.

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_draw_entry.h"
#include "engine/animation/hier_link.h"
#include "engine/animation/hier_polygon.h"
#include "engine/animation/hier_renderer.h"
#include "engine/animation/hier_state.h"
#include "engine/core/object/app_object.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

namespace Vek {

class HierElementInstance;
class HierHierarchyInstance;
class ResourceManagerBase;

// The even-odd crossing test; no points is outside.
bool PointInPolygon(const std::vector<Point2D_f32>& points, const Point2D_f32& point);

class HierDirection : public DynGroupHelper<Object>, public IDuplicatable {
    VEK_DECLARE_CLASS(HierDirection)
    static constexpr VekGroup kElementsGroup = 0;
    explicit HierDirection(const VekString& name = VekString("unnamed"));
    ~HierDirection() override;

    const std::vector<HierElement*>& Elements() const { return m_Elements.Members(); }

    StdVectorDynGroup<HierElement> m_Elements;
};

class HierBodyType : public Object {
    VEK_DECLARE_CLASS(HierBodyType)
    explicit HierBodyType(const VekString& name = VekString("unnamed")) : Object(name) {}

    bool Serialize(ObjectSerializator* ser) override;

    // The most direction steps parts of this slot may face away from the body.
    s8 m_RotationConstraint = 0;
    // Carried through files; nothing reads it.
    s32 m_StoredInteger = 3;
};

class HierHierarchy : public AppObject, public IDuplicatable {
    VEK_DECLARE_CLASS(HierHierarchy)
    static constexpr VekGroup kBodyPartsGroup = 0;
    static constexpr VekGroup kDirectionsGroup = 1;
    static constexpr VekGroup kBodyTypesGroup = 2;
    static constexpr VekGroup kPolyGroupsGroup = 3;
    static constexpr VekGroup kStatesGroup = 4;
    // Body-type slots of an instance.
    static constexpr u32 kSlotCount = 4;
    // Part indices are bytes.
    static constexpr u32 kMaxBodyParts = 255;

    explicit HierHierarchy(const VekString& name = VekString("unnamed"));
    ~HierHierarchy() override;

    // The hierarchy manager.
    virtual ResourceManagerBase* GetResourceManager();

    bool Render(VekTime) override { return true; }
    bool Serialize(ObjectSerializator* ser) override;
    void PostLoad() override;

    // Numbers the elements by part and makes the element instance of every
    // element of every direction.
    void BuildElementTables();
    bool HasElementTables() const { return m_TablesBuilt; }
    // The element table of direction d, or null.
    const std::vector<HierElementInstance*>* GetElementTable(u32 d) const {
        return d < m_ElementTables.size() ? &m_ElementTables[d] : nullptr;
    }
    // Empties the hierarchy in place before a reload.
    void Reset();

    VekString GetTexturePath() const;
    // A texture not loaded yet is loaded when first asked for (to draw or
    // hit-test); until then its sprite table alone gives the sprites' sizes.
    // While a load holds decoded files open, it is loaded at once.
    void SetTexturePath(const VekString& path);
    Texture* GetTexture() const;
    // The sprites' rectangles: the texture's table, without loading its image.
    Texture* GetSpriteTable() const;
    HierPolyGroup* FindPolyGroup(const VekString& name) const;
    HierState* GetDefaultState() const { return m_DefaultState.Get(); }
    // Holds a reference to the state.
    void SetDefaultState(HierState* state) { m_DefaultState.Set(state); }
    HierRenderer* GetDefaultRenderer() const { return m_DefaultRenderer.Get(); }

    const std::vector<HierBodyPart*>& BodyParts() const { return m_BodyParts.Members(); }
    const std::vector<HierDirection*>& Directions() const { return m_Directions.Members(); }
    const std::vector<HierBodyType*>& BodyTypes() const { return m_BodyTypes.Members(); }
    const std::vector<HierPolyGroup*>& PolyGroups() const { return m_PolyGroups.Members(); }
    const std::vector<HierState*>& States() const { return m_States.Members(); }

    // ---- instance operations ----------------------------------------------
    // A new instance with one datum per body part and the default state
    // applied; null without body parts (or with more than 255).
    HierHierarchyInstance* CreateInstance();
    bool ApplyState(HierHierarchyInstance* instance, const VekString& stateName, f32 fadeTime);
    bool ApplyStateObject(HierHierarchyInstance* instance, HierState* state, f32 fadeTime);
    bool UpdateInstance(HierHierarchyInstance* instance, f32 x, f32 y, f32 dt);
    bool RenderInstance(HierHierarchyInstance* instance, s32 layer, Color color, bool skipEmitters, f32 x, f32 y,
                        f32 frame);

    // ---- queries ------------------------------------------------------------
    // Whether the point lies on a visible sprite. Without the rebuild flag a
    // hit test of the instance just drawn on layer 1 tests those entries.
    bool HitTest(HierHierarchyInstance* instance, bool rebuild, f32 x, f32 y, const Point2D_f32& point);
    HierRect GetBounds(HierHierarchyInstance* instance, f32 x, f32 y);
    void InitRenderer(HierHierarchyInstance* instance, HierRenderer* renderer);
    // The offset of the last visible reference point whose name contains name.
    bool GetRefPointPosition(HierHierarchyInstance* instance, const VekString& name, Point2D_f32& out);
    // Whether the point lies inside the "Bounds" outline of the requested direction.
    bool IsPointInBounds(HierHierarchyInstance* instance, const Point2D_f32& point, f32 x, f32 y);
    // The outline of the polygon group in the requested direction, following
    // the group's parent part.
    bool BuildPolygon(HierHierarchyInstance* instance, const VekString& groupName, std::vector<Point2D_f32>& out, f32 x,
                      f32 y);

    StdVectorDynGroup<HierBodyPart> m_BodyParts;
    StdVectorDynGroup<HierDirection> m_Directions;
    StdVectorDynGroup<HierBodyType> m_BodyTypes;
    StdVectorDynGroup<HierPolyGroup> m_PolyGroups;
    StdVectorDynGroup<HierState> m_States;
    mutable RefPtr<Texture> m_Texture;
    mutable RefPtr<Texture> m_SpriteTable;
    VekString m_TexturePath;
    s32 m_DirectionCount = 16;
    // Kept in the file; nothing reads it.
    VekString m_Text;
    f32 m_ReferenceSpeed = 50.0f;
    u8 m_Revision = 1;

private:
    void SetUpGroups();
    void DeleteElementTables();
    // Drops the references the parts and polygon groups hold to each other.
    void ReleaseCrossLinks();
    // The facing direction of a part, from the applied direction and the
    // requested offset of its slot.
    u32 FacingOf(const HierHierarchyInstance* instance, const HierBodyPart* part) const;
    // The element collection: appends an entry (the template with its element
    // instance) for every element whose part datum the filter accepts.
    template <class Filter>
    void Collect(HierHierarchyInstance* instance, HierDrawList& out, const HierDrawEntry& entry, Filter&& accept);
    // Every mover adjusts the list.
    void ApplyMovers(HierHierarchyInstance* instance, HierDrawList& list, f32 value);
    void RestartEmitters(HierHierarchyInstance* instance);

    RefPtr<HierCharRenderer> m_DefaultRenderer;
    HierLink<HierState> m_DefaultState;
    std::vector<std::vector<HierElementInstance*>> m_ElementTables;
    bool m_TablesBuilt = false;
};

}  // namespace Vek
