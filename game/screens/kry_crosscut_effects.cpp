// The crosscut's fog and falling dirt, the effects played over a game's
// chambers, and the clickable areas of the archdemon and his duck.

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/gui/npc/kry_cc_level_fx_instance.h"
#include "game/screens/kry_crosscut_screen.h"

#include <algorithm>

namespace G = Vek::Graphics;

namespace {

Vek::Root* Root() { return Vek::Root::Get(); }
f32 ScreenW() { return f32(Root()->GetScreenWidth()); }
f32 ScreenH() { return f32(Root()->GetScreenHeight()); }
Vek::RandomEngine& Shared() { return Vek::GetRandomEngine(); }

// Advances an effect by t in steps of at most 0.1 s.
void Advance(Vek::EffectInstObj& fx, f32 t) {
    // 0.25 s runs as 0.1, 0.1 and about 0.05; zero or a negative time does nothing.
    for (; t > 0.1f; t -= 0.1f) fx.Update(0.1f);
    if (t > 0) fx.Update(t);
}

// Both tests are needed: an effect past its last loop may still have particles in the air, and
// removing it then would make them vanish at once.
bool Stopped(const Vek::EffectInstObj& fx) {
    return fx.GetRemainingLoops() == Vek::EffectInstanceBase::kLastPassEnded && fx.GetParticleCount() == 0;
}

// The view's clip with the picture moved down by dy, restored on leaving.
struct PictureScope {
    Vek::ClipRect m_Saved;
    bool m_Had = false;
    ::GfxMatrix m_Transform;
    PictureScope(const Vek::ClipRect& view, f32 dy) {
        m_Had = G::GetClipRect(&m_Saved);
        m_Transform = G::GetTransform();
        // Cut with the clip already in force, so the picture cannot draw outside an outer clip.
        const Vek::ClipRect c = G::IntersectClip(view, m_Had ? &m_Saved : nullptr);
        G::SetClipRect(&c);
        G::TranslateTransform(0, dy);
    }
    ~PictureScope() {
        G::SetTransform(m_Transform);
        // Cleared first, so that no clip stays behind when there was none on entry.
        G::SetClipRect(nullptr);
        if (m_Had) G::SetClipRect(&m_Saved);
    }
};

}  // namespace

// ---- fog and dirt ---------------------------------------------------------------------------------

void KryCrosscutScreen::UpdateAmbientEffects(f32 dt) {
    // Null and finished effects go before the updates, which use each pointer unchecked.
    std::erase_if(m_FogEffects, [](const Vek::RefPtr<Vek::EffectInstObj>& fx) { return !fx || Stopped(*fx); });
    std::erase_if(m_DirtEffects, [](const auto& dirt) { return !dirt.first || Stopped(*dirt.first); });
    for (const Vek::RefPtr<Vek::EffectInstObj>& fx : m_FogEffects) fx->Update(dt);
    for (const auto& dirt : m_DirtEffects) dirt.first->Update(dt);
    m_DirtTimer -= dt;
    if (m_DirtTimer <= 0) {
        SpawnDirtFalls(GetPictureOffset());
        m_DirtTimer = Vek::RandFloat(7.0f, 16.0f);
    }
    m_FogTimer -= dt;
    if (m_FogTimer <= 0) {
        m_FogTimer = 4.0f;
        SpawnFog();
    }
}

void KryCrosscutScreen::SpawnFog() {
    if (m_Pages.size() < 2) return;
    // Aims at one fog for every 100 of the picture's depth, less those still alive: a bottom at
    // 1500 with 10 alive asks for 5. A shortage below two waits for a later try.
    const s32 target = s32(m_Pages.back().m_Bottom / 100) - s32(m_FogEffects.size());
    if (target < 2) return;
    std::vector<s32> candidates;
    for (s32 i = s32(m_Pages.size()) - 1; i >= 1; --i) {
        // A page has one slot per 200 of height and one more, so 500 gives 3. Each free slot
        // enters the page once, which makes taller, emptier pages likelier to be drawn.
        const s32 slots = s32((m_Pages[size_t(i)].m_Bottom - m_Pages[size_t(i) - 1].m_Bottom) / 200 + 1);
        for (s32 k = s32(m_Pages[size_t(i)].m_Fog.size()); k < slots; ++k) candidates.push_back(i);
    }
    // Fisher-Yates with the shared generator.
    for (size_t k = candidates.size(); k > 1; --k) std::swap(candidates[k - 1], candidates[Shared().NextBelow(u32(k))]);
    // Cut after the shuffle; the list was filled from the lowest page up, and an unshuffled cut
    // would favour the bottom.
    if (candidates.size() > size_t(target)) candidates.resize(size_t(target));
    // At least 200, so that w - 199 below is never zero. A width of 1920 gives x from 100 to 1820.
    const u32 w = u32(std::max(200.0f, ScreenW()));
    for (const s32 i : candidates) {
        const f32 x = f32(Shared().NextBelow(w - 199) + 100);
        const f32 top = f32(m_Pages[size_t(i) - 1].m_Bottom), bottom = f32(m_Pages[size_t(i)].m_Bottom);
        const f32 y = Vek::RandFloat(top + 75.0f, bottom - 75.0f);
        m_Pages[size_t(i)].m_Fog.emplace_back(CreateFogEffect(x, y, 0));
    }
}

void KryCrosscutScreen::ResetFog() {
    SpawnFog();
    // Moves each fog on by its own random time, so that they do not all start in step when the
    // picture appears.
    for (const Vek::RefPtr<Vek::EffectInstObj>& fx : m_FogEffects) Advance(*fx, Vek::RandFloat(0.0f, 4.0f));
}

Vek::EffectInstObj* KryCrosscutScreen::CreateFogEffect(f32 x, f32 y, f32 ahead) {
    Vek::EffectManager* effects = Vek::EffectManager::Get();
    Vek::RefPtr<Vek::EffectInstObj> fx(effects ? effects->CreateObjInstance(VekString("effects\\crosscut_fog.vek"),
                                                                            VekString("fog_fx"), x, y, 0, true, false)
                                               : nullptr);
    if (!fx) return nullptr;
    // Five to eight loops, after which Stopped can let UpdateAmbientEffects remove the fog.
    fx->m_RemainingLoops = s16(5 + Shared().NextBelow(4));
    fx->m_PlaybackSpeed = Vek::RandFloat(0.9f, 1.25f);
    // This list holds the reference that keeps the fog alive; the returned pointer is for the
    // caller to use, not to own.
    m_FogEffects.push_back(fx);
    Advance(*fx, ahead);
    return fx.Get();
}

void KryCrosscutScreen::SpawnDirtFalls(f32 offset) {
    const auto [first, last] = GetVisiblePageRange(offset);
    // An empty range comes back as 0 and -1. Otherwise first is at least 1, so the index of the
    // page above is valid.
    if (last < first) return;
    const u32 w = u32(std::max(200.0f, ScreenW()));
    f32 delay = 0;
    for (int k = 0; k < 3; ++k) {
        const s32 i = first + s32(Shared().NextBelow(u32(last - first + 1)));
        const f32 x = f32(Shared().NextBelow(w - 199) + 100);
        CreateDirtEffect(i, x, f32(m_Pages[size_t(i) - 1].m_Bottom), delay);
        // Delays add up, so the three falls start one after another: the first at once, the third
        // up to 4 s later. They may land on the same page.
        delay += Vek::RandFloat(0.0f, 2.0f);
    }
}

void KryCrosscutScreen::SpawnDirtOnPage(s32 page) {
    // Page 0 is refused as well, since a fall starts at the bottom of the page before it.
    if (page < 1 || page >= s32(m_Pages.size())) return;
    const u32 w = u32(std::max(200.0f, ScreenW()));
    for (int k = 0; k < 7; ++k) {
        const f32 x = f32(100 + Shared().Next() % (w - 199));
        const f32 delay = Vek::WordToUnit(Shared().Next()) * 0.125f;
        CreateDirtEffect(page, x, f32(m_Pages[size_t(page) - 1].m_Bottom), delay);
    }
}

Vek::EffectInstObj* KryCrosscutScreen::CreateDirtEffect(s32 page, f32 x, f32 y, f32 delay) {
    Vek::EffectManager* effects = Vek::EffectManager::Get();
    Vek::RefPtr<Vek::EffectInstObj> fx(effects ? effects->CreateObjInstance(VekString("effects\\crosscut_dirt.vek"),
                                                                            VekString("dirt_fx"), x, y, 0, true, false)
                                               : nullptr);
    if (!fx) return nullptr;
    // A negative effect time holds the fall back: with a delay of 1.5 it starts at -1.5 and has to
    // reach 0 first.
    fx->m_EffectTime = -delay;
    // The page is kept with the effect because RenderPageDirt draws one page's falls at a time.
    m_DirtEffects.emplace_back(fx, page);
    return fx.Get();
}

std::pair<s32, s32> KryCrosscutScreen::GetVisiblePageRange(f32 offset) const {
    const Vek::ClipRect view = GetViewRect();
    s32 first = 0, last = -1;
    for (s32 i = 1; i < s32(m_Pages.size()); ++i) {
        const f32 top = f32(m_Pages[size_t(i) - 1].m_Bottom) + offset,
                  bottom = f32(m_Pages[size_t(i)].m_Bottom) + offset;
        // A page that just touches the edge of the view still counts as visible.
        if (bottom < view.m_Top || top > view.m_Bottom) continue;
        // True just for the first visible page, as last is still -1 then; later hits move last
        // alone.
        if (last < first) first = i;
        last = i;
    }
    return {first, last};
}

void KryCrosscutScreen::RenderPageDirt(s32 page, VekTime param, f32 offset) {
    if (m_DirtEffects.empty()) return;
    PictureScope scope(GetViewRect(), offset);
    for (const auto& [fx, index] : m_DirtEffects)
        if (index == page) fx->Render(param);
}

void KryCrosscutScreen::RenderFog(VekTime param, f32 offset) {
    if (m_FogEffects.empty()) return;
    PictureScope scope(GetViewRect(), offset);
    const f32 h = ScreenH();
    for (const Vek::RefPtr<Vek::EffectInstObj>& fx : m_FogEffects) {
        // The test uses the fog's position, not its extent, so a margin of 100 keeps clouds that
        // still reach into the screen.
        const f32 y = fx->m_Position.m_Y + offset;
        if (y >= -100.0f && y <= h + 100.0f) fx->Render(param);
    }
}

// ---- effects over a game's chambers ------------------------------------------------------------

Vek::ClipRect KryCrosscutScreen::ChamberRect(const KryFlexiGame& game, u32 j, f32 modLength, f32 top) {
    const f32 usable = ScreenW() - 132.0f;
    const f32 modMin = KryGameData::GlobalFloat("g_level_mod_min"),
              modMax = KryGameData::GlobalFloat("g_level_mod_max");
    // Maps the level's length onto widths from 570 to the usable width. On a 1920 screen usable is
    // 1788, so a length halfway between the two limits adds 609 and gives 1179. Limits that are
    // equal or reversed give 570 instead of a division by zero.
    const f32 span = modMax > modMin ? (modLength - modMin) * (usable - 570.0f) / (modMax - modMin) : 0.0f;
    // The inner max keeps the upper bound from falling below 570 on a narrow screen; std::clamp
    // needs its bounds in order.
    const f32 w = std::clamp(570.0f + span, 570.0f, std::max(570.0f, usable));
    // Seeding from the game and the chamber's index gives a chamber the same x on each call. It
    // also restarts m_Random for whatever draws from it next.
    m_Random.Seed(game.m_RandomSeed ^ j);
    const f32 x = 100.0f + m_Random.NextFloat01() * (usable - w);
    const f32 y = top + 100.0f + kChamberPitch * f32(j);
    return {x, y, x + w, y + kChamberHeight};
}

// Returns -1 for a game without a page, which PlayLevelEffect takes as nothing to do. The first
// game page starts 150 lower.
f32 KryCrosscutScreen::GamePageTop(const KryFlexiGame* game) const {
    const s32 page = GetPageOfGame(game);
    if (page < 1) return -1;
    return f32(m_Pages[size_t(page) - 1].m_Bottom) + (page == 1 ? 150.0f : 0.0f);
}

void KryCrosscutScreen::PlayLevelEffect(KryFlexiGame* game, const char* effect) {
    if (!game)
        if (KryCharacter* ch = Character()) game = ch->GetOpenGame();
    // A missing game also becomes -1, so the return below guards the uses of game after it.
    const f32 top = game ? GamePageTop(game) : -1;
    if (top < 0) return;
    const std::vector<KryFlexiLevel*> levels = game->GetLevels();
    for (size_t j = 0; j < levels.size(); ++j) {
        const Vek::ClipRect r = ChamberRect(*game, u32(j), levels[j]->m_ModLength, top);
        AddLevelEffect(r, effect);
    }
}

void KryCrosscutScreen::PlayGameClosedEffect(KryFlexiGame* game) {
    if (!game || !game->IsQuestGame()) return;
    const s32 page = GetPageOfGame(game);
    if (page < 1) return;
    // The box is 940 wide and centred, with its left at 490 on a 1920 screen, and covers 161 of
    // height from 220 below the page's top.
    const f32 top = f32(m_Pages[size_t(page) - 1].m_Bottom), left = (ScreenW() - 940.0f) / 2;
    AddLevelEffect({left, top + 220.0f, left + 940.0f, top + 381.0f}, "effects\\cc_game_closed.vek");
}

void KryCrosscutScreen::AddLevelEffect(const Vek::ClipRect& r, const char* effect) {
    const f32 w = r.m_Right - r.m_Left, h = r.m_Bottom - r.m_Top;
    // The effect is placed by its centre, not its corner; the height goes before the effect's name
    // and the width after it.
    Vek::RefPtr<KryCCLevelFXinstance> fx(
        new KryCCLevelFXinstance(r.m_Left + w / 2, r.m_Top + h / 2, 0, h, VekString(effect), w));
    InsertObject(fx.Get(), 0, 1);
}

// ---- the archdemon's hit areas ---------------------------------------------------------------

void KryCrosscutScreen::SetupArchdemonHitAreas() {
    // Emptied before the test, so a hidden or missing archdemon leaves nothing to click.
    m_ArchdemonAreas.clear();
    m_DuckAreas.clear();
    if (!m_Archdemon || !m_ArchdemonShown) return;
    const f32 shift = ArchdemonShift();
    const f32 base = f32(m_BottomY);
    // Boxes are given relative to the picture's bottom, with y upwards negative. With a shift of
    // -50 and a bottom at 3000, the first spans x 250 to 550 and y 2350 to 2900.
    auto area = [&](f32 l, f32 t, f32 r, f32 b) { return Vek::ClipRect{l + shift, t + base, r + shift, b + base}; };
    m_ArchdemonAreas = {area(300, -650, 600, -100), area(600, -450, 720, -150), area(720, -300, 800, -150),
                        area(720, -440, 800, -400)};
    // In the joke the duck is held higher, so its box moves up by 80 and left by 10. This is why
    // the areas must be rebuilt when the animation changes.
    m_DuckAreas = {m_ArchdemonAnim == "joke" ? area(790, -390, 890, -280) : area(800, -310, 900, -200)};
}
