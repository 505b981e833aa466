/*
 * Gives one level of a generated game its place in that game, its allocation record and its stored
 * form. Questions of place go through the parent KryFlexiGame, so a level outside a game gets a
 * fallback such as false, null or 0. The record in m_Alloc is optional: ResetAllocation creates
 * it, SnapshotAllocation copies its amounts aside within it, and Serialize stores it behind a
 * flag. Two free functions make and check the file names of stored levels, and both rely on the
 * same character rule.
 */
#include "game/app/levels/kry_flexi_level.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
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

// Allows letters, digits, underscore and hyphen only, so a name can bring in no dot, slash or
// backslash. The unsigned char matters: isalnum is undefined for negative values.
bool IsSafeName(const VekString& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

using L = KryFlexiLevel;

// A property of the allocation record: 0 and no write without a record.
template <class T, T KryLevelAlloc::*Field>
Vek::ValueProperty* AllocProp(const char* name) {
    return new Vek::GetSetMemberProp<L, T>(
        name, [](L* l) { return l->m_Alloc ? (*l->m_Alloc).*Field : T{}; },
        [](L* l, const T& v) {
            // The setter returns true even when there is no record and the value is dropped.
            if (l->m_Alloc) (*l->m_Alloc).*Field = v;
            return true;
        },
        false, nullptr);
}

void RegisterLevelProps(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_ModLength>("Mod Length"));
    // Open and Visited have no setter, because the game works them out and the level stores
    // neither.
    c->AddValueProperty(new Vek::GetSetMemberProp<L, bool>(
        "Open", [](L* l) { return l->IsOpen(); }, nullptr, true, nullptr));
    c->AddValueProperty(new Vek::GetSetMemberProp<L, bool>(
        "Visited", [](L* l) { return l->IsVisited(); }, nullptr, true, nullptr));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_SpecialSarcophagus>("Special Sarcophagus"));
    c->AddFunctionProperty(new Vek::FunctionProperty<L>(">> ENTER LEVEL", &L::EnterGameProp));
    c->AddFunctionProperty(new Vek::FunctionProperty<L>("Set as current", &L::SetAsCurrentProp));
    c->AddValueProperty(AllocProp<u32, &KryLevelAlloc::m_Gold>("Alloc Gold"));
    c->AddValueProperty(AllocProp<u32, &KryLevelAlloc::m_BonusGold>("Alloc Bonus Gold"));
    c->AddValueProperty(AllocProp<s32, &KryLevelAlloc::m_CleanSweepCounter>("Alloc clean sweep cntr"));
    c->AddValueProperty(AllocProp<u8, &KryLevelAlloc::m_Cards>("Alloc Cards"));
    c->AddValueProperty(AllocProp<u8, &KryLevelAlloc::m_MagicCards>("Alloc Magic Cards"));
    c->AddValueProperty(AllocProp<u8, &KryLevelAlloc::m_LegendaryCards>("Alloc Legend. Cards"));
    c->AddValueProperty(AllocProp<u8, &KryLevelAlloc::m_UpgradeCards>("Alloc Upgrade Cards"));
    c->AddValueProperty(AllocProp<u8, &KryLevelAlloc::m_Components>("Alloc Components"));
    c->AddValueProperty(AllocProp<u8, &KryLevelAlloc::m_GoldenKeys>("Alloc Golden Keys"));
    c->AddValueProperty(AllocProp<u8, &KryLevelAlloc::m_HPScrolls>("Alloc HP Scrolls"));
    c->AddValueProperty(AllocProp<u8, &KryLevelAlloc::m_ManaScrolls>("Alloc Mana Scrolls"));
    c->AddValueProperty(AllocProp<u8, &KryLevelAlloc::m_ExpScrolls>("Alloc Exp Scrolls"));
}

}  // namespace

// Game "g1" and level "l2" give dung\g1_l2.dung. On refusal the function returns false and leaves
// out untouched, so callers must check the result.
bool KryLevelSaveFileName(const VekString& game, const VekString& level, VekString& out) {
    if (!IsSafeName(game) || !IsSafeName(level)) {
        Root::Get()->Log(Vek::kLogError, "KryLevelSaveFileName -> refused the level name \"%s\" of the game \"%s\"",
                         level.c_str(), game.c_str());
        return false;
    }
    out = kLevelFolder + game + "_" + level + kLevelExtension;
    return true;
}

// Sets a level file aside in the given slot, but only under a name of the shape
// KryLevelSaveFileName builds. Returns false for another shape, without a save manager, or when
// nothing was kept.
bool KryKeepFailedLevelFile(u8 slot, const VekString& fileName) {
    const size_t folder = std::strlen(kLevelFolder), extension = std::strlen(kLevelExtension);
    // The size test comes first so that the later offsets stay inside the string, and it demands
    // at least one character between folder and extension. The middle part, "g1_l2" for instance,
    // passes as a whole because the underscore is an allowed character.
    const bool shaped = fileName.size() > folder + extension && fileName.compare(0, folder, kLevelFolder) == 0 &&
                        fileName.compare(fileName.size() - extension, extension, kLevelExtension) == 0 &&
                        IsSafeName(fileName.substr(folder, fileName.size() - folder - extension));
    if (!shaped) {
        Root::Get()->Log(Vek::kLogError, "KryKeepFailedLevelFile -> refused the file name \"%s\"", fileName.c_str());
        return false;
    }
    LumSaveManager* saves = KryGameData::GetSlots();
    return saves && !saves->KeepSlotEntryAside("kry_v2", slot, fileName).empty();
}

VEK_IMPLEMENT_CLASS(KryFlexiLevel, "KryFlexiLevel",
                    Vek::ClassSpec<KryFlexiLevel>().ByName().Stored().Props(&RegisterLevelProps).Base<Vek::Object>())

KryFlexiLevel::KryFlexiLevel(const VekString& name) : Vek::Object(name) {}

KryFlexiLevel::~KryFlexiLevel() = default;

// ---- place in the game ------------------------------------------------------------------------

KryFlexiGame* KryFlexiLevel::GetGame() const {
    // Only the first parent link is looked at, so a level is expected to have its game there.
    // Callers have to handle null.
    return m_Parents ? Vek::VekCast<KryFlexiGame>(m_Parents->m_Parent) : nullptr;
}

KryCharacter* KryFlexiLevel::GetCharacter() const {
    const KryFlexiGame* game = GetGame();
    return game ? game->GetCharacter() : nullptr;
}

bool KryFlexiLevel::IsOpen() const {
    const KryFlexiGame* game = GetGame();
    return game && game->IsLevelOpen(this);
}

bool KryFlexiLevel::IsVisited() const {
    const KryFlexiGame* game = GetGame();
    return game && game->GetLevelState(this);
}

bool KryFlexiLevel::IsPassed() const {
    const KryFlexiGame* game = GetGame();
    if (!game) return false;
    // A level counts as passed when its number is below the open count: with 3 open, numbers 0 to
    // 2 are passed and 3 is not. A negative number never passes this way.
    const s32 n = game->GetLevelNumber(this);
    // The first of the three flags marks a finished quest.
    return (n >= 0 && u32(n) < game->GetLevelsOpen()) || (game->IsQuestGame() && game->IsQuestBossDefeated());
}

bool KryFlexiLevel::IsFirstLevel() const {
    const KryFlexiGame* game = GetGame();
    return game && game->GetLevelIndex(this) == 0;
}

KryFlexiLevel* KryFlexiLevel::GetNextLevel() const {
    const KryFlexiGame* game = GetGame();
    if (!game) return nullptr;
    const std::vector<KryFlexiLevel*> levels = game->GetLevels();
    const s32 index = game->GetLevelIndex(this);
    // Null for the last level, and also when the game does not find this level in its list.
    return index >= 0 && size_t(index + 1) < levels.size() ? levels[size_t(index + 1)] : nullptr;
}

// XOR with the level number gives each level of a game its own repeatable seed: game seed 12 and
// number 3 give 15, and number 0 keeps the game's seed. A negative number gives the inverted game
// seed.
u32 KryFlexiLevel::GetLevelSeed() const {
    const KryFlexiGame* game = GetGame();
    if (!game) return ~0u;
    const s32 n = game->GetLevelNumber(this);
    return n < 0 ? ~game->m_RandomSeed : game->m_RandomSeed ^ u32(n);
}

// Mods in front of this level on the whole scale: those before the game plus the level's offset
// inside it. Without a character, only the offset counts.
f32 KryFlexiLevel::GetModBefore() const {
    const KryFlexiGame* game = GetGame();
    if (!game) return 0.0f;
    const KryCharacter* character = game->GetCharacter();
    return (character ? character->GetModBeforeGame(game) : 0.0f) + game->GetLevelStartOffset(this);
}

// Refuses, with a warning, a level that has no game or is not open. A game without a character is
// passed over without a message.
void KryFlexiLevel::SetAsCurrent() {
    Root* root = Root::Get();
    root->Log(Vek::kLogInfo, "KryFlexiLevel::SetAsCurrent(%s)", GetName().c_str());
    KryFlexiGame* game = GetGame();
    if (!game) {
        root->Log(Vek::kLogWarning, "KryFlexiLevel::SetAsCurrent() -> Failed to get game");
        return;
    }
    if (!IsOpen()) {
        root->Log(Vek::kLogWarning, "KryFlexiLevel::SetAsCurrent -> The level is not open");
        return;
    }
    if (KryCharacter* character = game->GetCharacter()) character->SetCurrentLevel(this);
}

// ---- allocation record ------------------------------------------------------------------------

void KryFlexiLevel::ResetAllocation(bool clear) {
    // Replaces the whole record, so pointers and references into the old one become invalid.
    // Loading passes false because the counter is read from the data right after.
    m_Alloc = std::make_unique<KryLevelAlloc>();
    if (clear) m_Alloc->m_CleanSweepCounter = -1;
}

// Copies the current amounts beside the live ones, so later changes to the live counts leave the
// copies alone. Call it once the record is filled; a second call overwrites the first copy.
// Serialize does not store these copies.
void KryFlexiLevel::SnapshotAllocation() {
    if (!m_Alloc) return;
    KryLevelAlloc& a = *m_Alloc;
    a.m_GeneratedGold = a.m_Gold;
    a.m_GeneratedBonusGold = a.m_BonusGold;
    a.m_LooseCards = a.m_Cards;
    a.m_LooseUpgradeCards = a.m_UpgradeCards;
    a.m_LooseHPScrolls = a.m_HPScrolls;
    a.m_LooseManaScrolls = a.m_ManaScrolls;
    a.m_LooseExpScrolls = a.m_ExpScrolls;
    a.m_GeneratedComponents = a.m_Components;
    a.m_GeneratedGoldenKeys = a.m_GoldenKeys;
    a.m_LooseMagicCards = a.m_MagicCards;
    a.m_LooseLegendaryCards = a.m_LegendaryCards;
}

// Changes the mod length for the lifetime of this object and puts the old one back in the
// destructor, also on an early return. A null level is accepted. The level must outlive the
// object, and nested overrides must end in reverse order.
KryFlexiLevel::ModLengthOverride::ModLengthOverride(KryFlexiLevel* level, f32 modLength)
    : m_Level(level), m_Saved(level ? level->m_ModLength : 0.0f) {
    if (m_Level) m_Level->m_ModLength = modLength;
}

KryFlexiLevel::ModLengthOverride::~ModLengthOverride() {
    if (m_Level) m_Level->m_ModLength = m_Saved;
}

// ---- record -----------------------------------------------------------------------------------

bool KryFlexiLevel::Serialize(Vek::ObjectSerializator* ser) {
    // The same calls read and write, so their order is the stored layout. A new field needs a
    // higher kRecordVersion and a version test, or older data would be read out of step. A false
    // return can leave the level partly loaded.
    KryRecord r(ser, "KryFlexiLevel::Serialize");
    // Writing uses the current version; loading replaces it with the stored one. Zero and newer
    // versions are refused, as their layout is unknown here.
    u8 version = kRecordVersion;
    r.U8(version);
    if (!r.Ok() || version < 1 || version > kRecordVersion) return false;
    r.F32(m_ModLength);
    r.U8(m_Reserved);
    bool hasAlloc = m_Alloc != nullptr;
    r.Bool(hasAlloc);
    if (hasAlloc) {
        // Starts from a new record, so monsters and counts from before the load cannot mix with
        // the stored ones.
        if (r.IsLoading()) ResetAllocation(false);
        KryLevelAlloc& a = *m_Alloc;
        r.U32(a.m_Gold);
        r.U32(a.m_BonusGold);
        r.S32(a.m_CleanSweepCounter);
        // The order of this array is part of the stored layout. Magic and legendary cards stand
        // apart because version 1 data does not contain them.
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
                // If an id occurs twice in the data, the later entry replaces the earlier one.
                a.m_Monsters[lid] = std::move(entry);
            }
        } else {
            for (auto& [lid, entry] : a.m_Monsters) {
                // Map keys are const, while U16 takes a variable it could also read into, hence
                // the copy.
                u16 key = lid;
                r.U16(key);
                r.U16(entry.m_Total);
                // The record count is stored in one byte, so only the first 255 records are
                // written. Count and loop share the limited value, which keeps the data in step.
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
        // The vector must have its full size before the loop below reads into its elements.
        if (r.IsLoading()) a.m_BossEntries.assign(bosses, 0);
        for (u16 n = 0; n < bosses; ++n) r.S16(a.m_BossEntries[n]);
    }
    if (version >= 3) r.Bool(m_SpecialSarcophagus);
    // Data older than version 4 holds no dungeon seed. Clearing the flag on load marks whatever
    // m_DungeonSeed still contains as not known.
    if (version >= 4) {
        r.Bool(m_DungeonSeedKnown);
        r.U32(m_DungeonSeed);
    } else if (r.IsLoading()) {
        m_DungeonSeedKnown = false;
    }
    return r.Ok();
}
