#pragma once
// Elements that hold elements: the plain group (each child by its chance),
// the randomizer (one child by weight), the versions element (the child the
// level's channel value names), the clipper (children clipped to a
// rectangle) and the tile function (children that exist only when a tile is
// given that function).

#include "engine/core/object/dyn_group_helper.h"
#include "engine/core/root/point.h"
#include "game/generation/kry_tileset_element.h"

#include <vector>

class KryGroupElement : public Vek::DynGroupHelper<KryTilesetElement> {
    VEK_DECLARE_CLASS(KryGroupElement)
    static constexpr VekGroup kElementsGroup = 0;

    explicit KryGroupElement(const VekString& name = VekString("unnamed"));
    ~KryGroupElement() override;

    // The group record: the children, the base fields, u8 group version 1.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    VekGroup InsertObject(Vek::Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          Vek::RefObj* param = nullptr) override;
    // Each child by the chance rule.
    void Instantiate(KryLevelGeometryBuilder* context) override;
    bool References(KryPrefab* prefab) override;
    void Mirror() override;
    void Translate(s32 dx, s32 dy) override;
    f32 GetPathLength() override;
    void PrepareFiles() const override;

    const std::list<KryTilesetElement*>& GetElements() const { return m_Elements.Members(); }

protected:
    bool SerializeGroup(Vek::BlockIO& io);
    // The children by the chance rule, without the window test.
    void InstantiateChildren(KryLevelGeometryBuilder* context);

    Vek::StdListDynGroup<KryTilesetElement> m_Elements;
};

class KryElementRandomizer : public KryGroupElement {
    VEK_DECLARE_CLASS(KryElementRandomizer)
    explicit KryElementRandomizer(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    // One child drawn by weight among those whose window holds the build mod.
    void Instantiate(KryLevelGeometryBuilder* context) override;
    // That of the first child of weight 1 or more, else 0.
    f32 GetPathLength() override;
};

class KryVersionsElement : public KryGroupElement {
    VEK_DECLARE_CLASS(KryVersionsElement)
    explicit KryVersionsElement(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    // The child that the level's value of the channel names, if there is one.
    void Instantiate(KryLevelGeometryBuilder* context) override;
    Vek::Color GetEditorColor() const override { return Vek::Color(205, 0, 205, 255); }

    u8 m_Channel = 0;
};

class KryElementClipper : public KryGroupElement {
    VEK_DECLARE_CLASS(KryElementClipper)
    explicit KryElementClipper(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    // The group rule inside the clip rectangle (narrowed by this one).
    void Instantiate(KryLevelGeometryBuilder* context) override;
    void Mirror() override;
    void Translate(s32 dx, s32 dy) override;
    Vek::Color GetEditorColor() const override { return Vek::Color(255, 0, 0, 255); }

    Vek::Point2D_s32 m_ClipLeftTop;
    Vek::Point2D_s32 m_ClipRightBottom;
};

class KryTileFunction : public KryGroupElement {
    VEK_DECLARE_CLASS(KryTileFunction)
    explicit KryTileFunction(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;

    u8 m_Function = 0;
};
