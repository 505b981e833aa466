// The character's card collection: the cards of the cards table, the ten
// hand slots, the special-attack choice, counts, draws and notifications, and
// the slot's file "cards.dat".

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/character/kry_hero_mark.h"
#include "game/app/kry_record.h"
#include "game/app/kry_save_check.h"
#include "game/app/kryvane_game.h"
#include "launcher/core/lum_save_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

using Vek::Root;

namespace {

// WriteCardStates puts this number in the first byte, and ReadCardStates turns away a file with a
// higher one. Raising it means the reader must still handle each older layout.
constexpr u8 kCardsFileVersion = 8;
// From version 7 the file ends with its hero's mark: class, slot, seed and
// the six fields of the creation date.
constexpr u8 kFirstMarkedVersion = 7;
// Before version 8 the knock spell, the invisibility potion and the
// quickening bracer stood at other ids of the cards table.
constexpr u8 kFirstRenumberedVersion = 8;

// The id a card of a file of the version has in the cards table now.
u8 CurrentCardId(u8 id, u8 version) { return version < kFirstRenumberedVersion ? u8(KryMovedCardId(id)) : id; }

// Counted into the expected file size only from kFirstMarkedVersion on, since older files end
// right after the cooldown timers.
constexpr u32 kOwnerBytes = KryHeroMark::kBytes;
// Upper bound of the walk in CreateAllCards, which ends earlier at the first id without a row.
constexpr u32 kLastCardId = 82;
// Indexed by the attack choice: 0 to 3 serve class 1 and 4 to 5 serve class 2. A choice of 6 lies
// past the end and means that none is selected.
constexpr u8 kAttackCardIds[6] = {16, 21, 26, 29, 33, 40};
// MigrateLegacyCard folds the variants of the first card into the second and then removes the
// first.
constexpr u32 kLegacyCard = 57, kLegacyReplacement = 79;
// Held back in GrantLegend while the hero has no legend, and in PickRandomVariantCard while no
// card's current variant is of level 2 to 4.
constexpr u32 kFirstLegendBlockedCard = 4;
// PickRandomVariantCard draws again in search of one of these as long as the hero holds none of
// them above level 1.
constexpr u32 kFavouredCards[6] = {6, 9, 10, 24, 49, 70};
// Slot assignment, blocked-slot mask and cooldown timers after the records.
constexpr u32 kCardsTailBytes = KryCharacter::kCardSlots * 2 + 2 + KryCharacter::kCardSlots * 4;

// Rows of the cards table are found by label, and the label is the id in decimal.
VekString IdText(u32 id) { return std::to_string(id); }

// A null card or a negative current index yields a default-built info, so callers may pass either.
// Where "no variant" has to be told apart from a real one, HasCurrentVariant is asked as well.
KryCardVariantInfo CurrentVariant(const IKryCard* card) {
    const s32 current = card ? card->GetCurrentVariantIndex() : -1;
    return current >= 0 ? card->GetVariantInfo(u32(current)) : KryCardVariantInfo();
}

bool HasCurrentVariant(const IKryCard* card) { return card && card->GetCurrentVariantIndex() >= 0; }

// The current variant is missing or of level 0.
bool NotFound(const IKryCard* card) { return !HasCurrentVariant(card) || CurrentVariant(card).m_Level == 0; }

// The cards of a "cards.dat": where each record's data lies.
struct CardsFileRecord {
    // As stored in the file at first; ReadCardStates replaces it with the id of today's table
    // before looking the card up.
    u8 m_Id = 0;
    // Points at the length field for a moment while the framing is read, then past it to the first
    // data byte.
    s64 m_DataStart = 0;
    // Without the four bytes of the length field, which the stored length includes.
    u32 m_DataSize = 0;
};

}  // namespace

// The three ids change places in a ring, so the mapping must be applied exactly once per stored
// id: 81 becomes 64, but a second pass would turn that 64 into 17.
u32 KryMovedCardId(u32 oldId) {
    // {old id, id}
    constexpr u8 kMoved[][2] = {{64, 17}, {81, 64}, {17, 81}};
    for (const auto& moved : kMoved)
        if (moved[0] == oldId) return moved[1];
    return oldId;
}

u8 KryCharacter::GetCurrentVariantLevel(const IKryCard* card) { return CurrentVariant(card).m_Level; }

// A current variant of kind 1 adds 3 levels and one of kind 2 adds 5, so a card that asks for
// level 10 asks for 15 while its legend is current. The card must not be null here.
u8 KryCharacter::GetRequiredLevel(const IKryCard* card) const {
    const KryCardVariantInfo v = CurrentVariant(card);
    const u32 extra = HasCurrentVariant(card) ? (v.m_Kind == 1 ? 3 : v.m_Kind == 2 ? 5 : 0) : 0;
    // The sum is capped before it is narrowed, otherwise a result above 255 would wrap to a low
    // level.
    return u8(std::min<u32>(255, u32(card->GetReq()) + extra));
}

// Counts the members of the card group. m_CardsById can be longer, because it also has null
// entries for ids without a card.
u32 KryCharacter::GetCardCount() const { return m_Cards.Size(); }

// The index is a position in the card group and not a card id; GetCardById takes the id.
IKryCard* KryCharacter::GetCard(u32 index) const {
    return index < m_Cards.Size() ? KryAsCard(m_Cards.Members()[index]) : nullptr;
}

// Null both for an id past the index and for one whose card was not made, for example a card of
// another class.
IKryCard* KryCharacter::GetCardById(u32 id) const { return id < m_CardsById.size() ? m_CardsById[id] : nullptr; }

// --- creating the cards ------------------------------------------------------------------------

// The card of the row, made by its class and put into the card group with
// its id; null (logged) when the class makes no card.
// A card object of the row's class; null when the class is not there.
static Vek::RefPtr<Vek::Object> NewCardOfRow(Vek::DataMatrix* cards, u32 id) {
    const char* displayName = cards->GetStringByLabel(IdText(id), "Name");
    // A class that is not there makes no card, and says nothing.
    Vek::Class* cls = Vek::Class::FindClassQuietly(cards->GetStringByLabel(IdText(id), "Class"));
    if (!cls) return nullptr;
    Vek::RefObj* made = cls->CreateObject(displayName);
    Vek::RefPtr<Vek::Object> obj(Vek::VekCast<Vek::Object>(made));
    // Two failures meet here: the made object is no Vek::Object, or it is one but has no card
    // interface.
    if (!obj || !KryAsCard(obj.Get())) {
        Root::Get()->Log(Vek::kLogWarning, "Failed to create card: %s", displayName);
        // When the cast failed, obj took no hold of the made object, so it is released by hand.
        // Otherwise obj lets go of it on return.
        if (made && !obj) made->Release();
        return nullptr;
    }
    // Only the id is set at this point; the row's values come through LoadMatrixData, called from
    // LoadCardRow or ReloadCardData. The id is narrowed to a byte, so card ids must stay below
    // 256.
    KryAsCard(obj.Get())->SetCardId(u8(id));
    return obj;
}

// Once the card is inserted the group keeps it alive, and the caller gets a plain pointer that
// must not outlive its membership.
IKryCard* KryCharacter::MakeCardOfRow(Vek::DataMatrix* cards, u32 id) {
    Vek::RefPtr<Vek::Object> obj = NewCardOfRow(cards, id);
    if (!obj) return nullptr;
    // InsertObject answers with the group it used, so a different answer counts as a refusal, and
    // the card goes away together with obj.
    if (InsertObject(obj.Get(), kGroupCards, 1) != kGroupCards) {
        Root::Get()->Log(Vek::kLogWarning, "Failed to create card: %s", cards->GetStringByLabel(IdText(id), "Name"));
        return nullptr;
    }
    return KryAsCard(obj.Get());
}

// The row's class restriction: 0 for every class, else class + 1.
static s32 CardRestriction(Vek::DataMatrix* cards, s32 row) {
    const s32 col = cards->GetCol("Klasa");
    // A table without the column restricts nothing.
    return col >= 0 ? cards->GetInt(row, col) : 0;
}

// Builds the index so that position equals id, which GetCardById depends on. The cards are made
// without their row values.
void KryCharacter::CreateAllCards() {
    Vek::DataMatrix* cards = KryGameData::GetTable(KryGameData::kCards);
    m_CardsById.clear();
    m_CommonCardCount = 0;
    m_FirstClassCardId = 0;
    if (!cards) return;
    m_CardsById.reserve(size_t(std::max(0, cards->GetRowCount() - 1)));
    for (u32 id = 0; id <= kLastCardId; ++id) {
        const s32 row = cards->GetRow(IdText(id), true);
        // Ids have to be contiguous from 0: the first missing row ends the walk, and rows behind a
        // gap would not be reached.
        if (row < 0) break;
        const s32 restriction = CardRestriction(cards, row);
        // The restriction is stored one higher than the class, so a hero of class 1 gets the rows
        // holding 0 or 2.
        IKryCard* card = restriction == 0 || restriction == s32(m_Class) + 1 ? MakeCardOfRow(cards, id) : nullptr;
        // A null is pushed as well; leaving it out would shift each later card to a wrong id.
        m_CardsById.push_back(card);
        if (!card) continue;
        // Cards for every class are counted, while for class cards only the lowest id is kept,
        // with 0 standing for "none found yet".
        if (restriction == 0)
            ++m_CommonCardCount;
        else if (m_FirstClassCardId == 0)
            m_FirstClassCardId = u8(id);
    }
}

// Gives -1 for a missing table, a missing row and a card of another class alike, so callers need a
// single test.
s32 KryCharacter::CardRowFor(Vek::DataMatrix* cards, u32 id) const {
    const s32 row = cards ? cards->GetRow(IdText(id), true) : -1;
    if (row < 0) return -1;
    const s32 restriction = CardRestriction(cards, row);
    return restriction != 0 && restriction != s32(m_Class) + 1 ? -1 : row;
}

// A made card, reset and given its row's values.
static IKryCard* LoadCardRow(IKryCard* card, Vek::DataMatrix* cards, s32 row, u32 id) {
    // Lets the result of a failed creation pass straight through, which spares the callers a check
    // of their own.
    if (!card) return nullptr;
    card->Reset();
    // The id and the row's values follow the reset, so whatever Reset changes, the card ends with
    // the values of its row.
    card->SetCardId(u8(id));
    card->LoadMatrixData(cards, row);
    return card;
}

// The card joins the group but not m_CardsById: GetCard and the counts see it, GetCardById does
// not. DropTemporaryCard takes it out again.
IKryCard* KryCharacter::CreateTemporaryCard(u32 id) {
    Vek::DataMatrix* cards = KryGameData::GetTable(KryGameData::kCards);
    const s32 row = CardRowFor(cards, id);
    return row < 0 ? nullptr : LoadCardRow(MakeCardOfRow(cards, id), cards, row, id);
}

void KryCharacter::DropTemporaryCard(IKryCard* card) {
    if (card) RemoveObject(card->GetCardObject(), kGroupCards);
}

// Differs from a temporary card in that the id index learns of it, so GetCardById finds it from
// then on.
IKryCard* KryCharacter::CreateCard(u32 id) {
    IKryCard* card = CreateTemporaryCard(id);
    if (!card) return nullptr;
    // Skipped ids are filled with null to keep position equal to id. With 60 entries and id 79,
    // entries 60 to 78 become null.
    if (m_CardsById.size() <= id) m_CardsById.resize(id + 1, nullptr);
    m_CardsById[id] = card;
    return card;
}

// The card stays out of the group and the index, so the hero is unchanged and the returned
// reference alone keeps the card alive.
Vek::RefPtr<Vek::Object> KryCharacter::CreateShownCard(u32 id) const {
    Vek::DataMatrix* cards = KryGameData::GetTable(KryGameData::kCards);
    const s32 row = CardRowFor(cards, id);
    Vek::RefPtr<Vek::Object> obj = row < 0 ? nullptr : NewCardOfRow(cards, id);
    // With a row of -1 obj is null, and LoadCardRow returns before it uses the row.
    LoadCardRow(obj ? KryAsCard(obj.Get()) : nullptr, cards, row, id);
    return obj;
}

// Reads the table values again into the existing cards. Unlike LoadCardRow it does not reset them
// first, and a card whose row is gone keeps the values it had.
void KryCharacter::ReloadCardData() {
    Vek::DataMatrix* cards = KryGameData::GetTable(KryGameData::kCards);
    for (u32 i = 0; i < GetCardCount(); ++i) {
        IKryCard* card = GetCard(i);
        const s32 row = cards ? cards->GetRow(IdText(card->GetCardId()), true) : -1;
        if (row < 0) {
            Root::Get()->Log(Vek::kLogWarning, "Failed to find card %d row in matrix", s32(i));
            continue;
        }
        card->LoadMatrixData(cards, row);
    }
}

void KryCharacter::ApplyCardGrants() { MigrateLegacyCard(); }

// Runs once in effect: at the end the old card leaves the group and the index, so a second call
// finds no old card and returns. Nothing happens unless both cards exist.
void KryCharacter::MigrateLegacyCard() {
    IKryCard* old = GetCardById(kLegacyCard);
    IKryCard* card = GetCardById(kLegacyReplacement);
    if (!old || !card) return;
    if (card->GetVariantCount() > 0) {
        // One normal variant stays: the current one when normal, else the first normal one.
        s32 keep = card->GetCurrentVariantIndex();
        // A keep of -1 after the search means there is no normal variant at all, and then the
        // removal below finds nothing to remove.
        if (keep < 0 || card->GetVariantInfo(u32(keep)).m_Kind != 0) {
            keep = -1;
            for (u32 i = 0; i < card->GetVariantCount() && keep < 0; ++i)
                if (card->GetVariantInfo(i).m_Kind == 0) keep = s32(i);
        }
        // Walks backwards because a removal shifts the variants behind it. With normal variants at
        // 0, 2 and 3 and keep at 2, index 3 goes first and then 0, and both numbers are still
        // right when they are used.
        for (s32 i = s32(card->GetVariantCount()) - 1; i >= 0; --i)
            if (i != keep && card->GetVariantInfo(u32(i)).m_Kind == 0) card->RemoveVariant(u32(i));
    } else {
        // A replacement without variants gets one normal variant, drawn anew at the level of the
        // old card's first normal one.
        for (u32 i = 0; i < old->GetVariantCount(); ++i)
            if (old->GetVariantInfo(i).m_Kind == 0) {
                if (Vek::Object* made =
                        card->CreateRandomVariant(0, old->GetVariantInfo(i).m_Level, Vek::GetRandomEngine()))
                    (void)made;
                break;
            }
    }
    // The index advances only when the variant stays on the old card. After TakeVariant the next
    // variant has moved into position i.
    for (u32 i = 0; i < old->GetVariantCount();) {
        const KryCardVariantInfo v = old->GetVariantInfo(i);
        if (v.m_Kind == 2) {
            // A legend is not carried over; a new one of the same level is drawn for the
            // replacement and made current. Since each success sets the current variant, the last
            // legend or magic variant handled ends up current.
            if (card->CreateRandomVariant(2, v.m_Level, Vek::GetRandomEngine()))
                card->SetCurrentVariant(s32(card->GetVariantCount()) - 1);
            else
                Root::Get()->Log(Vek::kLogWarning, "Logic failure when granting rabbit legend");
            ++i;
        } else if (v.m_Kind == 1) {
            // A negative answer means nothing was moved, and then i has to advance or the loop
            // would not end.
            const s32 moved = card->TakeVariant(old, i);
            if (moved >= 0)
                card->SetCurrentVariant(moved);
            else
                ++i;
        } else {
            ++i;
        }
    }
    const s8 slot = old->GetSlot();
    // Leaving the slot and the group could drop the last references, yet the old card is still
    // used between those steps, so one is held here.
    Vek::RefPtr<Vek::Object> keepOld(old->GetCardObject());
    // The replacement takes over the hand slot quietly; SetCardSlot also tells the old card that
    // it has left.
    if (slot >= 0 && slot < s8(kCardSlots)) SetCardSlot(slot, card, nullptr, 1.0f, true, false);
    for (Vek::RefPtr<Vek::Object>& s : m_CardSlots)
        if (s.Get() == old->GetCardObject()) s = nullptr;
    RemoveObject(old->GetCardObject(), kGroupCards);
    // The index holds a plain pointer, which would dangle once the old card is gone.
    m_CardsById[kLegacyCard] = nullptr;
}

// --- "cards.dat" -----------------------------------------------------------------------------

namespace {

// Checks the framing of a "cards.dat": the records and the tail fit in the
// file. Counts and lengths come from outside and are checked before use.
bool ReadCardsFraming(Vek::File* file, u8& version, std::vector<CardsFileRecord>& records) {
    KryRecord r(file, true, "KryCharacter::SerializeCardStates");
    r.U8(version);
    // Stops with an empty record list for a version the reader does not know; ReadCardStates has
    // turned such files away before it calls this.
    if (!r.Ok() || version > kCardsFileVersion) return r.Ok();
    u8 count = 0;
    r.U8(count);
    // The smallest record takes five bytes: one for the id and four for the length.
    if (!r.Count(count, 5, "card records")) return false;
    for (u8 n = 0; n < count && r.Ok(); ++n) {
        CardsFileRecord rec;
        r.U8(rec.m_Id);
        rec.m_DataStart = file->Tell();
        u32 length = 0;
        r.U32(length);
        if (!r.Ok()) return false;
        // The stored length includes its own four bytes. A value of 3 would make the subtraction
        // below wrap to 4294967295.
        if (length < 4) {
            r.Fail("a card record is shorter than its length");
            return false;
        }
        if (!r.Count(length - 4, 1, "a card record")) return false;
        rec.m_DataStart += 4;
        rec.m_DataSize = length - 4;
        // Steps over the card's data without reading it; ReadCardStates comes back for it once the
        // whole file has passed its checks.
        file->Seek(s32(rec.m_DataStart + rec.m_DataSize), 0);
        records.push_back(rec);
    }
    // For ten slots the tail is 20 bytes of ids, 2 of mask and 40 of timers, 62 in all, with the
    // hero's mark added from version 7 on.
    return r.Count(kCardsTailBytes + (version >= kFirstMarkedVersion ? kOwnerBytes : 0), 1, "the slot assignment");
}

}  // namespace

// Loading and saving share the opening of the file and part ways after it. A load may return true
// although some cards were damaged: the outcome of ReadCardStates, not the result, decides whether
// the file is put aside.
bool KryCharacter::SerializeCardStates(bool loading) {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::SerializeCardStates");
    Root* root = Root::Get();
    LumSaveManager* saves = KryGameData::GetSlots();
    // A damaged file goes out of the way of the saves, and the player hears of it.
    auto keepAside = [&](bool anothers = false) {
        if (saves) saves->KeepSlotEntryAside("kry_v2", m_SlotNumber, "cards.dat");
        if (KryvaneGame* game = KryvaneGame::Get()) game->NoteSaveProblem("cards.dat", anothers);
    };
    Vek::FileOpenResult opened = Vek::FileOpenResult::kMissing;
    Vek::DiskFile* file =
        saves ? saves->OpenSlotFile("cards.dat", loading ? "rb" : "wbc", "kry_v2", m_SlotNumber, &opened) : nullptr;
    if (!file) {
        root->Log(Vek::kLogError, "Could not open cards.dat file for slot: %d", m_SlotNumber);
        // A save that cannot write keeps the cards as they are.
        if (loading) {
            // Only a file that is there but would not open is put aside. A missing file, or no
            // save manager, just leaves the hero with reset cards.
            if (opened == Vek::FileOpenResult::kFailed) keepAside();
            ResetCardsAndSlots();
        }
        return false;
    }
    Vek::RefPtr<Vek::DiskFile> hold(file);
    if (!loading) {
        const bool ok = WriteCardStates(file);
        if (!ok) {
            root->Log(Vek::kLogError, "KryCharacter::SerializeCardStates -> cards.dat of slot %d was not written",
                      m_SlotNumber);
            // A failed write is given up as a whole, so that a partial file does not take the
            // place of the earlier one.
            if (auto* replacing = dynamic_cast<Vek::ReplacingFile*>(file)) replacing->Discard();
        }
        return ok;
    }
    CardsRead outcome = CardsRead::kWhole;
    const bool ok = ReadCardStates(file, &outcome);
    // The file is let go before keepAside deals with its entry, so it is not still held open from
    // here.
    hold = nullptr;
    if (outcome == CardsRead::kNewer) {
        // Kept whole for the program that wrote it; the hero's saves write
        // the cards anew beside it.
        root->Log(Vek::kLogError, "KryCharacter::SerializeCardStates -> cards.dat of slot %d is of a newer version",
                  m_SlotNumber);
        keepAside();
    } else if (outcome != CardsRead::kWhole) {
        root->Log(Vek::kLogError, "KryCharacter::SerializeCardStates -> cards.dat of slot %d is damaged%s",
                  m_SlotNumber,
                  outcome == CardsRead::kRecordsDamaged ? " (some cards did not load)"
                  : outcome == CardsRead::kForeign      ? " (it is another hero's)"
                                                        : "");
        keepAside(outcome == CardsRead::kForeign);
    }
    return ok;
}

// Composes the whole file in memory and hands it to KryWriteChecked at the very end, so an error
// on the way leaves the target file untouched.
bool KryCharacter::WriteCardStates(Vek::File* file) {
    Root* root = Root::Get();
    Vek::RefPtr<Vek::VectorFile> out(Vek::VectorFile::Create());
    bool ok = true;
    KryRecord w(out.Get(), false, "KryCharacter::SerializeCardStates");
    u8 version = kCardsFileVersion;
    w.U8(version);
    // The count is stored in one byte, so at most 255 cards are written.
    u8 count = u8(std::min<u32>(GetCardCount(), 255));
    w.U8(count);
    for (u32 i = 0; i < count; ++i) {
        IKryCard* card = GetCard(i);
        // The length stands before the data, so each card is serialized into a buffer of its own
        // to learn its size first.
        Vek::RefPtr<Vek::VectorFile> tree(Vek::VectorFile::Create());
        Vek::BasicSerializator ser(tree.Get(), false);
        // The record is still added after a failure, but ok is now false and the composed file
        // will not be written.
        if (!ser.SaveHierarchy(card->GetCardObject())) {
            root->Log(Vek::kLogError, "Card %d failed to serialize", card->GetCardId());
            ok = false;
        }
        u8 id = card->GetCardId();
        w.U8(id);
        // Includes the length field itself: 100 bytes of card data are stored as 104, and the
        // reader takes the 4 off again.
        u32 length = 4 + u32(tree->m_Data.size());
        w.U32(length);
        w.Bytes(tree->m_Data.data(), u32(tree->m_Data.size()));
    }
    root->Log(Vek::kLogInfo, "Serializing card assignment to slots...");
    for (const Vek::RefPtr<Vek::Object>& slot : m_CardSlots) {
        const IKryCard* card = KryAsCard(slot.Get());
        // An empty slot is written as 0xFFFF; the reader recognizes it by the top bit, which no
        // one-byte card id can set.
        u16 id = card ? u16(card->GetCardId()) : 0xFFFF;
        w.U16(id);
    }
    root->Log(Vek::kLogInfo, "Serializing card assignment to slots... DONE");
    w.U16(m_BlockedSlots);
    w.F32s(m_SlotCooldowns, kCardSlots);
    // The mark has to come last, since the reader looks for it right behind the slot tail.
    KryHeroMark owner = KryHeroMark::Of(*this);
    owner.Serialize(w);
    // The order of the tests matters: the file is touched only if all cards and all record writes
    // went well.
    return ok && w.Ok() && KryWriteChecked(file, out.Get());
}

// The checks go from cheap to specific: version, checksum cover, framing, exact size, owner. Card
// data is loaded only after all of them have passed, so a rejected file puts none of its contents
// into the hero.
bool KryCharacter::ReadCardStates(Vek::File* whole, CardsRead* outcome) {
    Root* root = Root::Get();
    // Stands in when the caller passes no outcome, so the code below can set the result without
    // testing for null.
    CardsRead unused = CardsRead::kWhole;
    CardsRead& result = outcome ? *outcome : unused;
    result = CardsRead::kWhole;
    u8 version = 0;
    whole->Seek(0, 0);
    // A file too short for even this byte leaves the version at 0 and goes on to the framing,
    // which rejects it.
    if (whole->Read(&version, 1) == 1 && version > kCardsFileVersion) {
        root->Log(Vek::kLogError, "Bad cards.dat version");
        result = CardsRead::kNewer;
        return false;
    }
    // A file of a checked version is read as far as its check covers it.
    Vek::File* file = whole;
    Vek::RefPtr<Vek::File> covered;
    if (version >= KryCharacter::kFirstCheckedCardsVersion) {
        KrySaveCheck check = KrySaveCheck::kNone;
        // From here on the file pointer may refer to these covered bytes, so this reference has to
        // live until the end of the method.
        covered = KryCheckedBytes(whole, "KryCharacter::SerializeCardStates", check);
        file = covered.Get();
        if (check != KrySaveCheck::kWhole) {
            if (check == KrySaveCheck::kNone)
                root->Log(Vek::kLogError, "KryCharacter::SerializeCardStates -> cards.dat of version %u has no check",
                          version);
            result = CardsRead::kDamaged;
            ResetCardsAndSlots();
            return false;
        }
    }
    // Reading the version byte moved the position, and the framing starts with that same byte.
    // This matters for files read without a check.
    whole->Seek(0, 0);
    std::vector<CardsFileRecord> records;
    const bool framed = ReadCardsFraming(file, version, records);
    // What the game writes ends with its tail.
    const s64 end = records.empty() ? 2 : records.back().m_DataStart + records.back().m_DataSize;
    const u32 markBytes = version >= kFirstMarkedVersion ? kOwnerBytes : 0;
    // The size must match exactly. One record with 100 data bytes has its id at offset 2, its
    // length at 3 and its data from 7 to 106, so the end is 107, and a version 6 layout must be
    // 107 + 62 = 169 bytes long.
    if (framed && end + s64(kCardsTailBytes + markBytes) != file->GetSize()) {
        root->Log(Vek::kLogError, "KryCharacter::SerializeCardStates -> cards.dat holds bytes past its slots");
        result = CardsRead::kDamaged;
        ResetCardsAndSlots();
        return false;
    }
    if (!framed) {
        result = CardsRead::kDamaged;
        ResetCardsAndSlots();
        return false;
    }
    if (markBytes) {
        // Another hero's cards are not taken over: another slot's, another
        // class's, or the same slot's of another profile.
        file->Seek(s32(end + kCardsTailBytes), 0);
        // The mark is read before the cards, so that a foreign file is refused before any of its
        // records reaches a card.
        KryRecord mark(file, true, "KryCharacter::SerializeCardStates");
        KryHeroMark owner;
        owner.Serialize(mark);
        if (!mark.Ok() || !owner.Fits(KryHeroMark::Of(*this))) {
            root->Log(Vek::kLogError,
                      "KryCharacter::SerializeCardStates -> cards.dat belongs to another hero (class %u, slot %u)",
                      owner.m_Class, owner.m_Slot);
            result = CardsRead::kForeign;
            ResetCardsAndSlots();
            return false;
        }
    }
    // Starts with the ids of all the hero's cards and loses each one that loads. What remains at
    // the end is reset, so a card without a record does not keep its state from before the load.
    std::set<u32> notLoaded;
    for (u32 i = 0; i < GetCardCount(); ++i) notLoaded.insert(GetCard(i)->GetCardId());
    for (CardsFileRecord& rec : records) {
        // Ids from files before version 8 are translated first, because the lookup below goes by
        // today's table.
        rec.m_Id = CurrentCardId(rec.m_Id, version);
        IKryCard* card = GetCardById(rec.m_Id);
        if (!card) {
            // A record for a card this hero does not have is passed over and does not count as
            // damage; the outcome stays as it was.
            root->Log(Vek::kLogWarning, "Card %d load skipped (card not found)", rec.m_Id);
            continue;
        }
        Vek::RefPtr<Vek::VectorFile> data(Vek::VectorFile::Create());
        data->m_Data.resize(rec.m_DataSize);
        file->Seek(s32(rec.m_DataStart), 0);
        // A short read counts as a failed card, just like an error while deserializing.
        bool ok = file->Read(data->m_Data.data(), rec.m_DataSize) == s32(rec.m_DataSize);
        data->Seek(0, 0);
        // Clears the card first, so fields the record does not mention cannot survive from the
        // previous state.
        card->Reset();
        if (ok) {
            Vek::BasicSerializator ser(data.Get(), false);
            // From version 5 on a record is a saved object hierarchy. Older ones are read field by
            // field by the card itself, which is given the version.
            if (version >= 5)
                ok = ser.LoadHierarchy(card->GetCardObject(), false, false) != nullptr && !ser.HadLoadErrors();
            else
                ok = card->SerializeFields(&ser, version);
        }
        if (ok) {
            notLoaded.erase(rec.m_Id);
        } else {
            root->Log(Vek::kLogWarning, "Card %d load failed (card reset to default)", rec.m_Id);
            // Throws away whatever the failed load had already filled in. The loop goes on, so one
            // bad record costs only its own card.
            card->Reset();
            result = CardsRead::kRecordsDamaged;
        }
    }
    for (u32 i = 0; i < GetCardCount(); ++i)
        if (notLoaded.count(GetCard(i)->GetCardId())) GetCard(i)->Reset();

    // The framing was checked: the tail is there.
    file->Seek(s32(end), 0);
    KryRecord r(file, true, "KryCharacter::SerializeCardStates");
    root->Log(Vek::kLogInfo, "Serializing card assignment to slots...");
    // All slots are emptied before the file's assignment goes in, which brings the cards' slot
    // numbers and the occupied count back in step.
    for (u32 slot = 0; slot < kCardSlots; ++slot) SetCardSlot(s32(slot), nullptr, nullptr, 1.0f, true, true);
    for (u32 slot = 0; slot < kCardSlots; ++slot) {
        u16 value = 0xFFFF;
        r.U16(value);
        // The top bit marks an empty slot, so the written 0xFFFF is skipped.
        if (value & 0x8000) continue;
        // Slot entries need the same translation as the records: in a version 7 file a slot
        // holding 81 now means card 64.
        IKryCard* card = GetCardById(CurrentCardId(u8(value & 0xFF), version));
        // A card that remembers a slot from before a death is not placed. If the file names one
        // card twice, SetCardSlot clears the earlier place and the later one wins.
        if (card && card->GetPreDeathSlot() == kNoSlot) SetCardSlot(s32(slot), card, nullptr, 1.0f, true, true);
    }
    root->Log(Vek::kLogInfo, "Serializing card assignment to slots... DONE");
    r.U16(m_BlockedSlots);
    r.F32s(m_SlotCooldowns, kCardSlots);
    // Magic variants of a single property that no card draws any more are drawn anew.
    for (u32 i = 0; i < GetCardCount(); ++i) GetCard(i)->RerollRetiredMagicVariants();
    // True also when single records failed; that case shows only in the outcome.
    return r.Ok();
}

void KryCharacter::ResetCardsAndSlots() {
    for (u32 i = 0; i < GetCardCount(); ++i) GetCard(i)->Reset();
    // Goes through SetCardSlot instead of clearing the array, so the cards' slot numbers and
    // m_OccupiedSlots follow along.
    for (u32 slot = 0; slot < kCardSlots; ++slot) SetCardSlot(s32(slot), nullptr, nullptr, 1.0f, true, true);
}

// --- slots ------------------------------------------------------------------------------------

s32 KryCharacter::SetCardSlot(s32 slot, IKryCard* card, Vek::Object* source, f32 flyTime, bool quiet, bool keepWidget) {
    // Keeps three things in step: the slot array, the slot number on each card and
    // m_OccupiedSlots. A null card empties the slot. The result is the slot, or -1 for one out of
    // range, where nothing changes.
    if (slot < 0 || slot >= s32(kCardSlots)) return -1;
    Vek::RefPtr<Vek::Object>& place = m_CardSlots[slot];
    // The assignment below may drop the last reference to the card that was here, and it is still
    // notified afterwards.
    Vek::RefPtr<Vek::Object> previous(place.Get());
    IKryCard* old = KryAsCard(previous.Get());
    const bool same = old == card;
    // When the same card is put back, the count goes down here and up again below, and no change
    // is reported to the card.
    if (old) {
        if (m_OccupiedSlots) --m_OccupiedSlots;
        old->SetSlot(-1);
    }
    place = card ? card->GetCardObject() : nullptr;
    if (card) {
        card->SetSlot(s8(slot));
        ++m_OccupiedSlots;
        // A card may occupy one slot at a time. Moved from slot 2 to slot 5, it is counted up for
        // 5 and down for 2, so the total stays the same.
        for (u32 other = 0; other < kCardSlots; ++other)
            if (s32(other) != slot && m_CardSlots[other].Get() == card->GetCardObject()) {
                m_CardSlots[other] = nullptr;
                if (m_OccupiedSlots) --m_OccupiedSlots;
            }
    }
    // Cards are told only after all the bookkeeping is done, so whatever they ask in OnSlotChanged
    // sees the final assignment.
    if (old && !same) old->OnSlotChanged(-1, quiet);
    if (card && !same) card->OnSlotChanged(slot, quiet);
    const KryCharacterHooks& hooks = KryGetCharacterHooks();
    // The card is shown flying in only for a change that is not quiet and has a source object to
    // fly from.
    if (!quiet && source && hooks.m_ShowCardInSlot) hooks.m_ShowCardInSlot(slot, card, source, flyTime);
    (void)keepWidget;
    return slot;
}

void KryCharacter::SetCardSlots(u8 count) {
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::SetCardSlots(%d)", count);
    // Accepts 3 up to kCardSlots; any other count is logged but changes nothing.
    if (count < 3 || count > kCardSlots) return;
    m_OpenCardSlots = count;
    if (auto layout = KryGetCharacterHooks().m_SlotLayoutChanged) layout();
    // Opening a fifth slot raises gossip 9 only from state 0, so one that has already moved on is
    // not set back.
    if (count > 4 && GetGossipState(9) == 0) SetGossipState(9, 1);
}

// Releasing sets the cards' own slot numbers to -1 but leaves m_CardSlots alone, which is why a
// later call with false can restore them from the array.
void KryCharacter::SetAllSlotWidgets(bool release) {
    for (u32 slot = 0; slot < kCardSlots; ++slot)
        if (IKryCard* card = KryAsCard(m_CardSlots[slot].Get())) card->SetSlot(release ? -1 : s8(slot));
}

void KryCharacter::AttachCardSlots(bool detach) { SetAllSlotWidgets(detach); }

// Compares objects in the slot array and does not ask the card for its number, so the answer holds
// even while SetAllSlotWidgets has released the numbers.
s32 KryCharacter::FindCardSlot(const IKryCard* card) const {
    if (!card) return -1;
    for (u32 slot = 0; slot < kCardSlots; ++slot)
        if (m_CardSlots[slot].Get() == const_cast<IKryCard*>(card)->GetCardObject()) return s32(slot);
    return -1;
}

void KryCharacter::SetSlotCooling(s32 slot, bool set) {
    if (slot < 0 || slot >= s32(kCardSlots)) return;
    // Slot bits start at bit 1: slot 0 uses value 2 and slot 9 uses 1024. DisableRandomSlotCard
    // uses the same bits and must agree with this.
    const u16 bit = u16(1u << (slot + 1));
    if (set) {
        m_BlockedSlots |= bit;
        return;
    }
    // Clearing also plays the ready sound, whether or not the bit was set before.
    m_BlockedSlots &= u16(~bit);
    if (auto play = KryGetCharacterHooks().m_PlaySound) play("sound_kry\\crd_ready.ogg", 1.0f, 1.0f);
}

// --- the special attack --------------------------------------------------------------------------

bool KryCharacter::IsAttackChoiceAvailable(u8 choice) const {
    // The range test also covers the value 6, "no choice", and protects both arrays.
    if (choice >= 6 || !m_AttackChoiceEnabled[choice]) return false;
    // The card must sit in the bar: an unslotted card's attacks are not fired.
    const IKryCard* card = GetCardById(kAttackCardIds[choice]);
    return card && card->IsReady();
}

// Takes the first available choice in table order: 0 to 3 for a rogue, 4 to 5 otherwise.
IKryCard* KryCharacter::SelectAttackCard(bool rogue) {
    const u8 first = rogue ? 0 : 4, last = rogue ? 3 : 5;
    // Set before the search, so that finding nothing leaves "no choice" behind.
    m_AttackChoice = 6;
    for (u8 choice = first; choice <= last; ++choice)
        if (IsAttackChoiceAvailable(choice)) {
            m_AttackChoice = choice;
            return GetCardById(kAttackCardIds[choice]);
        }
    return nullptr;
}

// A change to a card other than the selected one leaves the player's choice alone.
void KryCharacter::ReselectAttackCardIfCurrent(u8 choice) {
    if (choice == m_AttackChoice) SelectAttackCard(m_Class == 1);
}

namespace {

void StepAttackChoice(KryCharacter& c, s32 step) {
    // With nothing selected there is no place to step from, and classes other than 1 and 2 have no
    // attack choices.
    if (c.m_AttackChoice >= 6 || (c.m_Class != 1 && c.m_Class != 2)) return;
    const s32 first = c.m_Class == 1 ? 0 : 4, count = c.m_Class == 1 ? 4 : 2;
    const s32 start = s32(c.m_AttackChoice) - first;
    if (start < 0 || start >= count) return;
    // Tries each other choice of the class once. If none is available, the current one stays.
    for (s32 n = 1; n < count; ++n) {
        // The remainder of a negative number is negative in C++, hence the added count. For class
        // 1, stepping back from choice 0 gives -1, then 3, the last of the four.
        const s32 choice = first + ((start + step * n) % count + count) % count;
        if (c.IsAttackChoiceAvailable(u8(choice))) {
            c.m_AttackChoice = u8(std::min(choice, 6));
            return;
        }
    }
}

}  // namespace

void KryCharacter::NextAttackCard() { StepAttackChoice(*this, 1); }
void KryCharacter::PrevAttackCard() { StepAttackChoice(*this, -1); }

// --- counts -------------------------------------------------------------------------------------

u32 KryCharacter::CountCardsByLevel(u8 minLevel, u8 maxLevel) const {
    u32 n = 0;
    for (u32 i = 0; i < GetCardCount(); ++i) {
        const u8 level = GetCurrentVariantLevel(GetCard(i));
        n += level >= minLevel && level <= maxLevel;
    }
    return n;
}

// Trusts the slot number on the card, so cards released by SetAllSlotWidgets are not counted
// although m_CardSlots still holds them.
u32 KryCharacter::CountSlottedCards() const {
    u32 n = 0;
    for (u32 i = 0; i < GetCardCount(); ++i)
        if (const IKryCard* card = GetCard(i); card && card->GetSlot() >= 0) ++n;
    return n;
}

// Counts variants, not cards: a card with variants of levels 2 and 4 adds two to a count from 2 to
// 4. Both bounds are included, and a negative kind accepts every kind.
u32 KryCharacter::CountCards(u8 minLevel, u8 maxLevel, s32 kind) const {
    u32 n = 0;
    for (u32 i = 0; i < GetCardCount(); ++i) {
        const IKryCard* card = GetCard(i);
        for (u32 v = 0; v < card->GetVariantCount(); ++v) {
            const KryCardVariantInfo info = card->GetVariantInfo(v);
            n += info.m_Level >= minLevel && info.m_Level <= maxLevel && (kind < 0 || info.m_Kind == kind);
        }
    }
    return n;
}

void KryCharacter::RefreshUnidentifiedCounts() {
    // Level 1 stands for a variant not yet identified; index 0 keeps the magic ones and index 1
    // the legends.
    const u16 legendary = u16(CountCards(1, 1, 2)), magic = u16(CountCards(1, 1, 1));
    const bool changed = legendary != m_UnidentifiedCounts[1] || magic != m_UnidentifiedCounts[0];
    m_UnidentifiedCounts[1] = legendary;
    m_UnidentifiedCounts[0] = magic;
    // The window is refreshed only when a number has really moved, so this can be called often.
    if (changed)
        if (auto refresh = KryGetCharacterHooks().m_CardsWindowChanged) refresh();
}

// Besides answering, this stores the result in m_OptionFlags[1], which HasUnseenMagic reads. It
// therefore has to run again after variants are added or marked seen.
bool KryCharacter::HasUnseenCard() {
    if (m_OptionFlags[0]) return m_OptionFlags[1] = true;
    bool unseen = false;
    for (u32 i = 0; i < GetCardCount() && !unseen; ++i) {
        const IKryCard* card = GetCard(i);
        const s32 current = card->GetCurrentVariantIndex();
        for (u32 v = 0; v < card->GetVariantCount() && !unseen; ++v) {
            // The current variant counts at any level but 0, the others only from 1 to 4. An
            // unseen variant of level 5 thus counts only while it is current.
            const KryCardVariantInfo info = card->GetVariantInfo(v);
            unseen = s32(v) == current ? info.m_Level != 0 && !info.m_Seen
                                       : info.m_Level >= 1 && info.m_Level <= 4 && !info.m_Seen;
        }
    }
    m_OptionFlags[1] = unseen;
    return unseen;
}

namespace {

bool HasUnseenOfKind(const KryCharacter& c, u8 kind) {
    for (u32 i = 0; i < c.GetCardCount(); ++i) {
        const IKryCard* card = c.GetCard(i);
        for (u32 v = 0; v < card->GetVariantCount(); ++v) {
            const KryCardVariantInfo info = card->GetVariantInfo(v);
            // The current variant is left out here, unlike in HasUnseenCard, and only level 1 is
            // considered.
            if (s32(v) != card->GetCurrentVariantIndex() && info.m_Level == 1 && !info.m_Seen && info.m_Kind == kind)
                return true;
        }
    }
    return false;
}

}  // namespace

// Relies on the flag from the last HasUnseenCard call, so it is true for any unseen card that call
// found, not just a magic one.
bool KryCharacter::HasUnseenMagic() const { return m_OptionFlags[1] || HasUnseenOfKind(*this, 1); }
bool KryCharacter::HasUnseenLegend() const { return HasUnseenOfKind(*this, 2); }

void KryCharacter::MarkLevelOneVariantsSeen(u8 kind) {
    for (u32 i = 0; i < GetCardCount(); ++i) {
        IKryCard* card = GetCard(i);
        for (u32 v = 0; v < card->GetVariantCount(); ++v) {
            const KryCardVariantInfo info = card->GetVariantInfo(v);
            if (info.m_Level == 1 && info.m_Kind == kind) card->SetVariantSeen(v, true);
        }
    }
    // Brings the stored flag up to date after the marks have changed.
    HasUnseenCard();
}

void KryCharacter::NotifyUpgrade(u32 kind, s32 count) {
    if (count < 1) count = 0;
    const KryCharacterHooks& hooks = KryGetCharacterHooks();
    const KryvaneGame* game = KryvaneGame::Get();
    // The comparison needs the old counter, so it comes before the new count is stored. Going from
    // 2 to 3 gives a notice; reporting 3 again does not. Kinds above 1 give none.
    if (kind <= 1 && m_SequenceFlags[0] && count > s32(m_UpgradeCounters[kind]) && hooks.m_UpgradeNotice &&
        !(game && game->m_SuppressNotifications))
        hooks.m_UpgradeNotice(kind);
    // The count is capped at 65535 so that it fits the counter; kinds of 5 and more have none.
    if (kind < 5) m_UpgradeCounters[kind] = u16(std::min(count, 0xFFFF));
    if (hooks.m_CardsWindowChanged) hooks.m_CardsWindowChanged();
    // A list too short to hold gossip 10 is treated like state 0, and the size test keeps the read
    // inside the list.
    if (count >= 1 && (m_GossipStates.size() <= 10 || m_GossipStates[10] == 0)) SetGossipState(10, 1);
}

void KryCharacter::NotifyCardDiscovered(s32 count) {
    const u16 value = u16(count);
    const KryCharacterHooks& hooks = KryGetCharacterHooks();
    // Compared before the new value is stored, so the same number reported twice gives one notice.
    if (value > m_DiscoveredCards && m_SequenceFlags[1] && hooks.m_DiscoveryNotice) hooks.m_DiscoveryNotice();
    m_DiscoveredCards = value;
}

// --- draws --------------------------------------------------------------------------------------

Vek::Object* KryCharacter::GrantLegend(Vek::RandomEngine& rng) {
    // Draws evenly among the cards that still have a legend to give and adds one at level 1, not
    // yet identified. Null when no card qualifies.
    bool anyLegend = false;
    std::vector<IKryCard*> candidates;
    for (u32 i = 0; i < GetCardCount(); ++i) {
        IKryCard* card = GetCard(i);
        for (u32 v = 0; v < card->GetVariantCount(); ++v) anyLegend = anyLegend || card->GetVariantInfo(v).m_Kind == 2;
        if (card->CountAvailableLegends() > 0) candidates.push_back(card);
    }
    // Until the hero owns a legend, the blocked card is struck from the list, so it cannot be the
    // first one granted.
    if (!anyLegend)
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [](IKryCard* c) { return c->GetCardId() == kFirstLegendBlockedCard; }),
                         candidates.end());
    if (candidates.empty()) {
        Root::Get()->Log(Vek::kLogInfo, "Logic error while creating legend!");
        return nullptr;
    }
    RaiseGossip(8);
    // The list is not empty here, which the remainder needs. The card is drawn before its variant,
    // and swapping the two would change the results for a given engine state.
    IKryCard* card = candidates[rng.Next() % candidates.size()];
    Vek::Object* variant = card->CreateRandomVariant(2, 1, rng);
    // The new variant may be unseen, so the stored flag is worked out again.
    HasUnseenCard();
    return variant;
}

Vek::Object* KryCharacter::GrantMagic(Vek::RandomEngine& rng) {
    std::vector<IKryCard*> candidates;
    for (u32 i = 0; i < GetCardCount(); ++i)
        if (GetCard(i)->CountVariantCandidates(1) > 0) candidates.push_back(GetCard(i));
    if (candidates.empty()) {
        Root::Get()->Log(Vek::kLogInfo, "Logic error while creating Magic!");
        return nullptr;
    }
    RaiseGossip(8);
    IKryCard* card = candidates[rng.Next() % candidates.size()];
    const f32 x = Vek::WordToUnit(rng.Next());
    // A draw of 0.9 gives level 3, 0.6 gives level 2 and 0.3 gives level 1, roughly 20, 30 and 50
    // percent of an even spread from 0 to 1.
    const u8 level = x > 0.8f ? 3 : x > 0.5f ? 2 : 1;
    Vek::Object* variant = card->CreateRandomVariant(1, level, rng);
    HasUnseenCard();
    return variant;
}

IKryCard* KryCharacter::PickRandomCardDrop(Vek::RandomEngine& rng) const {
    u32 level = m_Level;
    // With four or more variants of level 2 to 4 the hero may also find cards above the own level,
    // by the margin set in the game data.
    if (CountCards(2, 4, -1) >= 4) level += u32(std::max(0, KryGameData::GlobalInt("drop_card_level_diff")));
    // The second list is the fallback: the missing cards that share the lowest required level,
    // used when none is within reach.
    std::vector<IKryCard*> candidates, lowest;
    u32 lowestLevel = 100;
    for (u32 i = 0; i < GetCardCount(); ++i) {
        IKryCard* card = GetCard(i);
        if (!NotFound(card)) continue;
        const u32 required = GetRequiredLevel(card);
        if (required <= level) candidates.push_back(card);
        // A new minimum empties the list, and the test below then adds the card itself, since its
        // level now equals the minimum.
        if (required < lowestLevel) {
            lowestLevel = required;
            lowest.clear();
        }
        if (required == lowestLevel) lowest.push_back(card);
    }
    if (!candidates.empty()) {
        IKryCard* pick = candidates[rng.Next() % candidates.size()];
        // A card more than one level above the hero is drawn again once, and the second result
        // stands. If one candidate in four is that high, its chance falls from 1 in 4 to 1 in 16.
        if (GetRequiredLevel(pick) > u32(m_Level) + 1) pick = candidates[rng.Next() % candidates.size()];
        return pick;
    }
    if (lowest.empty()) return nullptr;
    // A single card is taken without a draw, so the engine does not advance in that case.
    return lowest[lowest.size() >= 2 ? rng.Next() % lowest.size() : 0];
}

// Picks among the cards not found yet and leans towards the favoured ones until the hero holds one
// of them above level 1.
IKryCard* KryCharacter::PickRandomVariantCard(Vek::RandomEngine& rng) const {
    std::vector<IKryCard*> candidates;
    u32 identified = 0;
    bool favouredHeld = false;
    auto favoured = [](const IKryCard* c) {
        return std::find(std::begin(kFavouredCards), std::end(kFavouredCards), c->GetCardId()) !=
               std::end(kFavouredCards);
    };
    for (u32 i = 0; i < GetCardCount(); ++i) {
        IKryCard* card = GetCard(i);
        const u8 level = GetCurrentVariantLevel(card);
        if (HasCurrentVariant(card) && level >= 2 && level <= 4) ++identified;
        if (HasCurrentVariant(card) && level > 1 && favoured(card)) favouredHeld = true;
        if (NotFound(card)) candidates.push_back(card);
    }
    if (identified == 0)
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [](IKryCard* c) { return c->GetCardId() == kFirstLegendBlockedCard; }),
                         candidates.end());
    if (candidates.empty()) return nullptr;
    IKryCard* pick = candidates[rng.Next() % candidates.size()];
    // The redraw needs at least one identified card and is skipped when the first pick is already
    // favoured.
    if (!favouredHeld && identified > 0 && !favoured(pick)) {
        // The number of tries triples with each identified card: 3 for one, 9 for two. The loop's
        // cap of 100000 takes over from eleven on, and the test for 40 keeps the power within the
        // range of u64.
        const u64 tries = identified >= 40 ? ~u64(0) : u64(std::pow(3.0, f64(identified)));
        // The redraws use the shared engine, so the caller's engine advances by one draw here
        // however many tries are made.
        Vek::RandomEngine& shared = Vek::GetRandomEngine();
        for (u64 n = 0; n < tries && n < 100000; ++n) {
            // If no try hits a favoured card, the last one drawn is the result.
            pick = candidates[shared.Next() % candidates.size()];
            if (favoured(pick)) break;
        }
    }
    return pick;
}

u32 KryCharacter::CountVariantCandidates(s32 mode) const {
    u32 n = 0;
    for (u32 i = 0; i < GetCardCount(); ++i) {
        const IKryCard* card = GetCard(i);
        // Mode 1 adds up the candidates for the arguments 1, 2 and 3; any other mode counts the
        // legends still available.
        n += mode == 1
                 ? card->CountVariantCandidates(1) + card->CountVariantCandidates(2) + card->CountVariantCandidates(3)
                 : card->CountAvailableLegends();
    }
    return n;
}

bool KryCharacter::CanBuyNextCardSlot() const {
    if (m_OpenCardSlots >= kCardSlots) return false;
    char row[32];
    // The price row is named after the slot to be bought: with four slots open it is "slot_5". A
    // full bar has returned already, so no row past the last slot is asked for.
    std::snprintf(row, sizeof row, "slot_%u", u32(m_OpenCardSlots) + 1);
    return s64(m_Gold) >= s64(KryGameData::CostInt(row));
}

bool KryCharacter::CheckUpgradeCounters() const {
    u16 sum = 0;
    for (u16 c : m_UpgradeCounters) sum = u16(sum + c);
    // Needs a counter above zero and no variant left at level 0 to 3 on any card.
    return sum != 0 && CountCards(0, 3, -1) == 0;
}

bool KryCharacter::CanUpgradeCard(const IKryCard* card) const {
    if (!card || card->GetCardKind() != kKryItemCard || card->GetPreDeathSlot() != kNoSlot) return false;
    const KryCardVariantInfo v = CurrentVariant(card);
    // Level 1 is not yet identified and level 0 not found, so upgrading starts at level 2.
    if (!HasCurrentVariant(card) || v.m_Level <= 1) return false;
    const u8 id = card->GetCardId();
    if (m_Difficulty == 2 && (id == 0 || id == 1 || id == 10)) return false;
    // The same extra levels as in GetRequiredLevel, 3 for kind 1 and 5 for kind 2. A normal
    // variant is not held to the hero's level here.
    if (v.m_Kind == 1 && m_Level < u32(card->GetReq()) + 3) return false;
    if (v.m_Kind == 2 && m_Level < u32(card->GetReq()) + 5) return false;
    return true;
}

void KryCharacter::UpdateCards(VekTime dt) {
    KryvaneGame* game = KryvaneGame::Get();
    if (game) {
        // Effects and passive bonuses start blank on each update, so contributions do not pile up
        // from one update to the next.
        game->m_CardEffects = KryRunCardEffects();
        game->m_PassiveBonus.Clear();
    }
    // A card may leave the collection while it runs: the walk holds them.
    std::vector<Vek::RefPtr<Vek::Object>> cards;
    cards.reserve(GetCardCount());
    for (u32 i = 0; i < GetCardCount(); ++i) cards.emplace_back(GetCard(i)->GetCardObject());
    // A pass of its own over all cards before any card updates, so the limits taken below see
    // every card's parameters.
    for (const Vek::RefPtr<Vek::Object>& c : cards) KryAsCard(c.Get())->NotifyParams(dt);
    // The maximum may have dropped since the last update, so mana and hit points are cut to it
    // before the cards act.
    m_Mana = std::min(m_Mana, GetEffectiveMaxMana());
    m_HitPoints = std::min(m_HitPoints, GetEffectiveMaxHitPoints());
    for (const Vek::RefPtr<Vek::Object>& c : cards) KryAsCard(c.Get())->UpdateCard(dt);
    // Comes last, because an update can change which cards sit in the slots or are blocked from
    // mana.
    RecomputeReservedMana();
}

void KryCharacter::RecomputeReservedMana() {
    u32 sum = 0;
    for (const Vek::RefPtr<Vek::Object>& slot : m_CardSlots) {
        const IKryCard* card = KryAsCard(slot.Get());
        // Only artifact cards lying in a slot reserve mana, and a blocked one gives its share
        // back.
        if (card && card->GetCardKind() == kKryArtifactCard && !card->IsManaBlocked()) sum += card->GetManaCost();
    }
    m_ReservedMana = u16(std::min<u32>(sum, 0xFFFF));
}

void KryCharacter::ClearBossBlocked() {
    for (u32 i = 0; i < GetCardCount(); ++i) GetCard(i)->SetBossBlocked(false);
}

u32 KryCharacter::CountBossBlocked() const {
    u32 n = 0;
    for (u32 i = 0; i < GetCardCount(); ++i) n += GetCard(i)->IsBossBlocked();
    return n;
}

void KryCharacter::ClearImposed() {
    for (u32 i = 0; i < GetCardCount(); ++i) GetCard(i)->SetImposed(false);
}

// --- prices and the identify reward ------------------------------------------------------------

u32 KryCharacter::CountAffordableVariantUpgrades() const {
    KryvaneGame* game = KryvaneGame::Get();
    u32 n = 0;
    for (u32 i = 0; i < GetCardCount(); ++i) {
        const IKryCard* card = GetCard(i);
        const KryCardVariantInfo v = CurrentVariant(card);
        // Cards without a current variant, or with one not yet identified, have no upgrade to
        // price.
        if (!HasCurrentVariant(card) || v.m_Level <= 1 || !card->CanUpgrade()) continue;
        const s32 cost = game ? game->GetCardUpgradeCost(v.m_Kind, v.m_Level) : 0;
        n += s64(m_Gold) >= s64(cost);
    }
    return n;
}

// Returns how many upgrades the gold covers one at a time, not together, and sets upgradable to
// the number possible regardless of gold.
u32 KryCharacter::CountAffordableLevelUpgrades(u32& upgradable) const {
    upgradable = 0;
    u32 affordable = 0;
    for (u32 i = 0; i < GetCardCount(); ++i) {
        const IKryCard* card = GetCard(i);
        // A card already at its charge cap is left out of both counts.
        if (!CanUpgradeCard(card) || card->GetCharges() >= card->GetChargeCap()) continue;
        ++upgradable;
        affordable += m_Gold >= card->GetChargeCost();
    }
    return affordable;
}

s32 KryCharacter::GetIdentifyCost() const {
    KryvaneGame* game = KryvaneGame::Get();
    // Discovered cards waiting count like magic variants when the price is chosen.
    const bool pending = m_DiscoveredCards > 0;
    if (m_UnidentifiedCounts[0] == 0 && m_UnidentifiedCounts[1] == 0 && !pending) return 0;
    if (!game) return 0;
    // The argument is true only when legends alone are waiting.
    return game->GetIdentifyCost(!(m_UnidentifiedCounts[0] > 0 || pending));
}

// A counter makes kind 4 more certain the longer it stays away. With a frequency of 10, values
// below 10 give a scroll kind, 10 to 15 toss a coin, and 16 or more give kind 4 for sure.
u8 KryCharacter::PickIdentifyRewardKind() {
    KryvaneGame* game = KryvaneGame::Get();
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    const s32 f = KryGameData::GlobalInt("runic_lvl3_card_freq");
    s32 r = m_RunicLevel3Counter;
    u8 kind;
    auto scrollKind = [&] { return u8(game ? game->PickScrollDropKind(rng, true) : 0); };
    if (r < f) {
        ++r;
        kind = scrollKind();
    } else if (f64(r) > 1.5 * f) {
        // The frequency is taken off instead of starting from zero, so the excess carries over: 16
        // becomes 6.
        r -= f;
        kind = 4;
    } else if (rng.NextBelow(2) == 0) {
        r -= f;
        kind = 4;
    } else {
        ++r;
        kind = scrollKind();
    }
    // The counter is kept in one byte, so the value is held to 0 to 255 before it is stored.
    m_RunicLevel3Counter = u8(std::clamp(r, 0, 255));
    return kind;
}

IKryCard* KryCharacter::DisableRandomSlotCard() {
    // Only slots that hold a card and are not blocked already take part, so each success blocks
    // one more slot. Null when there is none.
    std::vector<u32> candidates;
    for (u32 slot = 0; slot < kCardSlots; ++slot)
        if (m_CardSlots[slot] && !(m_BlockedSlots & (1u << (slot + 1)))) candidates.push_back(slot);
    if (candidates.empty()) return nullptr;
    const u32 slot = candidates[Vek::GetRandomEngine().Next() % candidates.size()];
    // The card is tilted in its slot.
    m_BlockedSlots |= u16(1u << (slot + 1));
    return KryAsCard(m_CardSlots[slot].Get());
}
