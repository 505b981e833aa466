// The archdemon in the flames at the bottom of the crosscut: what he plays
// next, his laugh with its sound, and the rubber duck he holds.

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/gui/look/kry_laughter_obj.h"
#include "game/screens/kry_crosscut_screen.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

Vek::Root* Root() { return Vek::Root::Get(); }

// The boss's poses the three animations play, and how long each lasts.
struct Animation {
    const char* m_Name;
    const char* m_State;
    f32 m_Length;
};
// Joke and laugh share one boss state and differ in length. The names matter beyond this table:
// the choice of the next animation and the duck's hit area both test them.
constexpr Animation kAnimations[] = {{"idle", "stand", 2.5f}, {"joke", "attack", 1.5f}, {"laugh", "attack", 2.0f}};

const Animation* FindAnimation(const VekString& name) {
    for (const Animation& a : kAnimations)
        if (name == a.m_Name) return &a;
    return nullptr;
}

}  // namespace

// Can be called again at any time: smoke, flames and figure are made just where they are missing,
// so those already running go on undisturbed.
void KryCrosscutScreen::SetupHellBottom() {
    KryCharacter* ch = Character();
    // In free play, and once hell's boss fell, no fires burn and he is gone.
    if (!ch || ch->m_FreeplayLevel != 0 || m_Pages.size() < 2 ||
        HellFireFade(m_QuestCompletedTimer, m_PendingTileset, m_Pages.back().m_Game.Get()) <= 0) {
        // The flames must be cleared before SetupFireSound, which stops the loop when it finds the
        // first flame gone.
        m_Archdemon = nullptr;
        m_ArchdemonShown = false;
        for (Vek::RefPtr<Vek::EffectInstObj>& flame : m_Flames) flame = nullptr;
        m_Smoke = nullptr;
        SetupFireSound();
        return;
    }
    Vek::EffectManager* effects = Vek::EffectManager::Get();
    if (effects && !m_Smoke) {
        m_Smoke = effects->CreateObjInstance(VekString("effects\\hell_smoke.vek"), VekString("smoke_fx"), 0, 0, 0,
                                             false, false);
        // Already risen when the screen first shows.
        if (m_Smoke)
            for (s32 i = 0; i < 21; ++i) m_Smoke->Update(0.1f);
    }
    if (effects)
        for (s32 i = 0; i < 5; ++i)
            if (!m_Flames[i]) {
                char name[16];
                std::snprintf(name, sizeof name, "flame_%d", i + 1);
                // The five flames stand 400 apart, at x = 100, 500, 900, 1300 and 1700.
                m_Flames[i] = effects->CreateObjInstance(VekString("effects\\cc_hell_flame.vek"), VekString(name),
                                                         100.0f + 400.0f * f32(i), -90.0f, 0, false, false);
            }
    if (!m_Archdemon) {
        Vek::RefPtr<Vek::HierHierachyWidget> figure(new Vek::HierHierachyWidget("archdemon"));
        figure->m_MouseRotateEnable = false;
        figure->SetHierarchyPath(VekString("hierarchies\\bosses\\archdemon.vek"));
        // Without an instance m_Archdemon stays null, so the next setup tries again and the other
        // archdemon methods do nothing to a figure.
        if (figure->GetInstance()) {
            figure->SetDirection(4);
            figure->m_ScaleX = figure->m_ScaleY = 2.2f;
            // Assigned before PlayArchdemon, which reaches the instance through this member.
            m_Archdemon = figure;
            PlayArchdemon("laugh");
        } else {
            Root()->Log(Vek::kLogWarning, "KryCrosscutScreen -> the archdemon's figure cannot be made");
        }
    }
    // Hidden while the hell quest is under way: he is down there.
    const KryFlexiGame* last = m_Pages.back().m_Game.Get();
    // Hiding leaves the figure in place and animating; SetupArchdemonHitAreas makes no clickable
    // areas while the flag is off.
    m_ArchdemonShown =
        m_Archdemon && !(last && last->IsQuestGame() && last->GetTileset() == 2 && last->GetLevelsOpen() > 0);
    m_LaughDuration = 4.0f;
    // Below zero means that no laugh is being timed.
    m_LaughTimer = -1;
    SetupDuck();
    SetupFireSound();
}

void KryCrosscutScreen::SetupFireSound() {
    m_FireVolume = 0;
    if (!m_Flames[0]) {
        if (m_FireSound) m_FireSound->Stop(m_FireSlot);
        m_FireSound = nullptr;
        return;
    }
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    if (!m_FireSound && sounds)
        if (Vek::Sound* s = sounds->GetKeptSound(VekString("sound_kry\\cc_fire_loop.ogg"))) {
            const s32 slot = s->Play(1.0f, 0.0f, true, 1.0f);
            // m_FireSound is set just when a slot was given, so a non-null sound means that
            // m_FireSlot is valid.
            if (slot >= 0) {
                m_FireSound = s;
                m_FireSlot = u32(slot);
            }
        }
    // The loop starts silent, and a repeated setup silences it again; UpdateFireSound then brings
    // the volume up.
    if (m_FireSound) m_FireSound->SetInstanceVolume(0, m_FireSlot);
}

void KryCrosscutScreen::UpdateFireSound(f32 dt) {
    if (!m_FireSound) return;
    const f32 near = m_Scroll.m_Shown / std::max(1.0f, f32(m_Scroll.m_Range));
    // Silent over the first three quarters of the scroll, then rising to full at the bottom: at
    // 0.875 of the range the target is 0.5.
    const f32 target = std::clamp((near - 0.75f) * 4.0f, 0.0f, 1.0f);
    // The volume moves towards its target by at most 0.5 a second, so silence to full takes two
    // seconds even after a sudden jump of the scroll.
    m_FireVolume += std::clamp(target - m_FireVolume, -0.5f * dt, 0.5f * dt);
    f32 volume = m_FireVolume;
    // Once a quest is completed the fire dies away between 1 and 2 on this timer; at 1.5 it is at
    // half.
    if (m_QuestCompletedTimer > 0) volume *= 1.0f - std::clamp(m_QuestCompletedTimer - 1.0f, 0.0f, 1.0f);
    m_FireSound->SetInstanceVolume(volume, m_FireSlot);
}

void KryCrosscutScreen::PlayArchdemon(const char* name) {
    const Animation* a = FindAnimation(VekString(name));
    if (!a) return;
    m_ArchdemonAnim = VekString(a->m_Name);
    // UpdateArchdemon counts this down and picks the next animation once it is used up.
    m_ArchdemonPlay = a->m_Length;
    if (Vek::HierHierarchyInstance* instance = m_Archdemon ? m_Archdemon->GetInstance() : nullptr)
        instance->SetState(VekString(a->m_State), 0.25f);
}

void KryCrosscutScreen::UpdateArchdemon(f32 dt, bool intro) {
    m_SmokeScroll[0] -= 100.0f * dt;
    m_SmokeScroll[1] -= 173.0f * dt;
    m_SmokeClock[0] += dt;
    m_SmokeClock[1] += dt;
    if (m_Smoke) m_Smoke->Update(dt);
    for (const Vek::RefPtr<Vek::EffectInstObj>& flame : m_Flames)
        if (flame) flame->Update(dt);
    if (!m_Archdemon) return;
    // During the intro no new animation is picked and the layer stays as it is, but the current
    // pose still advances below.
    if (!intro) {
        if (m_ArchdemonPlay <= 0) {
            // After a laugh: 20% joke, 30% laugh, 50% idle. After a joke: 20% joke, 60% laugh, 20%
            // idle. After idle: 40% joke, otherwise idle again, so a laugh from here follows a
            // joke or another laugh.
            const u32 r = Vek::GetRandomEngine().Next() % 100;
            const char* next = "idle";
            if (m_ArchdemonAnim == "laugh")
                next = r < 20 ? "joke" : r < 50 ? "laugh" : "idle";
            else if (m_ArchdemonAnim == "joke")
                next = r < 20 ? "joke" : r < 80 ? "laugh" : "idle";
            else
                next = r < 40 ? "joke" : "idle";
            PlayArchdemon(next);
            if (m_ArchdemonAnim == "joke") {
                m_ArchdemonLayer = 1;
                // The layer timer is set to the joke's length so that the random choice below does
                // not drop the layer halfway through.
                m_ArchdemonLayerTimer = m_ArchdemonPlay;
            }
            // The duck's area depends on the animation, so it is rebuilt with each pick.
            SetupArchdemonHitAreas();
        }
        m_ArchdemonLayerTimer -= dt;
        if (m_ArchdemonLayerTimer < 0) {
            m_ArchdemonLayer = u8(Vek::GetRandomEngine().Next() & 1u);
            m_ArchdemonLayerTimer = Vek::RandFloat(2.0f, 8.0f);
        }
    }
    m_ArchdemonPlay -= dt;
    m_Archdemon->SetColorizeColor(Vek::Color(m_ArchdemonLayer ? 0x00602000u : 0x00000000u));
    m_Archdemon->UpdateAt(dt, 0, 0, 0);
}

// ---- the laugh ---------------------------------------------------------------------------------

void KryCrosscutScreen::StartLaugh() {
    if (!m_Archdemon) return;
    Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> the archdemon laughs");
    PlayArchdemon("laugh");
    // Must follow PlayArchdemon, which has just written the table's 2.0 s. The longer time keeps
    // UpdateArchdemon from picking something else before UpdateLaugh ends the laugh at 3.9 s.
    m_ArchdemonPlay = 3.9f;
    m_LaughDuration = 3.9f;
    m_LaughTimer = 0;
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    Vek::SoundStream* stream =
        sounds ? sounds->GetStream(VekString("sound_kry\\boss\\archdemon_laugh_1.ogg"), nullptr, true, true) : nullptr;
    // Without a stream the figure still laughs, just silently.
    if (!stream) return;
    stream->Play(false, 0, false);
    Vek::RefPtr<LaughterObj> laughter(new LaughterObj(stream));
    // Released after LaughterObj has been given the stream, so that the object can take its own
    // hold first.
    stream->Release();
    m_Laughter.Reset(laughter.Get());
    m_LaughSound.Reset(stream);
    if (LumApp* app = LumApp::Get()) app->InsertObject(laughter.Get(), VEK_GROUP_DEFAULT, 0);
}

void KryCrosscutScreen::UpdateLaugh(f32 dt) {
    if (m_LaughTimer < 0) return;
    m_LaughTimer += dt;
    if (m_LaughTimer < m_LaughDuration) return;
    m_LaughTimer = -1;
    if (m_Archdemon) PlayArchdemon("idle");
}

// ---- the rubber duck ---------------------------------------------------------------------------

void KryCrosscutScreen::SetupDuck() {
    if (!m_Archdemon) return;
    // The next update ends the squeeze at once and leaves the duck whole.
    m_DuckTimer = 1.0f;
}

// Two squeezes in a row, 0.2 s and 0.46 s long, each shrinking the duck to 0.75 at its middle. At
// x = 0.1, p is 0.5 and the scale 0.75; at 0.2 it is back to 1; at 0.43 it is 0.75 again. From
// 0.66 the timer rests at -1 and the duck is whole.
void KryCrosscutScreen::UpdateDuck(f32 dt) {
    if (m_DuckTimer <= -1) return;
    const f32 x = m_DuckTimer + dt;
    m_DuckTimer = x;
    f32 p;
    if (x >= 0.66f) {
        m_DuckTimer = -1;
        p = 0;
    } else if (x < 0.2f) {
        p = x / 0.2f;
    } else {
        p = (x - 0.2f) / 0.46f;
    }
    m_DuckScale = 1.0f - (1.0f - std::fabs(2 * p - 1)) * 0.25f;
}

void KryCrosscutScreen::SqueezeDuck() {
    Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> the duck squeaks");
    m_DuckTimer = 0;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString("sound_kry\\cc_rubber_duck.ogg"), 1.0f);
}

bool KryCrosscutScreen::ClickOnArchdemon(f32 x, f32 y) {
    auto hit = [&](const std::vector<Vek::ClipRect>& areas) {
        // Right and bottom edges are outside, so boxes that meet at x = 800 do not both claim it.
        // Where the joke's duck box overlaps the archdemon's, he wins, being tested first.
        for (const Vek::ClipRect& r : areas)
            if (x >= r.m_Left && x < r.m_Right && y >= r.m_Top && y < r.m_Bottom) return true;
        return false;
    };
    if (hit(m_ArchdemonAreas)) {
        // A click during a laugh is still taken, but does not start a second one over it.
        if (!m_Laughter.Get()) StartLaugh();
        // StartLaugh may have cut a joke short, which puts the duck's area elsewhere.
        SetupArchdemonHitAreas();
        return true;
    }
    if (hit(m_DuckAreas)) {
        if (m_DuckTimer <= -1) SqueezeDuck();
        return true;
    }
    return false;
}

// The narrower the screen, the further left he stands: 1920x1080 (1.78) gives 0, 1280x800 (1.6)
// gives -50 and 1024x768 (1.33) gives -170. The figure's place and the hit areas both use this
// shift and so stay together.
f32 KryCrosscutScreen::ArchdemonShift() {
    const f32 w = f32(Root()->GetScreenWidth()), h = f32(Root()->GetScreenHeight());
    const f32 a = h > 0 ? w / h : 1.0f;
    return a > 1.7f ? 0.0f : a > 1.5f ? -50.0f : -170.0f;
}

Vek::Point2D_f32 KryCrosscutScreen::ArchdemonPlace() const {
    return {560.0f + ArchdemonShift(), f32(m_BottomY) - 95.0f};
}
