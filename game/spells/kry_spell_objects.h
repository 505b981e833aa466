#pragma once
// The spell objects the level makes and reads, as far as the level needs
// them for now: the statue that opens a portal, lobbed objects with the
// space they reserve, missiles, electric bolts, fire, icicles, the
// boss-fight camera and falling rocks.

#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_arrow_rain.h"
#include "game/spells/kry_avalanche.h"
#include "game/spells/kry_boss_camera.h"
#include "game/spells/kry_electric_objs.h"
#include "game/spells/kry_ice_objs.h"
#include "game/spells/kry_reserved_space.h"

// The statue that opens a portal; one at most, reached process-wide.
// It is the level's way on: its entrance kind is 0 whatever its tileset.
class KryErectusObj : public KryEntranceObj, public KryIErectus {
    VEK_DECLARE_CLASS(KryErectusObj)
    KryErectusObj();
    ~KryErectusObj() override;
    static KryErectusObj* GetInstance();
    u8 GetMode() const override { return m_Mode; }
    // Types 0, 1 and 2 take the statue and glow of the maze, the catacombs
    // and hell; the sprite is drawn when a texture is given.
    void Setup(u8 type, u32 sprite, Vek::Texture* texture, f32 x, f32 y, s32 spriteX, s32 spriteY);
    // Above mode 1 the visible player coming near discovers the exit.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u8 m_Mode = 0;
    u8 m_Type = 0;
};

// The spells library's start-up: fills the dungeon's slots for these objects.
void KryInstallSpells();
