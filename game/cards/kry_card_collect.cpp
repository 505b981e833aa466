/*
 * Flies a picture from a pick-up point to the lower bar and gives an item card one charge at the
 * end. KryFlyCardCharge puts the effect into the HUD layer; Update then moves it along a curve,
 * feeds the trail and removes it once the trail has drained. m_Done is the shared state: it marks
 * the charge as given, which stops the destructor giving it again, and hides the picture while the
 * trail fades.
 */
#include "game/cards/kry_card_collect.h"

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryCardDropCollectEffect, "KryCardDropCollectEffect",
                    Vek::ClassSpec<KryCardDropCollectEffect>().Base<Vek::AppObject>().Base<Vek::IPositionable>())

// --- the trail ------------------------------------------------------------------------------------

void KryCardTrail::AddPoint(f32 dt, bool append, f32 x, f32 y) {
    // The clock moves even without append, so the trail goes on draining after arrival. A skipped
    // near point does not refresh the last one, so a picture standing still loses its trail too.
    m_Clock += dt;
    if (append) {
        const bool near = !m_Points.empty() && std::hypot(x - m_Points.back().m_X, y - m_Points.back().m_Y) <= 1.0f;
        if (!near) m_Points.push_back({x, y, m_Clock});
    }
    while (!m_Points.empty() && m_Clock - m_Points.front().m_Time > m_Lifetime) m_Points.erase(m_Points.begin());
}

void KryCardTrail::Draw(Vek::Texture* texture, u32 sprite, f32 newWidth, f32 oldWidth, u32 colour) const {
    if (!texture || m_Points.size() < 2) return;
    for (const Point& p : m_Points) {
        const f32 age = std::clamp((m_Clock - p.m_Time) / m_Lifetime, 0.0f, 1.0f);
        // With widths 1.0 and 0.1, a point halfway through its lifetime is drawn at 0.55.
        const f32 w = newWidth + (oldWidth - newWidth) * age;
        texture->DrawSprite(p.m_X, p.m_Y, sprite, 0, w, w, 0, Vek::Color(colour));
    }
}

// --- the flight ---------------------------------------------------------------------------------

KryCardDropCollectEffect::KryCardDropCollectEffect(const VekString& name, s32 sprite, KryItemCard* card, f32 x, f32 y)
    : Vek::AppObject(name), m_Sprite(sprite), m_Card(card), m_Start{x, y}, m_Position{x, y} {
    if (Vek::TextureManager* textures = Vek::TextureManager::Get()) {
        Vek::Texture* t = textures->GetResource(VekString("textures\\dungeon.tex"), true);
        m_Texture = t;
        // m_Texture holds its own reference by now, so the one from GetResource is given back only
        // after the assignment.
        if (t) t->Release();
    }
    const KryCardHooks& hooks = KryGetCardHooks();
    const s32 slot = card ? card->m_Slot : -1;
    f32 tx = 0, ty = 0;
    // The branches are empty because the hooks write tx and ty themselves. A card outside slots 0
    // to 9 flies to the centre of the bar.
    if (slot >= 0 && slot <= 9 && hooks.m_GetSlotPosition && hooks.m_GetSlotPosition(slot, tx, ty)) {
    } else if (hooks.m_GetLowerBarCentre && hooks.m_GetLowerBarCentre(tx, ty)) {
    } else {
        tx = ty = 0;
    }
    m_Target = {tx, ty};
    s32 w = Vek::Root::Get() ? Vek::Root::Get()->GetScreenWidth() : 0;
    if (w <= 0) w = 1;
    m_Control.m_X = 0.15f * x + 0.85f * tx;
    // The control point lies 85% of the way to the target and is then lifted. From x 400 to 800 on
    // a screen 1600 wide the lift is 400 / 1600 * 300 + 480 = 555, before the random shift.
    m_Control.m_Y = 0.15f * y + 0.85f * ty - ((tx - x) / f32(w) * 300.0f + 480.0f);
    m_Control.m_X += Vek::RandFloat(-100.0f, 100.0f);
    m_Control.m_Y += Vek::RandFloat(-100.0f, 100.0f);
}

KryCardDropCollectEffect::~KryCardDropCollectEffect() {
    if (!m_Done) GiveCharge(m_Card.Get());
}

void KryCardDropCollectEffect::GiveCharge(KryItemCard* card) {
    if (!card) return;
    const u8 maximum = card->GetMaxCharges(nullptr);
    // The cap comes after the addition, so a card with 8 of 8 charges stays at 8.
    card->SetCharges(std::min<u8>(u8(card->m_Charges + 1), maximum));
}

f32 KryCardDropCollectEffect::ScaleAt(f32 t) {
    if (t <= 0.25f) return 1.0f + t;
    // The pieces meet at their ends; at 0.6 the scale is 1.25 - 0.35 * 0.25 / 0.7 = 1.125.
    if (t <= 0.95f) return 1.25f - (t - 0.25f) * 0.25f / 0.7f;
    return std::max(0.0f, 1.0f - (t - 0.95f) / 0.05f);
}

bool KryCardDropCollectEffect::Update(VekTime dt) {
    m_Progress += 1.5f * dt;
    if (m_Progress < 1.0f) {
        const f32 t = m_Progress, u = 1.0f - t;
        // A quadratic Bezier curve: at t 0.5 the start, control and target points weigh 0.25, 0.5
        // and 0.25.
        m_Position.m_X = u * u * m_Start.m_X + 2 * t * u * m_Control.m_X + t * t * m_Target.m_X;
        m_Position.m_Y = u * u * m_Start.m_Y + 2 * t * u * m_Control.m_Y + t * t * m_Target.m_Y;
    } else {
        m_Position = m_Target;
        if (!m_Done) {
            m_Done = true;
            GiveCharge(m_Card.Get());
        }
    }
    // From arrival on nothing is appended, so the trail falls below two points and the removal
    // below can happen.
    if (m_Progress >= 0.1f) m_Trail.AddPoint(dt, m_Progress < 1.0f, m_Position.m_X, m_Position.m_Y);
    if (m_Progress >= 0.75f) m_Late = true;
    if (m_Done && m_Trail.Size() < 2) RemoveFromParents();
    return true;
}

bool KryCardDropCollectEffect::Render(VekTime) {
    Vek::Texture* texture = m_Texture.Get();
    if (!texture) return true;
    m_Trail.Draw(texture, 16, 1.0f, 0.1f, 0x40808080u);
    if (!m_Done) {
        const f32 s = ScaleAt(m_Progress);
        texture->DrawSprite(m_Position.m_X, m_Position.m_Y, u32(m_Sprite), 0, s, s, 0, Vek::Color(0xFFFFFFFFu));
    }
    return true;
}

bool KryFlyCardCharge(KryItemCard* card, s32 sprite, f32 x, f32 y) {
    auto layer = KryGetGameHooks().m_HudLayer;
    Vek::AppObject* hud = layer ? layer() : nullptr;
    // This test has to come before the effect is made: its destructor gives the charge, and on
    // false the caller gives it as well.
    if (!card || !hud) return false;
    Vek::RefPtr<KryCardDropCollectEffect> effect(new KryCardDropCollectEffect("drop", sprite, card, x, y));
    hud->InsertObject(effect.Get(), VEK_GROUP_DEFAULT, 1);
    return true;
}
