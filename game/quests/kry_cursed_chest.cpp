/*
 * Runs a chest that, once clicked, sends a ring of monsters around itself and gives up its
 * contents only when none of them is linked to it any more. The state moves from closed through
 * opening, event, won and landed to opened; Update drives the timing and SetState does the
 * one-time work on entering a state. The event's first tick picks a wave by game mode and mod,
 * drops types without a table row and launches one spark per monster. Rendering reads the same
 * state, timer and pulse that Update advances. Loading re-enters the saved state through SetState
 * with loaded set, which holds back sounds, drops and registration with the dungeon.
 */
#include "game/quests/kry_cursed_chest.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_path.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_prize_stand.h"
#include "game/quests/kry_quest_summon.h"
#include "game/spells/kry_linked_ctrl_obj.h"

#include <algorithm>
#include <cmath>
#include <map>

VEK_IMPLEMENT_CLASS(KryCursedChestObj, "KryCursedChestObj",
                    Vek::ClassSpec<KryCursedChestObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

constexpr f32 kPi = 3.14159265f;

// The result is used as a divisor, so a missing dungeon or a scale that is not positive yields 1
// rather than a division by zero.
f32 VerticalScale(const KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

// The waves outside freeplay games, by the mod they start below.
struct FixedWave {
    // Exclusive upper bound. ComposeWave takes the first row whose bound lies above the mod, so
    // the rows must stay in ascending order.
    f32 m_Below;
    std::vector<s32> m_Types;
};

// Rows are used at their own length, between 8 and 12 monsters, and do not depend on kWaveSize. A
// mod of 40 misses the second row and takes the one below 50; from 120 on no row matches and the
// wave is empty.
const std::vector<FixedWave>& FixedWaves() {
    static const std::vector<FixedWave> waves = {
        {20, {605, 602, 602, 604, 602, 603, 604, 602}},
        {40, {201, 202, 201, 202, 201, 202, 201, 202, 201, 202, 201, 202}},
        {50, {502, 502, 503, 502, 502, 502, 502, 503, 502, 502}},
        {70, {307, 302, 305, 302, 302, 302, 307, 302, 302, 305, 302, 302}},
        {90, std::vector<s32>(12, 107)},
        {100, {614, 506, 614, 506, 614, 506, 614, 506, 614, 506}},
        {120, {511, 705, 511, 705, 511, 705, 511, 705, 511, 705, 511, 705}},
    };
    return waves;
}

// Gives 0 to n - 1. For n = 0 it also gives 0, to avoid a modulo by zero, so callers must rule out
// empty lists before they index with the result.
u32 Below(Vek::RandomEngine& random, u32 n) { return n ? random.Next() % n : 0; }

// A wave from the monster shares of a stretch of a random balance path.
std::vector<s32> FreeplayWave(KryFlexiGame* game, s32* level) {
    std::vector<s32> wave;
    KryvaneGame* root = KryObj::Game();
    if (!root) return wave;
    const std::vector<KryBalansTileset*> tilesets = root->GetBalanceTilesets();
    if (tilesets.empty()) return wave;
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    const u32 g = Below(random, u32(tilesets.size()));
    KryBalansTileset* tileset = tilesets[g];
    std::vector<KryBalansPath*> paths(tileset->m_Paths.begin(), tileset->m_Paths.end());
    if (paths.empty()) return wave;
    KryBalansPath* path = paths[Below(random, u32(paths.size()))];
    // The stretch is a tenth of the path, so starting at 0.9 at the latest keeps its end within 1.
    // In the first tileset a start below 0.3 is raised to 0.3, which makes 0.3 itself the most
    // frequent start there.
    f32 w = Vek::RandFloat(0.0f, 0.9f);
    if (g == 0) w = std::max(w, 0.3f);
    // The level's own generator: the game's seed and the level's place in it.
    s32 position = -1;
    KryCharacter* character = KryObj::Character();
    const std::vector<KryFlexiLevel*> levels = game->GetLevels();
    KryFlexiLevel* current = character ? character->GetCurrentLevel() : nullptr;
    // Positions count from 1. If the current level is not in the list, -1 stays and becomes all
    // one bits in the seed below, which is still a usable seed.
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == current) position = s32(i) + 1;
    // The shares are drawn from this local generator, so the same seed, level, path and stretch
    // start it identically. The choices of tileset, path and stretch come from the shared engine
    // instead and differ from call to call.
    Vek::RandomEngine levelRandom(game->m_RandomSeed ^ u32(position));
    KryBalansShares shares;
    path->AccumulateMonsterShares(w, std::min(1.0f, w + 0.1f), levelRandom, shares);
    if (level) {
        // The stretch's start is mapped linearly onto the tileset's mod range: with a range of 20
        // to 60 and w = 0.5 the mod is 40. The early returns above leave the caller's level value
        // untouched.
        const auto [s, e] = root->GetTilesetModRange(tileset);
        *level = root->GetLevelForMod(s + (e - s) * w) - 1;
    }
    // Shares of monsters with the same type add up under one key, so the limit on kinds below
    // counts types rather than monster entries.
    std::map<s32, f32> weights;
    for (const auto& [monster, share] : shares)
        if (monster && monster->m_AvailableForRandomSpawns) weights[s32(monster->m_Type)] += share;
    if (weights.empty()) return wave;
    f32 total = 0;
    for (const auto& [type, weight] : weights) total += weight;
    // One available type gives one kind, two give two, and three or more give two or three with
    // equal chance.
    const u32 c = std::clamp<u32>(u32(weights.size()), 1, 3);
    const u32 low = std::min<u32>(c, 2);
    const u32 kinds = low + Below(random, c - low + 1);
    // Integer division: the remainder is dropped, so a wave size of 10 with 3 kinds would make 9
    // monsters.
    const u32 each = KryCursedChestObj::kWaveSize / kinds;
    for (u32 k = 0; k < kinds; ++k) {
        wave.insert(wave.end(), each, KryObj::DrawWeighted(weights, total));
    }
    // Types were added in blocks, so ten random swaps mix them around the ring. When both indexes
    // agree, the second moves on by one, wrapping at the end, so no swap is wasted on a single
    // slot; that needs at least two entries.
    const u32 n = u32(wave.size());
    for (int s = 0; s < 10 && n > 1; ++s) {
        const u32 i = Below(random, n);
        u32 j = Below(random, n);
        if (j == i) j = (j + 1) % n;
        std::swap(wave[i], wave[j]);
    }
    return wave;
}

// A type without a row of the monsters table would come as a bodiless
// default monster: it is left out of the wave.
std::vector<s32> WithRows(std::vector<s32> wave) {
    // Without the table nothing can be checked, and the wave passes through unfiltered.
    Vek::DataMatrix* table = KryMonsterValues::MonstersTable();
    if (!table) return wave;
    // Rows are looked up by the type number as text, and a negative index means there is none. The
    // filter runs before the ring is laid out, so the remaining monsters are still spaced evenly.
    std::erase_if(wave, [table](s32 type) {
        if (table->GetRow(std::to_string(type), true) >= 0) return false;
        Vek::Log(Vek::kLogWarning, "CursedChest: monster type %d has no row, left out of the wave", type);
        return true;
    });
    return wave;
}

}  // namespace

KryCursedChestObj::KryCursedChestObj() = default;

// A fade of 0 closes the loop at once, so it does not play on after the chest is gone.
KryCursedChestObj::~KryCursedChestObj() { StopBackground(0); }

// The order matters at two points: the flags are assigned before SetupVisuals adds the floor flag
// to them, and m_Opened is set before SetupVisuals uses it to decide whether to make the glows. A
// strength of 5 still gives the plain chest, 6 the strong one. m_WaveSize also serves as the mark
// that the wave is yet to be summoned.
void KryCursedChestObj::Init(u8 strength, bool opened, f32 x, f32 y) {
    SetPos(x, y);
    m_Flags = 0x41CB;
    m_Radius = 50.0f;
    m_Strong = strength >= 6 ? 1 : 0;
    m_Opened = opened ? 1 : 0;
    m_Timer = 0;
    m_EndDelay = 1.0f;
    if (!m_Opened) SetLightParams(6.0f, Vek::Color(0xFFEB0FB9u), 6, false, false);
    m_Pulse = 0;
    m_WaveSize = kWaveSize;
    SetupVisuals();
}

void KryCursedChestObj::SetupVisuals() {
    m_Flags |= kDungObjRenderFloor;
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\dungeon.tex"), true);
    m_Texture = t;
    // m_Texture has taken its own reference by now, so the one obtained from the manager is given
    // back. Releasing before the assignment could drop the last reference.
    if (t) t->Release();
    // An opened chest has no glow effects, which is why Update and Render test both pointers.
    if (m_Opened) return;
    m_Glow = KryObj::MakeEffect("effects\\chest_cursed_glow.vek");
    m_ActiveGlow = KryObj::MakeEffect("effects\\chest_cursed_active.vek");
}

f32 KryCursedChestObj::GetSlotWeight() {
    KryvaneGame* game = KryObj::Game();
    return 5.0f * (game ? game->GetBossSlotWeight() : 1.0f);
}

// The index is kept in the level record, and later calls use it to move the prize to state 1 when
// the chest is first seen and to 2 when it is opened.
void KryCursedChestObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    m_PrizeIndex = KryObj::RegisterPrize(dungeon, this, 2);
    m_Seen = 0;
}

// SetState does not register a loaded chest, so a chest saved while opening or in its event joins
// the forced active objects here. The range test relies on the order of the state values.
void KryCursedChestObj::OnLoaded(KryDungeonBase* dungeon) {
    KryObj::ReattachPrize(dungeon, this, m_PrizeIndex);
    if (dungeon && m_State >= kOpening && m_State <= kEvent) dungeon->AddForcedActiveObj(this);
}

// m_Summoned is not saved, so after loading it is rebuilt from the links left plus the one just
// broken. With 7 left it becomes 8 and the tone is number 1 of 8; at the next break, with 6 left,
// it is number 2 of 8.
void KryCursedChestObj::PlayLinkBrokenTone(KryDungeonBase*) {
    const u32 left = LinkedCount();
    if (m_Summoned <= 1) m_Summoned = u8(std::min<u32>(left + 1, 255));
    if (KryLinkedCtrlObj* ctrl = KryLinkedCtrlObj::Get())
        ctrl->PlayLinkBrokenTone(std::max<s32>(1, s32(m_Summoned) - s32(left)), std::max<s32>(2, m_Summoned));
}

// Poison does not linger on the chest: it is turned into a single call to Damage with a fixed
// record, whatever its strength, and reported as not applied.
bool KryCursedChestObj::Poison(KryDungObj* source, u8, KryDungeonBase* dungeon, bool) {
    KryDamageRecord hit{1, 0, 0};
    Damage(source, hit, dungeon, 0, 0);
    return false;
}

void KryCursedChestObj::StartBackground(f32 fade) {
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    Vek::SoundStream* stream =
        sounds ? sounds->GetStream(VekString("sound_kry\\cursed_chest\\magic_static_loop.ogg"), this, true, false)
               : nullptr;
    // A missing sound is only logged. m_Background stays null, and the other methods test it, so
    // the event runs on in silence.
    if (!stream) {
        Vek::Log(Vek::kLogWarning, "CursedChest: failed to load background sound");
        return;
    }
    m_Background = stream;
    stream->Play(true, 1, false);
    // The stream can only have come from the manager, so sounds is not null here.
    if (fade > 0)
        sounds->FadeStream(stream, 0.0f, 1.0f, fade);
    else
        stream->SetVolume(1.0f);
}

// Calling this again is harmless, since the pointer is null after the first call. The destructor
// relies on that when the event has already stopped the loop.
void KryCursedChestObj::StopBackground(f32 fade) {
    if (!m_Background) return;
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    if (sounds && fade > 0) {
        // The chest gives up its pointer below and cannot close the stream after the fade, so the
        // manager is told to release it. The fade starts from the present volume, which Update
        // varies with distance; starting from full volume could make it jump.
        sounds->SetReleaseWhenStopped(m_Background.Get(), true);
        sounds->FadeStream(m_Background.Get(), m_Background->GetVolume(), 0.0f, fade);
    } else {
        m_Background->Close();
    }
    m_Background = nullptr;
}

// With loaded set, only the state's lasting values are restored; the sounds and the drop belong to
// the moment of entry and must not come again.
void KryCursedChestObj::SetState(u8 state, bool loaded) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    m_State = state;
    switch (state) {
        case kOpening:
            m_Flags &= ~u32(kDungObjHoverable);
            m_Timer = 0;
            if (!loaded) {
                KryObj::PlaySound("sound_kry\\cursed_chest\\open.ogg");
                KryObj::PlaySound("sound_kry\\chest_open.ogg");
            }
            [[fallthrough]];
        case kEvent:
            // Update goes from opening to event by writing m_State and these two values itself,
            // without calling SetState. Anything added for entering the event has to be added
            // there too.
            if (state == kEvent) {
                m_Pulse = 0;
                m_Timer = 1.0f;
            }
            if (!m_Background) StartBackground(loaded ? 0.0f : 0.3f);
            // A loaded chest finds its floor effect in its record and joins
            // the active objects once the level is read.
            if (dungeon && !loaded) {
                dungeon->AddForcedActiveObj(this);
                // One floor effect serves both opening and event, so it is made only if none is
                // attached yet.
                if (!m_FloorEffect.Get()) {
                    KryDungObj* fx = dungeon->AddFxToObj("effects\\chest_cursed_floor.vek", this, true, false);
                    if (fx) {
                        fx->m_Flags = (fx->m_Flags | 0x13000u) & ~u32(kDungObjRenderMain);
                        if (auto* p = Vek::VekCast<KryPartFXObj>(fx)) p->m_AutoRelease = true;
                    }
                    m_FloorEffect.Reset(fx);
                }
            }
            return;
        // The timer counts down here, whereas it counts up while opening. Render turns it round
        // for the chest's size.
        case kWon:
            if (!loaded) KryObj::PlaySound("sound_kry\\cursed_chest\\close_land.ogg");
            StopBackground(0.3f);
            m_Timer = 1.0f;
            m_Pulse = 1.0f;
            return;
        case kLanded:
            m_EndDelay = 1.0f;
            if (!loaded) KryObj::PlaySound("sound_kry\\cursed_chest\\cursed_chest_jingle.ogg");
            m_Timer = 0;
            if (dungeon) dungeon->RemoveForcedActiveObj(this);
            if (auto* fx = Vek::VekCast<KryPartFXObj>(m_FloorEffect.Get())) fx->Kill();
            return;
        // A saved opened chest has already dropped its contents, so loading only marks it as
        // opened; calling Open would drop them again.
        case kOpened:
            m_Timer = 0;
            if (loaded)
                m_Opened = 1;
            else
                Open(dungeon);
            return;
        default: return;
    }
}

// Only the freeplay branch can write level. In other games the caller's starting value is passed
// on as it is.
std::vector<s32> KryCursedChestObj::ComposeWave(f32 mod, s32* level) {
    KryFlexiGame* game = KryObj::OpenGame();
    if (game && game->m_FreeplayLevel != 0) return FreeplayWave(game, level);
    for (const FixedWave& w : FixedWaves())
        if (mod < w.m_Below) return w.m_Types;
    return {};
}

// Places the monsters on a circle at equal angles. An odd count starts on the given direction, an
// even one half a step beside it: 12 monsters stand 30 degrees apart, the first at 15. Either way
// the point opposite the direction falls midway between two neighbours. The caller passes the
// direction from hero to chest, so a gap faces the hero. Returns how many sparks were actually
// sent.
u32 KryCursedChestObj::SummonEvenlyAround(KryDungeonBase* dungeon, const std::vector<s32>& types, KryDungObj* owner,
                                          s32 rescale, Vek::Point2D_f32 sparkPoint, Vek::Point2D_f32 startOffset,
                                          Vek::Point2D_f32 centre, Vek::Point2D_f32 direction, f32 radius) {
    const u32 n = u32(types.size());
    if (!dungeon || n == 0) return 0;
    const f32 step = 2.0f * kPi / f32(n);
    auto turn = [](Vek::Point2D_f32 v, f32 a) {
        return Vek::Point2D_f32{v.m_X * std::cos(a) - v.m_Y * std::sin(a), v.m_Y * std::cos(a) + v.m_X * std::sin(a)};
    };
    Vek::Point2D_f32 dir = n % 2 ? direction : turn(direction, step / 2);
    u32 summoned = 0;
    for (u32 i = 0; i < n; ++i) {
        bool sent = false;
        // Up to 11 tries per monster, each 10 units further out and with 20 more spread. With a
        // radius of 300 the last try is made at 400 with a spread of 201.
        for (u32 k = 0; k <= 10 && !sent; ++k) {
            KryQuestSpark spark;
            spark.m_Type = types[i];
            spark.m_Attempts = 4;
            spark.m_Spread = 1.0f + 20.0f * f32(k);
            spark.m_Rescale = rescale;
            // Sparks leave one after another: the first at once, the twelfth after 2.2.
            spark.m_Delay = 0.2f * f32(i);
            spark.m_Start = sparkPoint;
            spark.m_StartHeight = -startOffset.m_Y;
            const f32 d = radius + 10.0f * f32(k);
            spark.m_Point = {centre.m_X + dir.m_X * d, centre.m_Y + dir.m_Y * d};
            // The spark counts on the owner until it lands and links its monster.
            spark.m_Owner = owner;
            sent = KryCreateQuestSpark(dungeon, spark) != nullptr;
        }
        if (sent)
            ++summoned;
        else
            Vek::Log(Vek::kLogError, "SUMMON EVENLY AROUND: Could not find place.");
        // The direction turns even after a failure, so a monster without a place leaves its gap
        // and the others keep their angles.
        dir = turn(dir, step);
    }
    return summoned;
}

void KryCursedChestObj::ActOnClick(KryDungeonBase* dungeon) {
    if (!TakesClick()) return;
    SetState(kOpening, false);
    KryObj::ConsumeInput();
    KryObj::TurnHeroTo(dungeon, m_X, m_Y);
}

void KryCursedChestObj::Open(KryDungeonBase* dungeon) {
    KryObj::SetPrizeState(dungeon, m_PrizeIndex, 2);
    // Marking the chest as seen keeps the sight check in Update from setting the prize back from
    // state 2 to 1.
    m_Seen = 1;
    m_Opened = 1;
    m_Flags &= ~u32(kDungObjHoverable);
    DropStuff(dungeon, 0, 0.2f, false);
}

void KryCursedChestObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Keeps the chest alive to the end of this call, even if something called below drops the last
    // outside reference.
    Vek::RefPtr<KryCursedChestObj> hold(this);
    const f32 dt = f32(vdt);
    m_Proximity = std::clamp(m_Proximity + (dungeon->IsInActivationRange(this) ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    const f32 vs = VerticalScale(dungeon);
    for (auto* glow : {m_Glow.get(), m_ActiveGlow.get()})
        if (glow) KryObj::StepEffect(glow, dt, m_X, m_Y / vs);
    // Happens once per chest, and m_Seen is saved, so loading does not repeat it. Sound 52 is for
    // the first cursed chest this character comes upon; later ones, or a game without a character,
    // get 50.
    if (!m_Seen && !dungeon->m_UnfoldActive && KryObj::HeroWithin(dungeon, m_X, m_Y, 1440000.0f)) {
        KryCharacter* c = KryObj::Character();
        KryDungeonGame::Get().PlayCharacterSound(c && !c->m_CursedChestFlag ? 52 : 50);
        if (c) c->m_CursedChestFlag = true;
        KryObj::SetPrizeState(dungeon, m_PrizeIndex, 1);
        m_Seen = 1;
    }
    // The plain glow runs until the event is over, the active one only from opening to the end of
    // the event, so its finished flag is set or cleared on each tick.
    if (m_State > kEvent) {
        SetLightParams(0, Vek::Color(0u), 0, false, false);
        for (auto* glow : {m_Glow.get(), m_ActiveGlow.get()})
            if (glow) glow->m_Flags |= Vek::EffectInstanceBase::kFinished;
    } else if (m_ActiveGlow) {
        const bool on = m_State >= kOpening;
        m_ActiveGlow->m_Flags = on ? decltype(m_ActiveGlow->m_Flags)(m_ActiveGlow->m_Flags & ~Vek::EffectInstanceBase::kFinished)
                                   : decltype(m_ActiveGlow->m_Flags)(m_ActiveGlow->m_Flags | Vek::EffectInstanceBase::kFinished);
    }
    switch (m_State) {
        case kClosed: {
            // A chest that was created opened stays in kClosed and must not react to the cursor.
            if (m_Opened) return;
            const bool hovered = KryObj::IsHovered(dungeon, this), selected = KryObj::IsPadSelected(dungeon, this);
            if (!hovered && !selected) {
                m_Hold = std::max(0.0f, m_Hold - 2.0f * dt);
                return;
            }
            KryObj::SetCursor(104);
            const Vek::InputState& in = Vek::Root::Get()->GetInput();
            // Holding fills the ring in half a second, and letting go empties it at the same rate.
            // An open menu or a busy hero counts as letting go, so the chest cannot open behind a
            // menu by holding.
            const bool holding = (in.IsKeyDown(Vek::VK_LBUTTON) || KryObj::IsPadUseHeld()) &&
                                 !KryDungeonGame::Get().IsInGameMenuOpen() && !KryObj::HeroInAction(dungeon, 2);
            m_Hold = std::clamp(m_Hold + (holding ? 2.0f : -2.0f) * dt, 0.0f, 1.0f);
            if (m_Hold >= 1.0f || KryObj::ActionPressed(0)) ActOnClick(dungeon);
            return;
        }
        case kOpening:
            m_Timer += dt;
            if (m_Timer >= 1.0f) {
                m_Pulse = 0;
                m_Timer = 1.0f;
                m_State = kEvent;
            }
            return;
        case kEvent: {
            m_Pulse += dt;
            if (m_Pulse > 1.0f) m_Pulse -= 1.0f;
            KryDungObj* hero = KryObj::Hero(dungeon);
            // Full volume up to a distance of 500, silent from 1500, half at 1000. The fade-in of
            // 0.3 has ended by now, because opening takes 1.0, so the two do not compete for the
            // volume.
            if (m_Background && hero) {
                const f32 dx = hero->m_X - m_X, dy = hero->m_Y - m_Y, d = std::sqrt(dx * dx + dy * dy);
                m_Background->SetVolume(1.0f - std::clamp((d - 500.0f) / 1000.0f, 0.0f, 1.0f));
            }
            // Runs once: the size is set to 0 before summoning and is saved, so a chest loaded in
            // the middle of its event does not summon a second wave.
            if (m_WaveSize > 0) {
                s32 level = -100;
                f32 mod = 0;
                if (KryFlexiGame* game = KryObj::OpenGame()) {
                    mod = game->GetCurrentMod();
                    KryCharacter* c = KryObj::Character();
                    KryFlexiLevel* current = c ? c->GetCurrentLevel() : nullptr;
                    // The wave table counts mods over the whole game, so the lengths of the levels
                    // before the current one are added. At mod 5 of the third level, after two
                    // levels of length 30, the sum is 65 and picks the row below 70.
                    for (KryFlexiLevel* l : game->GetLevels()) {
                        if (l == current) break;
                        mod += l->m_ModLength;
                    }
                }
                const std::vector<s32> wave = WithRows(ComposeWave(mod, &level));
                m_WaveSize = 0;
                // This default stands when there is no hero or he is exactly on the chest, where
                // dividing by the distance would fail.
                Vek::Point2D_f32 dir{1.0f, 0.0f};
                if (hero) {
                    const f32 dx = m_X - hero->m_X, dy = m_Y - hero->m_Y, d = std::sqrt(dx * dx + dy * dy);
                    if (d > 0) dir = {dx / d, dy / d};
                }
                m_Summoned = u8(SummonEvenlyAround(dungeon, wave, this, level, {m_X, m_Y + 2.0f}, {0.0f, -63.0f},
                                                   {m_X, m_Y}, dir, 300.0f));
            }
            // A count that no link stands behind (a damaged record) would hold
            // the event for ever.
            KryLinkedCtrlObj* ctrl = KryLinkedCtrlObj::Get();
            // Only m_Count is reset. m_CtrlByte is left alone, so sparks still in flight are not
            // forgotten.
            if (m_Link.m_Count > 0 && (!ctrl || ctrl->CountLinks(this) == 0)) m_Link.m_Count = 0;
            if (LinkedCount() == 0) SetState(kWon, false);
            return;
        }
        case kWon:
            m_Pulse = std::max(0.0f, m_Pulse - 8.0f * dt);
            m_Timer -= dt;
            if (m_Timer <= 0) {
                if (KryDungObj* fx = dungeon->AddFxToObj("effects\\stomp_heavy_f.vek", this, true, true))
                    fx->m_Flags = (fx->m_Flags & ~u32(kDungObjRenderMain)) | kDungObjRenderFloor;
                SetState(kLanded, false);
            }
            return;
        case kLanded:
            // Leaves a pause of 1.0 between the landing jingle and the drop.
            m_EndDelay -= dt;
            if (m_EndDelay <= 0) SetState(kOpened, false);
            return;
        default: return;
    }
}

// The plain chest uses 515 closed and 516 during the event, the strong one 517 and 518. Once won,
// the chest shows its closed sprite again until it opens for good with 521 or 522. HitTest asks
// here as well, so the clickable shape follows the picture.
u32 KryCursedChestObj::Sprite() const {
    const u32 s = m_Strong ? 1 : 0, o = m_Opened ? 1 : 0;
    switch (m_State) {
        case kClosed: return 515 + o + 2 * s;
        case kOpening:
        case kEvent: return 516 + o + 2 * s;
        case kWon:
        case kLanded: return 515 + 2 * s;
        default: return m_Strong ? 522 : 521;
    }
}

void KryCursedChestObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    const u32 sprite = Sprite();
    const u8 grey = m_Opened ? 255 : KryObj::HighlightGrey(m_Proximity);
    // A state's start pops the chest in size.
    const bool event = m_State >= kOpening && m_State <= kLanded;
    // Gives progress from 0 to 1 in both directions of the timer: in kWon, a timer of 0.25 means
    // 0.75 done. The size then runs from 0.8 towards 1.
    const f32 pop = event ? KryObj::EaseOutBack(std::clamp(m_State == kWon ? 1.0f - m_Timer : m_Timer, 0.0f, 1.0f)) : 1.0f;
    const f32 scale = event ? 0.8f + 0.2f * pop : 1.0f;
    m_Texture->DrawSprite(m_X, y, sprite, 0, scale, scale, 0, Vek::Color(grey, grey, grey, 255));
    if (event) {
        // A cosine wave that is 0 at pulse 0 and 1 and highest at 0.5, so the pulse can wrap from
        // 1 to 0 without a visible jump. The sprite is drawn a second time over itself with at
        // most half opacity.
        const f32 a = std::clamp(0.5f - 0.5f * std::cos(2.0f * kPi * m_Pulse), 0.0f, 1.0f);
        Vek::Graphics::SetBlendMode(1);
        m_Texture->DrawSprite(m_X, y, sprite, 0, scale, scale, 0, Vek::Color(255, 255, 255, u8(127.0f * a)));
        Vek::Graphics::SetBlendMode(0);
    }
    for (auto* glow : {m_Glow.get(), m_ActiveGlow.get()})
        if (glow) {
            Vek::Graphics::SetBlendMode(1);
            glow->FlushPendingUpdate(0, m_X, y, 0, 1.0f);
        }
    // The blend mode is shared by later drawing, so it has to be back at 0 before leaving.
    Vek::Graphics::SetBlendMode(0);
    if (m_State == kClosed && !m_Opened && KryObj::IsPadSelected(dungeon, this))
        KryObj::DrawHoldRing(dungeon, m_X - 30.0f, y - 30.0f, m_Hold);
}

void KryCursedChestObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    // While the chest is active, the floor brightens from 0.8 to 1 with the pulse: at 0.5 the tint
    // is 0.9 and the grey value 229.
    const f32 tint = m_State >= kOpening && m_State <= kLanded ? 0.8f + 0.2f * std::clamp(m_Pulse, 0.0f, 1.0f) : 1.0f;
    const u8 c = u8(255.0f * tint);
    m_Texture->DrawSprite(m_X, y, 80, 0, 1.0f, 1.0f, 0, Vek::Color(c, c, c, 255));
}

void KryCursedChestObj::RenderPreview(VekTime, const Vek::Point2D_s32& target) {
    if (!m_Texture || target.m_Y == 0) return;
    // The preview has no dungeon to ask for the vertical scale, so the target's width to height
    // ratio takes its place: a target of 200 by 100 halves y.
    const f32 y = m_Y / (f32(target.m_X) / f32(target.m_Y));
    m_Texture->DrawSprite(m_X, y, 519 + m_Strong, 0, 1.0f, 1.0f, 0, Vek::Color(0xFFFFFFFFu));
}

bool KryCursedChestObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    if (!m_Texture) return false;
    return HitTestSprite(dungeon, boundsTest, pixelTest, m_Texture.Get(), Sprite(), 15, 1.0f, 1.0f, x, y);
}

// The order of the fields is the record's format, for reading as well as writing. The floor effect
// comes last, after SetState, which is why SetState creates none for a loaded chest.
bool KryCursedChestObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon) || !SerializeDropSlots(ser)) return false;
    Vek::BlockIO io(ser);
    bool opened = m_Opened != 0, seen = m_Seen != 0;
    u8 state = m_State;
    io.Bool(opened).U8(m_PrizeIndex).U8(m_Strong).U8(state).U8(m_WaveSize).U8(m_Link.m_CtrlByte).U8(m_Link.m_Count);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // The state is read into a local and checked first, so an unknown value is refused before
        // it can reach m_State.
        const bool known = state == kClosed || state == kOpening || (state >= kEvent && state <= kOpened);
        if (!known || m_WaveSize > kWaveSize) {
            Vek::Log(Vek::kLogError, "KryCursedChestObj::Serialize -> state %u, wave %u is no cursed chest's", state,
                     m_WaveSize);
            return false;
        }
        m_Opened = opened ? 1 : 0;
        // No spark is kept in a level file: none is on its way after loading.
        m_Link.m_CtrlByte = 0;
        // Needs m_Opened from the line above to decide on the glows. Timers are not saved, so a
        // chest stored halfway through opening starts that phase from 0.
        SetupVisuals();
        SetState(state, true);
    }
    if (!io.Bool(seen).Ok()) return false;
    m_Seen = seen ? 1 : 0;
    return KryObj::SerializeRef(ser, dungeon, m_FloorEffect);
}
