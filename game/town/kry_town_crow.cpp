/*
 * Runs one crow on its perch. Init gives it a billboard, a place and a slot, and AttachToTown has
 * to come after it because it chooses by that slot. Update advances the timers and eases the pose
 * towards random targets; Draw turns them into polygons and also tests the click, since the hit
 * box depends on the art scale passed to it. Clicks, the pad and scripts meet in Caw. The note
 * effect may be null when none could be made, and its users test for that.
 */
#include "game/town/kry_town_crow.h"

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/polygon_texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/sound_manager.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"

#include <algorithm>
#include <cmath>

namespace {

namespace G = Vek::Graphics;

constexpr f32 kPoseOmega = 40.0f;

}  // namespace

KryTownCrow::KryTownCrow() { NewNotes("effects\\town_crow_note.vek", true); }

KryTownCrow::~KryTownCrow() = default;

void KryTownCrow::NewNotes(const char* effect, bool silent) {
    m_Notes = nullptr;
    if (Vek::EffectManager* effects = Vek::EffectManager::GetIfExists())
        m_Notes = effects->CreateObjInstance(VekString(effect), VekString("crow"), m_Position.m_X, m_Position.m_Y + 30,
                                             0, false, false);
    if (!m_Notes) return;
    m_Notes->m_Scale = {1.0f, -1.0f};
    // A silent effect counts as finished from the start, so no notes rise until Caw resets it.
    if (silent) m_Notes->m_Flags |= Vek::EffectInstanceBase::kFinished;
}

void KryTownCrow::Init(KrYTownBillboard* billboard, const Vek::Point3D_f32& perch, s32 polygon, s8 slot,
                       const VekString& texture) {
    m_Billboard = billboard;
    if (!billboard) return;
    m_Position = perch;
    m_Polygon = polygon;
    m_Slot = slot;
    if (Vek::PolygonTextureManager* manager = Vek::PolygonTextureManager::Get()) {
        m_Texture = manager->GetResource(texture, true);
        if (m_Texture) m_Texture->Release();
    }
}

void KryTownCrow::AttachToTown(KryTown* town) {
    m_Town = town;
    if (!town) return;
    // A slot of -1 would turn into 255 as u8, hence the sign test first. The crow in the crazy
    // crow's slot is hidden and not registered; one without a slot is hidden when its draw exceeds
    // 0.75, so 0.8 hides it and 0.6 shows it.
    if (m_Slot >= 0 && u8(m_Slot) == town->GetCrazyCrowSlot())
        m_Active = false;
    else if (m_Slot == -1)
        m_Active = !(town->TownRand(0, 1) > 0.75f);
    else if (m_Slot >= 0)
        town->RegisterCrow(this, m_Slot);
    m_LookTimer = town->TownRand(0.1f, 9.0f);
    m_EyesTimer = town->TownRand(2.0f, 6.0f);
}

void KryTownCrow::Update(f32 dt) {
    // The effect runs before the test of m_Active, so the feathers of a crow that has just burst
    // still fly.
    if (m_Notes) {
        m_Notes->SetPosition({m_Position.m_X, m_Position.m_Y + 30, m_Position.m_Z});
        m_Notes->Update(dt);
    }
    if (!m_Town || !m_Active) return;
    m_LookTimer -= dt;
    if (m_LookTimer < 0) {
        m_LookTimer = m_Town->TownRand(4.0f, 9.0f);
        // Targets closer than 0.05 are drawn again, so that a new look is a visible move: from an
        // angle of 0, a draw of 0.03 is refused and 0.07 is taken.
        do {
            m_TargetAngle = m_Town->TownRand(-0.1f, 0.1f);
        } while (std::abs(m_Angle - m_TargetAngle) < 0.05f);
        m_TargetStretch = m_Town->TownRand(0.95f, 1.05f);
    }
    if (m_CawTimer > 0) m_CawTimer -= dt;
    m_EyesTimer -= dt;
    if (m_EyesTimer < 0) {
        // The old flag picks the time before it flips: eyes drawn until now are left out for 0.2
        // to 0.3 seconds, the blink, and then drawn again for 2 to 6.
        m_EyesTimer = m_Eyes ? m_Town->TownRand(0.2f, 0.3f) : m_Town->TownRand(2.0f, 6.0f);
        m_Eyes = !m_Eyes;
    }
    KryTownSmooth(m_Angle, m_AngleVelocity, m_TargetAngle, kPoseOmega, dt);
    KryTownSmooth(m_Stretch, m_StretchVelocity, m_TargetStretch, kPoseOmega, dt);
    if (m_ClickWindow > 0) {
        m_ClickWindow -= dt;
        if (m_ClickWindow <= 0) m_ClickCount = 0;
    }
}

void KryTownCrow::DrawPart(u32 polygon, f32 angle, f32 scaleX, f32 scaleY) {
    const f32 f = std::clamp(m_Billboard->GetFogAmount(), 0.0f, 1.0f);
    const Vek::Color color = Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF000000u), f);
    G::SetTextureConstantColor(Vek::Color(0xFF000000u).Lerp(Vek::Color(m_Town->m_FogColor), f).m_Value);
    if (polygon < m_Texture->GetPolygonCount())
        m_Texture->DrawPolyEx(m_Position.m_X, m_Position.m_Y, polygon, 0, angle, scaleX, scaleY, color);
}

void KryTownCrow::Draw(f32 s) {
    if (m_Notes) {
        G::SetPrimitiveKind(0);
        G::SetTextureCombineMode(1);
        m_Notes->Render(0);
        G::SetPrimitiveKind(1);
        G::SetBlendMode(1);
        G::SetTextureCombineMode(2);
    }
    if (!m_Town || !m_Active) return;
    const bool clickable = (m_Slot >= 0 && m_Slot <= 5 && m_Town->IsAtFrame("Town Mid") && m_Town->m_Interaction) ||
                           m_Town->IsAtFrame("Hero");
    const Vek::PolygonTexture::Polygon* body = m_Texture ? m_Texture->GetPolygon(u32(std::max(m_Polygon, 0))) : nullptr;
    if (m_CawTimer <= 0 && clickable && body && m_Town->IsFirstActionPressed()) {
        const f32 z = m_Billboard->GetPosition().m_Z;
        // Opposite corners of the body in screen space. A body 40 wide with a half width of 20 at
        // s = 2 spans 40 units to either side of the perch.
        const Vek::Point2D_f32 a = m_Town->Project(
            {m_Position.m_X - s * f32(body->m_HalfWidth), m_Position.m_Y + s * f32(body->m_HalfHeight), z});
        const Vek::Point2D_f32 b = m_Town->Project(
            {m_Position.m_X + s * f32(body->m_MaxX - body->m_MinX + 1) - s * f32(body->m_HalfWidth),
             m_Position.m_Y - s * f32(body->m_MaxY - body->m_MinY + 1) + s * f32(body->m_HalfHeight), z});
        const Vek::InputState& input = Vek::Root::Get()->GetInput();
        const f32 x = f32(input.m_CursorX), y = f32(input.m_CursorY);
        if (x >= a.m_X && x <= b.m_X && y >= a.m_Y && y <= b.m_Y) Caw(false);
    }
    if (!m_Texture || !m_Billboard) return;
    const u32 polygon = u32(m_Polygon + (m_CawTimer > 0 ? 2 : 0));
    DrawPart(polygon, m_Angle, s, -(s * m_Stretch));
    if (m_Eyes) DrawPart(polygon + 1, m_Angle, s, -(s * m_Stretch));
}

void KryTownCrow::DrawFront(f32 s) {
    if (m_Town && m_Texture && m_Billboard) DrawPart(u32(m_Polygon + 4), 0, s, -s);
}

void KryTownCrow::Caw(bool scripted) {
    if (!m_Town) return;
    m_CawTimer = m_Town->TownRand(0.3f, 0.5f);
    if (scripted) {
        if (m_Notes) m_Notes->Reset(true);
        return;
    }
    // The first click only opens the one second window and those that follow inside it count, so a
    // crow without a slot bursts on the eleventh quick click.
    if (m_ClickWindow > 0) ++m_ClickCount;
    if (m_Slot < 0 && m_ClickCount == 10) {
        m_Town->PlayCrowNote(KryTown::kCrazyNote, false);
        Explode();
        return;
    }
    m_ClickWindow = 1.0f;
    const bool sung = m_Town->CrowCaw(m_Slot);
    if (m_Slot >= 0 && sung && m_Notes) m_Notes->Reset(true);
}

void KryTownCrow::Explode() {
    // This drops the note effect for feathers that start at once; ResetNotes brings the notes
    // back.
    NewNotes("effects\\town_feathers.vek", false);
    m_Active = false;
}

void KryTownCrow::ResetNotes() {
    m_Active = true;
    NewNotes("effects\\town_crow_note.vek", true);
}
