/*
 * Keeps one read-only pointer per table cell, so reading a value costs a dereference instead of a
 * row lookup. Every pointer starts on a shared zero and can later be aimed at a real cell. Two
 * static row tables, one for floats and one for integers, pair a row label and a table choice with
 * the struct member that belongs to it, so code can walk the rows rather than name each member.
 */
#pragma once
// Cells of the game's data tables that are read often: each points to the
// cell in column "Value" of its row, so readers see the table's value. Rows
// of the dungeon globals unless a comment says the globals table. Before the
// tables are loaded every pointer reads 0.

#include "engine/core/types.h"

// Copying an instance copies pointers, not values: both copies read the same cells. The struct
// does not own the cells, so they must outlive every reader.
struct KryCachedCells {
    // Targets of the default pointers. They live as long as the program, so no reader needs a null
    // check, but code that divides by a cell must allow for 0.
    static inline const f32 kNoFloat = 0.0f;
    static inline const s32 kNoInt = 0;

    const f32* m_PlayerBaseMoveSpeed = &kNoFloat;
    const f32* m_PlayerSlowSpeed = &kNoFloat;
    const f32* m_MoveSmoothingSpeed = &kNoFloat;
    const f32* m_ClickDistSqr = &kNoFloat;
    const f32* m_PlayerActionTime = &kNoFloat;
    const f32* m_AutoAttackTime = &kNoFloat;
    const f32* m_BarrelSkelChance = &kNoFloat;
    const f32* m_BarrelExpChance = &kNoFloat;
    const f32* m_FireTickTime = &kNoFloat;
    const f32* m_ManaburnTickTime = &kNoFloat;
    const f32* m_FireRadius = &kNoFloat;
    const f32* m_FirePlayerHpPerc = &kNoFloat;
    const s32* m_FireTicksMin = &kNoInt;
    const s32* m_FireTicksMax = &kNoInt;
    const f32* m_DoorStairsClickDistSqr = &kNoFloat;
    const f32* m_HasteMultiplier = &kNoFloat;
    const f32* m_MonstSlowTime = &kNoFloat;
    const f32* m_PoisonTickTime = &kNoFloat;
    const f32* m_SpearRng = &kNoFloat;
    const f32* m_IceSlowPercPlayer = &kNoFloat;
    const f32* m_IceSlowTimePlayer = &kNoFloat;
    const f32* m_IceSlowResistTimePlayer = &kNoFloat;
    const f32* m_IceFreezeResistTimePlayer = &kNoFloat;
    const s32* m_MonstMonstPoisonDmgMin = &kNoInt;
    const s32* m_MonstMonstPoisonDmgMax = &kNoInt;
    const f32* m_WebProjectileSpeed = &kNoFloat;
    const f32* m_SlimySporeSpeed = &kNoFloat;
    const f32* m_SlimySporeTTL = &kNoFloat;
    const f32* m_SporePoisionExpChance = &kNoFloat;
    const f32* m_SporeCorpseChance = &kNoFloat;
    const f32* m_SporeHogChance = &kNoFloat;
    const f32* m_SporeTripleChance = &kNoFloat;
    const f32* m_SporePoisionBoltsChance = &kNoFloat;
    const f32* m_TagJumpAttChance = &kNoFloat;
    const f32* m_TagFireJumpChance = &kNoFloat;
    const f32* m_TagCowardJumpChance = &kNoFloat;
    const f32* m_TagHoppingWarfareChance = &kNoFloat;
    const f32* m_CowardJumpDistMin = &kNoFloat;
    const f32* m_CowardJumpDistMax = &kNoFloat;
    const f32* m_TagCowardJumpDeadDistMax = &kNoFloat;
    const f32* m_TagCowardJumpDeadChance = &kNoFloat;
    const f32* m_TagCowardRange = &kNoFloat;
    const f32* m_TagCowardDurationMin = &kNoFloat;
    const f32* m_TagCowardDurationMax = &kNoFloat;
    const f32* m_TagKeepDistanceChance = &kNoFloat;
    const f32* m_TagKeepDistDurationMin = &kNoFloat;
    const f32* m_TagKeepDistDurationMax = &kNoFloat;
    // An integer, unlike the float chances around it, so its row belongs in the integer table.
    const s32* m_GoatBleatChance = &kNoInt;
    const f32* m_CardWebbedTime = &kNoFloat;
    const f32* m_ArcaneBoltSpeed = &kNoFloat;
    const f32* m_GolemAttackTime = &kNoFloat;
    const f32* m_CurrentGameTimeRatio = &kNoFloat;       // globals
    const f32* m_CurrentGameTimeSpillParam = &kNoFloat;  // globals
    const f32* m_RewardToChestChance = &kNoFloat;        // globals
    const f32* m_MagicShieldTimeMin = &kNoFloat;
    const f32* m_MagicShieldTimeMax = &kNoFloat;
    const f32* m_StunMonsterTime = &kNoFloat;
    const f32* m_MnstMinStoneskinDecTime = &kNoFloat;
    const f32* m_MnstMaxStoneskinDecTime = &kNoFloat;
    const f32* m_MnstWanderRadius = &kNoFloat;

    // The cell is named by pointer to member, so one static row serves any instance:
    // cells.*row.m_Cell is the pointer to set.
    struct FloatRow {
        const char* m_Label;
        bool m_Globals;
        const f32* KryCachedCells::*m_Cell;
    };
    // Separate from FloatRow because the pointed-to type is part of a member pointer's type; an
    // s32 cell in a float row does not compile.
    struct IntRow {
        const char* m_Label;
        bool m_Globals;
        const s32* KryCachedCells::*m_Cell;
    };
    // Declared without a size, so code that sees just these declarations cannot use sizeof or a
    // range loop; it needs the counts below.
    static const FloatRow kFloatRows[];
    static const IntRow kIntRows[];
    static const size_t kFloatRowCount;
    static const size_t kIntRowCount;
};
