/*
 * Opens a sarcophagus on a click and, for a cursed one, plays out a coin toss over the following
 * seconds. Update is the driver: it looks for the click, ActOnClick opens the lid, and UpdateCurse
 * then steps m_CurseState from 1 to 4 and back to 0, restarting m_StateTime at each change. The
 * coin's face is drawn when the coin is made and later selects GiveReward or Curse. MakeCursed
 * needs Init before it, since it picks the body by the kind and facing that Init stored. Flags,
 * forced activity and the level clear count taken at the click are given back in states 3 and 4.
 */
#include "game/objects/kry_sarcophagus.h"

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_element_instance.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_container_obj.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_prize_stand.h"
#include "launcher/core/lum_mod_config.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

VEK_IMPLEMENT_CLASS(KrySarcophagusObj, "KrySarcophagusObj",
                    Vek::ClassSpec<KrySarcophagusObj>().UnnamedOnly().Base<KryVisualBaseObj>())
VEK_IMPLEMENT_CLASS(KrySarcoKlapaMover, "KrySarcoKlapaMover",
                    Vek::ClassSpec<KrySarcoKlapaMover>().UnnamedOnly().Base<Vek::HierMover>())

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;
constexpr f32 kShowTime = 3.15f, kVanishTime = 2.25f;

// Indexed by m_Kind, which Init and Serialize keep within 0 to 2. The cursed list below must keep
// the same order.
const char* const kBodies[3] = {"props\\maze_sarcophagus.vek", "props\\cat_sarcophagus.vek",
                                "props\\hell_sarcophagus.vek"};
const char* const kCursedBodies[3] = {"props\\maze_sarcophagus_cursed.vek", "props\\cat_sarcophagus_cursed.vek",
                                      "props\\hell_sarcophagus_cursed.vek"};

// Callers pass 0 to 1, and the helper receives twice that, 0 to 2.
f32 Ease(f32 x) { return KryObj::EaseInOut2(2.0f * x); }

// Falls back to 1 for a null dungeon or a scale that is not positive, because the result is used
// as a divisor all through the drawing code.
f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

// Whether the time crossed the mark in this frame.
bool Crossed(f32 before, f32 now, f32 mark) { return before < mark && now >= mark; }

}  // namespace

// ---- the coin ----------------------------------------------------------------------

KrySarcoCoin::KrySarcoCoin() {
    // The RefPtr takes its own reference, so the one that came with GetResource is released at
    // once. Draw copes with a texture that failed to load.
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\dungeon.tex"), true);
    m_Texture = t;
    if (t) t->Release();
    // The low bit of one draw settles the outcome before the coin is even visible: even gives face
    // 2, odd gives face 1. The face is not saved, so a coin made again on loading draws anew.
    m_Face = (KryObj::Draw() & 1) == 0 ? 2 : 1;
}

// m_Spin counts turns, each of 30 frames starting at 609. The two faces are 15 frames apart, half
// a turn: at spin 0, face 1 shows frame 609 + 23 = 632 and face 2 shows 609 + 8 = 617.
void KrySarcoCoin::Update(f32 dt) {
    const f32 o = m_Face == 1 ? 23.0f : 8.0f;
    const s32 step = s32((m_Spin + o / 30.0f) * 30.0f);
    // The second modulo keeps the index within 0 to 29 for a negative spin too: step -1 gives 29.
    m_Frame = 609 + u32(((step % 30) + 30) % 30);
    // A negative length means that no shrink has started. The time stops exactly at the length,
    // which is what UpdateCurse tests before it drops the coin.
    if (m_FadeLength >= 0) m_FadeTime = std::min(m_FadeTime + dt, m_FadeLength);
}

void KrySarcoCoin::Draw(KryDungeonBase* dungeon, f32 x, f32 y) const {
    if (!m_Texture) return;
    const f32 vs = VerticalScale(dungeon);
    // The position comes in level units and is divided by the vertical scale, while m_Offset is
    // added afterwards and so is already in drawn units.
    const f32 px = x + m_Offset.m_X, py = y / vs + m_Offset.m_Y;
    // The part of the shrink still to go: 1 before it starts, 0 at its end. It drives the size of
    // the coin and the strength of the glow.
    const f32 c = m_FadeLength > 0 ? 1.0f - m_FadeTime / m_FadeLength : 1.0f;
    const f32 size = m_Scale * KryObj::EaseOutBack(c);
    m_Texture->DrawSprite(px, py, m_Frame, 0, size, size, 0, Vek::Color(255, 255, 255, u8(255.0f * std::clamp(m_Alpha, 0.0f, 1.0f))));
    const f32 o = m_Face == 1 ? 23.0f : 8.0f;
    // Subtracting 8/30 lines the glow up with the faces. At spin 0, face 2 gives phase 0, which is
    // red, and face 1 gives 0.5, which is green. Between them the colour passes through a white of
    // zero alpha, so the glow dies away while the coin is edge on.
    f32 p = m_Spin + o / 30.0f - 0.26666668f;
    p -= std::floor(p);
    const Vek::Color red(0x80FF0000u), white(0x00FFFFFFu), green(0x8000FF00u);
    const f32 q = p * 4.0f, t = q - std::floor(q);
    Vek::Color glow = q < 1 ? red.Lerp(white, t) : q < 2 ? white.Lerp(green, t) : q < 3 ? green.Lerp(white, t) : white.Lerp(red, t);
    glow = glow.ScaleAlpha(std::clamp(m_Alpha * c, 0.0f, 1.0f));
    // The glow is drawn in blend mode 2, and mode 1 is put back afterwards so that later sprites
    // are not drawn with the glow's blending.
    Vek::Graphics::SetBlendMode(2);
    m_Texture->DrawSprite(px, py, 640, 0, 2.0f * m_Scale, 2.0f * m_Scale, 0, glow);
    Vek::Graphics::SetBlendMode(1);
}

// ---- the lid ------------------------------------------------------------------------

void KrySarcoKlapaMover::Update(f32 dt) {
    if (m_T >= 1.0f) return;
    // The level shakes for the first 0.7 of the slide, which is 1.4 seconds at half a unit per
    // second. The timer is renewed each frame, and the sound is asked for only when the timer had
    // run out, so a shake already under way does not start it again.
    if (m_T < 0.7f) {
        KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
        if (dungeon && LumModConfig::Get()->m_DungeonShaking) {
            if (dungeon->m_QuakeTimer <= 0) dungeon->PlayShakeSound(0.2f);
            dungeon->m_QuakeTimer = 0.2f;
        }
    }
    // A mover that is finished after the weight step keeps its place and advances no further.
    FadeWeight(dt);
    if (IsFinished()) return;
    m_T = std::min(1.0f, m_T + 0.5f * dt);
    if (m_T >= 1.0f) m_Finished = true;
}

void KrySarcoKlapaMover::ApplyToElements(f32, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) {
    const f32 e = Ease(m_T);
    for (Vek::HierDrawEntry& entry : entries) {
        Vek::HierBodyPart* part = PartOf(entry, instance);
        // Shifts the drawn entry and not the body part itself, so the offset is applied afresh at
        // each call. The model must name the moving part "lid" for anything to slide.
        if (part && part->GetName() == "lid") entry.m_X -= 150.0f * e;
    }
}

// ---- the sarcophagus -------------------------------------------------------------------

KrySarcophagusObj::KrySarcophagusObj() { m_Flags = 1000; }

KrySarcophagusObj::~KrySarcophagusObj() = default;

// The facing and the web draw from the engine passed in by reference, in this order. Moving,
// adding or skipping a draw shifts the numbers that later users of the same engine get.
void KrySarcophagusObj::Init(u8 tileset, Vek::RandomEngine& random, s8 direction, bool consumed, f32 x, f32 y) {
    SetPos(x, y);
    m_Radius = 100.0f;
    m_Flags = 1000;
    m_Kind = std::min<u8>(tileset, 2);
    m_Mirrored = KryPropFacesLeft(direction, random);
    if (SetHierarchy(kBodies[m_Kind], m_Mirrored ? 1 : 0)) {
        // The remainder is 0 to 100 and 65 of those 101 values pass, so the web shows in about 64
        // percent of the maze bodies.
        if (m_Kind == 0) m_HierInst->SetBodyPartShow("web", random.Next() % 101 < 65, 0);
        m_HierInst->Update(0, x, y);
        if (consumed) KryObj::SetBodyState(this, "consumed", 0);
    }
    // Without the hoverable flag IsPickable is false and TakesClick refuses, so one placed as
    // already open can't be opened again.
    if (consumed) m_Flags &= ~u32(kDungObjHoverable);
}

// Replaces the plain body chosen by Init, so a consumed state set there is not carried over. The
// prize index is kept and saved, as OnLoaded needs it to tie the loaded object to its prize again.
void KrySarcophagusObj::MakeCursed(KryDungeonBase* dungeon) {
    if (!dungeon) dungeon = KryDungeonBase::GetCurrent();
    m_Cursed = true;
    m_PrizeIndex = KryObj::RegisterPrize(dungeon, this, 6);
    if (SetHierarchy(kCursedBodies[m_Kind], m_Mirrored ? 1 : 0)) m_HierInst->Update(0, m_X, m_Y);
    SetLightParams(7.0f, Vek::Color(0xFFFFEBFFu), 6, false, true);
}

u32 KrySarcophagusObj::GetSlotCount() {
    if (m_Cursed) return 0;
    const KryFlexiGame* game = KryObj::OpenGame();
    // The low four bits of the byte are the tileset and the high four must be non-zero for this
    // case: 0x12 gives no slots, while 0x02 still gives six.
    if (game && (game->m_TilesetByte >> 4) != 0 && (game->m_TilesetByte & 0x0F) == 2) return 0;
    return 6;
}

f32 KrySarcophagusObj::GetSlotWeight() {
    KryvaneGame* game = KryObj::Game();
    return game ? game->GetBarrelSlotWeight() : 1.0f;
}

// The value is a drawn offset, negative being upwards, and does not include the vertical scale.
// UpdateCurse multiplies by the scale where it needs a level position. With no game open it is 0.
f32 KrySarcophagusObj::GetCurseCoinHeight() const {
    const KryFlexiGame* game = KryObj::OpenGame();
    if (!game) return 0.0f;
    const u8 t = game->m_TilesetByte & 0x0F;
    if (t == 1) return m_Mirrored ? -35.0f : -20.0f;
    return -66.0f;
}

// Falls from 1 to 0.25 over the first second of state 1, stays there through state 2, and is back
// at 1 halfway through state 3, after 1.125 seconds.
f32 KrySarcophagusObj::GetLightFactor() {
    switch (m_CurseState) {
        case 1: return 1.0f - 0.75f * std::min(m_StateTime, 1.0f);
        case 2: return 0.25f;
        case 3: return 1.0f - (1.0f - std::min(2.0f * m_StateTime / kVanishTime, 1.0f)) * 0.75f;
        default: return 1.0f;
    }
}

void KrySarcophagusObj::OnLoaded(KryDungeonBase* dungeon) {
    if (m_Cursed) KryObj::ReattachPrize(dungeon, this, m_PrizeIndex);
}

void KrySarcophagusObj::Open(KryDungeonBase* dungeon) {
    KryObj::TurnHeroTo(dungeon, m_X, m_Y);
    KryDungeon::s_AchievementStep = 0;
    KryObj::ConsumeInput();
    // Cleared before the drops come out, so nothing that follows can take a second click on this
    // object.
    m_Flags &= ~u32(kDungObjHoverable);
    if (dungeon) {
        dungeon->PlayDungSoundByName("sound_kry\\sarc_open.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
        if (m_Cursed) dungeon->PlayDungSoundByName("sound_kry\\cursed_chest\\open.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    }
    if (m_HierInst) {
        KryObj::SetBodyState(this, "consumed", 1.5f);
        m_HierInst->InsertMover(new KrySarcoKlapaMover(), true);
    }
    // A cursed one reports no slots, so its riches do not come from here but from GiveReward once
    // the coin has landed.
    DropStuff(dungeon, 1.0f, 0.2f, false);
    if (KryObj::PadWithoutCursor())
        if (KryDungeon* level = KryObj::Level(dungeon)) level->ClearPadSelection();
}

void KrySarcophagusObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    // The body lives in drawn coordinates, hence the division of y; Render passes the same value.
    if (m_HierInst) m_HierInst->Update(dt, m_X, m_Y / VerticalScale(dungeon));
    if (!m_HierInst) return;
    // Greets the hero once when he comes near. The character remembers having met one, which picks
    // sound 51 the first time and 53 afterwards. m_Seen is saved, so a loaded level does not greet
    // him again.
    if (m_Cursed && !m_Seen && !dungeon->m_CinematicMode && KryObj::HeroWithin(dungeon, m_X, m_Y, 1440000.0f)) {
        KryCharacter* c = KryObj::Character();
        const bool first = c && !c->m_SarcophagusFlag;
        if (c) c->m_SarcophagusFlag = true;
        KryDungeonGame::Get().PlayCharacterSound(first ? 51 : 53);
        KryObj::SetPrizeState(dungeon, m_PrizeIndex, 1);
        m_Seen = true;
    }
    // While shut, the highlight follows the activation range and takes 0.2 seconds from one end to
    // the other. Once opened it only rises and stays at 1.
    const bool closed = (m_Flags & kDungObjHoverable) != 0;
    if (closed)
        m_Highlight = std::clamp(m_Highlight + (dungeon->IsInActivationRange(this) ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    else
        m_Highlight = std::min(1.0f, m_Highlight + 5.0f * dt);
    const bool hovered = KryObj::IsHovered(dungeon, this), selected = KryObj::IsPadSelected(dungeon, this);
    // The selection parts are touched only when the combined mouse and pad state changes, not in
    // each frame.
    if ((hovered || selected) != m_Hovered) KryObj::ShowSelectParts(this, hovered || selected);
    m_Hovered = hovered || selected;
    if (hovered) KryObj::SetCursor(104);
    m_StateTime += dt;
    // Clicks are read only outside the curse. A click that starts one returns here as well, so
    // UpdateCurse first runs in the next frame.
    if (m_CurseState == 0) {
        if (closed && ((hovered && KryObj::IsUsePressed()) || (selected && KryObj::IsPadUsePressed())))
            ActOnClick(dungeon);
        return;
    }
    UpdateCurse(dt, dungeon);
}

// Can also be reached through the click interface without passing Update's tests, so it checks
// TakesClick itself.
void KrySarcophagusObj::ActOnClick(KryDungeonBase* dungeon) {
    if (!dungeon || !TakesClick()) return;
    KryDungeon* level = KryObj::Level(dungeon);
    // Holds the level clear count one higher while Open runs. An ordinary sarcophagus gives it
    // back right after; a cursed one keeps it until state 3 ends, so the level still counts
    // something as outstanding during the toss.
    if (level) level->AddLevelClearCount(1);
    Open(dungeon);
    if (m_Cursed) {
        m_Flags |= kDungObjPlayerStep | kDungObjIgnoreGameSpeed;
        m_CurseState = 1;
        m_StateTime = 0;
        dungeon->AddForcedActiveObj(this);
    } else if (level) {
        level->DecLevelClearCount();
    }
}

void KrySarcophagusObj::UpdateCurse(f32 dt, KryDungeonBase* dungeon) {
    // Update has already added dt, so this restores the time of the previous frame. Crossed can
    // then fire each mark once, however long a frame is.
    const f32 s = m_StateTime, before = s - dt;
    switch (m_CurseState) {
        case 1:
            if (s < 1.0f) return;
            KryObj::SetPrizeState(dungeon, m_PrizeIndex, 2);
            m_Seen = true;
            m_CurseState = 2;
            m_StateTime = 0;
            m_Coin = std::make_unique<KrySarcoCoin>();
            // Starts invisible and without size, so the coin can't flash at full size if it is
            // drawn before state 2 has set its values.
            m_Coin->m_Alpha = 0;
            m_Coin->m_Scale = 0;
            dungeon->PlayDungSoundByName("sound_kry\\cursed_coin.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            return;
        case 2: {
            if (!m_Coin) m_Coin = std::make_unique<KrySarcoCoin>();
            // Progress of the flight, reaching 1 at 2.4 seconds. The level darkens nine times
            // faster, within about 0.27 seconds, down to a quarter of its light.
            const f32 a = std::min(s / 2.4f, 1.0f);
            m_AmbientFactor = 1.0f - std::min(9.0f * a, 1.0f) * 0.75f;
            m_Coin->m_Alpha = std::min(3.0f * s, 1.0f);
            m_Coin->m_Scale = std::min(2.0f * s, 1.0f);
            const f32 base = GetCurseCoinHeight();
            // The main throw fills 90 percent of the flight, 2.16 seconds. The coin climbs 205
            // units by the middle, eased on the way up and linear on the way down, so at u = 0.75
            // it is 102.5 above its base. The spin runs from 0.15 to 3.15, three full turns.
            if (a <= 0.9f) {
                const f32 u = a / 0.9f;
                m_Coin->m_Spin = (u + 0.05f) * 3.0f - std::floor((u + 0.05f) * 3.0f);
                f32 h = 1.0f - std::fabs(2.0f * u - 1.0f);
                if (u < 0.5f) h = Ease(h);
                m_Coin->m_Offset = {0, base - 205.0f * h};
            } else {
                // One small bounce of up to 25 units in the remaining 0.24 seconds. Setting the
                // spin to 0 near its end makes the coin rest flat on its face, where frame and
                // glow both show the result.
                const f32 v = (a - 0.9f) / 0.1f;
                m_Coin->m_Offset = {0, base - 25.0f * Ease(1.0f - std::fabs(2.0f * v - 1.0f))};
                if (a > 0.98f) m_Coin->m_Spin = 0;
            }
            if (s < kShowTime) break;
            const bool reward = m_Coin->m_Face == 1;
            if (reward) {
                GiveReward(dungeon);
                dungeon->PlayDungSoundByName("sound_kry\\cursed_coin_reward.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            } else {
                Curse(dungeon);
                dungeon->PlayDungSoundByName("sound_kry\\cursed_coin_boss.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            }
            PlayCurseVoice(dungeon, reward);
            m_CurseState = 3;
            m_StateTime = 0;
            break;
        }
        case 3: {
            m_AmbientFactor = 1.0f - (1.0f - std::min(2.0f * s / kVanishTime, 1.0f)) * 0.75f;
            // The effect comes at a sixteenth of kVanishTime and the shrink starts at an eighth,
            // so the effect already covers the coin as it goes. A curse loaded in state 3 has no
            // coin and passes over both.
            if (m_Coin && Crossed(before, s, 0.140625f))
                if (KryDungObj* fx = dungeon->AddFxOnPos(m_Coin->m_Face == 1 ? "effects\\sarcophagus_coin_disappear1.vek"
                                                                            : "effects\\sarcophagus_coin_disappear2.vek",
                                                         {m_X, m_Y + (GetCurseCoinHeight() - 1.0f) * VerticalScale(dungeon)}))
                    fx->m_Flags |= 0x200 | 0x1000 | 0x2000;
            if (m_Coin && Crossed(before, s, 0.28125f)) {
                m_Coin->m_FadeLength = 0.5f;
                m_Coin->m_FadeTime = 0;
            }
            if (m_Light) m_Light->m_Color = m_Light->m_Color.ScaleAlpha(std::clamp(1.0f - s / kVanishTime, 0.0f, 1.0f));
            if (s < kVanishTime) break;
            SetLightParams(0, Vek::Color(0u), 0, false, false);
            m_CurseState = 4;
            m_StateTime = 0;
            // Gives back the count that ActOnClick took.
            if (KryDungeon* level = KryObj::Level(dungeon)) level->DecLevelClearCount();
            m_AmbientFactor = 1.0f;
            break;
        }
        // Waits one more second, then undoes the flags and the forced activity set by the click.
        // State 0 does not make it usable again, as the hoverable flag stays cleared.
        case 4:
            if (s < 1.0f) break;
            m_CurseState = 0;
            m_StateTime = 0;
            dungeon->RemoveForcedActiveObj(this);
            m_Flags &= ~u32(kDungObjPlayerStep | kDungObjIgnoreGameSpeed);
            break;
        default: break;
    }
    // Runs after the switch so that the frame is worked out from the spin just set.
    if (m_Coin) {
        m_Coin->Update(dt);
        if (m_Coin->m_FadeLength > 0 && m_Coin->m_FadeTime >= m_Coin->m_FadeLength) m_Coin.reset();
    }
}

// Each drop starts its appearance at minus the running delay, and the caller's delay then grows by
// 0.25 to 0.5 seconds, so the drops come out one after another. The delay grows even when no place
// is found. wordDelay only chooses which random source gives the step.
bool KrySarcophagusObj::PlaceRewardDrop(KryDungeonBase* dungeon, KryDropObj* drop, f32& delay, bool wordDelay) {
    drop->m_Appear = -delay;
    delay += wordDelay ? 0.25f + 0.25f * KryObj::Draw01() : Vek::RandFloat(0.25f, 0.5f);
    const s32 reach = s32(m_Radius) + 20;
    if (!KryDropHolder::PlaceDrop(dungeon, drop, m_X, m_Y, reach, 1.2f * m_Radius * m_Radius, true)) return false;
    if (KryDungeon* level = KryObj::Level(dungeon)) level->AddLevelClearCount(1);
    return true;
}

void KrySarcophagusObj::GiveReward(KryDungeonBase* dungeon) {
    f32 delay = 0;
    const u32 bits = KryObj::Draw();
    const u16 p = KryDropObj::LargestGoldPile(), c = KryDropObj::ChaliceGold();
    KryDungeon* level = KryObj::Level(dungeon);
    for (u32 i = 0; i < 3; ++i) {
        Vek::RefPtr<KryDropObj> drop(new KryDropObj());
        // A clear bit asks for a card, a set one means gold. With bits 101, only the second of the
        // three drops can be a card. Gold also steps in when there is no level or no card to be
        // had.
        Vek::Object* card = !(bits & (1u << i)) && level ? level->PickCardToSteal() : nullptr;
        if (card)
            drop->InitCardDrop(card, true);
        else
            drop->SetGoldAmount(u16(Vek::RandFloat(f32(u32(f32(p) * 0.1f)), f32(p))));
        if (!PlaceRewardDrop(dungeon, drop.Get(), delay, true)) Vek::Log(Vek::kLogError, "failed to create item or gold drop");
    }
    // Even odds between a card upgrade and gold. The argument selects the upgrade's variant and
    // also the amount: one chalice for 0, two for 1, capped at 65535 to fit the drop's field.
    auto upgradeOrChalice = [&](u32 arg) {
        Vek::RefPtr<KryDropObj> drop(new KryDropObj());
        if ((KryObj::Draw() & 1) == 0)
            drop->InitCardUpgrade(arg == 1);
        else
            drop->SetGoldAmount(u16(std::min<u32>(0xFFFF, (arg + 1) * c)));
        if (!PlaceRewardDrop(dungeon, drop.Get(), delay, false)) Vek::Log(Vek::kLogError, "failed to drop rune or chalice");
    };
    upgradeOrChalice(0);
    upgradeOrChalice(1);
    // The sixth drop: 5 percent a legendary card, 15 percent a magic card, otherwise another
    // upgrade or double chalice.
    const f32 r = KryObj::Draw01();
    if (r < 0.2f) {
        Vek::RefPtr<KryDropObj> drop(new KryDropObj());
        drop->InitOtherType(r < 0.05f ? KryDropObj::kLegendaryCard : KryDropObj::kMagicCard);
        if (!PlaceRewardDrop(dungeon, drop.Get(), delay, false)) Vek::Log(Vek::kLogError, "failed to drop magic card");
    } else {
        upgradeOrChalice(1);
    }
}

void KrySarcophagusObj::Curse(KryDungeonBase* dungeon) {
    KryDungeon* level = KryObj::Level(dungeon);
    KryDungObj* hero = KryObj::Hero(dungeon);
    // The curses aimed at the hero use this point; with no hero in the level the camera's position
    // stands in.
    const Vek::Point2D_f32 centre = hero ? hero->GetPos() : Vek::Point2D_f32{f32(dungeon->m_CameraX), f32(dungeon->m_CameraY)};
    KryFlexiGame* game = KryObj::OpenGame();
    const u8 tileset = game ? u8(std::clamp<s32>(game->GetTileset(), 0, 2)) : m_Kind;
    // Uses the timed controller when its class is registered. The direct way further down throws
    // everything at once within 150 units of the point, and so ignores the interval and both
    // distances.
    auto lobs = [&](u8 kind, s32 count, f32 interval, KryDungObj* target, Vek::Point2D_f32 point, f32 v0, f32 v1) {
        Vek::RefPtr<KryDungObj> ctrl = Vek::Class::FindClassQuietly(KryClassName::kLobThrowCtrl)
                                           ? KryCreateDungObj(KryClassName::kLobThrowCtrl)
                                           : Vek::RefPtr<KryDungObj>();
        if (KryILobThrowCtrl* lob = KryAs<KryILobThrowCtrl>(ctrl.Get())) {
            lob->Configure(kind, GetPos(), target, 1, 0, 0);
            lob->SetThrows(count, interval, point, v0, v1, 1);
            ctrl->SetPos(m_X, m_Y);
            dungeon->AddObject(ctrl.Get(), false);
            return;
        }
        // Without the lob controller the lobs go all at once at points around the target.
        for (s32 i = 0; i < count; ++i) {
            Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kLob);
            KryILob* lob = KryAs<KryILob>(made.Get());
            if (!lob) return;
            const f32 a = Vek::RandFloat(0, 2 * kPi), d = Vek::RandFloat(0, 150.0f);
            lob->ThrowToPosition(kind, 1, 0, target, 0, {m_X, m_Y}, {point.m_X + d * std::sin(a), point.m_Y + d * std::cos(a)});
            made->SetPos(m_X, m_Y);
            dungeon->AddObject(made.Get(), false);
        }
    };
    // Three bits give eight equally likely curses; the default is the eighth.
    switch (KryObj::Draw() & 7) {
        case 0:
            if (KryCharacter* c = KryObj::Character(); hero && c)
                KryObj::AddRingShockwave(dungeon, 3, 7, 0, f32(std::min<u32>(c->GetEffectiveMaxHitPoints(), 100)), 1,
                                         0.5f, 0, 0, -1.0f, m_X, m_Y);
            break;
        case 1: {
            s32 strong = 0;
            dungeon->ForEachObject([&](KryDungObj* o) {
                KryMonsterTypeInfo info;
                if (KryIMonster* m = KryAs<KryIMonster>(o); m && m->GetTypeInfo(info) && (info.m_Flags & 0x80000)) ++strong;
            });
            KryCharacter* c = KryObj::Character();
            // Stronger characters get more lobs, and each living strong monster takes one away. A
            // level modifier of 60 with 3 such monsters gives 3 - 3 + 10 = 10 lobs, spaced 1.125
            // seconds. Neither the count nor the spacing goes below 0.
            const s32 n = s32((c ? c->GetModAtCurrentLevel() : 0.0f) / 20.0f) - strong + 10;
            lobs(4, std::max(0, n), std::max(f32(n - 1) * 0.125f, 0.0f), nullptr, GetPos(), 120.0f, 350.0f);
            break;
        }
        case 2: {
            static const u16 kMonsters[3] = {401, 201, 107};
            const KryBossPick boss = game ? game->PickBoss() : KryBossPick{};
            // Every spark of the curse starts at the sarcophagus, its effect at the coin's height.
            const Vek::Point2D_f32 offset{0.0f, GetCurseCoinHeight()};
            if (boss.m_Type > 0) {
                // Tries up to 11 random spots in a square of 550 units each way, and the first
                // spark that can be made ends the search.
                for (s32 attempt = 0; attempt < 11; ++attempt) {
                    const f32 ox = Vek::RandFloat(-550.0f, 550.0f), oy = Vek::RandFloat(-550.0f, 550.0f);
                    KrySparkSummonObj* spark = KrySparkSummonObj::CreateSummoningSpark(
                        dungeon, boss.m_Type, 10, nullptr, -100, 0, u8(boss.m_Level), {m_X, m_Y + 2.0f}, offset,
                        {m_X + ox, m_Y + oy}, 100.0f, 0);
                    if (!spark) continue;
                    spark->m_BossDrops = true;
                    break;
                }
            }
            // The guard circle grows by two for each freeplay level: level 3 gives 14 sparks,
            // about 26 degrees apart. Each tries distances from 500 to 600 in steps of 10, and
            // leaves a gap if none works.
            const s32 ring = s32(game ? game->m_FreeplayLevel : 0) * 2 + 8;
            for (s32 i = 0; i < ring; ++i) {
                const f32 a = 2.0f * kPi * f32(i) / f32(ring);
                for (s32 step = 0; step <= 10; ++step) {
                    const f32 d = 500.0f + 10.0f * f32(step);
                    if (KrySparkSummonObj::CreateSummoningSpark(dungeon, kMonsters[tileset], 4, nullptr, -100,
                                                                0.25f + 0.1f * f32(i), 0, {m_X, m_Y}, offset,
                                                                {m_X + d * std::sin(a), m_Y + d * std::cos(a)},
                                                                1.0f + 20.0f * f32(step), 0))
                        break;
                }
            }
            break;
        }
        case 3: {
            const s32 placed = KryContainerObj::SpawnQuestBarrels(dungeon, 19, nullptr, centre.m_X, centre.m_Y, tileset, 250.0f);
            if (placed < 19) Vek::Log(Vek::kLogError, "Sarco: failed to spawn %d barrels", 19 - placed);
            break;
        }
        case 4: {
            Vek::RefPtr<KryDropObj> coin(new KryDropObj());
            coin->SetGoldAmount(1);
            f32 delay = 0.25f;
            PlaceRewardDrop(dungeon, coin.Get(), delay, false);
            break;
        }
        case 5: {
            // A random starting angle, then four fires a quarter turn apart, 150 units from the
            // centre.
            const f32 a0 = Vek::RandFloat(0, 2 * kPi);
            for (s32 i = 0; i < 4 && level; ++i) {
                const f32 a = a0 + kPi / 2 * f32(i);
                level->AddFireOnPos(KryObj::FireTicks(), true, false, centre.m_X + 150.0f * std::sin(a),
                                    centre.m_Y + 150.0f * std::cos(a), 1.0f);
            }
            break;
        }
        case 6: {
            Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kSpawnControl);
            if (KryISpawnControl* spawn = KryAs<KryISpawnControl>(made.Get())) {
                spawn->SetupSpawn(400.0f, 4.0f, {f32(dungeon->m_CameraX), f32(dungeon->m_CameraY)}, 401, 0, 50);
                spawn->SetFollowed(hero);
                dungeon->AddObject(made.Get(), false);
            }
            break;
        }
        default:
            lobs(8, 7, 0.75f, hero, centre, 150.0f, 190.0f);
            break;
    }
}

// The key names both the text and the sound file: a rogue's bad result with an odd draw gives
// "rogue_sarco_bad_1" and "voices\rogue_sarco_bad_1.ogg". The class is capped at 2 because it
// indexes the names.
void KrySarcophagusObj::PlayCurseVoice(KryDungeonBase* dungeon, bool ok) {
    static const char* const kClasses[3] = {"war", "rogue", "mage"};
    const u8 cls = std::min<u8>(KryDungeonGame::Get().GetCharacterClass(), 2);
    char key[64], voice[96];
    std::snprintf(key, sizeof key, "%s_sarco_%s_%u", kClasses[cls], ok ? "ok" : "bad", KryObj::Draw() & 1u);
    std::snprintf(voice, sizeof voice, "voices\\%s.ogg", key);
    dungeon->AddDialog(KryObj::Text(key).c_str(), voice, 2u + cls, true, 1.0f);
}

void KrySarcophagusObj::RenderGround(VekTime dt, KryDungeonBase* dungeon) {
    if (m_HierInst) m_HierInst->Render(dt, 0, Vek::Color(0xFFFFFFFFu), false, 1, m_X, m_Y / VerticalScale(dungeon));
}

void KrySarcophagusObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_HierInst) return;
    const u8 g = KryObj::HighlightGrey(m_Highlight);
    // The modulo keeps the stored colour byte inside the outline table.
    DrawHierarchy(dungeon, Vek::Color(g, g, g, 255), kOutlineColors[m_OutlineColor % kOutlineColorCount], m_X,
                  m_Y / VerticalScale(dungeon), dt);
    if (KryObj::IsPadSelected(dungeon, this)) KryObj::DrawPadGlyph(dungeon, m_X - 30.0f, m_Y / VerticalScale(dungeon));
}

void KrySarcophagusObj::RenderTop(VekTime, KryDungeonBase* dungeon) {
    if (m_Coin) m_Coin->Draw(dungeon, m_X, m_Y);
}

// Reading and writing share this one chain of fields, so its order is the saved layout. The kind
// and curse state are checked on loading because the kind indexes the body tables and the state
// selects a step in UpdateCurse.
bool KrySarcophagusObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseObj::Serialize(ser, dungeon) || !SerializeHolderSlots(ser)) return false;
    Vek::BlockIO io(ser);
    io.U8(m_Kind).Bool(m_Mirrored).Bool(m_Cursed).U8(m_PrizeIndex).Bool(m_Seen).U8(m_CurseState).F32(m_StateTime);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        if (m_Kind > 2 || m_CurseState > 4) {
            Vek::Log(Vek::kLogError, "KrySarcophagusObj::Serialize -> bad tileset %u or curse state %u", m_Kind,
                     m_CurseState);
            return false;
        }
        // Each step of the curse waits for its time in the state.
        if (!KrySavedRange(true, "KrySarcophagusObj::Serialize").Real("state time", m_StateTime, 0, 1.0e6f).Ok())
            return false;
        // The coin itself is not saved. State 2 sets its height, spin, size and alpha from
        // m_StateTime in each frame, so an invisible new one picks up the flight where it was.
        if (m_CurseState == 2) {
            m_Coin = std::make_unique<KrySarcoCoin>();
            m_Coin->m_Alpha = 0;
            m_Coin->m_Scale = 0;
        }
    }
    return true;
}
