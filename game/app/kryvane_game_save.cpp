// The game root's save data: the character slots, "kryvane.save" and the
// protocol that writes a consistent save of the current profile.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_name.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_info_box.h"
#include "game/app/kry_record.h"
#include "game/app/kry_save_check.h"
#include "game/app/kryvane_game.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_pitch_detector.h"
#include "launcher/core/lum_save_manager.h"
#include "launcher/core/lum_settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iterator>

using Vek::Root;

namespace {

constexpr const char* kGameFolder = "kry_v2";
constexpr const char* kGameDataFile = "kryvane.save";
constexpr const char* kCharacterFile = "char.vek";
constexpr const char* kCardsFile = "cards.dat";
constexpr const char* kLevelFolder = "dung";

// The index is the class number that ClassOfSlot gives, so the order here must match the order of
// the slots. The names also serve as the default names of heroes that the player has not named.
const char* const kClassNames[3] = {"warrior", "rogue", "mage"};

// Both hooks may be unset. SaveGame takes a missing m_HasCurrentLevel as no level being open, but
// a level that is reported open with no m_SaveCurrentLevel to write it fails the save.
KrySaveHooks g_SaveHooks;

// The slots run through the classes in turn: slot 5 gives (5 - 1) % 3 = 1, the rogue, and its row
// in the slot summaries is (5 - 1) / 3 = 1. The slot must be at least 1; slot 0 would wrap to 255,
// which is no class.
u8 ClassOfSlot(u8 slot) { return u8((slot - 1) % 3); }

// Moves a file that could not be used aside in its slot, where no save
// writes over it.
void KeepAside(u8 slot, const char* name) {
    if (LumSaveManager* saves = KryGameData::GetSlots()) saves->KeepSlotEntryAside(kGameFolder, slot, name);
}

// The character file of the slot read into a character (into the one given,
// else a new one with a reference for the caller). Null, logged, when the
// file holds no character or cannot be read whole; present unless the slot
// has no such file (one that does not open is there).
KryCharacter* ReadCharacterFile(u8 slot, KryCharacter* into, bool& present, bool* anothers = nullptr) {
    // The caller decides by this flag between a slot that is free to be cleared and one whose file
    // must be kept, so it is settled before any reading. Without a save manager it stays false, as
    // the open result still holds kMissing.
    present = false;
    LumSaveManager* saves = KryGameData::GetSlots();
    Vek::FileOpenResult opened = Vek::FileOpenResult::kMissing;
    Vek::DiskFile* file = saves ? saves->OpenSlotFile(kCharacterFile, "rb", kGameFolder, slot, &opened) : nullptr;
    present = opened != Vek::FileOpenResult::kMissing;
    if (!file) {
        if (present)
            Root::Get()->Log(Vek::kLogError, "KryvaneGame::LoadCreateCharacters() -> char.vek of slot %d does not open",
                             slot);
        return nullptr;
    }
    Vek::RefPtr<Vek::DiskFile> hold(file);
    return KryvaneGame::ReadCharacter(file, slot, into, anothers);
}

// The game data was not taken: the warrior's class, and the class of every
// named hero the slots hold, stay open, so that the player goes on with them.
void OpenClassesOfHeroes(KryvaneGame& game) {
    game.m_ClassFlags[0] = 1;
    for (u8 c = 0; c < 3; ++c)
        if (KryCharacter* hero = game.FindCharacterByClass(c); hero && hero->IsNamed()) game.m_ClassFlags[c] = 1;
}

// The card steps after a character file was read.
void LoadCards(KryCharacter* character) {
    character->CreateAllCards();
    character->ReloadCardData();
    character->SerializeCardStates(true);
}

// Why a save failed, as the player reads it: what the disk refused and why,
// else the part of the save the game itself could not write.
VekString SaveFaultText(const Vek::DiskUtils::WriteFault& fault, const VekString& part) {
    Root* root = Root::Get();
    if (!fault.IsSet()) return Vek::FormatText(root->GetString("kry_save_fault_game"), 1, part);
    const char* id = "kry_save_fault_disk";
    switch (fault.m_Error) {
        case ENOSPC:
        case EDQUOT: id = "kry_save_fault_full"; break;
        case EROFS:
        case EACCES:
        case EPERM: id = "kry_save_fault_locked"; break;
        case ENOTDIR:
        case EISDIR:
        case EEXIST:
        case ENOTEMPTY: id = "kry_save_fault_in_the_way"; break;
        default: break;
    }
    return Vek::FormatText(root->GetString(id), 1, Vek::DiskUtils::GetFileName(fault.m_Path));
}

}  // namespace

KrySaveHooks& KryGetSaveHooks() { return g_SaveHooks; }

// Collects what TellSaveProblems later reports. A name is listed once however many slots it failed
// in, so two unreadable char.vek files give one entry. Each name in m_OthersSaves is in
// m_SaveProblems too, and being there decides which of the two messages the name ends up in. A
// single problem also stops SaveGame from replacing the backup, and telling the player does not
// lift that.
void KryvaneGame::NoteSaveProblem(const VekString& file, bool anothers) {
    if (std::find(m_SaveProblems.begin(), m_SaveProblems.end(), file) == m_SaveProblems.end())
        m_SaveProblems.push_back(file);
    if (anothers && std::find(m_OthersSaves.begin(), m_OthersSaves.end(), file) == m_OthersSaves.end())
        m_OthersSaves.push_back(file);
    if (!m_KeepBackup)
        Root::Get()->Log(Vek::kLogInfo, "KryvaneGame -> the save area's backup is kept as it is for this session");
    m_KeepBackup = true;
}

void KryvaneGame::KeepCharacterFilesAside(u8 slot, bool anothers) {
    // The character's cards and levels go with it: the new hero of the slot
    // writes and clears only its own.
    Vek::SaveManager* area = Vek::SaveManager::GetIfExists();
    // Each entry is looked up first, as a slot may hold a character file without cards or levels.
    // With no save area nothing is moved, but the slot is still marked and the problem noted
    // below.
    for (const char* name : {kCharacterFile, kCardsFile, kLevelFolder})
        if (area && area->ProfileEntryExists(LumSlotFilePath(kGameFolder, slot, name))) KeepAside(slot, name);
    // MarksOfOtherHeroes reads this flag: the slot now looks empty, and without the flag its mark
    // in the game data would count as evidence that the file belongs to other heroes.
    if (slot >= 1 && slot <= kMaxSlot) m_RefusedSlots[slot - 1] = true;
    NoteSaveProblem(kCharacterFile, anothers);
}

// Reads a hero in steps that get more costly: the check over the bytes, the class of the tree's
// root, the tree itself, then the values. A null return means that nothing was accepted. The
// output flag is written only when a loaded hero is turned down at the end, so callers start it at
// false. A hero given by the caller may be partly overwritten by a failure after loading has
// begun.
KryCharacter* KryvaneGame::ReadCharacter(Vek::File* file, u8 slot, KryCharacter* into, bool* anothers) {
    Root* root = Root::Get();
    KrySaveCheck check = KrySaveCheck::kNone;
    Vek::RefPtr<Vek::File> bytes = KryCheckedBytes(file, "KryvaneGame::LoadCreateCharacters()", check);
    if (!bytes) {
        root->Log(Vek::kLogError, "KryvaneGame::LoadCreateCharacters() -> char.vek of slot %d is damaged", slot);
        return nullptr;
    }
    Vek::BasicSerializator ser(bytes.Get(), false);
    const Vek::Class* rootClass = ser.GetLoadHierarchyRootClass();
    // Looked at before an object is built or filled, so that a tree of some other class cannot
    // touch the character passed in.
    if (!rootClass || !rootClass->IsKindOf(KryCharacter::StaticGetClass())) {
        root->Log(Vek::kLogError, "KryvaneGame::LoadCreateCharacters() -> bad class in slot %d", slot);
        return nullptr;
    }
    Vek::Object* loaded =
        into ? ser.LoadHierarchy(into, false, false)
             : ser.LoadHierarchyOfClass(KryCharacter::StaticGetClass(), true, false, KryCharacter::StaticGetClass());
    auto* character = Vek::VekCast<KryCharacter>(loaded);
    // What the game writes ends with the tree and, from the version that
    // writes it, its check.
    const char* unreachable =
        !character || ser.HadLoadErrors()   ? nullptr
        : bytes->Tell() != bytes->GetSize() ? "bytes past its hero"
        : check == KrySaveCheck::kNone && character->m_RecordVersionRead >= KryCharacter::kFirstCheckedRecordVersion
            ? "no check, which its version has"
            : character->FindUnreachableValue();
    // Another slot's hero, or another class's, is not taken for this slot's.
    const bool foreign =
        character && !ser.HadLoadErrors() && !unreachable &&
        (character->m_Class != ClassOfSlot(slot) || (character->m_SlotNumber != 0 && character->m_SlotNumber != slot));
    // Slot and class must agree with the place the file was found in. For slot 5, class 1 with a
    // stored slot of 5 is taken, and so is class 1 with a stored slot of 0, which the callers then
    // set to 5. Class 2, or class 1 with a stored slot of 2, counts as another's hero.
    if (character && !ser.HadLoadErrors() && !unreachable && !foreign) {
        // ReadGameData uses this later: a hero read without a check has its level compared with
        // the level that the game data holds for it.
        character->m_FileChecked = check == KrySaveCheck::kWhole;
        return character;
    }
    if (anothers) *anothers = foreign;
    if (foreign)
        root->Log(Vek::kLogError, "KryvaneGame::LoadCreateCharacters() -> char.vek of slot %d holds the %s of slot %d",
                  slot, character->m_Class < 3 ? kClassNames[character->m_Class] : "hero", character->m_SlotNumber);
    if (unreachable)
        root->Log(Vek::kLogError, "KryvaneGame::LoadCreateCharacters() -> char.vek of slot %d holds %s", slot,
                  unreachable);
    root->Log(Vek::kLogError, "KryvaneGame::LoadCreateCharacters() -> char.vek of slot %d is damaged", slot);
    // Only a hero made here is released; one passed in belongs to the caller, who still holds it.
    if (loaded && !into) loaded->Release();
    return nullptr;
}

// --- slots --------------------------------------------------------------------------------------

KryCharacter* KryvaneGame::FindCharacterByClass(u8 characterClass) {
    for (Vek::Object* member : m_Characters.Members())
        if (auto* c = Vek::VekCast<KryCharacter>(member); c && c->m_Class == characterClass) return c;
    return nullptr;
}

// Null is ignored and leaves the current hero as it is, so callers can pass the result of a search
// directly. Passing the hero that is already current repeats the refresh steps without treating it
// as the previous one.
void KryvaneGame::SetCurrentCharacter(KryCharacter* character) {
    if (!character) return;
    KryCharacter* previous = m_CurrentCharacter;
    m_CurrentCharacter = character;
    if (m_DevSwitches[1]) character->m_OptionFlags[5] = true;
    character->RefreshUnidentifiedCounts();
    if (previous && previous != character) previous->AttachCardSlots(true);
    character->AttachCardSlots(false);
    character->HasUnseenCard();
    character->UpdateSlotPurchaseHint();
    if (auto rebuild = KryGetGameHooks().m_RebuildMunitions) rebuild();
}

// Finds a successor when the current hero goes away: the hero in the lowest other slot, else a
// fresh warrior in slot 1.
void KryvaneGame::OnCharacterDestroyed(KryCharacter* character) {
    if (character != m_CurrentCharacter) return;
    // Cleared before a successor is chosen, because SetCurrentCharacter would otherwise take the
    // dying hero for the previous one and call into it.
    m_CurrentCharacter = nullptr;
    for (u8 slot = 1; slot <= kMaxSlot; ++slot) {
        // The dying hero may still be found under its own slot, so that slot is left out of the
        // search.
        if (slot == character->m_SlotNumber) continue;
        if (KryCharacter* other = FindCharacterBySlot(slot)) {
            SetCurrentCharacter(other);
            return;
        }
    }
    // While the game root goes, no new hero is made.
    if (m_RefCount < 0 || m_GroupCount == 0) return;
    // The local reference holds the warrior until the group has taken it in; it falls away at the
    // end of the function.
    Vek::RefPtr<KryCharacter> warrior(new KryCharacter(kClassNames[0], 0));
    warrior->m_SlotNumber = 1;
    warrior->ResetToDefaults(true);
    InsertObject(warrior.Get(), kKryGroupCharacters);
    SetCurrentCharacter(warrior.Get());
}

// Gives the hero of a slot with a reference that the caller must release, whether the hero was
// read or made new. Only a slot number out of range gives null. An unreadable file is moved aside
// and replaced by a default hero; a readable file with an unnamed hero is treated like an empty
// slot and cleared.
KryCharacter* KryvaneGame::LoadCreateCharacters(u8 slot) {
    if (slot < 1 || slot > kMaxSlot) return nullptr;
    bool present = false, anothers = false;
    KryCharacter* character = ReadCharacterFile(slot, nullptr, present, &anothers);
    bool refused = present && !character;
    // An unnamed hero was never really started by the player, so its file is not worth keeping.
    // Clearing the flag sends the slot down the clearing path below instead of the one that keeps
    // files aside.
    if (character && !character->IsNamed()) {
        Root::Get()->Log(Vek::kLogInfo, "KryvaneGame::LoadCreateCharacters() -> character unnamed - recreating");
        character->Release();
        character = nullptr;
        refused = false;
    }
    if (character) {
        if (character->m_SlotNumber != slot) character->m_SlotNumber = slot;
        LoadCards(character);
        return character;
    }
    LumSaveManager* saves = KryGameData::GetSlots();
    if (refused) {
        // This comes before the new hero is made, so that its files cannot take the place of those
        // that failed to load.
        KeepCharacterFilesAside(slot, anothers);
    } else if (saves) {
        saves->ClearSlot(kGameFolder, slot);
    }
    const u8 characterClass = ClassOfSlot(slot);
    character = new KryCharacter(kClassNames[characterClass], characterClass);
    // Gives the new hero the same reference that a hero read from a file carries, so the caller
    // can release both alike.
    character->AddRef();
    character->m_SlotNumber = slot;
    // A slot whose file was kept aside keeps it.
    character->ResetToDefaults(!refused);
    return character;
}

// Refills an existing character object with the hero of another slot. The object stays the same,
// so its place in the group and pointers to it, m_CurrentCharacter among them, remain good. The
// file is read twice: once into a throwaway hero to see whether it is usable, then into the real
// one.
KryCharacter* KryvaneGame::ReloadCharacterFromSlot(u8 slot, KryCharacter* character) {
    if (!character) return nullptr;
    character->ResetToDefaults(false);
    bool present = false;
    // Read into a character of its own first: a file that fails leaves the
    // character as a fresh one of its slot, not half read.
    bool anothers = false;
    KryCharacter* check = ReadCharacterFile(slot, nullptr, present, &anothers);
    if (check) {
        check->Release();
        // The groups are emptied first because the reset above has just filled the hero with
        // defaults, and the tree from the file brings its own members.
        character->ReleaseGroups(false);
        KryCharacter* loaded = ReadCharacterFile(slot, character, present);
        if (loaded) {
            if (loaded->m_SlotNumber != slot) loaded->m_SlotNumber = slot;
            LoadCards(loaded);
        }
    } else {
        if (present) KeepCharacterFilesAside(slot, anothers);
        character->m_SlotNumber = slot;
        // Defaults are set again now that the slot number is right. The slot is cleared along with
        // it only where it had no file; where a file was kept aside the argument is false, as in
        // LoadCreateCharacters.
        character->ResetToDefaults(!present);
    }
    character->ApplyCardGrants();
    return character;
}

// Fills the game with one hero per class, from the slot each class plays. This has to run before
// SerializeGameData(true), which looks up these heroes and moves them to other slots where the
// file says so.
void KryvaneGame::LoadCurrentCharacters() {
    for (u8 c = 0; c < 3; ++c) {
        KryCharacter* character = LoadCreateCharacters(m_CurrentSlot[c]);
        if (!character) continue;
        InsertObject(character);
        character->ApplyCardGrants();
        // The group holds the hero from here on, so the reference that LoadCreateCharacters gave
        // is dropped.
        character->Release();
    }
}

// Swaps the hero of the slot's class for the one in the given slot. The game has one live hero per
// class, so the one leaving has to be on disk first: the same object is then overwritten with the
// new slot's data.
void KryvaneGame::SelectSlot(u8 slot) {
    if (slot < 1 || slot > kMaxSlot) return;
    const u8 c = ClassOfSlot(slot);
    const u8 current = m_CurrentCharacter ? m_CurrentCharacter->m_SlotNumber : 0;
    const u32 row = current == c + 4 ? 1 : current == c + 7 ? 2 : 0;
    KryCharacter* character = FindCharacterByClass(c);
    if (!character) return;
    if (character->m_SlotNumber == slot) {
        Root::Get()->Log(Vek::kLogWarning, "Character from that slot already loaded");
        return;
    }
    if (character->IsNamed()) {
        // Saved with the whole game, as every save; while the save fails the
        // hero stays, so that trying again saves it.
        SaveOrAsk(true, false);
        // The test is on m_LastSaveKept and not on the returned value, because a failed backup
        // makes the return false although the hero was written.
        if (!m_LastSaveKept) {
            Root::Get()->Log(Vek::kLogError, "KryvaneGame::SelectSlot -> the hero was not saved; slot %d stays",
                             s32(character->m_SlotNumber));
            return;
        }
        KrySlotSummary& entry = m_SlotSummary[c][row];
        entry.m_Name = character->GetName();
        entry.m_Level = character->m_Level;
        entry.m_Difficulty = character->m_Difficulty;
        entry.m_TotalMod = character->GetTotalMod();
        entry.m_ModeFlag = character->m_ModeFlag;
    }
    // Must come before the reload. The mark is made from the live hero found under its slot
    // number, and once the object holds another hero, m_SlotMarks is where the old slot's mark is
    // looked up.
    KeepSlotMark(character);
    m_CurrentSlot[c] = slot;
    ReloadCharacterFromSlot(slot, character);
    character->m_SlotNumber = slot;
    SetCurrentCharacter(character);
}

// Empties a slot for good. A live hero is turned back into a default one in place, as the game
// keeps a hero for the class; a slot with no live hero has its files cleared directly. The summary
// and the mark go too, so that the next game data does not describe a hero that is gone.
void KryvaneGame::ClearCharacterSlot(u8 slot) {
    if (slot < 1 || slot > kMaxSlot) {
        Root::Get()->Log(Vek::kLogWarning, "ClearCharacterSlot:: Slot out of range: %d", s32(slot));
        return;
    }
    const u8 c = ClassOfSlot(slot);
    if (KryCharacter* held = FindCharacterBySlot(slot)) {
        held->ResetToDefaults(true);
        held->SetName(kClassNames[c]);
        held->m_SlotNumber = slot;
        held->ApplyCardGrants();
    } else if (LumSaveManager* saves = KryGameData::GetSlots()) {
        saves->ClearSlot(kGameFolder, slot);
    }
    m_SlotSummary[c][(slot - 1) / 3] = KrySlotSummary();
    m_SlotMarks[slot - 1] = KryHeroMark();
}

// A live hero outranks the stored mark, which may date from the last load or slot change. If the
// live hero is unnamed the answer is an empty mark, even where an older one is still stored.
KryHeroMark KryvaneGame::GetSlotMark(u8 slot) {
    if (slot < 1 || slot > kMaxSlot) return {};
    if (KryCharacter* hero = FindCharacterBySlot(slot)) {
        if (!hero->IsNamed()) return {};
        KryHeroMark mark = KryHeroMark::Of(*hero);
        mark.m_Slot = slot;
        return mark;
    }
    return m_SlotMarks[slot - 1];
}

void KryvaneGame::KeepSlotMark(KryCharacter* hero) {
    const u8 slot = hero ? hero->m_SlotNumber : 0;
    if (slot >= 1 && slot <= kMaxSlot) m_SlotMarks[slot - 1] = GetSlotMark(slot);
}

// Tells whether the game data was saved with a different set of heroes. It is true when at least
// one mark has no matching hero and not a single mark fits. Say slots 1 and 4 are marked: if the
// hero of slot 1 fits, the file is accepted whatever slot 4 holds. A file with no marks at all, as
// an older version gives, is accepted too.
bool KryvaneGame::MarksOfOtherHeroes(const KryHeroMark (&marks)[kMaxSlot]) {
    bool other = false;
    for (u8 slot = 1; slot <= kMaxSlot; ++slot) {
        const KryHeroMark& mark = marks[slot - 1];
        if (!mark.IsSet()) continue;
        KryHeroMark hero;
        // The slot holds no named hero, and no file of one that could not be
        // read: the mark is another's.
        bool none = !m_RefusedSlots[slot - 1];
        if (FindCharacterBySlot(slot)) {
            hero = GetSlotMark(slot);
        } else {
            // A slot no class plays now: its hero as its file holds it.
            bool present = false;
            // The hero is read just to compare it and is released at once. A file that fails here
            // is not moved aside; it merely stops the slot from counting as empty.
            if (KryCharacter* read = ReadCharacterFile(slot, nullptr, present)) {
                if (read->IsNamed()) hero = KryHeroMark::Of(*read);
                hero.m_Slot = slot;
                read->Release();
            } else if (present) {
                none = false;
            }
        }
        if (!hero.IsSet()) {
            other = other || none;
            continue;
        }
        // One hero the file knows is enough: a single slot may lag behind
        // when the game ended between a hero's save and the game data's.
        if (mark.Fits(hero)) return false;
        other = true;
    }
    return other;
}

// Turns the unnamed hero of a slot into one the player has started, then saves the game. False
// means that the hero is missing or the name or difficulty was refused, and nothing has changed in
// that case. A failed save does not make it false; SaveOrAsk deals with that.
bool KryvaneGame::CreateNamedCharacter(KryCharacter* hero, const VekString& name, u8 difficulty) {
    if (!hero) return false;
    if (!KryIsValidCharacterName(name) || difficulty > 2) {
        Root::Get()->Log(Vek::kLogWarning, "KryvaneGame::CreateNamedCharacter -> the name is refused");
        return false;
    }
    // A value below zero means that no override is set. It replaces the player's choice after that
    // choice was tested, so a bad choice is refused even with an override.
    if (const s32 dev = KryDevHeroDifficulty(); dev >= 0) {
        Root::Get()->Log(Vek::kLogInfo, "KRY_DEV_DIFFICULTY: the hero plays at difficulty %d", dev);
        difficulty = u8(dev);
    }
    hero->SetName(name);
    hero->m_Difficulty = difficulty;
    hero->m_ModeFlag = difficulty != 0 ? 1 : 0;
    const u8 slot = hero->m_SlotNumber >= 1 && hero->m_SlotNumber <= kMaxSlot ? hero->m_SlotNumber : 0;
    // A hero without a valid slot gets row 3, which lies outside the summary table.
    // SetSlotCharModeValue then logs and does nothing, and the summary update below is skipped.
    // Slot 8 gives row (8 - 1) / 3 = 2.
    const u32 row = slot ? u32(slot - 1) / 3 : 3;
    SetSlotCharModeValue(hero->m_Class, row, hero->m_ModeFlag);
    hero->m_StateFlags[1] = true;
    // The remainder keeps the seed between 0 and 65534, which fits the 16 bits of the field.
    hero->m_SeedValue = u16(Vek::GetRandomEngine().Next() % 65535u);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, while the date stored here uses the full
    // year and months from 1.
    hero->m_CreationDate = LumDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                       local.tm_hour,        local.tm_min,     local.tm_sec};
    hero->InitAveragesFromOthers();
    if (difficulty == 2) hero->ApplyInsaneSetup();
    if (hero->m_Class < 3 && row < 3) {
        KrySlotSummary& cell = m_SlotSummary[hero->m_Class][row];
        cell.m_Name = name;
        cell.m_Level = hero->m_Level;
        cell.m_Difficulty = hero->m_Difficulty;
        cell.m_ModeFlag = hero->m_ModeFlag;
    }
    // The hero is saved before the whole game is, so a game that ends between the two leaves a
    // hero newer than its game data. MarksOfOtherHeroes allows for such a lag.
    hero->Save();
    SaveOrAsk(false, false);
    return true;
}

namespace {

// Puts levels into four bands counted up from the base: with base 1, level 4 gives 1, level 5
// gives 2, level 12 gives 3 and level 15 or more gives 4.
u8 LevelScope(u32 level, u8 base) {
    if (level <= 4) return base;
    if (level <= 9) return u8(base + 1);
    if (level <= 14) return u8(base + 2);
    return u8(base + 3);
}

}  // namespace

f32 KryvaneGame::GetMaxCharacterProgress() {
    f32 best = 0;
    for (Vek::Object* member : m_Characters.Members()) {
        auto* c = Vek::VekCast<KryCharacter>(member);
        // Heroes with fewer than two games do not count. Each band is worth a quarter, so a hero
        // of level 12 gives 3 * 0.25 = 0.75 and one past level 14 gives the full 1.
        if (c && c->m_Games.Size() > 1) best = std::max(best, f32(LevelScope(c->m_Level, 1)) * 0.25f);
    }
    return best;
}

// Returns the highest band among the slots with a total mod above nearly zero, and lowers the
// remembered band to it but never raises it. With a best of 3, a remembered 4 becomes 3 and a
// remembered 2 stays 2. If no slot qualifies, both are 0.
u8 KryvaneGame::UpdateLastSeenScope() {
    u8 best = 0;
    for (auto& row : m_SlotSummary)
        for (const KrySlotSummary& entry : row)
            if (entry.m_TotalMod >= 0.0001f) best = std::max(best, LevelScope(entry.m_Level, 1));
    m_LastSeenScopeSize = std::min(best, m_LastSeenScopeSize);
    return best;
}

void KryvaneGame::SetSlotCharModeValue(u32 characterClass, u32 mode, u8 value) {
    if (characterClass > 2 || mode > 2) {
        Root::Get()->Log(Vek::kLogError, "Slot char mode out of range: %d, %d", s32(characterClass), s32(mode));
        return;
    }
    m_SlotSummary[characterClass][mode].m_ModeFlag = value;
}

void KryvaneGame::SetSlotLevel(u32 characterClass, u32 mode, u32 level) {
    if (characterClass > 2 || mode > 2) return;
    m_SlotSummary[characterClass][mode].m_Level = level;
}

// --- "kryvane.save" ------------------------------------------------------------------------------

namespace {

// The file's fields, read whole before any of them is used.
struct KryGameSaveData {
    // WriteGameData leaves this default alone, so saves are written in the current version. When
    // reading, the first byte of the file replaces it and decides which of the later fields exist.
    u8 m_Version = KryvaneGame::kGameDataVersion;
    u8 m_CurrentSlot = 0;
    u8 m_ProgressFlags = 0;
    u8 m_LastSeenScope = 0;
    VekString m_Tutorials;
    bool m_LowHealthWarning = true;
    bool m_NoResurrectionWarning = true;
    u8 m_Keys[kKryActionCount] = {};
    // Not stored in the file: it follows from the version, and ReadGameData uses it to copy just
    // the keys that were there.
    u32 m_KeyCount = 0;
    bool m_MouseSwap = false;
    bool m_MouseWalk = true;
    u8 m_ClassSlots[3] = {1, 2, 3};
    KrySlotSummary m_Summary[3][3];
    bool m_ClassFlags[3] = {};
    bool m_Tips = true;
    bool m_Clock = false;
    std::vector<Vek::RefPtr<Vek::Object>> m_Daredevils;
    bool m_SmartWalk = false;
    u8 m_ReviewStatus = 0;
    bool m_EyeTracking[3] = {true, true, false};
    bool m_VoiceControl = false;
    bool m_MouseEmulation = true;
    bool m_DungeonVisited = false;
    KryHeroMark m_Marks[KryvaneGame::kMaxSlot];
};

// The key table has grown over time, and the file does not say how many keys it holds. These
// counts must stay as they are for old versions, since one byte too many or too few shifts every
// field behind the keys.
u32 KeyCountOfVersion(u8 version) {
    if (version < 2) return 0;
    if (version <= 12) return 28;
    if (version <= 14) return 29;
    return 30;
}

// The daredevils are object trees written one after another on the stream.
bool TransferDaredevils(KryRecord& r, KryGameSaveData& d, Vek::File* file) {
    u32 count = u32(d.m_Daredevils.size());
    r.U32(count);
    // A tree takes at least its header, class name, identity, name, size and child count.
    if (!r.Count(count, 24, "daredevils")) return false;
    if (!r.IsLoading()) {
        for (const Vek::RefPtr<Vek::Object>& obj : d.m_Daredevils) {
            Vek::BasicSerializator ser(file, false);
            if (!ser.SaveHierarchy(obj.Get())) r.Fail("a daredevil could not be written");
        }
        return r.Ok();
    }
    for (u32 n = 0; n < count && r.Ok(); ++n) {
        Vek::BasicSerializator ser(file, false);
        Vek::Object* obj = ser.LoadHierarchy(nullptr, true, false);
        // No object at the end of the data means that the record was cut short. No object with
        // bytes still left and no damage reported is passed over, so the list may end up shorter
        // than the count.
        if (ser.IsDamaged() || (!obj && file->Tell() >= file->GetSize())) {
            if (obj) obj->Release();
            r.Fail("a daredevil's record is damaged");
            return false;
        }
        if (obj) {
            d.m_Daredevils.emplace_back(obj);
            // The list has taken its own reference, so the one that came from the loader is given
            // back.
            obj->Release();
        }
    }
    return r.Ok();
}

// Reads or writes the fields through the same calls, so the two directions cannot drift apart. The
// order of the calls is the file format: a new field needs a higher version and its own version
// test, and the existing lines must keep their places. Fields that a version lacks keep the
// defaults of the struct.
bool TransferGameData(KryRecord& r, KryGameSaveData& d, Vek::File* file) {
    const bool loading = r.IsLoading();
    r.U8(d.m_Version);
    if (!r.Ok()) return false;
    // Leaves without marking the record as failed. ReadGameData relies on this: a false result
    // with r.Ok() still true and a higher version means a newer file, not a damaged one.
    if (loading && d.m_Version > KryvaneGame::kGameDataVersion) return false;
    const u8 v = d.m_Version;
    r.U8(d.m_CurrentSlot);
    r.U8(d.m_ProgressFlags);
    r.U8(d.m_LastSeenScope);
    r.String(d.m_Tutorials);
    r.Bool(d.m_LowHealthWarning);
    if (v >= 17) r.Bool(d.m_NoResurrectionWarning);
    if (v >= 2) {
        d.m_KeyCount = KeyCountOfVersion(v);
        r.U8s(d.m_Keys, d.m_KeyCount);
    }
    r.Bool(d.m_MouseSwap);
    r.Bool(d.m_MouseWalk);
    if (v >= 3) {
        r.U8s(d.m_ClassSlots, 3);
        for (auto& row : d.m_Summary)
            for (KrySlotSummary& e : row) r.String(e.m_Name);
        for (auto& row : d.m_Summary)
            for (KrySlotSummary& e : row) r.U32(e.m_Level);
        if (v >= 6) {
            for (auto& row : d.m_Summary)
                for (KrySlotSummary& e : row) {
                    // The flag is a number in memory but a boolean in the file, so it passes
                    // through a local in both directions; any value other than 0 comes back as 1.
                    bool flag = e.m_ModeFlag != 0;
                    r.Bool(flag);
                    e.m_ModeFlag = flag ? 1 : 0;
                }
            for (auto& row : d.m_Summary)
                for (KrySlotSummary& e : row) r.F32(e.m_TotalMod);
        }
        if (v >= 18)
            for (auto& row : d.m_Summary)
                for (KrySlotSummary& e : row) r.U32(e.m_Difficulty);
        r.Bools(d.m_ClassFlags, 3);
    }
    if (v >= 5) r.Bool(d.m_Tips);
    if (v >= 16) r.Bool(d.m_Clock);
    if (v >= 6 && !TransferDaredevils(r, d, file)) return false;
    if (v >= 7) r.Bool(d.m_SmartWalk);
    if (v >= 9) r.U8(d.m_ReviewStatus);
    if (v >= 10) r.Bools(d.m_EyeTracking, 3);
    if (v >= 11) r.Bool(d.m_VoiceControl);
    if (v >= 12) r.Bool(d.m_MouseEmulation);
    if (v >= 14) r.Bool(d.m_DungeonVisited);
    if (v >= 19)
        for (KryHeroMark& mark : d.m_Marks) mark.Serialize(r);
    return r.Ok();
}

// The first value of a file read whole that the game never writes, or null:
// a slot that is no slot of the game, a class's slot of another class, a
// level past the last one or a difficulty the game does not have.
const char* UnreachableGameValue(const KryGameSaveData& d) {
    // Zero is allowed, because WriteGameData stores it when there is no current hero.
    if (d.m_CurrentSlot > KryvaneGame::kMaxSlot) return "a current slot out of range";
    // Versions before 3 store no class slots or summaries, so the rest of the struct holds
    // defaults that need no test.
    if (d.m_Version < 3) return nullptr;
    // Each class may name just its own slots: for class 1, slot 5 passes as (5 - 1) % 3 = 1, while
    // slot 6 belongs to class 2 and is refused.
    for (u8 c = 0; c < 3; ++c)
        if (d.m_ClassSlots[c] < 1 || d.m_ClassSlots[c] > KryvaneGame::kMaxSlot || ClassOfSlot(d.m_ClassSlots[c]) != c)
            return "a class's slot out of range";
    for (const auto& row : d.m_Summary)
        for (const KrySlotSummary& e : row) {
            if (e.m_Level > KryCharacter::kMaxLevel) return "a slot's level out of range";
            if (d.m_Version >= 18 && e.m_Difficulty > KryCharacter::kMaxDifficulty)
                return "a slot's difficulty out of range";
        }
    for (u8 slot = 1; slot <= KryvaneGame::kMaxSlot; ++slot) {
        const KryHeroMark& mark = d.m_Marks[slot - 1];
        if (mark.IsSet() && (mark.m_Slot != slot || mark.m_Class != ClassOfSlot(slot)))
            return "a hero's mark in another slot's place";
    }
    return nullptr;
}

}  // namespace

// Loads or saves the data shared by all heroes, which lives in slot 0. A load that fails still
// leaves a playable state: the hero of slot 1 becomes current if there is one, and the classes of
// named heroes are opened. The heroes have to be loaded beforehand.
bool KryvaneGame::SerializeGameData(bool load) {
    Root* root = Root::Get();
    LumSaveManager* saves = KryGameData::GetSlots();
    if (load) m_CrosscutKeyLock = 0;
    // Once a newer file has been seen, it is not even opened for writing. SaveGame knows this case
    // and does not count the false result as a failed save.
    if (!load && m_GameDataRefused) {
        root->Log(Vek::kLogWarning, "KryvaneGame::SerializeGameData(false) -> kryvane.save of a newer version is kept");
        return false;
    }
    Vek::FileOpenResult opened = Vek::FileOpenResult::kMissing;
    Vek::DiskFile* file =
        saves ? saves->OpenSlotFile(kGameDataFile, load ? "rb" : "wbc", kGameFolder, 0, &opened) : nullptr;
    if (!file) {
        // With no file at all this is simply a first start: the fallback below runs, but no
        // problem is noted and the backup stays in use.
        if (!load) return false;
        // A file there that does not open is kept, and never written over.
        if (opened == Vek::FileOpenResult::kFailed) {
            root->Log(Vek::kLogError, "KryvaneGame::SerializeGameData(true) -> kryvane.save does not open");
            KeepAside(0, kGameDataFile);
            NoteSaveProblem(kGameDataFile);
        }
        SetCurrentCharacter(FindCharacterBySlot(1));
        OpenClassesOfHeroes(*this);
        return false;
    }
    Vek::RefPtr<Vek::DiskFile> hold(file);
    if (!load) {
        const bool ok = WriteGameData(file);
        if (!ok) {
            root->Log(Vek::kLogError, "KryvaneGame::SerializeGameData(false) -> kryvane.save was not written");
            // A file that replaces the old one is told to drop what was written, so that a partial
            // write does not take the place of the last good data.
            if (auto* replacing = dynamic_cast<Vek::ReplacingFile*>(file)) replacing->Discard();
        }
        return ok;
    }
    bool anothers = false;
    if (ReadGameData(file, &anothers)) return true;
    // The reference is let go before KeepAside moves the file, and the raw pointer must not be
    // used after this.
    hold = nullptr;
    // A file from a newer version stays under its own name, so that the newer game still finds it;
    // any other file that was refused is moved away before the next save writes there.
    if (!m_GameDataRefused) KeepAside(0, kGameDataFile);
    NoteSaveProblem(kGameDataFile, anothers);
    // Whoever was made current while the characters were read, the game
    // goes on with the hero of slot 1.
    SetCurrentCharacter(FindCharacterBySlot(1));
    OpenClassesOfHeroes(*this);
    return false;
}

// Copies the game's state into the record struct, writes that to memory, and passes the finished
// bytes on with their check. The file on disk is untouched if a field or a daredevil could not be
// written.
bool KryvaneGame::WriteGameData(Vek::File* file) {
    KryGameSaveData d;
    d.m_CurrentSlot = m_CurrentCharacter ? m_CurrentCharacter->m_SlotNumber : 0;
    d.m_ProgressFlags = m_ProgressFlags;
    d.m_LastSeenScope = m_LastSeenScopeSize;
    VekString bits = GetSeenTutorialsText();
    // The reader takes character i of the text as tutorial i, so the text is turned round before
    // it is stored. A stored text that starts with 1 marks tutorial 0 as seen.
    std::reverse(bits.begin(), bits.end());
    d.m_Tutorials = bits;
    d.m_LowHealthWarning = m_LowHealthStartWarning;
    d.m_NoResurrectionWarning = m_NoResurrectionStartWarning;
    std::copy(std::begin(m_KeyTable), std::end(m_KeyTable), d.m_Keys);
    d.m_MouseSwap = m_MouseSwap;
    d.m_MouseWalk = m_MouseWalk;
    std::copy(std::begin(m_CurrentSlot), std::end(m_CurrentSlot), d.m_ClassSlots);
    for (u32 c = 0; c < 3; ++c)
        for (u32 m = 0; m < 3; ++m) d.m_Summary[c][m] = m_SlotSummary[c][m];
    for (u32 c = 0; c < 3; ++c) d.m_ClassFlags[c] = m_ClassFlags[c] != 0;
    d.m_Tips = m_ShowTips;
    d.m_Clock = m_ShowClock;
    for (Vek::Object* devil : m_Daredevils.Members()) d.m_Daredevils.emplace_back(devil);
    d.m_SmartWalk = m_SmartWalk;
    d.m_ReviewStatus = m_ReviewWindowStatus;
    d.m_EyeTracking[0] = m_EyeTrackingGold;
    d.m_EyeTracking[1] = m_EyeTrackingLook;
    d.m_EyeTracking[2] = m_EyeTrackingMaster;
    d.m_VoiceControl = m_VoiceControl;
    d.m_MouseEmulation = m_MouseEmulation;
    d.m_DungeonVisited = m_DungeonVisited;
    // Slots with a live hero get a fresh mark, the others the one kept since the last load or slot
    // change.
    for (u8 slot = 1; slot <= kMaxSlot; ++slot) d.m_Marks[slot - 1] = GetSlotMark(slot);
    Vek::RefPtr<Vek::VectorFile> out(Vek::VectorFile::Create());
    KryRecord w(out.Get(), false, "KryvaneGame::SerializeGameData(false)");
    return TransferGameData(w, d, out.Get()) && KryWriteChecked(file, out.Get());
}

// Tests the whole file first and takes its values over afterwards. Each return of false comes
// before the heroes and settings are touched; the one member a refusal may set is
// m_GameDataRefused.
bool KryvaneGame::ReadGameData(Vek::File* whole, bool* anothers) {
    Root* root = Root::Get();
    // A file of a checked version is read as far as its check covers it.
    u8 version = 0;
    whole->Seek(0, 0);
    Vek::File* file = whole;
    Vek::RefPtr<Vek::File> covered;
    // The version is the first byte of the file, so it can be read before the check is known to
    // hold. A version above the current one is not checked here, since its layout is unknown; it
    // goes on to TransferGameData, which turns it away as newer.
    if (whole->Read(&version, 1) == 1 && version >= kFirstCheckedGameDataVersion && version <= kGameDataVersion) {
        KrySaveCheck check = KrySaveCheck::kNone;
        covered = KryCheckedBytes(whole, "KryvaneGame::SerializeGameData(true)", check);
        if (check != KrySaveCheck::kWhole) {
            root->Log(Vek::kLogError, "KryvaneGame::SerializeGameData(true) -> kryvane.save is damaged (%s)",
                      check == KrySaveCheck::kNone ? "its version has a check, it has none" : "its check fails");
            return false;
        }
        file = covered.Get();
    }
    // Only the version byte was read from the whole file, so it is wound back for versions that
    // are read from it directly.
    whole->Seek(0, 0);
    KryGameSaveData d;
    KryRecord r(file, true, "KryvaneGame::SerializeGameData(true)");
    const bool read = TransferGameData(r, d, file);
    // What the game writes is read to its end, with values it can reach.
    const char* unreachable = !read                               ? nullptr
                              : file->Tell() != file->GetSize()   ? "bytes past its fields"
                                                                  : UnreachableGameValue(d);
    if (unreachable) {
        root->Log(Vek::kLogError, "KryvaneGame::SerializeGameData(true) -> kryvane.save holds %s; it is damaged",
                  unreachable);
        return false;
    }
    if (read && MarksOfOtherHeroes(d.m_Marks)) {
        if (anothers) *anothers = true;
        root->Log(Vek::kLogError,
                  "KryvaneGame::SerializeGameData(true) -> kryvane.save holds the marks of other heroes than the "
                  "slots'; it is damaged");
        return false;
    }
    if (!read) {
        if (r.Ok() && d.m_Version > kGameDataVersion) {
            root->Log(Vek::kLogError, "KryvaneGame::SerializeGameData(true) -> bad version");
            root->Log(Vek::kLogError,
                      "KryvaneGame::SerializeGameData(true) -> kryvane.save of version %u is kept "
                      "unread",
                      d.m_Version);
            // Stops later saves from writing over the newer file for as long as the flag stands.
            m_GameDataRefused = true;
        } else {
            root->Log(Vek::kLogError, "KryvaneGame::SerializeGameData(true) -> kryvane.save is damaged");
        }
        return false;
    }
    // Everything was read: the game takes it over.
    const u8 v = d.m_Version;
    std::copy(std::begin(d.m_Marks), std::end(d.m_Marks), std::begin(m_SlotMarks));
    // A first choice from the heroes loaded so far. If the file names slot 5 while the rogue was
    // read from slot 2, nothing is found yet; the search is repeated below once the heroes have
    // moved to their slots.
    if (KryCharacter* c = FindCharacterBySlot(d.m_CurrentSlot))
        SetCurrentCharacter(c);
    else if (!m_CurrentCharacter)
        SetCurrentCharacter(FindCharacterBySlot(1));
    // Flags are added, not replaced, so progress already noted by the running game survives the
    // load.
    m_ProgressFlags |= d.m_ProgressFlags;
    m_LastSeenScopeSize = d.m_LastSeenScope;
    m_SeenTutorials.reset();
    // Stops at the shorter of the two, so a text from a version with fewer tutorials leaves the
    // rest unseen, and one that is too long is cut off.
    for (u32 i = 0; i < kKryTutorialCount && i < d.m_Tutorials.size(); ++i)
        m_SeenTutorials.set(i, d.m_Tutorials[i] != '0');
    if (v < 4) m_SeenTutorials.reset();
    m_LowHealthStartWarning = d.m_LowHealthWarning;
    if (v >= 17) m_NoResurrectionStartWarning = d.m_NoResurrectionWarning;
    if (v >= 2) {
        // The table is reset first because older files hold fewer keys: a version 12 file fills
        // the first 28 entries, and those after them keep what the reset gave them.
        ResetKeyTable();
        std::copy(d.m_Keys, d.m_Keys + d.m_KeyCount, m_KeyTable);
    }
    m_MouseSwap = d.m_MouseSwap;
    m_MouseWalk = d.m_MouseWalk;
    if (v >= 3) {
        // From here the file's slots rule. The loops below depend on their order: first the heroes
        // move to these slots, then those without a check are compared, and last the empty
        // summaries are filled from the heroes that remain.
        std::copy(std::begin(d.m_ClassSlots), std::end(d.m_ClassSlots), m_CurrentSlot);
        for (u32 c = 0; c < 3; ++c)
            for (u32 m = 0; m < 3; ++m) {
                KrySlotSummary& e = m_SlotSummary[c][m];
                e.m_Name = d.m_Summary[c][m].m_Name;
                e.m_Level = d.m_Summary[c][m].m_Level;
                if (v >= 6) {
                    e.m_ModeFlag = d.m_Summary[c][m].m_ModeFlag;
                    e.m_TotalMod = d.m_Summary[c][m].m_TotalMod;
                }
                if (v >= 18) e.m_Difficulty = d.m_Summary[c][m].m_Difficulty;
            }
        for (u32 c = 0; c < 3; ++c) m_ClassFlags[c] = d.m_ClassFlags[c] ? 1 : 0;
        // The characters follow the slots the file chose.
        for (u8 c = 0; c < 3; ++c) {
            KryCharacter* character = FindCharacterByClass(c);
            if (!character || character->m_SlotNumber == m_CurrentSlot[c]) continue;
            if (m_CurrentSlot[c] < 1 || m_CurrentSlot[c] > kMaxSlot || ClassOfSlot(m_CurrentSlot[c]) != c) {
                m_CurrentSlot[c] = u8(c + 1);
                continue;
            }
            // Takes the mark of the hero being left while its slot number is still the old one;
            // after the next line it would no longer be found under that slot.
            KeepSlotMark(character);
            character->m_SlotNumber = m_CurrentSlot[c];
            ReloadCharacterFromSlot(m_CurrentSlot[c], character);
        }
        // A hero whose file carries no check is refused where the level its
        // experience gives is not the level the game data knows it by.
        for (u8 c = 0; c < 3; ++c) {
            KryCharacter* hero = FindCharacterByClass(c);
            const u8 slot = hero ? hero->m_SlotNumber : 0;
            // A file with a valid check has been vouched for already, and an unnamed hero has no
            // summary worth comparing.
            if (!hero || hero->m_FileChecked || !hero->IsNamed() || slot < 1 || slot > kMaxSlot) continue;
            const KrySlotSummary& known = d.m_Summary[c][(slot - 1) / 3];
            // The level is compared only when the names match, since a different name means that
            // the summary describes some other hero. With matching names, a hero of level 40
            // against a summary of level 12 is refused.
            if (known.m_Name != hero->GetName() || known.m_Level == hero->m_Level) continue;
            root->Log(Vek::kLogError,
                      "KryvaneGame::SerializeGameData(true) -> char.vek of slot %d holds the experience of level %u, "
                      "kryvane.save level %u; it is damaged",
                      slot, u32(hero->m_Level), known.m_Level);
            KeepCharacterFilesAside(slot);
            // The refused hero becomes a default one in the same slot. The reset is told not to
            // clear the slot, as for the other files kept aside.
            hero->m_SlotNumber = slot;
            hero->ResetToDefaults(false);
            hero->ApplyCardGrants();
        }
        for (u8 c = 0; c < 3; ++c) {
            KryCharacter* character = FindCharacterByClass(c);
            KrySlotSummary& e = m_SlotSummary[c][0];
            // Fills gaps in the first row, where the slot number equals the class plus one. A
            // summary that already has a name is left alone.
            if (!character || character->m_SlotNumber != c + 1 || !character->IsNamed() || !e.m_Name.empty()) continue;
            e.m_Name = character->GetName();
            e.m_Level = character->m_Level;
            e.m_Difficulty = character->m_Difficulty;
            e.m_TotalMod = character->GetTotalMod();
            e.m_ModeFlag = character->m_ModeFlag;
        }
        // The search is repeated because the reloads may have put the hero of this slot in place
        // only now.
        if (KryCharacter* c = FindCharacterBySlot(d.m_CurrentSlot)) SetCurrentCharacter(c);
    }
    if (v >= 5) m_ShowTips = d.m_Tips;
    if (v >= 16) m_ShowClock = d.m_Clock;
    for (const Vek::RefPtr<Vek::Object>& devil : d.m_Daredevils) InsertObject(devil.Get(), kKryGroupDaredevils, 1);
    if (v >= 7) m_SmartWalk = d.m_SmartWalk;
    if (v >= 9) m_ReviewWindowStatus = d.m_ReviewStatus;
    if (v >= 10) {
        m_EyeTrackingGold = d.m_EyeTracking[0];
        m_EyeTrackingLook = d.m_EyeTracking[1];
    }
    // The master switch is off after every load, whatever the file holds for it.
    m_EyeTrackingMaster = 0;
    if (v >= 11) {
        m_VoiceControl = d.m_VoiceControl;
        // The player's setting decides; the game makes no settings of its own.
        if (m_VoiceControl && LumSettings::GetIfExists()) LumPitchDetector::StartIfAllowed();
    }
    SetPadNavigation(v >= 12 ? d.m_MouseEmulation : true);
    if (v >= 14) m_DungeonVisited = d.m_DungeonVisited;
    return true;
}

// --- the save ------------------------------------------------------------------------------------

bool KryvaneGame::SaveGame(bool overrideSaveSystem, bool clearDungeonSaves) {
    Vek::LogScope scope(Vek::kLogInfo, "KryvaneGame::SaveGame");
    Root* root = Root::Get();
    root->Log(Vek::kLogInfo, "Override save system = %d", overrideSaveSystem ? 1 : 0);
    m_LastSaveKept = false;
    m_LastSaveFault.clear();
    // What the disk refused during this save tells the player why it failed.
    Vek::DiskUtils::TakeWriteFault();
    if (!LumIsSaveSystemEnabled() && !overrideSaveSystem) {
        root->Log(Vek::kLogInfo, "KryvaneGame::SaveGame -> Game data NOT saved (save system disabled)");
        // With saving disabled there is nothing to lose, so this counts as kept and callers
        // neither stop nor ask the player.
        m_LastSaveKept = true;
        return true;
    }
    Vek::SaveManager* area = Vek::SaveManager::GetIfExists();
    LumSaveManager* saves = KryGameData::GetSlots();
    Vek::Object* profile = area ? area->GetCurrentProfile() : nullptr;
    if (!profile || !saves) {
        root->Log(Vek::kLogError, "KryvaneGame::SaveGame -> no current profile; nothing was saved");
        m_LastSaveFault = SaveFaultText({}, "profile");
        return false;
    }
    bool ok = true;
    // A profile never saved has nothing to back up yet; while a saved file
    // was refused the backup may hold its intact copy.
    const bool saved = Vek::DiskUtils::IsRegularFile(area->GetSavePath() + "/" + profile->GetName() + ".profile");
    if (saved && m_KeepBackup) {
        root->Log(Vek::kLogInfo, "KryvaneGame::SaveGame -> the profile's backup is kept as it is");
    } else if (saved && !area->BackupProfile(profile)) {
        root->Log(Vek::kLogError, "KryvaneGame::SaveGame -> the profile's backup failed");
        ok = false;
    }
    // Every file of the save replaces its old version together with the others.
    if (!saves->BeginSaveSet(kGameFolder)) {
        m_LastSaveFault = SaveFaultText(Vek::DiskUtils::TakeWriteFault(), kGameFolder);
        return false;
    }
    bool setOk = true;
    // The first part of the save that failed.
    VekString failed;
    auto fail = [&](const VekString& part) {
        // Later failures often follow from the first, so the first is the one that the player is
        // told about.
        if (failed.empty()) failed = part;
        setOk = false;
    };
    // The loop goes on after a failure so that every hero with a problem is logged, although the
    // set will then be abandoned.
    for (Vek::Object* member : m_Characters.Members())
        if (auto* c = Vek::VekCast<KryCharacter>(member); c && !c->Save()) {
            root->Log(Vek::kLogError, "KryvaneGame::SaveGame -> character %s (slot %d) was not saved",
                      c->GetName().c_str(), c->m_SlotNumber);
            fail(VekString(kCharacterFile) + ", " + kCardsFile);
        }
    const bool gameData = SerializeGameData(false);
    if (!gameData && !m_GameDataRefused) fail(kGameDataFile);
    bool level = false;
    if (g_SaveHooks.m_HasCurrentLevel && g_SaveHooks.m_HasCurrentLevel()) {
        level = g_SaveHooks.m_SaveCurrentLevel && g_SaveHooks.m_SaveCurrentLevel();
        if (!level) {
            root->Log(Vek::kLogError, "KryvaneGame::SaveGame -> the level was not saved");
            fail(kLevelFolder);
        }
    }
    // All or nothing: the new files take their places only if every part was written. Otherwise a
    // new hero could end up beside old game data or an old level.
    if (setOk) {
        setOk = saves->CommitSaveSet();
        if (!setOk) {
            root->Log(Vek::kLogError, "KryvaneGame::SaveGame -> the save could not take its place");
            failed = kGameFolder;
        }
    } else {
        saves->AbandonSaveSet();
        root->Log(Vek::kLogError, "KryvaneGame::SaveGame -> the last complete save stays");
    }
    if (setOk && gameData) root->Log(Vek::kLogInfo, "KryvaneGame::SaveGame -> Game data saved");
    if (setOk && level) root->Log(Vek::kLogInfo, "KryvaneGame::SaveGame -> Dungeon data saved");
    ok = ok && setOk;
    // The profiles are not part of the set and are saved even if it was abandoned. Their failure
    // alone is enough for the save not to count as kept.
    const bool profiles = area->Save();
    if (!profiles) {
        root->Log(Vek::kLogError, "KryvaneGame::SaveGame -> the profiles were not saved");
        if (failed.empty()) failed = profile->GetName() + ".profile";
    }
    ok = ok && profiles;
    m_LastSaveKept = setOk && profiles;
    if (!m_LastSaveKept) {
        m_LastSaveFault = SaveFaultText(Vek::DiskUtils::TakeWriteFault(), failed);
        root->Log(Vek::kLogError, "KryvaneGame::SaveGame -> the save failed: %s", m_LastSaveFault.c_str());
    }
    if (clearDungeonSaves && m_CurrentCharacter) {
        root->Log(Vek::kLogInfo, "KryvaneGame::SaveGame -> Deleting dung saves for cur profile");
        m_CurrentCharacter->ClearDungeonSaves();
    }
    if (profiles) root->Log(Vek::kLogInfo, "KryvaneGame::SaveGame -> Profile data saved");
    return ok;
}

// --- leaving with a save -------------------------------------------------------------------------

namespace {

// Hears the save question's answer for the game root.
class SavePromptListener : public Vek::Object {
public:
    SavePromptListener() : Vek::Object("save_prompt") {}
    bool OnEvent(Vek::Event& event) override {
        if (!event.Is(Vek::GUINotifyEvent::Kind)) return false;
        // Other notices from the box are not an answer; they are left unhandled and the question
        // stays open.
        if (event.m_Param != kLumMessageBoxOk && event.m_Param != kLumMessageBoxCancel) return false;
        // The game lets the listener go with the answer.
        Vek::RefPtr<Vek::Object> self(this);
        if (KryvaneGame* game = KryvaneGame::Get()) game->AnswerSavePrompt(event.m_Param);
        return true;
    }
};

}  // namespace

// True means that the game is on its way out. False means that it goes on for now, because a
// question is already open or has just been asked; the answer then arrives through
// AnswerSavePrompt.
bool KryvaneGame::SaveAndLeave() {
    if (IsSavePromptOpen()) return false;
    SaveGame(false, false);
    if (m_LastSaveKept) {
        // The walk that updates the caller holds it while the app's layers go.
        ReturnToLauncher();
        return true;
    }
    Root::Get()->Log(Vek::kLogError, "KryvaneGame::SaveAndLeave -> the save failed; the player chooses");
    AskAfterFailedSave(true, false);
    return false;
}

bool KryvaneGame::SaveOrAsk(bool overrideSaveSystem, bool clearDungeonSaves) {
    const bool ok = SaveGame(overrideSaveSystem, clearDungeonSaves);
    // A save while the game goes back to the launcher asks nothing.
    if (m_LastSaveKept || IsHandingBack()) return ok;
    if (IsSavePromptOpen()) {
        Root::Get()->Log(Vek::kLogError, "KryvaneGame::SaveOrAsk -> the save failed; the player is being asked");
        return ok;
    }
    Root::Get()->Log(Vek::kLogError, "KryvaneGame::SaveOrAsk -> the save failed; the player chooses");
    AskAfterFailedSave(false, overrideSaveSystem);
    return ok;
}

// Keeps what the caller wanted, since the answer comes in a later event, when the caller has long
// returned. A retry takes the same path from these two values.
void KryvaneGame::AskAfterFailedSave(bool leaving, bool overrideSaveSystem) {
    m_SavePromptLeaves = leaving;
    m_SavePromptOverride = overrideSaveSystem;
    m_SavePrompt = new SavePromptListener();
    Root* root = Root::Get();
    KryShowQuestionBox(Vek::FormatText(root->GetString("kry_msg_save_failed"), 1, m_LastSaveFault.c_str()),
                       "kry_btn_save_retry", "kry_btn_leave_unsaved", m_SavePrompt.Get());
}

void KryvaneGame::AnswerSavePrompt(s32 answer) {
    // Holds the game root until this function ends, as going back to the launcher may drop the
    // other references to it.
    Vek::RefPtr<Vek::Object> self(this);
    // Cleared before the retry, because a retry that fails puts a new listener here; clearing it
    // afterwards would throw away the one that has to hear the next answer.
    m_SavePrompt = nullptr;
    if (answer == kLumMessageBoxOk) {
        // Once a save goes through, the game leaves or plays on as it did.
        if (m_SavePromptLeaves)
            SaveAndLeave();
        else
            SaveOrAsk(m_SavePromptOverride, false);
        return;
    }
    Root::Get()->Log(Vek::kLogWarning, "KryvaneGame::SaveAndLeave -> left without saving; the last complete save stays");
    ReturnToLauncher();
}

// Tells the player once about saved files that could not be used, split into those that could not
// be read and those that belong to other heroes. Both lists are emptied here, so a second call
// shows nothing unless new problems have been noted.
void KryvaneGame::TellSaveProblems() {
    if (m_SaveProblems.empty()) return;
    Root* root = Root::Get();
    VekString unread, others;
    for (const VekString& name : m_SaveProblems) {
        const bool anothers = std::find(m_OthersSaves.begin(), m_OthersSaves.end(), name) != m_OthersSaves.end();
        VekString& list = anothers ? others : unread;
        // The separator is left out before the first name, so two names read as "char.vek,
        // kryvane.save".
        list += (list.empty() ? "" : ", ") + name;
    }
    m_SaveProblems.clear();
    m_OthersSaves.clear();
    VekString text;
    if (!unread.empty()) {
        root->Log(Vek::kLogWarning, "KryvaneGame -> the player is told of saved files not read: %s", unread.c_str());
        text = Vek::FormatText(root->GetString("kry_msg_save_problem"), 1, unread.c_str());
    }
    if (!others.empty()) {
        root->Log(Vek::kLogWarning, "KryvaneGame -> the player is told of saved files of others: %s", others.c_str());
        // With both kinds of problem, the two messages share one box with an empty line between
        // them; with one kind, the text starts directly.
        text +=
            (text.empty() ? "" : "\n\n") + Vek::FormatText(root->GetString("kry_msg_save_others"), 1, others.c_str());
    }
    KryShowInfoBox(text, false);
}
