/*
 * Slides the prize cauldron in from the right screen edge while something needs it, and starts the
 * gem collection once it has arrived. UpdateAt does the work: it adds this frame's own reasons to
 * the count kept by RequestShow, moves m_Slide between 0 (off screen) and 1 (in place), and
 * derives position and tilt from it. A conversion enters through the game hook set by
 * KryInstallCauldronMgr, which stores a delay for UpdateAt to count down. The slide must reach 1
 * before collecting begins.
 */
#include "game/npc/kry_gui_cauldron_mgr.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/gui/look/kry_gui_drawer_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryGUICauldronMgr, "KryGUICauldronMgr",
                    Vek::ClassSpec<KryGUICauldronMgr>().ByName().Base<Vek::GUIWidget>())

namespace {

f32 ScreenW() { return f32(Vek::Root::Get()->GetScreenWidth()); }
f32 ScreenH() { return f32(Vek::Root::Get()->GetScreenHeight()); }

// The overshooting ease-out.
f32 BackOut(f32 x) { return 1 + (x - 1) * (x - 1) * (2.70158f * (x - 1) + 1.70158f); }

void PlaySlideSound() {
    if (Vek::Audio::IsAvailable())
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            sounds->PlaySound(VekString("sound_kry\\cauldron_slide.ogg"), 1.0f);
}

bool StartConversion(f32 timer, bool convert) {
    KryGUICauldronMgr* mgr = KryGUICauldronMgr::Get();
    if (!mgr) return false;
    mgr->ScheduleConversion(timer, convert);
    return true;
}

}  // namespace

KryGUICauldronMgr::KryGUICauldronMgr(const VekString& name) : Vek::GUIWidget(name) {
    // Starts at the hidden place, matching m_Slide at 0. UpdateAt and RenderAt don't call
    // GUIWidget's versions, so the inserted child depends on them to pass the calls on.
    m_Cauldron = new KryCauldron(VekString("cauldron"), ScreenW() + 90, ScreenH() / 2);
    m_Cauldron->m_GemsAddingAnimation = true;
    InsertObject(m_Cauldron.Get(), Vek::kGuiWidgets, 0);
}

KryGUICauldronMgr::~KryGUICauldronMgr() = default;

void KryGUICauldronMgr::RequestShow(bool on, f32 duration) {
    // The count stops at 0, so a release without a matching request cannot cancel a later show.
    m_ShowRequests = std::max(0, m_ShowRequests + (on ? 1 : -1));
    if (duration > 0) {
        // A release that leaves other requests standing keeps the current speed, since it doesn't
        // send the cauldron out. A duration of 0.25 gives a speed of 4, a full slide in a quarter
        // of a second.
        if (on == (m_ShowRequests > 0)) m_SlideSpeed = 1.0f / duration;
    } else {
        m_Slide = m_ShowRequests > 0 ? 1.0f : 0.0f;
    }
}

bool KryGUICauldronMgr::IsBusy() const { return m_AddingScheduled || (m_Cauldron && m_Cauldron->IsCollecting()); }

void KryGUICauldronMgr::ScheduleConversion(f32 delay, bool convert) {
    m_AddingDelay = delay;
    m_AddingScheduled = convert;
}

// Must agree with the end of the slide in UpdateAt: 90 - 320 = -230.
Vek::Point3D_f32 KryGUICauldronMgr::GetShownPosition() const { return {ScreenW() - 230, ScreenH() / 2, 0}; }

// Built from the final place, so a target taken while the cauldron is still sliding is where the
// mouth ends up.
Vek::Point3D_f32 KryGUICauldronMgr::GetMouthPosition() const {
    const Vek::Point3D_f32 p = GetShownPosition();
    return {p.m_X + (m_Cauldron ? m_Cauldron->m_Size.m_X / 2 : 100), p.m_Y + 90, 0};
}

bool KryGUICauldronMgr::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    KryCauldron* cauldron = m_Cauldron.Get();
    if (!cauldron) return true;
    Vek::Root* root = Vek::Root::Get();
    const Vek::Point3D_f32 at = cauldron->m_Position;
    s32 transient = 0;
    if (root->IsCursorInRect(at.m_X, at.m_Y, std::max(at.m_X + cauldron->m_Size.m_X, ScreenW()),
                             at.m_Y + cauldron->m_Size.m_Y)) {
        ++transient;
        ShowTooltip(ScreenW() - 20, at.m_Y + cauldron->m_Size.m_Y - 10);
    }
    if ((m_AddingScheduled && m_AddingDelay <= 0) || cauldron->IsCollecting()) ++transient;
    // What flies into the cauldron (points, drops) and its splashes keep it in.
    if (!cauldron->m_Objects.Members().empty()) ++transient;
    // The frame's own reasons are added to a copy, so they lapse by themselves and need no
    // release.
    const s32 requests = m_ShowRequests + transient;
    if (requests > 0) {
        if (m_Slide < 1) {
            if (m_Slide == 0) PlaySlideSound();
            m_Slide = std::min(m_Slide + m_SlideSpeed * dt, 1.0f);
        }
        m_Fade = 0;
    } else if (m_Slide > 0) {
        if (m_Slide == 1) PlaySlideSound();
        m_Slide = std::max(m_Slide - m_SlideSpeed * dt, 0.0f);
    }
    // Starts once the slide has dropped to 0.75 and takes a second; until it reaches 1 the
    // cauldron is still updated and drawn.
    if (requests == 0 && m_Slide <= 0.75f) m_Fade = std::min(m_Fade + dt, 1.0f);
    // BackOut gives 0 at 0, about 1.09 at 0.5 and 1 at 1, so the cauldron passes its place and
    // comes back: x is about ScreenW - 258 at half slide and ScreenW - 230 at the end.
    const f32 nx = ScreenW() + 90 - 320 * BackOut(m_Slide), ny = ScreenH() / 2;
    cauldron->SetPosition({nx, ny, at.m_Z});
    // The tilt is 11.25 degrees up to a slide of 0.1 and 0 at 1; BackOut carries it a little past
    // the start angle on the way.
    cauldron->m_TiltAngle = (3.14159265f / 16) * BackOut(1 - std::max(0.0f, (m_Slide - 0.1f) / 0.9f));
    if (m_AddingScheduled) {
        m_AddingDelay -= dt;
        // The delay keeps falling below 0 while the slide is short of 1, so the two conditions can
        // be met in either order.
        if (m_AddingDelay <= 0 && m_Slide >= 1) {
            if (!cauldron->IsCollecting()) {
                const KryvaneGame* game = KryvaneGame::Get();
                const KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr;
                Vek::Log(Vek::kLogInfo, "KryGUICauldronMgr -> the cauldron takes in %u drops",
                         ch ? unsigned(ch->m_CauldronDrops) : 0u);
                cauldron->StartCollecting();
            }
            m_AddingScheduled = false;
        }
    }
    if (requests > 0 || m_Slide > 0 || m_Fade < 1) cauldron->UpdateAt(dt, x, y, z);
    return true;
}

void KryGUICauldronMgr::ShowTooltip(f32 x, f32 y) {
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    Vek::IGUIDrawer* drawer =
        KryGUIDrawerBase::s_Instance ? KryGUIDrawerBase::s_Instance : Vek::IGUIDrawer::GetCurrentIfSet();
    Vek::ToolTip* tip = tips ? tips->StartTooltip(s32(x), s32(y), 320, 200, drawer, 0x80) : nullptr;
    if (!tip) return;
    Vek::Root* root = Vek::Root::Get();
    const Vek::Color title = drawer ? drawer->GetColor(20) : Vek::Color(0xFFFCDA92u);
    tip->AddText(root->GetString(VekString("cauldron_ttip_title")).c_str(), 8, 2, title, nullptr, -10000, -10000,
                 -10000, -10000, 1.2f);
    tip->AddEmptyLine(4);
    tip->AddDelimiter(-10000, -10000, -10000, -10000);
    tip->AddEmptyLine(16);
    KryvaneGame* game = KryvaneGame::Get();
    const KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr;
    const u32 n = m_Cauldron ? m_Cauldron->HeldDrops() : 0;
    char counts[96];
    // The prize figure uses whole divisions: 10 held drops show 10 + 1 + 3 = 14.
    std::snprintf(counts, sizeof(counts), "\\s3%u \\s4%u \\sD%u", ch ? u32(ch->m_CauldronLifePoints) : 0u,
                  ch ? u32(ch->m_CauldronManaPoints) : 0u, n + n / 9 + n / 3);
    tip->AddText(counts, 8, 256, Vek::Color(0xFFFFFFFFu), nullptr, 30, -10000, 30, -10000, 1.2f);
    tip->AddEmptyLine(8);
    tip->AddDelimiter(-10000, -10000, -10000, -10000);
    tip->AddEmptyLine(12);
    tip->AddText(root->GetString(VekString("cauldron_ttip_desc")).c_str(), 0, 18, Vek::Color(0xFFFFFFFFu), nullptr,
                 -10000, -10000, -10000, -10000, 1.2f);
}

bool KryGUICauldronMgr::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (m_Cauldron && (m_Slide > 0 || m_Fade < 1)) m_Cauldron->RenderAt(dt, x, y, z, clip);
    return true;
}

void KryInstallCauldronMgr() { KryGetGameHooks().m_StartCauldronConversion = &StartConversion; }
