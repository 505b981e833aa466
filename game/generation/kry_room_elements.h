/*
 * Declares small data records that a tileset holds and that each turn into one level object. Apart
 * from the statue, the classes build on KryPointElement and state only what differs: MakeObject
 * creates the object, SerializeFields lists the extra fields, and the PointVersion pair pins the
 * record layout where a class overrides it. The walls add one more step, because
 * KryArenaWallElement handles their common fields and leaves the rest to SerializeWallFields.
 * Points marked as relative follow m_Position when the element moves, while absolute ones have to
 * be moved by the class itself.
 */
#pragma once
// Tileset elements of the special rooms: the portal statue, the cook pot,
// tutorial pickups and spoken lines; the quest rooms' controllers with the
// points they need; the hell and pope arenas' walls, rocks, columns and
// door effect. Each places one object at its world position.

#include "game/generation/kry_game_elements.h"

// The portal statue that serves as the level's way on.
class KryErectusElement : public KryStairsElement {
    VEK_DECLARE_CLASS(KryErectusElement)
    explicit KryErectusElement(const VekString& name = VekString("unnamed"));

    // Base block, u8 version 2 (1 and 2 read).
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // Type 0, 1 or 2 chooses the tileset's statue.
    void Instantiate(KryLevelGeometryBuilder* context) override;
};

// Carries a single flag beyond the base's point data, so a record can describe a pot that starts
// out consumed.
class KryCookPotElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryCookPotElement)
    explicit KryCookPotElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    // With both versions at 1 there is one layout, which is why SerializeFields leaves its version
    // argument unnamed. A new field needs a higher PointVersion and a test of the version in
    // SerializeFields; otherwise stored records would be read with the wrong layout.
    u8 PointVersion() const override { return 1; }
    u8 PointMinVersion() const override { return 1; }
    void SerializeFields(Vek::BlockIO& io, u8) override { io.Bool(m_Consumed); }

    bool m_Consumed = false;
};

class KryTutorialElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryTutorialElement)
    explicit KryTutorialElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    u8 PointVersion() const override { return 1; }
    u8 PointMinVersion() const override { return 1; }
    // The id is a full signed 32-bit field in the record; narrowing it would shift whatever is
    // read after it.
    void SerializeFields(Vek::BlockIO& io, u8) override { io.S32(m_TutorialId); }

    s32 m_TutorialId = 0;
};

// A line spoken when the hero comes near, by the hero's class.
class KryDialogueElement : public KryPointElement {
    // Overrides neither version method, so the accepted range is the one KryPointElement sets.
    // SerializeFields therefore has to look at its version argument, unlike in the classes fixed
    // at version 1.
    VEK_DECLARE_CLASS(KryDialogueElement)
    explicit KryDialogueElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    // Audio and Text; from version 2 the class variants.
    void SerializeFields(Vek::BlockIO& io, u8 version) override;

    // A version 1 record fills just m_Text and m_Audio, so the four archer and mage strings keep
    // the value they had before the read.
    VekString m_Text, m_TextArcher, m_TextMage, m_Audio, m_AudioArcher, m_AudioMage;
};

// ---- quest rooms ------------------------------------------------------------------

class KryCookQuestCtrlElement : public KryPointElement {
    // Needs its own Translate because m_Staircase is absolute: moving m_Position alone would leave
    // the staircase where it was.
    VEK_DECLARE_CLASS(KryCookQuestCtrlElement)
    explicit KryCookQuestCtrlElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    // The staircase moves along; the angel's place stays.
    void Translate(s32 dx, s32 dy) override;
    // Staircase; from version 2 the angel's place.
    void SerializeFields(Vek::BlockIO& io, u8 version) override;

    // Absolute, in tileset units.
    Vek::Point2D_s32 m_Staircase, m_Angel;
};

// The outline is held as offsets, so it moves with the element and needs no Translate override.
// With Position (100, 40) a stored point (5, -3) stands for (105, 37).
class KryCookDoorCtrlElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryCookDoorCtrlElement)
    explicit KryCookDoorCtrlElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    u8 PointVersion() const override { return 1; }
    u8 PointMinVersion() const override { return 1; }
    void SerializeFields(Vek::BlockIO& io, u8) override;

    // Relative to Position.
    std::vector<Vek::Point2D_s32> m_Polygon;
};

// Adds no fields, so its record is whatever KryPointElement stores; the class itself is what
// selects the object to create.
class KryCookLockdownCtrlElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryCookLockdownCtrlElement)
    explicit KryCookLockdownCtrlElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    u8 PointVersion() const override { return 1; }
    u8 PointMinVersion() const override { return 1; }
};

// Like the lockdown controller it has no data of its own, and MakeObject is where it differs from
// the other point elements.
class KryPopeIntroCtrlElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryPopeIntroCtrlElement)
    explicit KryPopeIntroCtrlElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    u8 PointVersion() const override { return 1; }
    u8 PointMinVersion() const override { return 1; }
};

// Holds a trigger offset and a type number next to the base's point, in one fixed layout.
class KryArchdemonIntroCtrlElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryArchdemonIntroCtrlElement)
    explicit KryArchdemonIntroCtrlElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    u8 PointVersion() const override { return 1; }
    u8 PointMinVersion() const override { return 1; }
    void SerializeFields(Vek::BlockIO& io, u8) override;

    // Relative to Position.
    Vek::Point2D_s32 m_TriggerPos;
    // Kept at its full 32 bits, unlike the one-byte m_Type of ArchdemonObeliskCtrlElement.
    s32 m_Type = 0;
};

// Both points are offsets from Position, so moving the element carries the trigger and the door
// along and keeps their distance.
class ArchdemonSarcoCtrlElement : public KryPointElement {
    VEK_DECLARE_CLASS(ArchdemonSarcoCtrlElement)
    explicit ArchdemonSarcoCtrlElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    u8 PointVersion() const override { return 1; }
    u8 PointMinVersion() const override { return 1; }
    void SerializeFields(Vek::BlockIO& io, u8) override;

    // Relative to Position.
    Vek::Point2D_s32 m_TriggerPos, m_DoorPos;
};

// Stores nothing beyond the base's point data, so it has no trigger or door offset as
// ArchdemonSarcoCtrlElement has.
class ArchdemonSarcoUndeadCtrlElement : public KryPointElement {
    VEK_DECLARE_CLASS(ArchdemonSarcoUndeadCtrlElement)
    explicit ArchdemonSarcoUndeadCtrlElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    u8 PointVersion() const override { return 1; }
    u8 PointMinVersion() const override { return 1; }
};

class ArchdemonObeliskCtrlElement : public KryPointElement {
    VEK_DECLARE_CLASS(ArchdemonObeliskCtrlElement)
    explicit ArchdemonObeliskCtrlElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    u8 PointVersion() const override { return 1; }
    u8 PointMinVersion() const override { return 1; }
    // Type in a 32-bit field (its low byte counts), then Door pos.
    void SerializeFields(Vek::BlockIO& io, u8) override;

    // Relative to Position.
    Vek::Point2D_s32 m_DoorPos;
    // One byte in memory but four in the record, so SerializeFields must convert between them. A
    // stored 258 (0x102) is kept as 2.
    u8 m_Type = 0;
};

// ---- hell and pope arenas -------------------------------------------------------------

// The walls' records: Position, the polygon, in version 1 five legacy point
// pairs read and dropped, then what the class adds.
class KryArenaWallElement : public KryPointElement {
public:
    // The name has no default and the class declares no VEK_DECLARE_CLASS, since it serves as a
    // base for the concrete walls.
    explicit KryArenaWallElement(const VekString& name) : KryPointElement(name) {}
    // Derived walls should extend SerializeWallFields and leave this method alone, so that the
    // polygon and the version 1 point pairs are handled in one place.
    void SerializeFields(Vek::BlockIO& io, u8 version) override;
    // An override replaces this body, so m_Left is stored by a derived class only if it calls this
    // version or handles the flag itself. KryPopeWallElement keeps the default.
    virtual void SerializeWallFields(Vek::BlockIO& io) { io.Bool(m_Left); }

    bool m_Left = false;
    // Relative to Position.
    std::vector<Vek::Point2D_s32> m_Polygon;
};

// Extends the wall record with a node offset through SerializeWallFields, and inherits the polygon
// handling unchanged.
class KryHellWallElement : public KryArenaWallElement {
    VEK_DECLARE_CLASS(KryHellWallElement)
    explicit KryHellWallElement(const VekString& name = VekString("unnamed")) : KryArenaWallElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    void SerializeWallFields(Vek::BlockIO& io) override;
    // The world point of the relative NodePos.
    Vek::Point2D_f32 NodePoint(KryLevelGeometryBuilder* context) const;

    // Relative to Position.
    Vek::Point2D_s32 m_NodePos;
};

// Shares the record layout and NodePoint with KryHellWallElement and changes only the object made.
// Any change to the parent's fields therefore changes the stored form of both classes.
class KryHellWall2Element : public KryHellWallElement {
    VEK_DECLARE_CLASS(KryHellWall2Element)
    explicit KryHellWall2Element(const VekString& name = VekString("unnamed")) : KryHellWallElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
};

class KryPopeWallElement : public KryArenaWallElement {
    VEK_DECLARE_CLASS(KryPopeWallElement)
    explicit KryPopeWallElement(const VekString& name = VekString("unnamed")) : KryArenaWallElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
};

class KryHellWallRockElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryHellWallRockElement)
    explicit KryHellWallRockElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    // The order of the chain is the order in the record: sprite, shadow, stage. Swapping two calls
    // would still read without an error, but put the values in the wrong members.
    void SerializeFields(Vek::BlockIO& io, u8) override { io.S32(m_Sprite).S32(m_Shadow).S32(m_Stage); }

    s32 m_Sprite = 0, m_Shadow = 0, m_Stage = 0;
};

// Reuses the rock's three fields and their layout, so a change to the rock's SerializeFields also
// affects stored columns.
class KryHellWallColumnElement : public KryHellWallRockElement {
    VEK_DECLARE_CLASS(KryHellWallColumnElement)
    explicit KryHellWallColumnElement(const VekString& name = VekString("unnamed")) : KryHellWallRockElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
};

class KryHellDoorFxElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryHellDoorFxElement)
    explicit KryHellDoorFxElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    void SerializeFields(Vek::BlockIO& io, u8) override;
    // The door offset has to flip together with Position. With Position x 10 and offset 4 the door
    // is at 14; mirrored, -10 and -4 put it at -14, whereas an unflipped offset would give -6.
    void Mirror() override {
        m_Position.m_X = -m_Position.m_X;
        m_DoorPosition.m_X = -m_DoorPosition.m_X;
    }

    // Relative to Position.
    Vek::Point2D_s32 m_DoorPosition;
    VekString m_FX;
};
