#pragma once
// The contents of prefabs and tile templates. When a level is built each
// placed tile is instantiated into the level geometry builder and every
// element adds what it stands for: quads, wall and path geometry, reference
// points, nested prefabs or dungeon objects.

#include "engine/core/object/class.h"
#include "engine/core/root/color.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"

class KryLevelGeometryBuilder;
class KryPrefab;
class KryTileset;

class KryTilesetElement : public Vek::Object, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(KryTilesetElement)
    explicit KryTilesetElement(const VekString& name = VekString("unnamed"));

    // The base record: u8 version 2, f32 weight, u8 start norm, u8 end norm.
    bool Serialize(Vek::ObjectSerializator* ser) override;

    virtual void Instantiate(KryLevelGeometryBuilder* context) {}
    virtual bool References(KryPrefab* prefab) { return false; }
    virtual void Mirror() {}
    virtual void Translate(s32 dx, s32 dy) {}
    virtual f32 GetPathLength() { return 0.0f; }
    virtual Vek::Color GetEditorColor() const { return Vek::Color(); }
    // Names ahead the pictures and sounds that what it adds to a level
    // loads, to decode while a decoded-files scope is open.
    virtual void PrepareFiles() const {}

    // Whether the tileset's build mod lies in [start / 200, end / 200].
    bool InBuildModWindow(const KryTileset* tileset) const;
    // The context's tileset, or null.
    static KryTileset* ContextTileset(KryLevelGeometryBuilder* context);
    // The context's tileset when the build mod lies in the element's window, else null.
    KryTileset* ActiveTileset(KryLevelGeometryBuilder* context) const;
    // The rule of every container: an element of weight 1 or more is always
    // instantiated; otherwise it is when its weight is above a draw in [0, 1).
    static bool PassesChance(f32 weight, Vek::RandomEngine& random);

    f32 GetStartModNorm() const;
    void SetStartModNorm(const f32& v);
    f32 GetEndModNorm() const;
    void SetEndModNorm(const f32& v);
    s32 MirrorElement() {
        Mirror();
        return 0;
    }

    f32 m_Weight = 1.0f;
    u8 m_StartModNorm = 0;
    u8 m_EndModNorm = 200;

protected:
    // The base record through an open block.
    void SerializeBase(Vek::BlockIO& io);
};
