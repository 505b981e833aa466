/*
 * Copies a hero's identifying values into a small mark that can be stored and later compared with
 * another hero's mark.
 */
#include "game/app/character/kry_hero_mark.h"

#include "game/app/character/kry_character.h"
#include "game/app/kry_record.h"

#include <algorithm>
#include <iterator>

KryHeroMark KryHeroMark::Of(const KryCharacter& hero) {
    const LumDateTime& d = hero.m_CreationDate;
    return {hero.m_Class, hero.m_SlotNumber, hero.m_SeedValue, {d.m_Year, d.m_Month, d.m_Day, d.m_Hour, d.m_Minute, d.m_Second}};
}

void KryHeroMark::Serialize(KryRecord& r) {
    // The order is the file format and adds up to kBytes: 1 + 1 + 2 + 6 * 4 = 28.
    r.U8(m_Class);
    r.U8(m_Slot);
    r.U16(m_Seed);
    for (s32& v : m_Date) r.S32(v);
}

bool KryHeroMark::Fits(const KryHeroMark& hero) const {
    if (m_Class != hero.m_Class || m_Slot != hero.m_Slot) return false;
    return m_Seed == 0 ||
           (m_Seed == hero.m_Seed && std::equal(std::begin(m_Date), std::end(m_Date), std::begin(hero.m_Date)));
}
