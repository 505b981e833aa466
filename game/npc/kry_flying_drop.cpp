/*
 * Moves a picked-up prize along a curve to the cauldron's mouth and adds it to the character's
 * count once. The hook creates the drop inside the cauldron object; Update then advances one
 * progress value that places the drop, feeds the trail and triggers the landing, and Render
 * derives picture, angle and size from the same value. All drops share the manager's show
 * requests: the constructor takes one and the destructor gives it back.
 */
#include "game/npc/kry_flying_drop.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/npc/kry_gui_cauldron_mgr.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryFlyingDrop, "KryFlyingDrop", Vek::ClassSpec<KryFlyingDrop>().ByName().Base<Vek::AppObject>())

namespace {

// Two parabolas that meet at 0.5; 0 and 1 map to themselves.
f32 EaseInOut(f32 x) { return x < 0.5f ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x); }

void PlaySound(const char* name) {
    if (Vek::Audio::IsAvailable())
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlaySound(VekString(name), 1.0f);
}

bool SpawnFlyingDrop(u32 sprite, f32 x, f32 y, f32 delay) {
    KryGUICauldronMgr* mgr = KryGUICauldronMgr::Get();
    KryCauldron* cauldron = mgr ? mgr->GetCauldron() : nullptr;
    // Without a cauldron no drop is made, so nothing is counted either; the caller learns it from
    // the false.
    if (!cauldron) return false;
    Vek::RefPtr<KryFlyingDrop> drop(new KryFlyingDrop(VekString("drop"), x, y, sprite, delay));
    cauldron->InsertObject(drop.Get(), Vek::kGuiObjects, 0);
    return true;
}

}  // namespace

KryFlyingDrop::KryFlyingDrop(const VekString& name, f32 x, f32 y, u32 sprite, f32 delay)
    : Vek::AppObject(name), m_DungeonSprite(sprite), m_StartX(x), m_StartY(y), m_X(x), m_Y(y) {
    m_DungeonTexture = KrySelectScreen::LoadGuiTexture("textures\\dungeon.tex");
    m_GuiTexture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    m_GemSprite = kFirstGem + random.Next() % kGems;
    KryGUICauldronMgr* mgr = KryGUICauldronMgr::Get();
    // Without a manager the end is the start.
    const Vek::Point3D_f32 end = mgr ? mgr->GetMouthPosition() : Vek::Point3D_f32{x, y, 0};
    m_EndX = end.m_X;
    m_EndY = end.m_Y;
    // The control point lies 75% to 95% of the way to the mouth, before its height is changed
    // below.
    const f32 e = 0.85f + (random.NextFloat01() * 0.2f - 0.1f);
    m_ControlX = x + e * (m_EndX - x);
    m_ControlY = y + e * (m_EndY - y);
    const f32 width = std::max(1.0f, f32(Vek::Root::Get()->GetScreenWidth()));
    // Lifts the control point by 480, plus up to 300 by the horizontal distance, give or take 200.
    // With the mouth half a screen to the right that is 480 + 150, so 430 to 830.
    m_ControlY -= f32(s32(random.Next() % 401) - 200) + (m_EndX - x) / width * 300 + 480;
    // A delay is negative progress: 0.5 starts at -0.5, and the flight runs from 0 to 1.
    m_Progress = -std::max(delay, 0.0f);
    if (mgr) {
        mgr->m_ShowRequests += 1;
        mgr->m_SlideSpeed = 2.0f;
    }
}

KryFlyingDrop::~KryFlyingDrop() {
    // m_Arrived is set just before the landing counts, so a drop is never counted both there and
    // here.
    if (!m_Arrived) Count();
    if (KryGUICauldronMgr* mgr = KryGUICauldronMgr::Get()) {
        mgr->m_ShowRequests = std::max(0, mgr->m_ShowRequests - 1);
        // The slower slide returns only when the last request is gone; other drops may still be
        // flying.
        if (mgr->m_ShowRequests == 0) mgr->m_SlideSpeed = 1.3333334f;
    }
}

void KryFlyingDrop::Count() {
    KryvaneGame* game = KryvaneGame::Get();
    if (KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr) {
        ch->SetCauldronDrops(ch->m_CauldronDrops + 1);
        ++ch->m_FlyingDropCounter;
        Vek::Log(Vek::kLogInfo, "KryFlyingDrop -> a drop in the cauldron, %u now", unsigned(ch->m_CauldronDrops));
    }
}

bool KryFlyingDrop::Update(VekTime dt) {
    m_Progress += dt;
    const f32 t = m_Progress;
    if (t >= 1) {
        m_X = m_EndX;
        m_Y = m_EndY;
        // Update goes on after the landing while the trail runs out, so the flag keeps sounds and
        // count to one time.
        if (!m_Arrived) {
            m_Arrived = true;
            if (m_GemSprite == kDuck) PlaySound("sound_kry\\cauldron_duck_splash.ogg");
            if (m_GemSprite == kFrog) PlaySound("sound_kry\\cauldron_frog_splash.ogg");
            PlaySound("sound_kry\\cauldron_splash.ogg");
            Count();
            PlaySound("sound_kry\\cauldron_prize.ogg");
        }
    } else if (t > 0) {
        const f32 u = 1 - t;
        // A quadratic Bezier curve: at t = 0.5 start, control and end weigh 0.25, 0.5 and 0.25.
        m_X = u * u * m_StartX + 2 * t * u * m_ControlX + t * t * m_EndX;
        m_Y = u * u * m_StartY + 2 * t * u * m_ControlY + t * t * m_EndY;
    }
    if (t >= 0.1f) m_Trail.AddPoint(dt, 0, t < 1, m_X, m_Y);
    // The object stays until the trail has fewer than two points left.
    if (m_Arrived && m_Trail.GetPointCount() < 2) RemoveFromParents();
    return true;
}

bool KryFlyingDrop::Render(VekTime dt) {
    const f32 t = m_Progress;
    if (t < 0 || (m_Arrived && t >= 1)) return true;
    Vek::Graphics::SetBlendMode(1);
    if (m_DungeonTexture) m_Trail.Draw(m_DungeonTexture.Get(), 16, 1.0f, 0.1f, 0x40808080u);
    // One and a half turns over the whole flight.
    const f32 angle = t * 1.5f * 6.2831853f;
    if (t <= 0.25f) {
        if (m_DungeonTexture)
            m_DungeonTexture->DrawSprite(m_X, m_Y, m_DungeonSprite, angle, 1 + 4 * t, 1 + 4 * t, 0,
                                         Vek::Color(0xFFFFFFFFu));
    } else if (m_GuiTexture) {
        // The gem starts at scale 1 when t passes 0.25 and shrinks to about 0.64 at t = 1.
        const f32 s = EaseInOut(1 - 0.5625f * (t - 0.25f));
        // Only the drawing swaps the frog's number; m_GemSprite keeps kFrog, which the landing
        // sound tests.
        m_GuiTexture->DrawSprite(m_X, m_Y, m_GemSprite == kFrog ? kFrogSprite : m_GemSprite, angle, s, s, 0,
                                 Vek::Color(0xFFFFFFFFu));
    }
    return true;
}

void KryInstallFlyingDrops() { KryGetGameHooks().m_SpawnFlyingDrop = &SpawnFlyingDrop; }
