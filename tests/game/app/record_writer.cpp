/*
 * Builds the bytes of game data and of character records as a chosen format version lays them out.
 * Both writers append field after field to one buffer, and the version decides which fields are
 * present and how some lists are stored. No tag or padding separates the fields, so the order of
 * the calls is the layout: one call moved or widened shifts every byte after it. A character's
 * body is built first and then wrapped in a header that needs its length, while game data gets a
 * check trailer from version 20 on.
 */
#include "tests/game/app/record_writer.h"

#include "engine/core/files/crc_trailer.h"
#include "engine/core/files/vector_file.h"

#include <algorithm>
#include <cstring>

namespace KryTest {

namespace {

struct Out {
    std::string m_Bytes;
    // The argument's type alone sets the width, hence the casts on literals: u8(0) adds one byte,
    // a bare 0 would add an int. Bytes go out in the machine's own order.
    template <class T>
    void Put(T value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        m_Bytes.append(raw, sizeof(T));
    }
    // A u32 length, then the characters with no terminator; an empty string is four zero bytes.
    void Text(const std::string& text) {
        Put(u32(text.size()));
        m_Bytes += text;
    }
    void Zeros(size_t n) { m_Bytes.append(n, '\0'); }
};

// Offsets put into "at" count from the version byte at 0, not from the start of the finished file.
std::string Record(u8 v, const OldCharacter& c, std::map<std::string, size_t>& at) {
    Out o;
    o.Put(v);
    o.Put(c.m_Class);
    o.Put(c.m_Slot);
    if (v >= 5) o.Put(c.m_ModeFlag);
    if (v >= 15) o.Put(c.m_Difficulty);
    o.Put(c.m_Exp);
    o.Put(u32(0));  // bonus exp
    o.Put(c.m_FreeplayLevel);
    o.Put(u8(3));    // open card slots
    o.Put(u8(1));    // level state
    o.Zeros(8 * 4);  // gold .. drop counter A
    o.Put(u16(5));   // max mana
    o.Put(u16(5));
    o.Put(u16(10));  // max hit points
    o.Put(c.m_HitPoints);
    o.Put(u8(0));  // random path
    o.Put(u16(0));
    o.Put(u32(0));
    o.Put(u32(0));
    o.Put(u16(0));
    o.Put(u8(0));  // level-up points
    // Fields stand in layout order, not in the order of the versions that brought them: version
    // 23's eight bytes come before version 19's counter.
    if (v >= 17) o.Zeros(3 * 4 + 2);
    if (v >= 23) o.Zeros(2 * 4);
    if (v >= 19) o.Put(c.m_HealerCounter5);
    o.Zeros(6);  // state flags
    if (v >= 6) o.Put(u8(c.m_Cutscene));
    if (v >= 20) o.Zeros(2);
    if (v <= 2) o.Put(u8(c.m_OldClassFlag));
    o.Put(0.0f);  // poison timer
    // Marks the count; the entries begin four bytes later.
    at["gossip"] = o.m_Bytes.size();
    o.Put(u32(c.m_Gossip.size()));
    for (u8 g : c.m_Gossip) o.Put(g);
    o.Zeros(4 * 4);  // four references: none
    at["kills"] = o.m_Bytes.size();
    o.Put(u32(0));  // kill counts
    o.Zeros(7 + 1 + 5 * 2 + 1 + 2 * 2 + 2);
    o.Put(c.m_CauldronDrops);
    o.Zeros(4 * 4);
    o.Put(c.m_CauldronPrizes);
    o.Put(u8(0));  // confirm flag
    o.Put(u8(0));  // level prizes
    for (int list = 0; list < 2; ++list) {
        // Each list takes 12 bytes from version 25 (count, two floats), 6 in versions 16 to 24
        // (count, two bytes) and 200 before that (50 floats, no count). The "health scrolls"
        // offset exists only for the first form.
        if (v >= 25) {
            if (list == 0) at["health scrolls"] = o.m_Bytes.size();
            o.Put(u32(2));
            o.Put(2.5f);
            o.Put(3.5f);
        } else if (v >= 16) {
            o.Put(u32(2));
            o.Zeros(2);
        } else {
            o.Put(2.5f);
            o.Put(-1.0f);
            o.Put(3.5f);
            for (int n = 3; n < 50; ++n) o.Put(-9.0f);
        }
    }
    o.Zeros(10 * 4);  // exp scrolls
    o.Put(s32(0));
    o.Put(0.0f);
    o.Zeros(5);  // five flags
    o.Put(u16(0));
    o.Put(u8(0));
    o.Put(u8(0));
    o.Put(u32(7));  // statistics
    o.Zeros(13 * 4);
    for (int n = 0; n < 5; ++n) o.Put(1.0f);
    o.Put(-1.0f);  // burn timer
    o.Zeros(3 * 4);
    o.Put(u16(0));  // seed
    if (v >= 18) o.Text(c.m_Date);
    o.Put(u32(0));             // stay-alive counter
    if (v < 20) o.Put(u8(1));  // dropped flag
    o.Put(u32(0));             // counter E
    o.Put(u8(0));
    if (v >= 9) o.Put(u8(0));
    o.Put(u8(0));
    if (v >= 7) o.Put(u8(0));
    if (v >= 5) o.Put(u8(0));  // dice level
    at["generators"] = o.m_Bytes.size();
    o.Put(u32(0));  // generators
    if (v >= 2) {
        o.Put(c.m_Runic);
        o.Put(c.m_Runic);
    }
    // Set for every version. Below 4 nothing follows in the record, so the offset equals the
    // record's size.
    at["achievements"] = o.m_Bytes.size();
    if (v >= 4) o.Put(u32(0));  // achievements
    if (v >= 8) o.Zeros(2);
    // Some fields exist for a few versions only: from here to the version 11 byte, version 10
    // writes 4 bytes, 11 writes 6, 12 writes 5 and 13 just 1.
    if (v >= 10 && v <= 12) o.Put(u32(0));
    if (v >= 11) o.Put(u8(0));
    if (v == 11) o.Put(u8(0));
    if (v >= 21) o.Put(u8(1));
    if (v >= 23) o.Put(u8(1));
    if (v >= 14) o.Put(u8(0));
    if (v >= 24) o.Put(u8(0));
    if (v >= 26) o.Put(u8(0));
    return o.m_Bytes;
}

}  // namespace

std::string WriteGameData(u8 v, const OldGameData& d) {
    Out o;
    o.Put(v);
    o.Put(d.m_CurrentSlot);
    o.Put(u8(2));  // progress flags
    o.Put(u8(3));  // last seen scope
    o.Text(d.m_Tutorials);
    o.Put(u8(0));  // low-health warning
    if (v >= 17) o.Put(u8(0));
    if (v >= 2) {
        const int keys = v <= 12 ? 28 : v <= 14 ? 29 : 30;
        for (int k = 0; k < keys; ++k) o.Put(u8(k == 0 ? d.m_FirstKey : 'K'));
    }
    o.Put(u8(1));  // mouse swap
    o.Put(u8(0));  // mouse walk
    if (v >= 3) {
        for (u8 s : d.m_ClassSlots) o.Put(s);
        // Of the nine entries in each table only entry 1 is filled; the others hold an empty name
        // and level 0.
        for (int e = 0; e < 9; ++e) o.Text(e == 1 ? d.m_Name : std::string());
        for (int e = 0; e < 9; ++e) o.Put(u32(e == 1 ? d.m_Level : 0));
        if (v >= 6) {
            for (int e = 0; e < 9; ++e) o.Put(u8(e == 1));
            for (int e = 0; e < 9; ++e) o.Put(e == 1 ? d.m_TotalMod : 0.0f);
        }
        if (v >= 18)
            for (int e = 0; e < 9; ++e) o.Put(u32(e == 1 ? d.m_Difficulty : 1));
        o.Put(u8(1));
        o.Put(u8(0));
        o.Put(u8(1));  // class flags
    }
    if (v >= 5) o.Put(u8(0));   // tips
    if (v >= 16) o.Put(u8(1));  // clock
    if (v >= 6) o.Put(d.m_Daredevils);
    if (v >= 7) o.Put(u8(1));  // smart walk
    if (v >= 9) o.Put(u8(4));  // review window status
    if (v >= 10) {
        o.Put(u8(0));
        o.Put(u8(0));
        o.Put(u8(1));  // eye tracking: gold, look, master
    }
    if (v >= 11) o.Put(u8(0));  // voice control
    if (v >= 12) o.Put(u8(0));  // mouse emulation
    if (v >= 14) o.Put(u8(1));  // dungeon visited
    // The slots' heroes' marks: class, slot, seed, date; no hero named yet.
    if (v >= 19) o.Zeros(9 * 28);
    return v >= 20 ? WithCheck(o.m_Bytes) : o.m_Bytes;
}

std::string WithCheck(const std::string& bytes) {
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    file->m_Data.assign(bytes.begin(), bytes.end());
    Vek::AppendCrcTrailer(file.Get());
    return std::string(file->m_Data.begin(), file->m_Data.end());
}

// Expects bytes that already end in a trailer, since it cuts that many off before adding a new
// one. The min keeps the unsigned subtraction from wrapping on shorter input, which ends up as a
// trailer over no data.
std::string Resealed(const std::string& bytes) {
    return WithCheck(bytes.substr(0, bytes.size() - std::min<size_t>(Vek::kCrcTrailerBytes, bytes.size())));
}

std::string WriteCharacterRecord(u8 version, const OldCharacter& c, std::map<std::string, size_t>* offsets) {
    Out o;
    o.m_Bytes = std::string("vEk\x01", 4);
    o.Text("KryCharacter");
    o.Put(u32(1));
    o.Text("old hero");
    std::map<std::string, size_t> at;
    const std::string data = Record(version, c, at);
    o.Put(u32(4 + data.size()));
    // The header written so far is 40 bytes long, so record offset 10 becomes 50 in the result.
    // Names the record did not mark keep what the caller's map held.
    if (offsets)
        for (auto& [name, offset] : at) (*offsets)[name] = o.m_Bytes.size() + offset;
    o.m_Bytes += data;
    o.Put(u32(0));  // no children
    return o.m_Bytes;
}

}  // namespace KryTest
