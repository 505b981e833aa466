// What the character asks of the hero and the monsters when its level or
// its kills change: the hero's level-up state, its body of the new rank, its
// kill streak, and the monsters' hearts against the new level.

#include "game/app/character/kry_character.h"
#include "game/creatures/kry_creatures.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"

namespace {

// The hero of the current level.
KryPlayerObj* Hero() {
    KryDungeon* level = KryDungeon::Get();
    return level ? Vek::VekCast<KryPlayerObj>(level->GetPlayerObj()) : nullptr;
}

}  // namespace

void KryInstallCharacterHooks() {
    KryCharacterHooks& hooks = KryGetCharacterHooks();
    if (!hooks.m_RequestLevelUp)
        hooks.m_RequestLevelUp = [] {
            if (KryPlayerObj* hero = Hero()) hero->RequestLevelUp();
        };
    if (!hooks.m_ReloadAppearance)
        hooks.m_ReloadAppearance = [] {
            if (KryPlayerObj* hero = Hero()) hero->ReloadAppearance();
        };
    if (!hooks.m_RefreshAfterKill)
        hooks.m_RefreshAfterKill = [] {
            if (KryPlayerObj* hero = Hero()) hero->CountKill();
        };
    if (!hooks.m_MonsterLevelsChanged)
        hooks.m_MonsterLevelsChanged = [](u32 levelsGained) { KryMonsterTypeData::RefreshHearts(levelsGained); };
}
