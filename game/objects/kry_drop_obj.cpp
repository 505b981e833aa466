#include "game/objects/kry_drop_obj.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"

#include <algorithm>
#include <cmath>
#include <string>

VEK_IMPLEMENT_CLASS(KryDropObj, "KryDropObj", Vek::ClassSpec<KryDropObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryDropObj, KryDropObj::kPoolChunk>& DropPool() {
    static Vek::Allocator<KryDropObj, KryDropObj::kPoolChunk> pool;
    return pool;
}

// Sprites of the kinds 9 to 19 (0 where the kind takes its own).
constexpr u16 kOtherSprites[] = {149, 151, 153, 147, 119, 117, 141, 0, 528, 530, 129};

KryCharacter* CurrentCharacter() { return KryvaneGame::Exists() ? KryvaneGame::Get()->m_CurrentCharacter : nullptr; }

}  // namespace

KryDropObj::KryDropObj() = default;

void* KryDropObj::operator new(size_t) { return DropPool().Allocate(); }

void KryDropObj::operator delete(void* p) { DropPool().Free(p); }

u16 KryDropObj::LargestGoldPile() {
    const u16 p = KryvaneGame::Exists() ? KryvaneGame::Get()->m_MaxGoldPile : 0;
    return p ? p : 100;
}

u16 KryDropObj::ChaliceGold() {
    const u16 c = KryvaneGame::Exists() ? KryvaneGame::Get()->m_LargeGoldPile : 0;
    return c ? c : 500;
}

void KryDropObj::Prepare() {
    m_Radius = 5.0f;
    m_Flags = kDropFlags;
    m_Appear = 0;
}

VekString KryDropObj::GetPickUpText() const {
    const bool card = m_Kind == kCard || m_Kind == kCardCharge || m_Kind == 18 || m_Kind == kLegendaryCard;
    const char* key = card ? "pick_up_card" : m_Kind == kGoldCoin ? "pick_up_crap" : "pick_up_gold";
    return Vek::Root::Get()->GetString(key);
}

void KryDropObj::SetGoldAmount(u16 amount) {
    Prepare();
    m_Value = amount;
    if (amount == 1) {
        m_Kind = kGoldCoin;
        m_Sprite = 121;
        return;
    }
    const u16 p = LargestGoldPile(), c = ChaliceGold();
    const u16 t1 = u16(f32(p) * 0.1f), t2 = u16(f32(p) * 0.4f), t3 = u16(f32(p) * 0.70000005f);
    if (amount < t1) Vek::Log(Vek::kLogWarning, "KryDropObj::SetGoldAmount - too small gold amount (%d)", amount);
    const u32 draw = Vek::GetRandomEngine().Next();
    if (amount < t2) {
        m_Kind = 1;
        m_Sprite = (draw & 1) ? 87 : 85;
    } else if (amount < t3) {
        m_Kind = 2;
        m_Sprite = u16(89 + 2 * (draw % 3));
    } else if (amount < p) {
        m_Kind = kGoldLarge;
        m_Sprite = 95;
    } else if (amount < c) {
        Vek::Log(Vek::kLogWarning, "KryDropObj::SetGoldAmount - chalice gold not enough (%d)", amount);
        m_Value = p;
        m_Kind = kGoldLarge;
        m_Sprite = 95;
    } else {
        const bool large = u32(amount) >= 2u * c;
        m_Kind = large ? kChaliceLarge : kChalice;
        m_Sprite = large ? 115 : 113;
        if (amount % 250) {
            Vek::Log(Vek::kLogWarning, "KryDropObj::SetGoldAmount - chalice gold not divisible by 250 (%d)", amount);
            m_Value = u16(amount - amount % 250);
        }
    }
}

void KryDropObj::InitCardDrop(Vek::Object* card, bool charge) {
    Prepare();
    m_Card = card;
    m_Value = 0;
    IKryCard* c = KryAsCard(card);
    if (charge) {
        m_Kind = kCardCharge;
        m_Sprite = 0;
        if (c && KryvaneGame::Exists())
            if (Vek::DataMatrix* cards = KryvaneGame::Get()->m_CardsTable.Get()) {
                const std::string row = std::to_string(c->GetCardId());
                if (cards->GetRow(row, true) >= 0) m_Sprite = u16(cards->GetIntByLabel(row, "DSpr"));
            }
        return;
    }
    m_Kind = kCard;
    const s32 variant = c ? c->GetCurrentVariantIndex() : -1;
    if (variant >= 0 && c->GetVariantInfo(u32(variant)).m_Kind != 0)
        m_Sprite = 129;
    else
        m_Sprite = u16(123 + 2 * (c ? u32(c->GetCardKind()) : 0));
}

void KryDropObj::InitOtherType(u8 type) {
    Prepare();
    m_Kind = type;
    if (type == kCardUpgrade) {
        m_Sprite = 131;
        m_Value = 0;
    } else if (type >= 9 && type <= 19 && type != kStar) {
        m_Sprite = kOtherSprites[type - 9];
    } else {
        Vek::Log(Vek::kLogError, "KryDropObj::InitOtherType - bad type (%d)", type);
    }
}

void KryDropObj::PickUp(KryDungeonBase* dungeon, bool) {
    if (m_PickedUp) return;
    m_PickedUp = true;
    if (dungeon) dungeon->PlayRandomSoundOfType(m_Kind == kGoldCoin ? 55 : 71, 0, m_X, m_Y, 1.0f, 1.0f);
    if (m_Kind <= kChaliceLarge && m_Value) {
        if (KryCharacter* c = CurrentCharacter()) {
            c->m_Gold = KryCharacter::AddGoldSaturating(c->m_Gold, m_Value);
            c->m_CollectedTotalGold = KryCharacter::AddGoldSaturating(c->m_CollectedTotalGold, m_Value);
        }
        if (dungeon && m_Kind >= 1 && m_Kind <= 3) {
            static const char* const kCollect[] = {"effects\\gold_col1.vek", "effects\\gold_col2.vek",
                                                   "effects\\gold_col3.vek"};
            dungeon->AddFxOnPos(kCollect[m_Kind - 1], GetPos());
        }
    } else if (m_Kind == kCardCharge) {
        if (IKryCard* c = KryAsCard(m_Card.Get())) {
            const u32 cap = c->GetChargeCap();
            if (c->GetCharges() < cap) c->SetCharges(u8(std::min<u32>(c->GetCharges() + 1u, cap)));
        } else {
            Vek::Log(Vek::kLogError, "Bad card drop ptr");
        }
    }
    if (auto* level = Vek::VekCast<KryDungeon>(dungeon)) level->DecLevelClearCount();
    if (dungeon) dungeon->RemoveObject(this, 0);
}

void KryDropObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (m_Appear < 1.0f) {
        m_Appear += kAppearRate * f32(dt);
        if (m_Appear >= 1.0f) {
            m_Appear = 1.0f;
            m_Flags |= kDungObjHoverable;
        }
    }
    if (!dungeon) return;
    const bool near = dungeon->IsInActivationRange(this);
    m_Highlight = std::clamp(m_Highlight + (near ? 5.0f : -5.0f) * f32(dt), 0.0f, 1.0f);
    if (dungeon->m_CinematicMode || dungeon->GetHoveredInRangeObject() != this) return;
    KryDungeonGame& game = KryDungeonGame::Get();
    if (m_Kind <= kGoldLarge)
        PickUp(dungeon, false);
    else if (game.IsActionPressed(0) || game.IsActionPressed(2))
        PickUp(dungeon, true);
}

void KryDropObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (m_Appear <= 0 || !dungeon || !dungeon->m_DungeonTexture) return;
    Vek::Texture* tex = dungeon->m_DungeonTexture.Get();
    const f32 y = m_Y / dungeon->m_VerticalScale;
    f32 s = m_Appear;
    if (m_Kind == 2) s = std::min(m_Appear / 0.7f, 1.0f);
    if (m_Kind == 3) s = std::min(m_Appear / 0.6f, 1.0f);
    tex->DrawSprite(m_X, y, m_Sprite + 1u, 0, 2.0f, 2.0f, 0, Vek::Color(0, 0, 0, u8(128.0f * s)));
    const f32 lift = m_Appear < 1.0f ? (50.0f - 50.0f * m_Appear) + 50.0f * std::sin(3.14159265f * m_Appear) : 0.0f;
    const f32 u = 2.0f * m_Highlight;
    const f32 e = u < 1.0f ? u * u / 2.0f : -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
    const u8 g = u8(128 + s32(127.0f * e));
    tex->DrawSprite(m_X, y - lift, m_Sprite, 0, 1.0f, 1.0f, 0,
                    Vek::Color(g, g, g, u8(255.0f * std::min(m_Appear, 1.0f))));
}

bool KryDropObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) {
        const f32 dx = x - m_X, dy = y - m_Y;
        return dx * dx + dy * dy <= 20.0f * 20.0f;
    }
    return HitTestSprite(dungeon, boundsTest, pixelTest, tex, m_Sprite, 20, 1.0f, 1.0f, x, y);
}

bool KryDropObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    IKryCard* card = KryAsCard(m_Card.Get());
    s16 cardId = card ? s16(card->GetCardId()) : s16(-1);
    io.F32(m_Appear).U16(m_Value).U16(m_Sprite).U8(m_Kind).S16(cardId);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        m_Card = nullptr;
        KryCharacter* c = CurrentCharacter();
        if (c && cardId >= 0 && u32(cardId) < c->m_CardsById.size())
            if (IKryCard* card = c->m_CardsById[u32(cardId)]) m_Card = card->GetCardObject();
    }
    return true;
}
