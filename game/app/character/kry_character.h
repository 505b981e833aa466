#pragma once
// The hero of one save slot, as far as the game root and its scene
// transitions use it for now: its slot, class, where it stands (level
// state), its difficulty, hit points, cauldron counters and the
// achievements it unlocked. Its file, experience, cards and games follow.

#include "engine/core/object/class.h"

#include <utility>
#include <vector>

class KryCharacter : public Vek::DynGroupHelper<Vek::Object> {
    VEK_DECLARE_CLASS(KryCharacter)

    explicit KryCharacter(const VekString& name = VekString("unnamed"), u8 characterClass = 0);

    // Back to a new character of its class; full also forgets what the
    // slot's character had reached.
    void ResetToDefaults(bool full);
    void SetCauldronDrops(u32 drops) { m_CauldronDrops = drops; }
    // Whether the character stands in a level of its open game.
    bool HasCurrentLevel() const { return m_CurrentLevel.Get() != nullptr; }

    // The character's games, cards and death records come with their own
    // parts; until then it has no games, nothing advances and every card is
    // enabled.
    u32 GetGameCount() const { return 0; }
    // The kind of the open game (0 ordinary, 1 quest).
    u32 GetOpenGameKind() const { return 0; }
    // Moves the open game on to its next level; true when it advanced.
    bool AdvanceLevelLogic() { return false; }
    void EnableAllCards() {}
    void UpdateInsaneDeathAchievement() {}

    // Slot 1..9, 0 while it has none.
    u8 m_SlotNumber = 0;
    // 0 warrior, 1 rogue, 2 mage.
    u8 m_Class = 0;
    // 1 in town, 3 inside a level, 4 back through the portal.
    u8 m_LevelState = 1;
    // 0 casual, 1 normal, 2 insane.
    u32 m_Difficulty = 1;
    s32 m_HitPoints = 1;
    u32 m_CauldronDrops = 0;
    u32 m_CauldronPrizes = 0;
    // (achievement, level) in the order they were reached.
    std::vector<std::pair<s32, s32>> m_UnlockedAchievements;
    // The game being played and the level the character stands in.
    Vek::WeakPtr<Vek::Object> m_OpenGame;
    Vek::WeakPtr<Vek::Object> m_CurrentLevel;

    // ---- What the game root's lookups, voice lines and leaderboards read
    // (kry_character_values.cpp); the rest of the character follows.
    // The state of a gossip: 0 not told, 1 new, 2 read; 0 and an error for
    // an id past the list.
    u8 GetGossipState(s32 id) const;
    // The mods of its finished games, and of the game it is in; no games yet.
    f32 GetTotalMod() const { return 0.0f; }
    f32 GetReachedMod() const { return 0.0f; }
    // The cards of its card group; no cards yet.
    u32 GetCardCount() const { return 0; }

    u8 m_Level = 1;
    std::vector<u8> m_GossipStates;
    // Counts the drops since the last runic level-2 card.
    u8 m_RunicCounter = 0;
    // The scroll drops of the two kind pairs: [pair][first, second kind].
    u16 m_ScrollCounters[2][2] = {};
    u8 m_ModeFlag = 0;
    u16 m_SeedValue = 0;
    bool m_UploadExcluded = false;
};
