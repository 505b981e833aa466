#include "game/app/character/kry_character.h"

VEK_IMPLEMENT_CLASS(KryCharacter, "KryCharacter", Vek::ClassSpec<KryCharacter>().ByName().Base<Vek::Object>())

KryCharacter::KryCharacter(const VekString& name, u8 characterClass)
    : Vek::DynGroupHelper<Vek::Object>(name), m_Class(characterClass) {}

void KryCharacter::ResetToDefaults(bool full) {
    m_LevelState = 1;
    m_HitPoints = 1;
    m_CauldronDrops = 0;
    if (!full) return;
    m_Difficulty = 1;
    m_CauldronPrizes = 0;
    m_UnlockedAchievements.clear();
}
