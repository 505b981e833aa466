/*
 * Gathers the helpers that spell code calls for vector maths, sounds, monster searches, animation
 * copies, level records and card lookups. The searches by radius share one walk over the level's
 * grid, ForEachMonsterNear, which visits whole cells and leaves the exact distance test to its
 * caller, while the screen search goes through the level's own rectangle query. Found monsters are
 * appended to the caller's list, either as raw pointers for use at once or as weak handles that
 * can be kept. The card helpers accept a null card, so a failed lookup can be passed straight on
 * to them.
 */
#include "game/spells/kry_spell_kit.h"

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/class.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>
#include <cmath>

namespace KrySpellKit {

// The length test keeps a zero vector from being divided by zero. For (3, 4) the length is 5 and
// the result (0.6, 0.8).
Vek::Point2D_f32 Unit(f32 x, f32 y) {
    const f32 len = std::sqrt(x * x + y * y);
    return len > 0 ? Vek::Point2D_f32{x / len, y / len} : Vek::Point2D_f32{x, y};
}

// With a at a quarter turn, (1, 0) becomes (0, 1).
Vek::Point2D_f32 Rotate(Vek::Point2D_f32 v, f32 a) {
    const f32 c = std::cos(a), s = std::sin(a);
    return {v.m_X * c - v.m_Y * s, v.m_Y * c + v.m_X * s};
}

f32 DistSq(const KryDungObj* a, const KryDungObj* b) {
    const f32 dx = a->m_X - b->m_X, dy = a->m_Y - b->m_Y;
    return dx * dx + dy * dy;
}

// Both branches give 0.5 at t = 1, so the curve has no jump there; t = 2 gives 1. Beyond 2 the
// value falls again (t = 3 gives 0.5), so callers keep t in range.
f32 EaseInOut2(f32 t) { return t < 1.0f ? 0.5f * t * t : -0.5f * ((t - 1.0f) * (t - 3.0f) - 1.0f); }

// Here d is the progress minus 1 and runs from -1 to 0. At -1 the result is 0, at -0.5 about
// 1.088, past the goal, and at 0 exactly 1.
f32 BackOut(f32 d) { return d * d * (2.70158f * d + 1.70158f) + 1.0f; }

KryDungeon* Level(KryDungeonBase* dungeon) { return Vek::VekCast<KryDungeon>(dungeon); }

// The result is above zero even without a level, which lets DrawPadGlyph divide by it.
f32 VerticalScale(const KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

void PlayAt(KryDungeonBase* dungeon, const char* name, f32 x, f32 y, f32 volume, f32 pitch) {
    if (dungeon) dungeon->PlayDungSoundByName(name, 0.0f, x, y, volume, pitch);
}

void PlayCategoryAt(KryDungeonBase* dungeon, s32 category, f32 x, f32 y, f32 volume, f32 pitch) {
    if (!dungeon || dungeon->m_Sounds.empty()) return;
    // The category may yield an entry without a sound; nothing is played then.
    const KryDungSoundEntry entry = dungeon->GetRandomSound(category);
    if (entry.m_Sound) dungeon->PlayDungSound(entry.m_Sound.Get(), {x, y}, volume, pitch, 0.0f, entry.m_Priority);
}

// The list is not cleared, so several areas can be gathered into one; the result counts the finds
// of this call alone.
s32 CollectMonsterRefsInRect(KryDungeonBase* dungeon, std::vector<Vek::WeakPtr<KryDungObj>>& out, f32 x0, f32 y0,
                             f32 x1, f32 y1) {
    if (!dungeon) return 0;
    std::vector<KryDungObj*> found;
    dungeon->CollectMonstersInRect(x0, y0, x1, y1, &found);
    for (KryDungObj* o : found) out.emplace_back(o);
    return s32(found.size());
}

void CollectScreenMonsters(KryDungeonBase* dungeon, f32 x, f32 y, std::vector<Vek::WeakPtr<KryDungObj>>& out) {
    // Only the height follows the level's scale: at a scale of 2 the area reaches 1090 up and down
    // but still 810 to each side.
    const f32 h = kScreenHalfHeight * VerticalScale(dungeon);
    CollectMonsterRefsInRect(dungeon, out, x - kScreenHalfWidth, y - h, x + kScreenHalfWidth, y + h);
}

namespace {

// Calls fn with every monster of the grid cells within reach of the point.
template <class F>
void ForEachMonsterNear(KryDungeonBase* dungeon, f32 x, f32 y, f32 reach, F&& fn) {
    if (!dungeon || !dungeon->HasGrid()) return;
    // The square of cells covers more than the circle of the reach, so fn gets monsters beyond it
    // as well and must test the offsets it is given.
    const s32 x0 = dungeon->CellXOf(x - reach), x1 = dungeon->CellXOf(x + reach);
    const s32 y0 = dungeon->CellYOf(y - reach), y1 = dungeon->CellYOf(y + reach);
    // The link to the next object is read after fn returns, so fn must not move or remove the
    // object it is given; collect first and act afterwards.
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = dungeon->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next)
                if (KryAs<KryIMonster>(o)) fn(o, o->m_X - x, o->m_Y - y);
}

}  // namespace

KryDungObj* FindNearestMonster(KryDungeonBase* dungeon, f32 x, f32 y, f32 radius) {
    const f32 reach = radius + 100.0f;
    KryDungObj* best = nullptr;
    // The extra 1 lets a monster at exactly the reach pass the strict comparison below. For a
    // radius of 200 the reach is 300 and the start value 90001. Of two monsters equally near, the
    // first one visited stays.
    f32 bestD = reach * reach + 1.0f;
    ForEachMonsterNear(dungeon, x, y, reach, [&](KryDungObj* o, f32 dx, f32 dy) {
        const f32 d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = o;
        }
    });
    return best;
}

s32 CollectMonstersInRadius(KryDungeonBase* dungeon, f32 radius, std::vector<KryDungObj*>& out, f32 x, f32 y) {
    s32 n = 0;
    ForEachMonsterNear(dungeon, x, y, radius, [&](KryDungObj* o, f32 dx, f32 dy) {
        // The offsets are compared squared, which saves a root; a monster exactly on the radius is
        // still taken.
        if ((o->m_Flags & kDungObjNeverTarget) || dx * dx + dy * dy > radius * radius) return;
        out.push_back(o);
        ++n;
    });
    return n;
}

s32 CollectMonstersTouchingCircle(KryDungeonBase* dungeon, f32 r, std::vector<KryDungObj*>& out, f32 x, f32 y) {
    s32 n = 0;
    // The walk finds monsters by the cell they are listed in, so it is widened by 200 to meet
    // large ones whose centre lies outside r. With r = 40 and a monster's radius of 30 the centres
    // may be up to 50 apart.
    ForEachMonsterNear(dungeon, x, y, r + 200.0f, [&](KryDungObj* o, f32 dx, f32 dy) {
        if ((o->m_Flags & kDungObjNeverTarget) || o->m_Radius * o->m_Radius + r * r < dx * dx + dy * dy) return;
        out.push_back(o);
        ++n;
    });
    return n;
}

KryShockwave2Obj* AddRing(KryDungeonBase* dungeon, u8 kind, u8 sizeIndex, u32 ringFlags, u8 damage, u8 side, f32 delay,
                          f32 x, f32 y) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj);
    ring->Setup(dungeon, kind, sizeIndex, ringFlags, damage, side, delay, 0, 0, -1.0f, x, y);
    // The local reference ends with this function, so the returned pointer lives on the level's
    // reference. When the level refuses the ring, null is returned instead of a pointer to a freed
    // object.
    return dungeon->AddObject(ring.Get(), false) ? ring.Get() : nullptr;
}

void HopObject(KryDungObj* obj, f32 height, f32 duration) {
    auto* visual = dynamic_cast<KryVisualBaseObj*>(obj);
    if (visual && visual->m_HierInst) visual->m_HierInst->InsertMover(new KryJumpMover(height, duration, true));
}

void DrawPadGlyph(KryDungeonBase* dungeon, u32 action, f32 x, f32 y) {
    auto sprite = KryGetGameHooks().m_GetPadIconSprite;
    // Without the hook the index is 0, and an index of 0 or less means there is no glyph to draw.
    const s32 index = sprite ? sprite(action) : 0;
    if (!dungeon || index <= 0 || !dungeon->m_GuiTexture) return;
    // The world y is brought back to unscaled units for drawing: y = 300 at a scale of 1.5 is
    // drawn at 200.
    dungeon->m_GuiTexture->DrawSprite(x, y / VerticalScale(dungeon), u32(index), 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
}

namespace {

// Writes and reads an instance's state in memory.
class MemorySerializator : public Vek::ObjectSerializator {
public:
    explicit MemorySerializator(Vek::VectorFile* file) : m_File(file) {}
    // Children and object pointers are not carried over; the plain bytes and strings are what
    // passes through the memory file.
    void AddChild(Vek::Object*, VekGroup) override {}
    void ResetChildren() override {}
    bool IsLoading() override { return m_Loading; }
    u8 GetVersion() override { return 1; }
    Vek::File* GetStream() override { return m_File; }
    u32 SerializeBytes(void* buffer, u32 count) override {
        return u32(m_Loading ? m_File->Read(buffer, count) : m_File->Write(buffer, count));
    }
    bool SerializeString(VekString& text) override {
        return m_Loading ? m_File->ReadString(text) : m_File->WriteString(text);
    }
    u32 WriteU32(Vek::Object*) override { return 0; }
    bool SerializeObjectPointer(void**, const Vek::Class*) override { return false; }

    Vek::VectorFile* m_File;
    // Turns the same object from writing to reading, so both passes of CopyInstance go through one
    // file and one context.
    bool m_Loading = false;
};

}  // namespace

Vek::HierHierarchyInstance* CopyInstance(Vek::HierHierarchyInstance* source) {
    Vek::HierHierarchy* hierarchy = source ? source->GetHierarchy() : nullptr;
    if (!hierarchy) return nullptr;
    Vek::HierHierarchyInstance* copy = hierarchy->CreateInstance();
    if (!copy) return nullptr;
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    MemorySerializator ser(file.Get());
    Vek::HierSerializeContext ctx{&ser, 6};
    // The source is written first, then the file is rewound, since reading would otherwise begin
    // behind the last byte written. If the writing fails, the copy is still returned, in the state
    // it was created in.
    if (source->Serialize(ctx)) {
        file->m_Position = 0;
        ser.m_Loading = true;
        copy->Serialize(ctx);
    }
    return copy;
}

bool SerializeRef(KryDungeonBase* dungeon, Vek::ObjectSerializator* ser, Vek::WeakPtr<KryDungObj>& ref) {
    if (dungeon) return dungeon->SerializeObjectRef(&ref, ser);
    // A zero takes the reference's place so that the fields after it keep their position in the
    // record. The ref itself is left as it was.
    u32 none = 0;
    return ser->Serialize32(&none, 1) == 1;
}

bool SerializeRefList(KryDungeonBase* dungeon, Vek::BlockIO& io, std::vector<Vek::WeakPtr<KryDungObj>>& list) {
    u32 n = u32(list.size());
    // The count is checked against the rest of the record before the list is sized, at 4 bytes a
    // reference: a count of 1000 needs 4000 bytes. A damaged count therefore fails here and does
    // not cause a huge allocation.
    if (!io.U32(n).Ok() || !io.Fits(n, 4)) return false;
    // The list has its final size before the loop because the level is given the address of each
    // element and resolves it later. It must not grow or shrink until the level has been read.
    if (io.Loading()) {
        list.clear();
        list.resize(n);
    }
    for (Vek::WeakPtr<KryDungObj>& ref : list)
        if (!SerializeRef(dungeon, io.Serializator(), ref)) return false;
    return true;
}

u8 RecordVersion(const KryDungeonBase* dungeon) {
    return dungeon ? dungeon->m_RecordVersion : KryDungeonBase::kRecordVersion;
}

KryCharacter* Character() { return KryHero::Character(); }

IKryCard* CardOfClass(u32 id, const char* className) {
    KryCharacter* ch = Character();
    IKryCard* card = ch ? ch->GetCardById(id) : nullptr;
    // Without a class name the card is returned unchecked. A name that no registered class bears
    // gives null further down, as a card of another class does.
    if (!card || !className) return card;
    Vek::Object* obj = card->GetCardObject();
    const Vek::Class* cls = Vek::Class::FindClassQuietly(className);
    return obj && cls && obj->GetClass()->IsKindOf(cls) ? card : nullptr;
}

bool Counts(const IKryCard* card) { return card && card->GetSlot() >= 0 && !card->IsDisabled(); }

u8 VariantState(const IKryCard* card) {
    if (!card) return 0;
    const s32 v = card->GetCurrentVariantIndex();
    // A negative index means no current variant and must not reach the unsigned lookup. The 0
    // returned for it cannot be told from a variant whose level is 0.
    return v < 0 ? 0 : card->GetVariantInfo(u32(v)).m_Level;
}

bool HasParam(const IKryCard* card, u32 kind) { return card && card->FindVariantParam(kind) >= 0; }

f32 CardCell(u32 id, const char* column) { return KryHero::CardCell(id, column); }

u8 OpenGameTier() {
    KryCharacter* ch = Character();
    KryFlexiGame* game = ch ? ch->GetOpenGame() : nullptr;
    return game ? game->m_FreeplayLevel : 0;
}

s32 DrawFireTicks() {
    const s32 lo = s32(KryHero::DungeonGlobal("fire_ticks_min")), hi = s32(KryHero::DungeonGlobal("fire_ticks_max"));
    // The lower limit of 1 prevents a modulo by zero when the maximum is below the minimum; the
    // result is then the minimum. With 3 and 6 the span is 4 and the draw gives 3 to 6.
    const u32 span = u32(std::max(hi - lo + 1, 1));
    return lo + s32(Vek::GetRandomEngine().Next() % span);
}

f32 SkillCell(const char* row, const char* column) {
    KryvaneGame* game = KryvaneGame::Get();
    Vek::DataMatrix* table = game ? game->m_SkillsTable.Get() : nullptr;
    // The row is tested before the cell is read, so an unknown skill gives 0 here.
    if (!table || table->GetRow(row, true) < 0) return 0.0f;
    return table->GetFloatByLabel(row, column);
}

}  // namespace KrySpellKit
