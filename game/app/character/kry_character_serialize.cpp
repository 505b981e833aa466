// The character's record in "char.vek".

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_record.h"
#include "game/app/kryvane_game.h"

#include <algorithm>

using Vek::Root;

namespace {

// Records before version 16 hold this many floats per scroll list with no count in front, so the
// number is part of the file format.
constexpr u32 kOldScrollSlots = 50;

// A u8 (bool) field kept in a u8 member.
void ByteBool(KryRecord& r, u8& value) {
    // On load the member is replaced only after a good read, so a failed one keeps the old value.
    // On save every nonzero byte goes out as true.
    bool b = value != 0;
    r.Bool(b);
    if (r.IsLoading() && r.Ok()) value = b ? 1 : 0;
}

}  // namespace

// A load fits the states to the current gossip table: the vector gets the expected size,
// zero-filled, and only the common part is read into it. With 30 stored and 36 expected, ids 30 to
// 35 stay 0; with 40 stored, the last 4 bytes are read and dropped.
void KryCharacter::SerializeGossip(KryRecord& r) {
    u32 stored = u32(m_GossipStates.size());
    r.U32(stored);
    if (!r.Ok()) return;
    if (!r.IsLoading()) {
        r.U8s(m_GossipStates.data(), stored);
        return;
    }
    // The count comes from the file, so it is checked before it sizes the vector.
    if (!r.Count(stored, 1, "gossip states")) return;
    // Without a gossip table the states are taken as they are.
    const u32 expected = KryGameData::GetTable(KryGameData::kGossip) ? KryGameData::GossipIdCount() : stored;
    m_GossipStates.assign(expected, 0);
    if (stored != expected)
        Root::Get()->Log(Vek::kLogWarning, "KryCharacter::Serialize(load) -> Gossip count mismatch (%d vs %d)",
                         s32(stored), s32(expected));
    const u32 kept = std::min(stored, expected);
    r.U8s(m_GossipStates.data(), kept);
    // Surplus states must still be consumed, or the references that follow them in the record
    // would be read from the wrong offset.
    for (u32 i = kept; i < stored && r.Ok(); ++i) {
        u8 skipped = 0;
        r.U8(skipped);
    }
    // A hero with state 20 set also gets state 32 if that is still 0. The size test keeps index 32
    // inside the vector.
    if (r.Ok() && GetGossipState(20) != 0 && m_GossipStates.size() > 32 && m_GossipStates[32] == 0)
        SetGossipState(32, 1);
}

void KryCharacter::SerializeScrollLists(KryRecord& r, u8 version) {
    for (std::vector<f32>* list : {&m_HealthScrolls, &m_ManaScrolls}) {
        if (!r.Ok()) return;
        // Saving takes this branch whatever the version, so a written list is a count followed by
        // full floats.
        if (version >= 25 || !r.IsLoading()) {
            u32 n = u32(list->size());
            r.U32(n);
            if (!r.Count(n, 4, "scroll positions")) return;
            if (r.IsLoading()) list->assign(n, 0.0f);
            r.F32s(list->data(), n);
        } else if (version >= 16) {
            // These versions wrote n bytes of the list: it is rebuilt after the load.
            u32 n = 0;
            r.U32(n);
            if (!r.Count(n, 1, "scroll positions")) return;
            list->assign(n, 0.0f);
            r.U8s(reinterpret_cast<u8*>(list->data()), n);
        } else {
            // A negative value marks an empty slot. The prefill is negative too, so a slot the
            // read leaves untouched is removed together with the empty ones.
            list->assign(kOldScrollSlots, -9.0f);
            r.F32s(list->data(), kOldScrollSlots);
            list->erase(std::remove_if(list->begin(), list->end(), [](f32 v) { return v < 0; }), list->end());
        }
    }
}

// Returns the text for the first check that fails, or null when none does; the character is not
// changed.
const char* KryCharacter::FindUnreachableValue() const {
    if (m_Class > 2) return "a class the game does not have";
    if (m_Difficulty > kMaxDifficulty) return "a difficulty the game does not have";
    if (m_OpenCardSlots > kCardSlots) return "more open card slots than there are";
    // Without the experience table neither points nor experience can be judged, so both checks are
    // skipped. At level 5 up to 4 points pass, at level 1 none.
    if (KryGameData::GetTable(KryGameData::kExp)) {
        // Each level past the first gives one point; the level follows from the experience.
        if (m_LevelUpPoints >= m_Level) return "more level-up points than its experience gave";
        const u32 last = KryGameData::ExpForLevel(kMaxLevel);
        // UINT32_MAX means the table has no row for kMaxLevel, which leaves no limit to compare
        // with. The product is formed in 64 bits because it may not fit a u32.
        if (last != UINT32_MAX && u64(m_Exp) > u64(last) * kReachableExpFactor)
            return "more experience than the game gives";
    }
    // Written as a negated range test so that NaN, which fails both comparisons, is reported as
    // well.
    for (f32 timer : {m_PoisonTimer, m_BurnTimer, m_PoisonBottleTime, m_DivineShieldTime, m_DivineShieldLength})
        if (!(timer >= -1.0e6f && timer <= 1.0e6f)) return "a timer out of range";
    return nullptr;
}

// Brings a hero stored with 0 hit points back with 1; any other hero is left as read.
void KryCharacter::ApplyDeadCharacterRule() {
    if (m_HitPoints != 0) return;
    m_HitPoints = 1;
    m_LevelState = 1;
    // The prizes take the drops before those are cleared: 100 prizes and 30 drops become 130 and
    // 0.
    m_CauldronPrizes = AddGoldSaturating(m_CauldronPrizes, m_CauldronDrops);
    SetCauldronDrops(0);
}

// One pass serves both directions, so the order of the calls is the file format. A new field needs
// a higher kRecordVersion and a version test at its place, and a field no longer kept must still
// be read from the versions that had it.
bool KryCharacter::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryCharacter::Serialize");
    const bool loading = r.IsLoading();
    // A save writes this value and keeps it, so the version tests below pick the newest layout; a
    // load replaces it with the record's own version.
    u8 version = kRecordVersion;
    r.U8(version);
    if (!r.Ok()) return false;
    if (version == 0 || version > kRecordVersion) {
        Root::Get()->Log(Vek::kLogError, "KryCharacter::Serialize -> record version %u is not read", version);
        return false;
    }
    if (loading) m_RecordVersionRead = version;
    if (!Vek::DynGroupHelper<Vek::Object>::Serialize(ser)) return false;
    r.U8(m_Class);
    if (loading && r.Ok() && version < 13 && m_Class == 1) {
        Root::Get()->Log(Vek::kLogError, "KryCharacter::Serialize -> a rogue of record version %u is not read",
                         version);
        return false;
    }
    r.U8(m_SlotNumber);
    if (version >= 5) ByteBool(r, m_ModeFlag);
    if (version >= 15) r.U8(m_Difficulty);
    r.U32(m_Exp);
    // The level is not stored but worked out from the experience just read, starting again from 1
    // so that the level held before the load has no influence.
    if (loading && r.Ok()) {
        // Its side effects on fields read later are overwritten by them.
        m_Level = 1;
        // Raised only around this call, so that code run by it can tell a load from experience
        // gained in play.
        m_ReadingRecord = true;
        UpdateLevelFromExp();
        m_ReadingRecord = false;
    }
    r.U32(m_BonusExp);
    r.U8(m_FreeplayLevel);
    r.U8(m_OpenCardSlots);
    r.U8(m_LevelState);
    for (u32* v : {&m_Gold, &m_CollectedAdjGold, &m_CollectedTotalGold, &m_CorpseGold, &m_ChargeGold, &m_DropCounterB,
                   &m_OneCoinPickups, &m_DropCounterA})
        r.U32(*v);
    for (u16* v : {&m_MaxMana, &m_Mana, &m_MaxHitPoints, &m_HitPoints}) r.U16(*v);
    r.U8(m_RandomPath);
    r.U16(m_GoldenKeys);
    r.U32(m_CollectedGoldenKeys);
    r.U32(m_BoughtGoldenKeys);
    r.U16(m_Stars);
    r.U8(m_LevelUpPoints);
    if (version >= 17) {
        r.U32(m_RageChargesBought);
        r.U32(m_HealerCounters[0]);
        r.U32(m_HealerCounters[1]);
        r.Bools(m_HealerFlags, 2);
    }
    // The counters arrived out of index order: a version 20 record holds 0, 1 and 4 but not 2 and
    // 3, so these tests cannot be merged or sorted.
    if (version >= 23) {
        r.U32(m_HealerCounters[2]);
        r.U32(m_HealerCounters[3]);
    }
    if (version >= 19) r.U32(m_HealerCounters[4]);
    r.Bools(m_StateFlags, 6);
    if (version >= 6)
        r.Bool(m_CutsceneFlag);
    else if (loading)
        m_CutsceneFlag = false;
    if (version >= 20) {
        r.Bool(m_CursedChestFlag);
        r.Bool(m_SarcophagusFlag);
    } else if (loading) {
        m_CursedChestFlag = m_SarcophagusFlag = false;
    }
    if (version <= 2) {
        bool oldClassFlag = false;
        r.Bool(oldClassFlag);
        KryvaneGame* game = KryvaneGame::Get();
        // The flag moved from the character to the game object, one entry per class: for class 2
        // it sets m_ClassFlags[2]. The class comes straight from the file, hence the bound before
        // it is used as an index.
        if (r.Ok() && oldClassFlag && game && m_Class < 3) game->m_ClassFlags[m_Class] = 1;
    }
    r.F32(m_PoisonTimer);
    SerializeGossip(r);

    // Open game, current level, portal level, corpse level.
    if (!r.Count(4, 4, "references")) return false;
    // Loading only collects the four references in m_PendingRefs; the character's own links are
    // not set here. Both branches must keep the same order.
    if (loading) {
        const Vek::Class* classes[4] = {KryFlexiGame::StaticGetClass(), KryFlexiLevel::StaticGetClass(),
                                        KryFlexiLevel::StaticGetClass(), KryFlexiLevel::StaticGetClass()};
        for (u32 i = 0; i < 4; ++i) ser->SerializeObjectPointer(&m_PendingRefs[i], classes[i]);
    } else {
        Vek::Object* refs[4] = {GetOpenGame(), GetCurrentLevel(), GetPortalLevel(), GetCorpseLevel()};
        for (Vek::Object* ref : refs)
            if (r.Ok() && ser->WriteU32(ref) != 4) r.Fail("a reference could not be written");
    }

    u32 kills = u32(m_KillCounts.size());
    r.U32(kills);
    if (!r.Count(kills, 8, "kill counts")) return false;
    if (loading) m_KillCounts.assign(kills, KryKillCount());
    for (KryKillCount& k : m_KillCounts) {
        r.U32(k.m_TypeId);
        r.U32(k.m_Count);
    }
    r.U8s(m_AttackChoiceEnabled, 7);
    r.U8(m_AttackChoice);
    // The seven attack choices are 0 to 6, so a stored 9 becomes 6.
    if (loading && m_AttackChoice > 6) m_AttackChoice = 6;
    r.U16s(m_UpgradeCounters, 5);
    r.Bool(m_CauldronFlag);
    r.U16(m_CauldronLifePoints);
    r.U16(m_CauldronManaPoints);
    r.U16(m_DiscoveredCards);
    for (u32* v : {&m_CauldronDrops, &m_CauldronDraws, &m_CauldronPriceBase, &m_CauldronGoldPaid, &m_FlyingDropCounter,
                   &m_CauldronPrizes})
        r.U32(*v);
    r.Bool(m_CauldronConfirm);

    // The count is one byte, so at most 255 levels are written, and the loop below stops at the
    // same number. Of 300 levels the first 255 are kept.
    u8 levels = u8(std::min<size_t>(m_LevelPrizes.size(), 255));
    r.U8(levels);
    if (!r.Count(levels, 1, "level prizes")) return false;
    if (loading) m_LevelPrizes.assign(levels, {});
    for (u8 n = 0; n < levels && r.Ok(); ++n) {
        std::vector<u8>& prizes = m_LevelPrizes[n];
        u8 count = u8(std::min<size_t>(prizes.size(), 255));
        r.U8(count);
        if (!r.Count(count, 1, "prizes of a level")) return false;
        if (loading) prizes.assign(count, 0);
        r.U8s(prizes.data(), count);
    }
    SerializeScrollLists(r, version);
    r.F32s(m_ExpScrolls, 10);
    r.S32(m_RemainingGameExp);
    r.F32(m_HeartExpValue);
    r.Bools(m_FiveFlags, 5);
    r.U16(m_Deaths);
    r.Bool(m_DiedInThisGame);
    r.U8(m_DeathsSinceTombstone);
    r.U32s(m_Statistics, 14);
    r.F32s(m_PlaySpeedFactors, 5);
    // Needs the hit points, level state, drops and prizes, all read by now; placed any earlier
    // than those reads, its results would be overwritten.
    if (loading && r.Ok()) ApplyDeadCharacterRule();
    r.F32(m_BurnTimer);
    r.F32(m_PoisonBottleTime);
    r.F32(m_DivineShieldTime);
    r.F32(m_DivineShieldLength);
    r.U16(m_SeedValue);
    if (version >= 18) {
        VekString date = m_CreationDate.ToString();
        r.String(date);
        // A date is accepted only at its full 14 characters; any other length gives a default
        // date, not a failed load.
        if (loading && r.Ok()) m_CreationDate = date.size() == 14 ? LumDateTime::FromString(date) : LumDateTime();
    }
    r.U32(m_StayAliveCounter);
    // Older records still carry this flag, so it is read and discarded to keep the following
    // fields aligned.
    if (version < 20) {
        bool dropped = false;
        r.Bool(dropped);
    }
    r.U32(m_CounterE);
    r.Bool(m_NoticeFlags[0]);
    if (version >= 9) r.Bool(m_NoticeFlags[1]);
    r.Bool(m_NoticeFlags[2]);
    if (version >= 7)
        r.Bool(m_NoticeFlags[3]);
    else if (loading)
        m_NoticeFlags[3] = m_FreeplayLevel > 0;
    if (version >= 5) r.U8(m_DiceLevel);
    u32 generators = u32(m_Generators.size());
    r.U32(generators);
    if (!r.Count(generators, 4, "generators")) return false;
    if (loading) m_Generators.assign(generators, 0);
    r.U32s(m_Generators.data(), generators);
    if (version >= 2) {
        r.U8(m_RunicLevel2Counter);
        r.U8(m_RunicLevel3Counter);
    } else if (loading) {
        m_RunicLevel2Counter = m_RunicLevel3Counter = 0;
    }
    if (version >= 4) {
        u32 achievements = u32(m_UnlockedAchievements.size());
        r.U32(achievements);
        if (!r.Count(achievements, 4, "unlocked achievements")) return false;
        if (loading) m_UnlockedAchievements.assign(achievements, 0);
        r.U32s(m_UnlockedAchievements.data(), achievements);
    }
    if (version >= 8) r.Bools(m_SequenceFlags, 2);
    if (version >= 10 && version <= 12) {
        u32 dropped = 0;
        r.U32(dropped);
    }
    // Flags follow the order of the file, not of their versions. A version 11 record has the
    // discarded u32 above, this flag and then one discarded bool.
    if (version >= 11) r.Bool(m_OptionFlags[0]);
    if (version == 11) {
        bool dropped = false;
        r.Bool(dropped);
    }
    if (version >= 21) r.Bool(m_OptionFlags[2]);
    if (version >= 23) r.Bool(m_OptionFlags[3]);
    if (version >= 14) r.Bool(m_OptionFlags[4]);
    if (version >= 24) r.Bool(m_OptionFlags[5]);
    if (version >= 26) r.Bool(m_OptionFlags[6]);
    if (version >= kFirstRunCountersVersion) {
        r.U32s(m_HeartsCrushed, 6);
        r.U32(m_LargestHitDealt);
        r.S32(m_Fountains);
        for (u32* v : {&m_CardsSpent, &m_CrapCollected, &m_CauldronPrizesFound, &m_CauldronPrizesLost}) r.U32(*v);
    } else if (loading) {
        // Older records have no run counters, so they start at 0 and do not keep what the object
        // held before.
        std::fill(std::begin(m_HeartsCrushed), std::end(m_HeartsCrushed), 0u);
        m_LargestHitDealt = m_CardsSpent = m_CrapCollected = m_CauldronPrizesFound = m_CauldronPrizesLost = 0;
        m_Fountains = 0;
    }
    return r.Ok();
}
