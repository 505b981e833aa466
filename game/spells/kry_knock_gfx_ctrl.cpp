/*
 * Keeps a particle effect on the hero and ties its life to one of the character's cards. Update
 * polls the card: while it is active, Run creates or revives the effect; afterwards the effect is
 * marked finished and the controller removes itself once the linger time is over and no particles
 * are left. The object's own y carries an offset that Render takes out again, so the offset
 * changes its place in the dungeon but not where the particles are drawn.
 */
#include "game/spells/kry_knock_gfx_ctrl.h"

#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/spells/kry_spell_kit.h"

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryKnockGFXCtrl, "KryKnockGFXCtrl",
                    Vek::ClassSpec<KryKnockGFXCtrl>().UnnamedOnly().Base<KryDungObj>())

KryKnockGFXCtrl::KryKnockGFXCtrl(f32 offsetY, const VekString& effect, s32 cardNumber)
    : m_EffectName(effect), m_OffsetY(offsetY), m_CardNumber(cardNumber) {
    m_Flags = 0x948;
    m_Radius = 20.0f;
}

KryKnockGFXCtrl::~KryKnockGFXCtrl() = default;

// The offset is left out here; the first Update with the controller in the grid adds it. An object
// that is not a KryPlayerObj leaves nothing followed.
void KryKnockGFXCtrl::SetFollowPlayer(KryDungObj* obj) {
    m_Followed.Reset(Vek::VekCast<KryPlayerObj>(obj));
    if (KryDungObj* f = m_Followed.Get()) {
        const Vek::Point2D_f32 p = f->GetRenderPos();
        SetPos(p.m_X, p.m_Y);
    }
}

bool KryKnockGFXCtrl::ExistsForCard(s32 cardNumber) {
    for (auto* entry : Instances()) {
        KryKnockGFXCtrl* ctrl = Of(entry);
        // A controller that is fading out still counts; one already being deleted does not, so a
        // new one can start beside it.
        if (ctrl->m_CardNumber == cardNumber && !ctrl->IsBeingDeleted()) return true;
    }
    return false;
}

void KryKnockGFXCtrl::Run() {
    if (!m_Effect) {
        if (m_EffectMissing) return;
        Vek::ParticleEffect* effect = Vek::EffectManager::Get()->GetEffect(m_EffectName, false);
        if (!effect) {
            m_EffectMissing = true;
            return;
        }
        m_Effect = std::make_unique<Vek::EffectInstanceBase>();
        m_Effect->SetEffect(effect);
    }
    // Update calls this on every frame of an active card, so a card used again during the fade
    // brings the same effect back.
    m_Effect->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
}

void KryKnockGFXCtrl::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryDungObj* followed = m_Followed.Get();
    if (followed) {
        KryCharacter* ch = Character();
        IKryCard* card = ch && m_CardNumber >= 0 ? ch->GetCardById(u32(m_CardNumber)) : nullptr;
        if (card && card->IsActive() && Counts(card)) {
            Run();
            // Refilled on each active frame, so the two seconds run from the moment the card
            // stops.
            m_Linger = 2.0f;
        } else if (m_Effect) {
            m_Effect->m_Flags |= Vek::EffectInstanceBase::kFinished;
            m_Linger -= dt;
            if (m_Effect->GetParticleCount() == 0 && m_Linger <= 0) {
                if (dungeon) dungeon->RemoveObject(this, 0);
                return;
            }
        } else {
            // Without an effect, because it is missing or was never started, the timer alone
            // decides.
            m_Linger -= dt;
            if (m_Linger <= 0) {
                if (dungeon) dungeon->RemoveObject(this, 0);
                return;
            }
        }
    } else if (m_Effect) {
        m_Effect->m_Flags |= Vek::EffectInstanceBase::kFinished;
    }
    if (m_Effect) {
        const f32 step = dungeon ? dungeon->m_LastScaledDt : f32(dt);
        m_Effect->Update(step, 0, 0, 0, 0, 1.0f);
    }
    if (followed && IsInGrid() && dungeon) {
        const Vek::Point2D_f32 p = followed->GetRenderPos();
        const f32 dx = p.m_X - m_X, dy = p.m_Y + m_OffsetY - m_Y;
        // Shifts of less than about 0.32 units are skipped, since the limit of 0.1 is a squared
        // distance.
        if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
    }
}

void KryKnockGFXCtrl::Render(VekTime, KryDungeonBase* dungeon) {
    if (!m_Effect) return;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(m_X, (m_Y - m_OffsetY) / VerticalScale(dungeon));
    m_Effect->FlushPendingUpdate(0, 0, 0, 0, 1.0f);
    Vek::Graphics::SetTransform(saved);
    Vek::Graphics::SetBlendMode(1);
}

bool KryKnockGFXCtrl::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon) || !SerializeRef(dungeon, ser, m_Followed)) return false;
    Vek::BlockIO io(ser);
    // The running effect and the linger time are not saved; Run builds the effect again from its
    // name.
    io.String(m_EffectName).F32(m_OffsetY);
    // Records before version 2 hold no card number and get 17. Numbers from version 2 up to, but
    // not including, kMovedCardIdsVersion are translated below; that default 17 is not.
    if (RecordVersion(dungeon) >= 2)
        io.S32(m_CardNumber);
    else if (io.Loading())
        m_CardNumber = 17;
    if (io.Loading() && m_CardNumber >= 0 && RecordVersion(dungeon) >= 2 &&
        RecordVersion(dungeon) < KryDungeonBase::kMovedCardIdsVersion)
        m_CardNumber = s32(KryMovedCardId(u32(m_CardNumber)));
    return io.Ok() && KrySavedRange(io.Loading(), "KryKnockGFXCtrl::Serialize").Place("y offset", m_OffsetY).Ok();
}

void KryStartKnockGfxPair(KryDungeonBase* dungeon, KryDungObj* player, const char* front, const char* back,
                          f32 backOffset, s32 cardNumber) {
    if (!dungeon || !player) return;
    for (const auto& [offset, name] : {std::pair<f32, const char*>{32.0f, front}, {backOffset, back}}) {
        Vek::RefPtr<KryKnockGFXCtrl> ctrl(new KryKnockGFXCtrl(offset, VekString(name), cardNumber));
        ctrl->SetFollowPlayer(player);
        dungeon->AddObject(ctrl.Get(), false);
    }
}
