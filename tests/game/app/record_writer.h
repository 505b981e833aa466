#pragma once
// Character records as each version of "char.vek" wrote them, for the tests
// of the older versions: an object file whose root is a character.

#include "engine/core/types.h"

#include <map>
#include <string>
#include <vector>

namespace KryTest {

struct OldCharacter {
    u8 m_Class = 0;
    u8 m_Slot = 1;
    u8 m_ModeFlag = 0;
    u8 m_Difficulty = 2;
    u32 m_Exp = 300;
    u8 m_FreeplayLevel = 0;
    u16 m_HitPoints = 5;
    bool m_Cutscene = true;
    bool m_OldClassFlag = true;
    std::vector<u8> m_Gossip = std::vector<u8>(40, 0);
    u32 m_CauldronDrops = 0;
    u32 m_CauldronPrizes = 0;
    u32 m_HealerCounter5 = 5;
    u8 m_Runic = 9;
    std::string m_Date = "20200102030405";
};

// The whole object file of one character record of that version; offsets
// receives where its counts lie ("gossip", "kills", "health scrolls",
// "generators", "achievements").
std::string WriteCharacterRecord(u8 version, const OldCharacter& c, std::map<std::string, size_t>* offsets = nullptr);

struct OldGameData {
    u8 m_CurrentSlot = 1;
    std::string m_Tutorials = "1011000000";
    u8 m_FirstKey = 'Z';
    // Slots per class, the name of entry [0][1] and its level.
    u8 m_ClassSlots[3] = {4, 2, 3};
    std::string m_Name = "Brann";
    u32 m_Level = 7;
    f32 m_TotalMod = 9.5f;
    u32 m_Difficulty = 2;
    u32 m_Daredevils = 0;
};

// "kryvane.save" as that version wrote it.
std::string WriteGameData(u8 version, const OldGameData& d);

// The bytes with the check of the save files appended.
std::string WithCheck(const std::string& bytes);
// A checked file's bytes changed in place: its check made anew over what it
// covers, so that the reader gets past it to the change.
std::string Resealed(const std::string& bytes);

}  // namespace KryTest
