#include "game/app/levels/kry_flexi_game.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_record.h"

using Vek::Root;

VEK_IMPLEMENT_CLASS(KryFlexiGame, "KryFlexiGame", Vek::ClassSpec<KryFlexiGame>().ByName().Stored().Base<Vek::Object>())

KryFlexiGame::KryFlexiGame(const VekString& name, bool newGame) : Vek::DynGroupHelper<Vek::Object>(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Levels);
    m_Levels.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    if (!newGame) return;
    m_RandomSeed = Vek::GetRandomEngine().Next();
    m_ModLength = KryGameData::GlobalFloat("g_game_mod_min");
}

KryFlexiGame::~KryFlexiGame() { ReleaseGroups(true); }

s8 KryFlexiGame::GetTileset() const {
    const u8 low = m_TilesetByte & 0x0F;
    return s8(low >= 8 ? s32(low) - 16 : s32(low));
}

std::vector<KryFlexiLevel*> KryFlexiGame::GetLevels() const {
    return std::vector<KryFlexiLevel*>(m_Levels.Members().rbegin(), m_Levels.Members().rend());
}

u32 KryFlexiGame::GetLevelCount() const { return m_Levels.Size(); }

s32 KryFlexiGame::GetLevelIndex(const KryFlexiLevel* level) const {
    s32 index = s32(m_Levels.Size()) - 1;
    for (const KryFlexiLevel* l : m_Levels.Members()) {
        if (l == level) return index;
        --index;
    }
    return -1;
}

void KryFlexiGame::RegenerateGameStructure(f32 levelModMin, f32 levelModMax) {
    Vek::LogScope scope(Vek::kLogInfo, "KryFlexiGame::RegenerateGameStructure()");
    auto* character = Vek::VekCast<KryCharacter>(FindParent(VekString(), KryCharacter::StaticGetClass()));
    if (character && !character->GetOpenGame()) character->SetCurrentGame(this);
    if (m_ModLength == 0) m_ModLength = KryGameData::GlobalFloat("g_game_mod_min");
    if (character) character->SetCurrentLevel(nullptr);
    ReleaseGroups(false);
    // Levels of the middle length, the last one taking what is left.
    const f32 step = std::max((levelModMin + levelModMax) * 0.5f, 0.001f);
    f32 left = m_ModLength;
    std::vector<f32> lengths;
    do {
        const f32 length = left > step * 1.5f ? step : left;
        lengths.push_back(length);
        left -= length;
    } while (left > 0.0001f);
    for (size_t i = 0; i < lengths.size(); ++i) {
        auto* level = new KryFlexiLevel(std::to_string(i));
        level->m_ModLength = lengths[i];
        InsertObject(level);
    }
    m_LevelsOpen = 1;
}

void KryFlexiGame::ComputeLevelAllocations() {}

f32 KryFlexiGame::ComputePerHeartXP(u32 exp) const {
    if (GetQuestLevel() != 0) return 1.0f;
    // No monsters are allocated to the levels yet: the experience is the heart's.
    if (exp > 9) Root::Get()->Log(Vek::kLogWarning, "KryFlexiGame::ComputePerHeartXP -> High exp, low hearts!");
    return f32(exp);
}

bool KryFlexiGame::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryFlexiGame::Serialize");
    u8 version = kRecordVersion;
    r.U8(version);
    if (!r.Ok() || version == 0 || version > kRecordVersion) return false;
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    u8 questLevel = GetQuestLevel();
    u8 tileset = u8(GetTileset());
    r.U8(tileset);
    r.U8(questLevel);
    if (r.IsLoading()) m_TilesetByte = u8((tileset & 0x0F) | (questLevel << 4));
    r.F32(m_ModLength);
    r.U32(m_RandomSeed);
    r.S8(m_LevelsOpen);
    r.F32(m_GameTime);
    r.U8(m_PlayerLevelOnStart);
    r.U8(m_FreeplayLevel);
    r.Bools(m_Flags, 3);
    if (version >= 2)
        r.F32(m_FreeplayModRef);
    else if (r.IsLoading())
        m_FreeplayModRef = 0;
    if (version >= 3)
        r.U8(m_ColorScheme);
    else if (r.IsLoading())
        m_ColorScheme = 0;
    return r.Ok();
}
