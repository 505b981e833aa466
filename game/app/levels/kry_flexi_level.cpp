#include "game/app/levels/kry_flexi_level.h"

#include "engine/core/files/file.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_record.h"
#include "game/app/levels/kry_flexi_game.h"
#include "launcher/core/lum_save_manager.h"

#include <cctype>
#include <cstring>

using Vek::Root;

namespace {

constexpr const char* kLevelFolder = "dung\\";
constexpr const char* kLevelExtension = ".dung";

bool IsSafeName(const VekString& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace

bool KryLevelSaveFileName(const VekString& game, const VekString& level, VekString& out) {
    if (!IsSafeName(game) || !IsSafeName(level)) {
        Root::Get()->Log(Vek::kLogError, "KryLevelSaveFileName -> refused the level name \"%s\" of the game \"%s\"",
                         level.c_str(), game.c_str());
        return false;
    }
    out = kLevelFolder + game + "_" + level + kLevelExtension;
    return true;
}

bool KryKeepFailedLevelFile(u8 slot, const VekString& fileName) {
    const size_t folder = std::strlen(kLevelFolder), extension = std::strlen(kLevelExtension);
    const bool shaped = fileName.size() > folder + extension && fileName.compare(0, folder, kLevelFolder) == 0 &&
                        fileName.compare(fileName.size() - extension, extension, kLevelExtension) == 0 &&
                        IsSafeName(fileName.substr(folder, fileName.size() - folder - extension));
    if (!shaped) {
        Root::Get()->Log(Vek::kLogError, "KryKeepFailedLevelFile -> refused the file name \"%s\"", fileName.c_str());
        return false;
    }
    LumSaveManager* saves = KryGameData::GetSlots();
    return saves && saves->RenameSlotFile("kry_v2", slot, fileName, fileName + "_failed");
}

VEK_IMPLEMENT_CLASS(KryFlexiLevel, "KryFlexiLevel",
                    Vek::ClassSpec<KryFlexiLevel>().ByName().Stored().Base<Vek::Object>())

KryFlexiLevel::KryFlexiLevel(const VekString& name) : Vek::Object(name) {}

KryFlexiLevel::~KryFlexiLevel() = default;

KryFlexiGame* KryFlexiLevel::GetGame() const {
    return m_Parents ? Vek::VekCast<KryFlexiGame>(m_Parents->m_Parent) : nullptr;
}

bool KryFlexiLevel::IsOpen() const {
    const KryFlexiGame* game = GetGame();
    if (!game) return false;
    const s32 index = game->GetLevelIndex(this);
    const s32 open = game->m_LevelsOpen < 0 ? -s32(game->m_LevelsOpen) : s32(game->m_LevelsOpen);
    return index >= 0 && index < open;
}

KryFlexiLevel* KryFlexiLevel::GetNextLevel() const {
    const KryFlexiGame* game = GetGame();
    if (!game) return nullptr;
    const std::vector<KryFlexiLevel*> levels = game->GetLevels();
    const s32 index = game->GetLevelIndex(this);
    return index >= 0 && size_t(index + 1) < levels.size() ? levels[size_t(index + 1)] : nullptr;
}

bool KryFlexiLevel::IsFirstLevel() const {
    const KryFlexiGame* game = GetGame();
    return game && game->GetLevelIndex(this) == 0;
}

void KryFlexiLevel::SetAsCurrent() {
    Root::Get()->Log(Vek::kLogInfo, "KryFlexiLevel::SetAsCurrent(%s)", GetName().c_str());
    if (!IsOpen()) {
        if (!GetGame()) {
            Root::Get()->Log(Vek::kLogWarning, "KryFlexiLevel::SetAsCurrent() -> Failed to get game");
            return;
        }
        Root::Get()->Log(Vek::kLogWarning, "KryFlexiLevel::SetAsCurrent -> The level is not open");
        return;
    }
    Vek::Object* game = GetGame();
    if (auto* character = Vek::VekCast<KryCharacter>(game->FindParent(VekString(), KryCharacter::StaticGetClass())))
        character->SetCurrentLevel(this);
}

void KryFlexiLevel::ResetAllocation(bool clear) {
    m_Alloc = std::make_unique<KryLevelAlloc>();
    if (clear) m_Alloc->m_CleanSweepCounter = -1;
}

bool KryFlexiLevel::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryFlexiLevel::Serialize");
    u8 version = kRecordVersion;
    r.U8(version);
    if (version < 1 || version > kRecordVersion) return false;
    r.F32(m_ModLength);
    r.U8(m_Reserved);
    bool hasAlloc = m_Alloc != nullptr;
    r.Bool(hasAlloc);
    if (hasAlloc) {
        if (r.IsLoading()) ResetAllocation(false);
        KryLevelAlloc& a = *m_Alloc;
        r.U32(a.m_Gold);
        r.U32(a.m_BonusGold);
        r.S32(a.m_CleanSweepCounter);
        u8* counts[] = {&a.m_Cards,     &a.m_UpgradeCards, &a.m_Components, &a.m_GoldenKeys,
                        &a.m_HPScrolls, &a.m_ManaScrolls,  &a.m_ExpScrolls};
        for (u8* c : counts) r.U8(*c);
        if (version >= 2) {
            r.U8(a.m_MagicCards);
            r.U8(a.m_LegendaryCards);
        }
        u32 entries = u32(a.m_Monsters.size());
        r.U32(entries);
        // An entry takes at least its id, total and record count.
        if (!r.Count(entries, 5, "monster entries")) return false;
        if (r.IsLoading()) {
            for (u32 i = 0; i < entries && r.Ok(); ++i) {
                u16 lid = 0;
                KryLevelMonsterAlloc entry;
                r.U16(lid);
                r.U16(entry.m_Total);
                u8 records = 0;
                r.U8(records);
                if (!r.Count(records, 8, "monster records")) return false;
                entry.m_Records.resize(records);
                for (KryLevelMonsterRecord& rec : entry.m_Records) {
                    r.U16(rec.m_TypeId);
                    r.U16(rec.m_Count);
                    r.String(rec.m_VariantName);
                }
                a.m_Monsters[lid] = std::move(entry);
            }
        } else {
            for (auto& [lid, entry] : a.m_Monsters) {
                u16 key = lid;
                r.U16(key);
                r.U16(entry.m_Total);
                u8 records = u8(std::min<size_t>(entry.m_Records.size(), 255));
                r.U8(records);
                for (u8 n = 0; n < records; ++n) {
                    KryLevelMonsterRecord& rec = entry.m_Records[n];
                    r.U16(rec.m_TypeId);
                    r.U16(rec.m_Count);
                    r.String(rec.m_VariantName);
                }
            }
        }
        u16 bosses = u16(std::min<size_t>(a.m_BossEntries.size(), 0xFFFF));
        r.U16(bosses);
        if (!r.Count(bosses, 2, "boss entries")) return false;
        if (r.IsLoading()) a.m_BossEntries.assign(bosses, 0);
        for (u16 n = 0; n < bosses; ++n) r.S16(a.m_BossEntries[n]);
    }
    if (version >= 3) r.Bool(m_SpecialSarcophagus);
    return r.Ok();
}
