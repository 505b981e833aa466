#pragma once
// One generated run of a character: a stretch of the mod scale cut into
// levels. For now its fields, its file form and the least the character
// needs of it (its levels, the per-heart experience); the structure, the
// reward allocation and closing come with the games.

#include "engine/core/object/class.h"
#include "game/app/levels/kry_flexi_level.h"

class KryFlexiGame : public Vek::DynGroupHelper<Vek::Object> {
    VEK_DECLARE_CLASS(KryFlexiGame)

    static constexpr u8 kRecordVersion = 3;

    // With newGame the seed is drawn and the length is the shortest game;
    // the factory makes games for loading, whose fields the file gives.
    explicit KryFlexiGame(const VekString& name = VekString("unnamed"), bool newGame = false);
    ~KryFlexiGame() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;

    // The levels in play order (the group holds them newest first).
    std::vector<KryFlexiLevel*> GetLevels() const;
    u32 GetLevelCount() const;
    // The 0-based place of the level in play order, -1 when absent.
    s32 GetLevelIndex(const KryFlexiLevel* level) const;
    // Builds the levels of the game's length.
    void RegenerateGameStructure(f32 levelModMin, f32 levelModMax);
    // The rewards of the levels (for now nothing to distribute).
    void ComputeLevelAllocations();
    // Experience of one monster heart when the game hands out exp.
    f32 ComputePerHeartXP(u32 exp) const;
    s8 GetTileset() const;
    u8 GetQuestLevel() const { return u8(m_TilesetByte >> 4); }

    Vek::StdListDynGroup<KryFlexiLevel> m_Levels;
    f32 m_GameTime = 0;
    u32 m_RandomSeed = 0;
    f32 m_ModLength = 0;
    f32 m_FreeplayModRef = 0;
    // Low four bits the signed tileset index, high four bits the quest level.
    u8 m_TilesetByte = 0x0F;
    // Magnitude: levels open; negative: the last open level was visited.
    s8 m_LevelsOpen = 0;
    u8 m_PlayerLevelOnStart = 0;
    u8 m_FreeplayLevel = 0;
    u8 m_ColorScheme = 0;
    f32 m_StartModCache = -1;
    f32 m_NextSpecialSarcophagus = -1;
    bool m_Flags[3] = {};
};
