/*
 * Answers questions about gossips by joining two sources: the loaded gossip table, for teller,
 * texts and media, and the current character's state array, for what is new. Table reads pass
 * through one range check and a cached set of column numbers, and state reads through ReadState,
 * so a bad id or a missing table gives a default value. The searches walk the ids upward and
 * accept state 1 only.
 */
#include "game/npc/kry_gossip_queries.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr s32 kFortuneSpecial = 32;

struct Columns {
    Vek::DataMatrix* m_Table = nullptr;
    // -1 marks a column not found, which Valid refuses.
    s32 m_CharId = -1, m_Txt = -1, m_Title = -1, m_Audio = -1, m_Image = -1, m_Alpha = -1, m_Family = -1, m_Icon = -1;
};

// The columns of the table now loaded, found again when the table changes.
const Columns& Cols() {
    static Columns cols;
    Vek::DataMatrix* table = KryGameData::GetTable(KryGameData::kGossip);
    // A change is noticed by the table's address; the reset below drops the old column numbers
    // even when the new table is null or empty.
    if (table != cols.m_Table) {
        cols = Columns{};
        cols.m_Table = table;
        if (table && table->GetRowCount() > 0) {
            cols.m_CharId = table->GetCol("char_id");
            cols.m_Txt = table->GetCol("txt");
            cols.m_Title = table->GetCol("title");
            cols.m_Audio = table->GetCol("audio");
            cols.m_Image = table->GetCol("image");
            cols.m_Alpha = table->GetCol("image_alpha");
            cols.m_Family = table->GetCol("mst_family");
            cols.m_Icon = table->GetCol("icon");
        }
    }
    return cols;
}

bool Valid(s32 gossip, s32 col) { return Cols().m_Table && col >= 0 && gossip >= 0 && gossip < KryGossip::Count(); }

// Row 0 holds no gossip, hence the + 1. The -1 for a failed read is what CharId passes on as "no
// teller".
s32 Int(s32 gossip, s32 col) { return Valid(gossip, col) ? Cols().m_Table->GetInt(gossip + 1, col) : -1; }

std::string Str(s32 gossip, s32 col) {
    if (!Valid(gossip, col)) return std::string();
    const char* s = Cols().m_Table->GetString(gossip + 1, col);
    return s ? s : "";
}

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

// A state that can be read: an id past the character's array is logged.
bool ReadState(s32 gossip, u8& state) {
    KryCharacter* ch = Hero();
    // No character is an ordinary case and is not logged, unlike an id beyond the array.
    if (!ch) return false;
    if (gossip < 0 || size_t(gossip) >= ch->m_GossipStates.size()) {
        Vek::Log(Vek::kLogError, "GetGossipState(): incorrect id");
        return false;
    }
    state = ch->m_GossipStates[size_t(gossip)];
    return true;
}

s32 FindNext(s32 gossip, bool monster) {
    const s32 teller = KryGossip::CharId(gossip);
    // Without this stop, a bad id would match other rows whose teller also reads as -1.
    if (teller < 0) return -1;
    for (s32 q = gossip + 1; q < KryGossip::Count(); ++q) {
        if (KryGossip::CharId(q) != teller) continue;
        u8 state = 0;
        if (!ReadState(q, state)) continue;
        // With new gossips 7 and 9 of one teller, both ordinary, a search from 4 gives 7, from 7
        // gives 9 and from 9 gives -1.
        if (state == 1 && (KryGossip::MonsterFamily(q) != 0) == monster) return q;
    }
    return -1;
}

}  // namespace

namespace KryGossip {

s32 Count() {
    Vek::DataMatrix* table = Cols().m_Table;
    // A table of 41 rows has 40 gossips, ids 0 to 39; the max keeps an empty table at 0 instead of
    // -1.
    return table ? std::max(table->GetRowCount() - 1, 0) : 0;
}
s32 CharId(s32 gossip) { return Int(gossip, Cols().m_CharId); }
// A failed read becomes 0, which the searches take as an ordinary gossip without a family.
s32 MonsterFamily(s32 gossip) { return std::max(Int(gossip, Cols().m_Family), 0); }
s32 Icon(s32 gossip) { return std::max(Int(gossip, Cols().m_Icon), 0); }
// The cell holds a key, not the text itself; the string table supplies the text.
VekString Title(s32 gossip) { return Vek::Root::Get()->GetString(VekString(Str(gossip, Cols().m_Title))); }
VekString Text(s32 gossip) { return Vek::Root::Get()->GetString(VekString(Str(gossip, Cols().m_Txt))); }
std::string Audio(s32 gossip) { return Str(gossip, Cols().m_Audio); }
std::string Image(s32 gossip) { return Str(gossip, Cols().m_Image); }

f32 ImageAlpha(s32 gossip) {
    if (!Valid(gossip, Cols().m_Alpha)) return 0;
    return std::clamp(Cols().m_Table->GetFloat(gossip + 1, Cols().m_Alpha), 0.0f, 1.0f);
}

u8 State(s32 gossip) {
    u8 state = 0;
    return ReadState(gossip, state) ? state : 0;
}

s32 ParagraphCount(s32 gossip) {
    const std::string txt = Str(gossip, Cols().m_Txt);
    // Counting starts at 1, so paragraph 0 is assumed without a look. Keys _0, _1 and _2 give 3;
    // with _0, _1 and _3 the gap ends the count at 2.
    s32 n = 1;
    while (Vek::Root::Get()->HasString(VekString(txt + "_" + std::to_string(n)))) ++n;
    return n;
}

VekString ParagraphText(s32 gossip, s32 paragraph) {
    return Vek::Root::Get()->GetString(VekString(Str(gossip, Cols().m_Txt) + "_" + std::to_string(paragraph)));
}

std::string ParagraphAudio(s32 gossip, s32 paragraph) {
    std::string audio = Audio(gossip);
    // Cuts the last four characters, the length of ".ogg": "tale.ogg" with paragraph 2 becomes
    // "tale_2.ogg". A shorter name is emptied rather than letting the size underflow.
    audio.resize(audio.size() >= 4 ? audio.size() - 4 : 0);
    return audio + "_" + std::to_string(paragraph) + ".ogg";
}

}  // namespace KryGossip

s32 KryFindUnreadGossipOf(s32 npc) {
    // The count is tested first, so a shorter table never leads to a read of this id. Once it is
    // no longer new, the plain search below decides.
    if (npc == 3 && KryGossip::Count() > kFortuneSpecial) {
        u8 state = 0;
        if (ReadState(kFortuneSpecial, state) && state == 1) return kFortuneSpecial;
    }
    for (s32 g = 0; g < KryGossip::Count(); ++g) {
        if (KryGossip::CharId(g) != npc) continue;
        u8 state = 0;
        if (ReadState(g, state) && state == 1) return g;
    }
    return -1;
}

bool KryHasGossipOfNPC(s32 npc, bool withMonsters) {
    for (s32 g = 0; g < KryGossip::Count(); ++g) {
        // Teller and family are tested before the state, so ReadState, which logs ids beyond the
        // array, is asked only about rows that matter.
        if (KryGossip::CharId(g) != npc || (!withMonsters && KryGossip::MonsterFamily(g) != 0)) continue;
        u8 state = 0;
        if (ReadState(g, state) && state == 1) return true;
    }
    return false;
}

s32 KryFindNextGossipOfNPC(s32 gossip) { return FindNext(gossip, false); }
s32 KryFindNextMonsterGossipOfNPC(s32 gossip) { return FindNext(gossip, true); }

bool KryHasUnreadSageMonsterGossip() {
    for (s32 g = 0; g < KryGossip::Count(); ++g) {
        // Teller 2 only, and only gossips with a monster family; a new ordinary one does not count
        // here.
        if (KryGossip::CharId(g) != 2 || KryGossip::MonsterFamily(g) == 0) continue;
        u8 state = 0;
        if (ReadState(g, state) && state == 1) return true;
    }
    return false;
}
