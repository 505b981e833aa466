#include "game/spells/kry_spell_objects.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root_hooks.h"
#include "game/app/kryvane_game.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_web_trap_objs.h"
#include "game/spells/kry_card_spells_startup.h"
#include "game/spells/kry_cluster_ctrl.h"
#include "game/spells/kry_cursed_monsters.h"
#include "game/spells/kry_linked_ctrl_obj.h"
#include "game/spells/kry_mana_shield.h"
#include "game/spells/kry_rogue_decoys.h"
#include "game/spells/kry_projectiles.h"
#include "launcher/core/lum_mod_config.h"

#include <algorithm>
#include <cmath>

#define KRY_SPELL_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())

KRY_SPELL_CLASS(KryErectusObj, KryEntranceObj)

namespace {

constexpr u32 kFlying = kDungObjNeverTarget | kDungObjNoFloorTest;

KryErectusObj* g_Erectus = nullptr;

}  // namespace

// ---- portal statue --------------------------------------------------------------

KryErectusObj::KryErectusObj() {
    g_Erectus = this;
    m_Kind = 0;
}

KryErectusObj::~KryErectusObj() {
    if (g_Erectus == this) g_Erectus = nullptr;
}

KryErectusObj* KryErectusObj::GetInstance() { return g_Erectus; }

void KryErectusObj::Setup(u8 type, u32 sprite, Vek::Texture* texture, f32 x, f32 y, s32 spriteX, s32 spriteY) {
    KryEntranceObj::Setup(0, m_Direction, sprite, texture, m_Color, 0.0f, x, y, 1.0f, 1.0f, spriteX, spriteY, 0, 0);
    m_Type = type;
    static const char* const statues[3] = {"props\\maze_erectus_statue.vek", "props\\cat_erectus_statue.vek",
                                           "props\\hell_erectus_statue.vek"};
    if (type > 2) {
        Vek::Log(Vek::kLogError, "Erectus type not supported");
        return;
    }
    if (SetHierarchy(statues[type], 0)) m_HierInst->AddEffect("effects\\erectus_glow.vek", true, "Effects", -1.0f);
}

void KryErectusObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryLevelPropObj::Update(dt, dungeon);
    auto* level = Vek::VekCast<KryDungeon>(dungeon);
    KryDungObj* player = level ? level->GetPlayer() : nullptr;
    if (!player || m_Mode <= 1) return;
    const f32 dx = player->m_X - m_X, dy = player->m_Y - m_Y;
    if (dx * dx + dy * dy < 810000.0f) level->m_ExitDiscovered = true;
}

void KryErectusObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (m_HierInst) KryLevelPropObj::Render(dt, dungeon);
    if (m_Texture) KryEntranceObj::Render(dt, dungeon);
}

bool KryErectusObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryEntranceObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.U8(m_Mode).U8(m_Type).Ok();
}

// ---- start-up -------------------------------------------------------------------

namespace {

KryDungObj* GetErectus() { return KryErectusObj::GetInstance(); }

}  // namespace

void KryInstallSpells() {
    KryDungeonHooks& h = KryGetDungeonHooks();
    Vek::SetHookIfEmpty(h.m_GetErectus, &GetErectus);
    KryInstallProjectilesAndRages();
    KryInstallCardSpells();
    KryInstallManaShield();
    KryInstallDecoys();
    KryInstallCluster();
    KryInstallCursedMonsters();
    KryInstallLinkedObjects();
}
