/*
 * Builds the player's character, describes its fields to the engine, and saves and restores it.
 * The property table names the fields and sends some of them through setters with side effects,
 * and the class record passes that table on. Save writes the character to its slot file and then
 * the card states separately, because the card group is not serialized with the object. After a
 * load, PostLoad turns the reader's raw references into the handles used in play. The process seed
 * and the hooks are shared by the characters of the process.
 */
#include "game/app/character/kry_character.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_save_check.h"
#include "game/app/kryvane_game.h"
#include "launcher/core/lum_save_manager.h"

#include <algorithm>
#include <cstdio>

using Vek::Root;

namespace {

using C = KryCharacter;

// The property takes plain functions with no room for an index, so the index is part of the type:
// StateFlag<3> reads and writes m_StateFlags[3].
template <int I>
struct StateFlag {
    static bool Get(C* c) { return c->m_StateFlags[I]; }
    static bool Set(C* c, const bool& v) {
        c->m_StateFlags[I] = v;
        return true;
    }
};

// For members that can be written directly. Fields whose change must trigger something else get a
// Prop with its own setter instead.
template <auto Member>
Vek::ValueProperty* Field(const char* name) {
    return Vek::MakeMemberGetSetProp<Member>(name);
}

template <int I>
Vek::ValueProperty* StateProp(const char* name) {
    return new Vek::GetSetMemberProp<C, bool>(name, &StateFlag<I>::Get, &StateFlag<I>::Set, false, nullptr);
}

template <class T>
using Prop = Vek::GetSetMemberProp<C, T>;

// Properties without a setter, such as "Rank" and "Player MOD", are worked out or read on demand
// and cannot be assigned through the table.
void RegisterCharacterProps(Vek::CppClass* c) {
    c->AddValueProperty(Field<&C::m_Class>("Type"));
    c->AddValueProperty(new Prop<u32>(
        "Exp", [](C* o) { return o->m_Exp; },
        [](C* o, const u32& v) {
            o->SetExp(v);
            return true;
        },
        false, nullptr));
    // Unlike the other setters written out here, which report success whatever the value, this one
    // passes on the answer of SetLevelProp.
    c->AddValueProperty(new Prop<u8>(
        "Level", [](C* o) { return o->m_Level; }, [](C* o, const u8& v) { return o->SetLevelProp(v); }, false,
        nullptr));
    // The stage is shifted to count from zero, so stage 1 shows as rank 0.
    c->AddValueProperty(new Prop<u8>(
        "Rank", [](C* o) { return u8(o->GetAppearanceStage() - 1); }, nullptr, true, nullptr));
    c->AddValueProperty(Field<&C::m_LevelUpPoints>("Level-Up Pts."));
    // The purchase hint is updated after the new amount is stored, so a change made through the
    // table refreshes it too.
    c->AddValueProperty(new Prop<u32>(
        "Gold\\Gold", [](C* o) { return o->m_Gold; },
        [](C* o, const u32& v) {
            o->m_Gold = v;
            o->UpdateSlotPurchaseHint();
            return true;
        },
        false, nullptr));
    c->AddValueProperty(Field<&C::m_CollectedTotalGold>("Gold\\Collected Total Gold"));
    c->AddValueProperty(Field<&C::m_CollectedAdjGold>("Gold\\Collected Adj. Gold"));
    c->AddValueProperty(Field<&C::m_CorpseGold>("Gold\\Corpse Gold"));
    c->AddValueProperty(new Prop<u16>(
        "HP & Mana\\Max Mana", [](C* o) { return o->GetEffectiveMaxMana(); },
        [](C* o, const u16& v) {
            o->m_MaxMana = v;
            return true;
        },
        false, nullptr));
    c->AddValueProperty(Field<&C::m_Mana>("HP & Mana\\Cur Mana"));
    c->AddValueProperty(Field<&C::m_GreenMana>("HP & Mana\\Green Mana"));
    c->AddValueProperty(new Prop<u16>(
        "HP & Mana\\Max HP", [](C* o) { return o->GetEffectiveMaxHitPoints(); },
        [](C* o, const u16& v) {
            o->m_MaxHitPoints = v;
            return true;
        },
        false, nullptr));
    c->AddValueProperty(Field<&C::m_HitPoints>("HP & Mana\\Cur HP"));
    c->AddValueProperty(Field<&C::m_BurnTimer>("HP & Mana\\Burn Timer"));
    c->AddValueProperty(new Prop<f32>(
        "HP & Mana\\Poison Timer", [](C* o) { return o->m_PoisonTimer; },
        [](C* o, const f32& v) {
            o->SetPoisonTime(v);
            return true;
        },
        false, nullptr));
    // The number is the flag's place in m_StateFlags, so it has to match the index other code uses
    // for the same state.
    c->AddValueProperty(StateProp<0>("States\\Rage charged"));
    c->AddValueProperty(StateProp<1>("States\\Character Named"));
    c->AddValueProperty(StateProp<2>("States\\Town Visited"));
    c->AddValueProperty(StateProp<3>("States\\Cross-screen Visited"));
    c->AddValueProperty(StateProp<4>("States\\Gypsy Triggered"));
    c->AddValueProperty(StateProp<5>("States\\Healer Triggered"));
    c->AddValueProperty(Field<&C::m_DiedInThisGame>("States\\Died In This Game"));
    c->AddGroupProperty(new Vek::GroupProperty("Games", 0, C::kGroupGames, KryFlexiGame::StaticGetClass()));
    // The four level and game pointers go through methods because the members behind them are
    // handles, not plain pointers.
    c->AddValueProperty(Vek::MakeGetSetProp<&C::GetOpenGame, &C::SetCurrentGame>("Game Ptrs.\\Open Game",
                                                                                 KryFlexiGame::StaticGetClass()));
    c->AddValueProperty(Vek::MakeGetSetProp<&C::GetCurrentLevel, &C::SetCurrentLevel>("Game Ptrs.\\Current Level",
                                                                                      KryFlexiLevel::StaticGetClass()));
    c->AddValueProperty(Vek::MakeGetSetProp<&C::GetPortalLevel, &C::SetPortalLevel>("Game Ptrs.\\Portal Level",
                                                                                    KryFlexiLevel::StaticGetClass()));
    c->AddValueProperty(Vek::MakeGetSetProp<&C::GetCorpseLevel, &C::SetCorpseLevel>("Game Ptrs.\\Corpse Level",
                                                                                    KryFlexiLevel::StaticGetClass()));
    c->AddValueProperty(Field<&C::m_LevelState>("Level State"));
    c->AddValueProperty(Field<&C::m_RandomPath>("Other\\Random path"));
    c->AddValueProperty(Field<&C::m_Stars>("Other\\Stars"));
    c->AddValueProperty(Field<&C::m_GoldenKeys>("Other\\Golden Keys"));
    c->AddValueProperty(Field<&C::m_CollectedGoldenKeys>("Other\\Collected Golden Keys"));
    c->AddValueProperty(Field<&C::m_BonusExp>("Other\\Bonus Exp"));
    c->AddValueProperty(Field<&C::m_HeartExpValue>("Other\\Heart Exp Val"));
    c->AddValueProperty(Field<&C::m_RemainingGameExp>("Other\\Remaining Game Exp"));
    c->AddValueProperty(new Prop<f32>(
        "Player MOD", [](C* o) { return o->GetTotalMod(); }, nullptr, true, nullptr));
    c->AddValueProperty(new Prop<u8>(
        "Save Slot #", [](C* o) { return o->m_SlotNumber; }, nullptr, true, nullptr));
    // Typed as plain objects, since a card offers IKryCard beside its object and is reached
    // through KryAsCard.
    c->AddGroupProperty(new Vek::GroupProperty("Cards", 0, C::kGroupCards, Vek::Object::StaticGetClass()));
}

// Zero means that no seed has been drawn yet.
u32 g_ProcessSeed = 0;

KryCharacterHooks g_Hooks;

}  // namespace

// Returns the one shared set by reference, so what a caller changes in it holds for later users as
// well.
KryCharacterHooks& KryGetCharacterHooks() { return g_Hooks; }

VEK_IMPLEMENT_CLASS(KryCharacter, "KryCharacter",
                    Vek::ClassSpec<KryCharacter>().ByName().Stored().Props(&RegisterCharacterProps).Base<Vek::Object>())

KryCharacter::KryCharacter(const VekString& name, u8 characterClass) : Vek::DynGroupHelper<Vek::Object>(name) {
    SetGroupCount(2);
    SetGroup(kGroupGames, &m_Games);
    SetGroup(kGroupCards, &m_Cards);
    m_Games.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    // Cards are held by reference but left out of the object file; Save writes their states
    // through SerializeCardStates.
    m_Cards.m_Flags = Vek::kGroupHoldsRefs;
    m_Class = characterClass;
    char row[48];
    std::snprintf(row, sizeof row, "g_game_time_multiplier_%d", m_Class);
    // Class 2 reads "g_game_time_multiplier_2". Without the globals table the multiplier keeps the
    // value it had.
    if (KryGameData::GetTable(KryGameData::kGlobals)) m_TimeMultiplier = KryGameData::GlobalFloat(row);
    // The result is not needed here. The call makes sure the seed is drawn by the time the first
    // character exists.
    GetProcessSeed();
}

KryCharacter::~KryCharacter() {
    Root::Get()->Log(Vek::kLogInfo, "Destroying KryCharacter(%s) ... -> Scope Opened", GetName().c_str());
    // The game is told while the groups still hold their objects. It may already be gone itself,
    // hence the test.
    if (KryvaneGame* game = KryvaneGame::Get()) game->OnCharacterDestroyed(this);
    ReleaseGroups(false);
    Root::Get()->Log(Vek::kLogInfo, "Destroying KryCharacter ... -> Done");
    m_CardsById.clear();
    // The slots hold references of their own, so a slotted card could outlast the groups' release
    // until these are dropped.
    for (Vek::RefPtr<Vek::Object>& slot : m_CardSlots) slot = nullptr;
}

// Draws again if the generator returns 0, as that value marks a missing seed. Later calls return
// the same number for the rest of the process.
u32 KryCharacter::GetProcessSeed() {
    while (g_ProcessSeed == 0) g_ProcessSeed = Vek::GetRandomEngine().Next();
    return g_ProcessSeed;
}

// An unknown difficulty gives an empty text, not null, so the result can be used as a string
// without a test.
const char* KryCharacter::GetDifficultyTextId(u32 difficulty) {
    switch (difficulty) {
        case 0: return "wnd_diff_casual";
        case 1: return "wnd_diff_normal";
        case 2: return "wnd_diff_insane";
        default: return "";
    }
}

void KryCharacter::AddUnlockedAchievement(u32 id, u32 level) {
    // Packs the id into the low 16 bits and the level into the high 16: id 5 at level 2 becomes
    // 0x00020005. Higher bits of either are lost, and a repeated entry is stored again.
    m_UnlockedAchievements.push_back((id & 0xFFFF) | (level << 16));
}

u32 KryCharacter::AddGoldSaturating(u32 gold, u64 amount) {
    // Added in 64 bits so that passing the 32-bit limit can be seen: 4294967290 plus 10 is held at
    // 4294967295 instead of wrapping round to 4.
    const u64 sum = u64(gold) + amount;
    return sum > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(sum);
}

void KryCharacter::SetModeFlag(bool on) {
    m_ModeFlag = on ? 1 : 0;
    if (KryvaneGame* game = KryvaneGame::Get()) {
        // Three slots share a mode: 1 to 3 give 0, 4 to 6 give 1, 7 to 9 give 2. Slot 0 is handled
        // apart, because subtracting 1 would turn it into a huge unsigned number.
        const u32 mode = m_SlotNumber >= 1 ? u32(m_SlotNumber - 1) / 3 : 0;
        game->SetSlotCharModeValue(m_Class, mode, m_ModeFlag);
    }
}

// --- file ----------------------------------------------------------------------------------

bool KryCharacter::Save() {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::Save()");
    Root* root = Root::Get();
    // Slot numbers start at 1, so 0 means the character has no place to be saved to.
    if (m_SlotNumber == 0) {
        root->Log(Vek::kLogError, "Character save skipped (%s) - bad slot id", GetName().c_str());
        return false;
    }
    LumSaveManager* saves = KryGameData::GetSlots();
    // A missing slot manager and a file that does not open both end as null and take the same way
    // out.
    Vek::DiskFile* file = saves ? saves->OpenSlotFile("char.vek", "wbc", "kry_v2", m_SlotNumber) : nullptr;
    if (!file) {
        root->Log(Vek::kLogError, "KryCharacter::Save() -> failed to open slot file");
        return false;
    }
    // Keeps the file alive through the writing and a possible Discard, until the matching Release.
    file->AddRef();
    // The object file with its check, written whole.
    Vek::RefPtr<Vek::VectorFile> bytes(Vek::VectorFile::Create());
    bool ok;
    {
        // The inner scope ends the serializer before the buffer is passed on, so it is finished
        // with the bytes by then.
        Vek::BasicSerializator ser(bytes.Get(), false);
        ok = ser.SaveHierarchy(this);
    }
    // When serializing failed, nothing is written to the slot file at all.
    ok = ok && KryWriteChecked(file, bytes.Get());
    // A file left unfinished takes nobody's place.
    if (auto* replacing = dynamic_cast<Vek::ReplacingFile*>(file); replacing && !ok) replacing->Discard();
    // Must follow the Discard above, which still needs the file.
    file->Release();
    if (!ok) {
        root->Log(Vek::kLogError, "KryCharacter::Save() -> char.vek of slot %d was not written", m_SlotNumber);
        return false;
    }
    // Reached just when char.vek was written, so a failed character save does not touch the card
    // states. The save counts as done if this step succeeds too.
    return SerializeCardStates(false);
}

void KryCharacter::PostLoad() {
    // The reader filled the reference slots; the character keeps weak handles.
    m_OpenGame.Reset(static_cast<KryFlexiGame*>(m_PendingRefs[0]));
    // The casts from untyped pointers check nothing, so the order of the slots is fixed: open
    // game, current level, portal level, corpse level.
    m_CurrentLevel.Reset(static_cast<KryFlexiLevel*>(m_PendingRefs[1]));
    m_PortalLevel.Reset(static_cast<KryFlexiLevel*>(m_PendingRefs[2]));
    m_CorpseLevel.Reset(static_cast<KryFlexiLevel*>(m_PendingRefs[3]));
    // Cleared once taken over, so no raw pointer stays behind to objects that may be destroyed
    // later.
    for (void*& ref : m_PendingRefs) ref = nullptr;
    // A last entry of zero is the sign that the list has to be rebuilt, 0 naming the health list
    // and 1 the mana list. The test for empty comes first because an empty list has no last entry.
    if (!m_HealthScrolls.empty() && m_HealthScrolls.back() == 0.0f) RebuildScrollList(0);
    if (!m_ManaScrolls.empty() && m_ManaScrolls.back() == 0.0f) RebuildScrollList(1);
}
