/*
 * Puts gamepad stops on the town's people, cathedral door and portal, and lets the right stick
 * play the crows. BuildPadNavigation fills the town's layer with projected screen points,
 * UpdatePadNavigation empties or releases it and holds the pad cursor, and UpdatePadInput refills
 * it when the screen size changes. The layer and the cursor hold are given back together in
 * ReleasePadLayer.
 */
#include "game/town/kry_town.h"

#include "engine/core/root/root.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/town/kry_town_billboards.h"
#include "game/town/kry_town_crow.h"

#include <cmath>

using Vek::Root;

namespace {

constexpr f32 kPadLayerPriority = -100.0f;

}  // namespace

// ---- the town's layer ----------------------------------------------------------------------

bool KryTown::AddPadTarget(f32 x, f32 y, f32 w, f32 h) {
    if (!m_PadLayer) return false;
    m_PadLayer->AddTarget(false, 0, true, -1, x, y, x - w / 2, y - h, x + w, y + h, 0, 0);
    return true;
}

void KryTown::ReleasePadLayer() {
    if (m_PadLayer)
        if (Vek::VekPadEmulator* pads = Vek::VekPadEmulator::GetIfExists()) pads->PopLayer(m_PadLayer);
    m_PadLayer = nullptr;
    // The counter belongs to the input state, so only a hold taken by this town is given back. The
    // flag lets the call repeat on each update of a hidden town.
    if (m_HoldsPadCursor) {
        --Root::Get()->GetInput().m_PadCursorCounter;
        m_HoldsPadCursor = false;
    }
}

void KryTown::UpdatePadNavigation() {
    const bool shown = m_Enabled && m_Active;
    if (!shown) {
        ReleasePadLayer();
        return;
    }
    // The hold follows the pad: the mouse's ways through the town (the lower
    // bar's hold of a cursor over it) stay as they were.
    Vek::InputState& input = Root::Get()->GetInput();
    const bool pad = input.m_PadInput != 0;
    // Only a change moves the counter, by one up or down; adding on each update would leave holds
    // that the single decrement in ReleasePadLayer can't undo.
    if (pad != m_HoldsPadCursor) {
        input.m_PadCursorCounter += pad ? 1 : -1;
        m_HoldsPadCursor = pad;
    }
    // The stops belong to the middle of the town; elsewhere a window or the
    // next screen brings its own.
    if (m_PadLayer && !m_PadLayer->m_Targets.empty() && !IsAtFrame("Town Mid")) m_PadLayer->Clear();
}

// ---- the town logic's stops -----------------------------------------------------------------

bool KryTownClassic::PersonPoint(s32 person, Vek::Point2D_f32& at) const {
    const KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(person);
    if (!b || !b->m_Shown) return false;
    const Vek::Point3D_f32 p = b->GetPosition();
    // The middle of the click box, whose corners are relative to the figure: billboard 100, figure
    // 10 and corners -20 and 40 give 120.
    const f32 x = p.m_X + b->m_CharPos.m_X + (b->m_ClickTopLeft.m_X + b->m_ClickBottomRight.m_X) / 2;
    const f32 y = p.m_Y + b->m_CharPos.m_Y + (b->m_ClickTopLeft.m_Y + b->m_ClickBottomRight.m_Y) / 2;
    at = ProjectFrom(m_CameraPos, {x, y, p.m_Z});
    return true;
}

bool KryTownClassic::CathedralDoorPoint(Vek::Point2D_f32& at) const {
    const KrYTownCathedralBillboard* c = KrYTownCathedralBillboard::Get();
    if (!c) return false;
    // These corners are used as they stand, without adding the billboard's position. The point
    // lies a quarter of the way up: a bottom of 0 and a top of 200 give 50.
    at = ProjectFrom(m_CameraPos,
                     {(c->m_ClickTopLeft.m_X + c->m_ClickBottomRight.m_X) * 0.5f,
                      c->m_ClickBottomRight.m_Y + (c->m_ClickTopLeft.m_Y - c->m_ClickBottomRight.m_Y) * 0.25f,
                      c->GetPosition().m_Z});
    return true;
}

bool KryTownClassic::PortalPoint(Vek::Point2D_f32& at) const {
    for (KrYTownBillboard* b : GetBillboards())
        if (Vek::VekCast<KrYTownPortalBillboard>(b)) {
            at = ProjectFrom(m_CameraPos, b->GetPosition());
            return true;
        }
    return false;
}

void KryTownClassic::BuildPadNavigation() {
    if (!m_PadLayer) m_PadLayer = Vek::VekPadEmulator::Get()->PushLayer(kPadLayerPriority);
    if (!m_PadLayer) return;
    m_PadLayer->m_EmptyLayerCursor = 1;
    m_PadLayer->Clear();
    // The stops are screen points and fit only this size, which UpdatePadInput compares with the
    // current one.
    m_PadScreenW = Root::Get()->GetScreenWidth();
    m_PadScreenH = Root::Get()->GetScreenHeight();
    constexpr f32 kPersonW = 40, kPersonH = 100, kCathedralW = 90, kCathedralH = 80;
    Vek::Point2D_f32 at;
    for (s32 person : {kTownBarmaid, kTownHealer, kTownSage})
        if (PersonPoint(person, at)) AddPadTarget(at.m_X, at.m_Y, kPersonW, kPersonH);
    if ((m_TutorialStep >= 7 && m_TutorialStep <= 9) && CathedralDoorPoint(at))
        AddPadTarget(at.m_X, at.m_Y, kCathedralW, kCathedralH);
    if (m_Portal && PortalPoint(at)) AddPadTarget(at.m_X, at.m_Y, kPersonW, kPersonH);
    if (PersonPoint(kTownGypsy, at)) AddPadTarget(at.m_X, at.m_Y, kPersonW, kPersonH);
    Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> %u pad stops", u32(m_PadLayer->m_Targets.size()));
}

// ---- the crows ------------------------------------------------------------------------------

s32 KryTownClassic::PadCrowSector(f32 stickX, f32 stickY) {
    // Half a turn is cut into five sectors of 0.628, a fifth of pi. Stick (-1, 0) gives sector 0,
    // (0, 1) gives 1.571 / 0.628 = 2, and (1, 0) reaches 5, which is held at 4. Directions with a
    // negative Y end up at 0.
    const f32 a = std::atan2(-stickY, -stickX);
    const s32 sector = s32(-a / 0.628f);
    return sector < 0 ? 0 : sector > 4 ? 4 : sector;
}

void KryTownClassic::UpdatePadInput() {
    Root* root = Root::Get();
    if (m_PadLayer && !m_PadLayer->m_Targets.empty() && !IsMoving() &&
        (root->GetScreenWidth() != m_PadScreenW || root->GetScreenHeight() != m_PadScreenH))
        BuildPadNavigation();
    Vek::InputState& in = root->GetInput();
    const Vek::VekController* pad = in.m_ActiveController;
    if (!pad || !m_Interaction || in.m_InputBlocked || !IsAtFrame("Town Mid") ||
        !pad->IsButtonPressed(Vek::kPadLeftTrigger))
        return;
    // Not scripted, so it counts like a click; a sector without a crow is ignored.
    if (KryTownCrow* crow = GetTownCrow(PadCrowSector(pad->m_RightStickX, pad->m_RightStickY))) crow->Caw(false);
}
