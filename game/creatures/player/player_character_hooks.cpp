// What the character asks of the hero and the monsters when its level or
// its kills change: the hero's level-up state, its body of the new rank, its
// kill streak, the monsters' hearts against the new level, the poison's
// ticks, the heal effect and the sounds on the hero; and what the hero asks
// of the character's run when it leaves by the town portal.

#include "engine/core/root/root_hooks.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/kry_creatures.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"

#include <algorithm>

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
    // A tick of poison is a poison hit on the hero.
    if (!hooks.m_PoisonDamage)
        hooks.m_PoisonDamage = [](u32 ticks) {
            KryPlayerObj* hero = Hero();
            if (!hero) return false;
            KryDamageRecord hit{u16(std::min<u32>(ticks, 0xFFFF)), 0x08, 0};
            hero->Damage(nullptr, hit, KryDungeon::Get(), 0, 0);
            return true;
        };
    if (!hooks.m_PlaySound) hooks.m_PlaySound = &KryDungeonBase::PlaySoundFile;
    if (!hooks.m_HealEffect)
        hooks.m_HealEffect = [] {
            KryDungeon* level = KryDungeon::Get();
            KryPlayerObj* hero = Hero();
            if (level && hero) level->AddFxToObj("effects\\dung_char_heal_small_fx.vek", hero, true, true);
        };
    if (!hooks.m_PoisonResisted)
        hooks.m_PoisonResisted = [](IKryCard* card) {
            KryPlayerObj* hero = Hero();
            if (!hero || !card) return;
            KryHero::FlashCard(card->GetCardId());
            KryHero::FloatText(KryDungeon::Get(), hero, KryHero::Text("dung_poison_resisted"), 0xFFC8C8C8u, 120.0f, 1.5f);
        };
}

void KryInstallPlayerRunHooks() {
    KryPlayerHooks& hooks = KryGetPlayerHooks();
    // The town portal leads back to the level it was cast in.
    Vek::SetHookIfEmpty(hooks.m_SetTownPortalLevel, +[] {
        if (KryCharacter* ch = KryHero::Character()) ch->SetPortalLevel(ch->GetCurrentLevel());
    });
    // An insane hero's death: the two flags the town's healer keeps.
    Vek::SetHookIfEmpty(
        hooks.m_SetDeathFlags, +[] {
            if (KryCharacter* ch = KryHero::Character()) ch->m_HealerFlags[0] = ch->m_HealerFlags[1] = true;
        });
    // The hero who leaves by the town portal has left the level.
    Vek::SetHookIfEmpty(
        hooks.m_SetLevelExitKind, +[](u8 kind) {
            if (KryCharacter* ch = KryHero::Character()) ch->m_LevelState = kind;
        });
}
