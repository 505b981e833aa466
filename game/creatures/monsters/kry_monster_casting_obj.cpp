// The casting object: its creation from the caster's skills, the frame
// (dispel input, bubbles one after another, the ring, the end), the dispel
// and its rewards, the hit test, drawing and its record.

#include "game/creatures/monsters/kry_monster_casting_obj.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/class.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/lightning_fx.h"
#include "engine/particles/particle_io.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_ai_support.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_ground_sprite_fx.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryMonsterCastingObj, "KryMonsterCastingObj",
                    Vek::ClassSpec<KryMonsterCastingObj>().OneFactory().Base<KryDungObj>())

namespace {

// Backs the class's operator new and delete, so a plain new of a cast takes its memory from here.
Vek::Allocator<KryMonsterCastingObj, KryMonsterCastingObj::kPoolChunk>& CastingPool() {
    static Vek::Allocator<KryMonsterCastingObj, KryMonsterCastingObj::kPoolChunk> pool;
    return pool;
}

// The one cast being dispelled, shared by all casts. While it is set, HitTest of the others fails,
// so whoever sets it must also let it go when the dispel stops.
Vek::WeakPtr<KryDungObj>& DispelTarget() {
    static Vek::WeakPtr<KryDungObj> target;
    return target;
}

constexpr u32 kDispelCard = 11;
constexpr u32 kShockwaveCard = 41;
constexpr s32 kCursorDispel = 104, kCursorDispelling = 249;

// Reads a number stored as float or as integer. Row 0 holds no skill, so skill 4 is read from row
// 5. Anything missing gives 0, which Create turns into a bubble that fills at once.
f32 SkillCell(u8 skill, const char* col) {
    KryvaneGame* game = KryMonsterValues::Game();
    Vek::DataMatrix* table = game ? game->m_SkillsTable.Get() : nullptr;
    const s32 c = table ? table->GetCol(col) : -1;
    const s32 row = s32(skill) + 1;
    if (c < 0 || row >= table->GetRowCount()) return 0.0f;
    if (table->IsCellOfType(row, c, Vek::DataMatrix::kCellFloat)) return table->GetFloat(row, c);
    if (table->IsCellOfType(row, c, Vek::DataMatrix::kCellInt)) return f32(table->GetInt(row, c));
    return 0.0f;
}

s32 TableInt(Vek::DataMatrix* table, s32 row, const char* col) {
    const s32 c = table ? table->GetCol(col) : -1;
    if (c < 0 || row < 0 || row >= table->GetRowCount() || !table->IsCellOfType(row, c, Vek::DataMatrix::kCellInt))
        return 0;
    return table->GetInt(row, c);
}

bool WantsAttack(bool pressedOnly) {
    KryDungeonGame& game = KryDungeonGame::Get();
    if (pressedOnly) return game.IsActionPressed(0) || game.IsActionPressed(2);
    return game.IsActionHeld(0) || game.IsActionHeld(2);
}

void SetCursor(s32 sprite) {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    if (hooks.m_SetCursor) hooks.m_SetCursor(sprite);
}

// The pad's dispel button (the glyph of the same pad action is drawn).
constexpr u32 kPadDispelAction = 3;

struct PadButton {
    bool m_Held = false, m_Pressed = false, m_Released = false;
};

// The active controller's button, while input is not blocked.
PadButton ReadPadButton(u32 button) {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const Vek::VekController* pad = input.m_ActiveController;
    // With input blocked or no controller all three states are false, so a hold in progress ends
    // like a release, but without the released flag.
    if (!pad || input.m_InputBlocked || button >= Vek::kPadButtonCount) return {};
    const u8 bits = pad->m_Buttons[button];
    return {(bits & Vek::kKeyDown) != 0, (bits & Vek::kKeyPressed) != 0, (bits & Vek::kKeyReleased) != 0};
}

// A press on a cast breaks the level's achievement sequence.
void ResetAchievementSequence(KryDungeonBase* dungeon) {
    if (KryDungeon* level = Vek::VekCast<KryDungeon>(dungeon)) level->AdvanceAchievementSequence(0);
}

s32 PadGlyph() {
    const KryGameHooks& hooks = KryGetGameHooks();
    return hooks.m_GetPadIconSprite ? hooks.m_GetPadIconSprite(kPadDispelAction) : 0;
}

// Whether the hero dispelled a frame ago, for the tap hint on release.
bool& WasDispelHeld() {
    static bool held = false;
    return held;
}

}  // namespace

// OnActiveAreaChange adds one when a dispellable cast becomes active and takes one off when it
// stops being so.
s32& KryMonsterCastingObj::DispellableCount() {
    static s32 count = 0;
    return count;
}

KryMonsterCastingObj* KryMonsterCastingObj::ActiveDispelTarget() {
    // The static cast holds because the target is set in this file alone, and there to a casting
    // object or null.
    return static_cast<KryMonsterCastingObj*>(DispelTarget().Get());
}

// The size is ignored and the pool's cells fit exactly this class, so a derived class with fields
// of its own would need its own operators.
void* KryMonsterCastingObj::operator new(size_t) { return CastingPool().Allocate(); }
void KryMonsterCastingObj::operator delete(void* p) { CastingPool().Free(p); }

KryMonsterCastingObj::KryMonsterCastingObj() { m_Flags = 0x788; }

KryMonsterCastingObj::~KryMonsterCastingObj() {
    if (DispelTarget().Get() == this) DispelTarget() = nullptr;
    // The scatter mover sits on the caster's instance, not on this object. It has to be ended here
    // or it could run on after the cast is gone.
    if (Vek::HierMover* scatter = m_ScatterMover.Get()) scatter->Kill(0.3f);
}

KryMonsterObj* KryMonsterCastingObj::GetCaster() const { return Vek::VekCast<KryMonsterObj>(m_Caster.Get()); }

// Collects up to three skill ids, makes a bubble for each and hands the object to the level. The
// spec is either one skill id or, with the kSkillsOfType bit, a request to draw from the skills of
// the caster's type. Null means that no cast began, and callers must expect it.
KryMonsterCastingObj* KryMonsterCastingObj::Create(KryMonsterObj* caster, bool nonDispellable, u8 skillSpec) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    // The level holds the cast; without one there is nothing to hold it.
    if (!caster || !caster->m_TypeData || !dungeon) return nullptr;
    KryMonsterTypeData* td = caster->m_TypeData.Get();
    Vek::RefPtr<KryMonsterCastingObj> cast(new KryMonsterCastingObj());
    cast->m_Caster = caster;
    cast->SetPos(caster->m_X, caster->m_Y + 1.0f);
    cast->m_NonDispellable = nonDispellable;
    s32 skills[kMaxBubbles] = {-1, -1, -1};
    if (!(skillSpec & kSkillsOfType)) {
        cast->m_Count = 1;
        skills[0] = skillSpec;
    } else {
        // m_Row is a row of the table the type came from, so a boss must be looked up in the
        // bosses table and others in the monsters table.
        Vek::DataMatrix* table = caster->m_BossData ? KryMonsterValues::BossesTable() : KryMonsterValues::MonstersTable();
        const s32 lo = TableInt(table, td->m_Row, "skill_min"), hi = TableInt(table, td->m_Row, "skill_max");
        // Even choice with both ends included: 1 and 3 give 1 + NextBelow(3), so 1, 2 or 3. If the
        // maximum is not above the minimum, the minimum counts.
        s32 count = hi > lo ? lo + s32(Vek::GetRandomEngine().NextBelow(u32(hi - lo + 1))) : lo;
        std::vector<u8> usable = td->m_Skills;
        // Runs from the back so that erasing an entry doesn't shift one that is still to be
        // tested.
        for (size_t i = usable.size(); i-- > 0;)
            if (!CanCastSkill(usable[i], dungeon, caster)) usable.erase(usable.begin() + std::ptrdiff_t(i));
        if (usable.empty()) return nullptr;
        // The object has three slots: a larger count from the table is capped.
        count = std::clamp<s32>(count, 1, s32(std::min<size_t>(usable.size(), kMaxBubbles)));
        cast->m_Count = u8(count);
        for (s32 j = 0; j < count; ++j) {
            auto draw = [&] { return s32(usable[Vek::GetRandomEngine().NextBelow(u32(usable.size()))]); };
            s32 pick = draw();
            // Tries for different skills, but gives up after 40 redraws and accepts a repeat. The
            // limit is needed because the type's list may itself hold duplicates, and then enough
            // different skills might not exist.
            for (u32 redraw = 0; redraw < 40 && std::find(skills, skills + j, pick) != skills + j; ++redraw)
                pick = draw();
            skills[j] = pick;
        }
    }
    for (u32 i = 0; i < kMaxBubbles; ++i) {
        if (skills[i] < 0) continue;
        // The fill rate is the inverse of the cast time: 2.5 s gives 0.4 a second. Casts that
        // can't be dispelled share one global time instead of the skill's own.
        const f32 castTime =
            nonDispellable ? KryMonsterValues::Global("cast_time_non_disp") : SkillCell(u8(skills[i]), "Cast Time");
        // A cast time of 0 fills the bubble in its first frame.
        auto* bubble = new KrySkillBubble(skills[i], 0, castTime > 0 ? 1.0f / castTime : 1.0e6f);
        bubble->m_SoundOnAppear = true;
        cast->m_Bubbles[i] = bubble;
        if (skills[i] == BMS_CALL_EXP_POISON && caster->m_HierInst) {
            auto* scatter = new KryMonsterScatterMover();
            scatter->m_Owner = caster;
            scatter->m_Duration = castTime;
            scatter->m_Amount = 4.0f;
            scatter->m_ScaleAmount = 0.3f;
            caster->m_HierInst->InsertMover(scatter, true);
            cast->m_ScatterMover = scatter;
        }
    }
    // If the level refuses the object, the local reference is the last one, and the destructor
    // also ends the scatter mover inserted above.
    if (!dungeon->AddObject(cast.Get(), false)) return nullptr;
    const f32 vs = dungeon->m_VerticalScale;
    // The bubble height is in drawn units, that is level y divided by the vertical scale. With y
    // 600, scale 2 and a hearts height of 50 it is 300 - 50 - 44 = 206. It is worked out once,
    // here.
    cast->m_BubbleY = caster->m_Y / vs - caster->m_HeartsHeight - 30.0f - 14.0f;
    const bool bar = (caster->m_Status & kMnstUnpacked) ||
                     (!td->m_Skills.empty() && caster->m_State != DMS_CASTING &&
                      KryMonsterValues::GameSwitches().m_SkillRings) ||
                     caster->IsShieldCounted(dungeon);
    // Another 24 units up if the caster is unpacked, shows a skill ring or has a counted shield.
    if (bar) cast->m_BubbleY -= 24.0f;
    // A boss's cast gets no light from here; the closing test in Update treats a missing light as
    // already gone.
    if (!caster->m_BossData) {
        KryDungObjLight* light = KryDungObjLight::Alloc();
        light->m_Color = Vek::Color(0xFFFF80FFu);
        light->m_Radius = 2.0f;
        light->m_Flicker = 6;
        light->m_Time = Vek::RandFloat(-20000.0f, -19000.0f);
        light->m_Fade = 0;
        light->m_Flags = 0;
        cast->SetLight(light);
    }
    if (!nonDispellable) {
        const KryGameHooks& game = KryGetGameHooks();
        if (game.m_ShowTutorial && !(game.m_IsTutorialSeen && game.m_IsTutorialSeen(kDispelTutorial)))
            game.m_ShowTutorial(kDispelTutorial, 0);
    }
    return cast.Get();
}

// True while any bubble is still filling or waiting its turn. A finished bubble may still be on
// screen; AreBubblesDone with full set waits for that as well.
bool KryMonsterCastingObj::IsBusy() const {
    for (u32 i = 0; i < m_Count && i < kMaxBubbles; ++i)
        if (m_Bubbles[i] && !m_Bubbles[i]->m_Finished) return true;
    return false;
}

bool KryMonsterCastingObj::AreBubblesDone(bool full) const {
    for (u32 i = 0; i < m_Count && i < kMaxBubbles; ++i) {
        const KrySkillBubble* b = m_Bubbles[i].Get();
        if (!b) continue;
        if (!b->m_Finished) return false;
        if (full && (b->m_Scale > 0 || b->m_FinishEffect)) return false;
    }
    return true;
}

// One frame of holding the dispel: raises the progress, claims the shared target and creates the
// spark effect if there is none. Without the effect the dispel works all the same.
void KryMonsterCastingObj::DispelStep(f32 dt, f32 rate, bool instant) {
    if (instant) m_DispelProgress = 1.0f;
    m_DispelProgress = std::min(1.0f, m_DispelProgress + dt * rate);
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent())
        if (auto* player = KryMonsterLevel::Player(dungeon)) player->SetDirection(-1);
    SetCursor(kCursorDispelling);
    DispelTarget() = this;
    if (!m_DispelEffect) {
        Vek::EffectManager* manager = Vek::EffectManager::Get();
        if (Vek::ParticleEffect* effect =
                manager ? manager->GetEffect(VekString("effects\\skill_dispell_during.vek"), false) : nullptr) {
            m_DispelEffect = std::make_unique<Vek::EffectInstanceBase>();
            m_DispelEffect->SetEffect(effect);
        }
    }
}

// The frame runs in a fixed order: dispel input, progress, the dispel itself, then the bubbles,
// the ring and the closing. Input comes first so that a bubble dispelled in this frame is finished
// before the loop could fill it and execute its skill.
void KryMonsterCastingObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    KryMonsterObj* caster = GetCaster();
    // A cast can't outlive its caster: it removes itself, and skills not yet executed are lost.
    if (!caster) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    if (Vek::VekLightningFX* attached = m_AttachedEffect.Get(); attached && dungeon) {
        const Vek::Point2D_f32 at = dungeon->WorldToScreen(m_X, m_Y);
        attached->m_Start = {at.m_X + m_AttachOffset.m_X, at.m_Y + m_AttachOffset.m_Y};
    }
    const u32 savedFlags = m_Flags;
    // Borrows two flag bits from the caster for the length of the update. They are put back near
    // the end, so a return added in between would leave the caster's bits in this object.
    m_Flags = (m_Flags & ~u32(0x3000)) | (caster->m_Flags & 0x3000);
    const KryMonsterCard card = KryMonsterCardOf(kDispelCard);
    const f32 dispTime = KryMonsterValues::Global("disp_time");
    // With a disp_time of 0.5 the progress grows by 2 a second, and the card at level 2 doubles
    // that to 4, a dispel in 0.25 s. A missing or zero time counts as one second. At level 3 the
    // first step fills the progress.
    const f32 rate = (dispTime > 0 ? 1.0f / dispTime : 1.0f) * (card.m_Ready && card.m_Level == 2 ? 2.0f : 1.0f);
    const bool instant = card.m_Ready && card.m_Level == 3;

    // The dispel: with the pad the hero holds its dispel button while the
    // caster is the pad's selection, with the mouse the attack on the bubbles.
    bool dispelling = false, released = false;
    const bool padMode = KryPlayerObj::IsPadMode();
    KryPlayerObj* player = dungeon ? KryMonsterLevel::Player(dungeon) : nullptr;
    const bool hovered = dungeon && dungeon->GetHoveredObject() == this;
    if (padMode) {
        if (player && dungeon->GetPadSelectedObject() == caster) {
            const PadButton pad = ReadPadButton(kPadDispelAction);
            released = pad.m_Released;
            if (pad.m_Pressed) ResetAchievementSequence(dungeon);
            if (!m_NonDispellable && IsBusy()) {
                // Starting takes a fresh press; after that holding is enough. A button already
                // held when the caster gets selected does nothing.
                if ((m_DispelProgress > 0 && pad.m_Held) || pad.m_Pressed) {
                    DispelStep(dt, rate, instant);
                    dispelling = true;
                    // -1 means the sound has not been played for this hold. It is set back below
                    // as soon as the dispelling stops, so a long hold plays it once.
                    if (m_DispelSound < 0) {
                        dungeon->PlayDungSoundByName("sound_kry\\cast_dispel.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
                        m_DispelSound = 0;
                    }
                } else if (DispelTarget().Get() == this) {
                    DispelTarget() = nullptr;
                }
            } else if (pad.m_Held || pad.m_Pressed) {
                player->SetDirection(-1);
            }
        }
    } else if (hovered) {
        const bool held = WantsAttack(false), pressed = WantsAttack(true);
        if (pressed) {
            ResetAchievementSequence(dungeon);
            // The click is the cast's: it neither walks nor strikes.
            Vek::Root::Get()->GetInput().BlockForFrame();
        }
        if (!m_NonDispellable && IsBusy()) {
            SetCursor(kCursorDispel);
            if ((m_DispelProgress > 0 && held) || pressed) {
                DispelStep(dt, rate, instant);
                dispelling = true;
                if (pressed) dungeon->PlayDungSoundByName("sound_kry\\cast_dispel.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            } else if (DispelTarget().Get() == this) {
                DispelTarget() = nullptr;
            }
        } else if ((held || pressed) && player) {
            player->SetDirection(-1);
        }
        // Compares with the last frame, so the flag has to be read before the next line overwrites
        // it.
        released = WasDispelHeld() && !held;
        WasDispelHeld() = held && dispelling;
    } else if (DispelTarget().Get() == this) {
        DispelTarget() = nullptr;
    }
    if (!dispelling) m_DispelSound = -1;
    // A tap: the hint that the button must be held.
    if (m_DispelProgress > 0 && m_DispelProgress < 0.25f && released && !caster->IsDead())
        ShowTapHint(dungeon, caster, padMode);
    if (!dispelling) {
        // Past 0.9 the dispel completes by itself after the button is let go. Below that it drains
        // at 10 a second: 0.5 is gone in 0.05 s.
        if (m_DispelProgress > 0.9f) {
            DispelTarget() = this;
            m_DispelProgress = std::min(1.0f, m_DispelProgress + rate * dt);
        } else if (m_DispelProgress > 0) {
            m_DispelProgress = std::max(0.0f, m_DispelProgress - 10.0f * dt);
        }
    }
    if (padMode && m_DispelProgress >= 1.0f) {
        Dispel(dungeon);
        // The next open bubble is the one the pad dispels.
        for (u32 i = 0; i < m_Count && i < kMaxBubbles; ++i) {
            const KrySkillBubble* b = m_Bubbles[i].Get();
            if (b && b->m_Scale > 0.75f && b->m_Fill < 1.0f && !b->m_Finished) {
                m_Selected = s8(i);
                break;
            }
        }
        // Dispel may have found no bubble to finish, and then the progress would stay at 1 and
        // trigger it again on the next frame.
        m_DispelProgress = 0;
    } else if (m_Selected >= 0 && u32(m_Selected) < m_Count && m_Bubbles[m_Selected] &&
               !m_Bubbles[m_Selected]->m_Finished && m_DispelProgress >= 1.0f) {
        Dispel(dungeon);
    }

    // The sparks stay over the selected bubble and emit only while the hero dispels.
    if (m_DispelEffect) {
        if (dispelling)
            m_DispelEffect->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
        else
            m_DispelEffect->m_Flags |= Vek::EffectInstanceBase::kFinished;
        // No selection is -1, so the index is raised to 0 and the sparks sit on the first bubble.
        m_DispelEffect->Update(dt, 0, BubbleX(u32(std::max<s8>(m_Selected, 0))), m_BubbleY, 0, 1.0f);
    }

    // The bubbles, one after another: a bubble shows once the one before
    // it has grown to half its size.
    const f32 dtBubble = (!m_NonDispellable && caster->IsSlowed()) ? dt * 0.5f : dt;
    const f32 vs = dungeon ? dungeon->m_VerticalScale : 1.0f;
    f32 longest = 0;
    for (u32 i = 0; i < m_Count && i < kMaxBubbles; ++i) {
        KrySkillBubble* b = m_Bubbles[i].Get();
        if (!b) continue;
        const f32 p0 = b->m_Fill;
        // A true answer means the bubble is used up. Its slot is emptied while m_Count stays, so
        // the indices of the others and m_Selected keep their meaning.
        if (b->Update(dispelling, 1.0f, this, dtBubble, BubbleX(i), m_BubbleY)) {
            m_Bubbles[i] = nullptr;
            continue;
        }
        // Seconds until full: a fill of 0.4 at 0.2 a second leaves 3. The longest of the bubbles
        // reached so far decides about a new ring.
        if (!b->m_Finished && b->m_FillRate > 0) longest = std::max(longest, (1.0f - b->m_Fill) / b->m_FillRate);
        if (b->m_Fill >= 1.0f) {
            // The fill before the step is compared with the one after it, so the skill executes in
            // the frame that crosses 1 and not again while the finished bubble fades.
            if (p0 < 1.0f) ExecuteSkill(u8(b->m_Skill), dungeon, BubbleX(i) - m_X, m_BubbleY - m_Y / vs);
            if (!b->m_Finished) b->Finish(KrySkillBubble::kComplete);
        }
        if (b->m_Scale < 0.5f && b->m_Fill < 1.0f && !b->m_Finished) break;
    }
    if (m_RingAge >= 0) m_RingAge += dt;
    // A negative age means no ring yet. Rings repeat after 0.75 s as long as more than a second of
    // casting is left, so none starts right at the end.
    if ((m_RingAge < 0 || m_RingAge > 0.75f) && longest > 1.0f) ShowCastRing(dungeon);

    m_Flags = savedFlags;
    if (KryDungObj* ring = m_GroundRing.Get()) ring->m_Flags = (ring->m_Flags & ~0x1000u) | (m_Flags & 0x1000u);
    // From here on the cast is closing: all bubbles are finished, and the object leaves the level
    // once nothing of it is visible.
    if (IsBusy()) return;
    // In a linked boss stage the cast stays in the level while any of the linked monsters lives.
    if (caster->m_BossData && caster->m_BossData->m_StageKind == kBossStageLinked) {
        for (auto& linked : caster->m_LinkedMonsters) {
            auto* m = Vek::VekCast<KryMonsterObj>(linked.Get());
            if (m && !m->IsDead()) return;
        }
    }
    if (dungeon && KryMonsterLevel::IsCinematic(dungeon)) return;
    if (m_Light) m_Light->FadeOut();
    // The light layer frees a faded light; a level without one waits no longer than its fade.
    m_LightFadeTime += dt;
    const bool lightGone = !m_Light || m_Light->m_Radius <= 0 || m_LightFadeTime >= kLightFadeTime;
    const bool sparksGone = !m_DispelEffect || m_DispelEffect->GetParticleCount() == 0;
    if (sparksGone && AreBubblesDone(true) && lightGone && dungeon) dungeon->RemoveObject(this, 0);
}

void KryMonsterCastingObj::ShowCastRing(KryDungeonBase* dungeon) {
    // Set even without a level, which makes Update wait the full interval before it tries again.
    m_RingAge = 0;
    if (!dungeon) return;
    // Two rings turning against each other, red to blue and red; the second
    // starts 0.3 s later.
    Vek::RefPtr<KryGroundSpriteFXObj> ring(new KryGroundSpriteFXObj());
    ring->SetTexture("textures\\effects.tex");
    const Vek::Color red(0xFFFF0000u), blue(0xFF0000FFu);
    ring->AddLayer({130, -0.5f, 0.0f, 0.5f, 1.25f, 0.5f, 0.7f, red, blue, 1});
    ring->AddLayer({131, 0.5f, 0.3f, 0.5f, 1.5f, 0.5f, 0.7f, red, red, 1});
    ring->m_ScaleDuration = 0.6f;
    ring->m_ScaleTo = 0.9f;
    ring->m_RemoveWhenDone = true;
    ring->SetPos(m_X, m_Y);
    if (dungeon->AddObject(ring.Get(), false)) m_GroundRing = ring.Get();
    dungeon->PlayDungSoundByName(m_NonDispellable ? "sound_kry\\cast_start_nondisp.ogg" : "sound_kry\\cast_start.ogg",
                                 0, m_X, m_Y, 1.0f, 1.0f);
}

// Finishes the selected bubble, or all of them if the card is ready. Orbs drop per bubble: three
// bubbles with the card at level 2 ask for 3 times 4.
void KryMonsterCastingObj::Dispel(KryDungeonBase* dungeon) {
    const bool cardActive = KryMonsterCardOf(kDispelCard).m_Ready;
    for (u32 i = 0; i < m_Count && i < kMaxBubbles; ++i) {
        KrySkillBubble* b = m_Bubbles[i].Get();
        if (!b || !(cardActive || s32(i) == m_Selected)) continue;
        if (b->m_Skill == BMS_CALL_EXP_POISON)
            if (Vek::HierMover* scatter = m_ScatterMover.Get()) scatter->Kill(0.3f);
        b->Finish(KrySkillBubble::kDispel);
        m_DispelProgress = 0;
        KryMonsterLevel::AddAchievement(kDispelAchievement, 1);
        if (cardActive) DropDispelOrbs(dungeon);
    }
    // Stands after the loop because PunishCaster does nothing while a bubble is still open.
    if (cardActive) PunishCaster(dungeon);
    if (DispelTarget().Get() == this && !KryPlayerObj::IsPadMode()) DispelTarget() = nullptr;
}

void KryMonsterCastingObj::ShowTapHint(KryDungeonBase* dungeon, KryMonsterObj* caster, bool padMode) {
    if (!dungeon) return;
    // Glyph 0 means there is no icon, and then the general hint text is used on the pad too.
    const s32 glyph = padMode ? PadGlyph() : 0;
    const char* key = glyph != 0 ? "dung_dispell_pad_hint" : "dung_dispell_hint";
    Vek::Root* root = Vek::Root::Get();
    const VekString text = root ? root->GetString(VekString(key)) : VekString(key);
    const f32 left = m_X - f32(m_Count - 1) * 28.0f;
    const f32 x = padMode ? left + f32(m_Count) * 28.0f : BubbleX(u32(std::max<s8>(m_Selected, 0)));
    // The same 24 units that Create adds for an unpacked caster, so the text clears the raised
    // bubbles.
    const f32 rise = caster->m_HeartsHeight + 30.0f + 50.0f + ((caster->m_Status & kMnstUnpacked) ? 24.0f : 0.0f);
    Vek::RefPtr<KryTextObj> hint(new KryTextObj(text, Vek::Color(0xFFC8C8C8u), rise, 1.5f, 8, 1.5f));
    if (glyph != 0 && dungeon->m_GuiTexture) {
        Vek::SpriteInfo icon;
        icon.m_Texture = dungeon->m_GuiTexture;
        icon.m_Sprite = u32(glyph);
        hint->m_Icons.push_back(icon);
    }
    hint->SetPos(x, m_Y);
    dungeon->AddObject(hint.Get(), false);
}

void KryMonsterCastingObj::DropDispelOrbs(KryDungeonBase* dungeon) {
    const KryMonsterCard card = KryMonsterCardOf(kDispelCard);
    if (!card.m_Ready || !dungeon) return;
    // Level 3 gives 5 orbs, level 2 gives 4 and any other level 3.
    const u32 orbs = card.m_Level == 3 ? 5 : card.m_Level == 2 ? 4 : 3;
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    if (KryMonsterObj* caster = GetCaster(); caster && hooks.m_DropOrbs) hooks.m_DropOrbs(dungeon, caster, 0, orbs);
}

void KryMonsterCastingObj::PunishCaster(KryDungeonBase* dungeon) {
    const KryMonsterCard card = KryMonsterCardOf(kDispelCard);
    // Waits until the last open bubble is finished, so a cast of several bubbles is not punished
    // halfway through.
    if (!card.m_Ready || IsBusy()) return;
    // A chance of 40 percent at card level 2 and 80 at level 3. The test is a strict less-than, so
    // the 0 of other levels can't succeed.
    const f32 p = card.m_Level == 2 ? 0.4f : card.m_Level == 3 ? 0.8f : 0.0f;
    KryMonsterObj* caster = GetCaster();
    if (caster && !caster->IsDead() && Vek::GetRandomEngine().NextFloat01() < p)
        caster->PushAIController(new KryAIDelayedAction());
    // Fire under the caster; a chance of 0 never burns.
    const KryvaneGame* game = KryMonsterValues::Game();
    const f32 fire = game ? game->m_PassiveBonus.Float(KryPassiveBonusRecord::LegendChanceWord(35)) : 0.0f;
    if (caster && dungeon && fire > 0 && Vek::GetRandomEngine().NextFloat01() <= fire) {
        const s32 lo = s32(KryMonsterValues::Global("fire_ticks_min"));
        // The upper bound is raised to the lower one if the table has them swapped, so the span
        // below is at least 1. With 2 and 4 the result is 2, 3 or 4 ticks.
        const s32 hi = std::max(lo, s32(KryMonsterValues::Global("fire_ticks_max")));
        const s32 ticks = lo + s32(Vek::GetRandomEngine().NextBelow(u32(hi - lo + 1)));
        KryMonsterLevel::AddFireOnPos(dungeon, caster->m_X, caster->m_Y, ticks, true, false);
    }
}

// Sends a wave from the cast's position if the card is ready and its variant parameter is found.
// The parameter's level picks two of the wave's settings, the caster's nature its element.
void KryMonsterCastingObj::CardShockwave(KryDungeonBase* dungeon) {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    u8 level = 0;
    if (!dungeon || !KryMonsterCardOf(kShockwaveCard).m_Ready || !hooks.m_FindVariantParam ||
        !hooks.m_FindVariantParam(kShockwaveCard, kShockwaveParam, level))
        return;
    KryMonsterObj* caster = GetCaster();
    // With universal status on, the wave of a caster that is not a boss has element 0 whatever its
    // tags. Otherwise poison is asked before fire, so a caster with both gives 3.
    const bool plain = KryMonsterValues::GameSwitches().m_UniversalStatus && caster && !caster->m_BossData;
    u8 element = 0;
    if (caster && !plain && (caster->HasTag(kTagPoison) || (caster->m_Status & kMnstPoisonImmune)))
        element = 3;
    else if (caster && !plain && caster->HasTag(kTagFire))
        element = 1;
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj());
    wave->Setup(dungeon, element, level == 3 ? 4 : 3, 0, level == 1 ? 1 : 2, 2, 0, 0, 0, -1.0f, m_X, m_Y);
    dungeon->AddObject(wave.Get(), false);
    KryMonsterLevel::AddAchievement(kDispelAchievement, 1);
}

void KryMonsterCastingObj::RewardDispel(KryDungeonBase* dungeon) {
    if (KryMonsterCardOf(kDispelCard).m_Ready) {
        DropDispelOrbs(dungeon);
        PunishCaster(dungeon);
    }
}

// Ends one bubble from outside the hold input. The bubble is finished before the rewards because
// PunishCaster looks at whether the cast is still busy. Resetting the progress keeps a half-done
// dispel from carrying over to another bubble.
void KryMonsterCastingObj::FinishBubble(u8 kind, u32 index) {
    if (index >= kMaxBubbles || !m_Bubbles[index]) return;
    m_Bubbles[index]->Finish(kind);
    m_DispelProgress = 0;
    if (DispelTarget().Get() == this) DispelTarget() = nullptr;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    RewardDispel(dungeon);
    CardShockwave(dungeon);
}

// Rewards and shockwave come once per bubble, unlike in Dispel, where the caster is punished after
// the loop.
void KryMonsterCastingObj::DispelAllWithLightning(KryDungeonBase* dungeon) {
    for (u32 i = 0; i < m_Count && i < kMaxBubbles; ++i) {
        if (!m_Bubbles[i]) continue;
        m_Bubbles[i]->Finish(KrySkillBubble::kLightningDispel);
        m_DispelProgress = 0;
        if (DispelTarget().Get() == this) DispelTarget() = nullptr;
        RewardDispel(dungeon);
        CardShockwave(dungeon);
    }
}

bool KryMonsterCastingObj::LaunchDispelBolt(KryDungeonBase* dungeon, u32 slot) {
    KryDungObj* caster = m_Caster.Get();
    // The bolt's class is looked up by name first, and its absence is a plain false, so the caller
    // can go on without bolts.
    if (!dungeon || !caster || !Vek::Class::FindClassQuietly(KryClassName::kMassDispell)) return false;
    Vek::RefPtr<KryDungObj> bolt = KryCreateDungObj(KryClassName::kMassDispell);
    KryIMassDispell* dispel = KryAs<KryIMassDispell>(bolt.Get());
    if (!dispel) return false;
    dispel->SetTarget(caster);
    dispel->LaunchAt(caster, slot, m_Count > 1);
    return dungeon->AddObject(bolt.Get(), false);
}

u32 KryMonsterCastingObj::DispelWithBolts(KryDungeonBase* dungeon) {
    u32 bolts = 0;
    // Bolts are launched before the bubbles are finished below. The result counts those the level
    // accepted; the bubbles are dispelled even if it is 0.
    for (u32 i = 0; i < m_Count && i < kMaxBubbles; ++i)
        if (m_Bubbles[i] && LaunchDispelBolt(dungeon, i)) ++bolts;
    DispelAllWithLightning(dungeon);
    return bolts;
}

KryMonsterCastingObj* KryMonsterCastingObj::DispellableOf(KryDungObj* obj) {
    auto* m = Vek::VekCast<KryMonsterObj>(obj);
    // The monster's state is asked as well, so a cast that is still closing after the monster left
    // the casting state doesn't count.
    if (!m || m->m_State != DMS_CASTING) return nullptr;
    auto* cast = Vek::VekCast<KryMonsterCastingObj>(m->m_CastingObj.Get());
    return cast && !cast->m_NonDispellable ? cast : nullptr;
}

bool KryMonsterCastingObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool) {
    KryDungObj* target = DispelTarget().Get();
    // While another cast is being dispelled this one can't be hit, so moving the cursor across it
    // doesn't switch the target.
    if (target && target != this) return false;
    const bool selectedOpen = m_Selected >= 0 && u32(m_Selected) < kMaxBubbles && m_Bubbles[m_Selected] &&
                              !m_Bubbles[m_Selected]->m_Finished;
    // Once a dispel has begun every point hits, so the cursor may slip off the bubble without
    // ending the hold.
    if (m_DispelProgress > 0 && selectedOpen) return true;
    const f32 vs = dungeon ? dungeon->m_VerticalScale : 1.0f;
    // The bounds test uses the smaller circle. An offset of 20 by 20 gives 800: outside 27
    // squared, 729, but inside 34 squared, 1156.
    const s32 r = boundsTest ? 27 : 34;
    for (u32 i = 0; i < m_Count && i < kMaxBubbles; ++i) {
        const KrySkillBubble* b = m_Bubbles[i].Get();
        // The same conditions as the pad's choice in Update: grown past three quarters, not full
        // and not finished.
        if (!b || b->m_Scale <= 0.75f || b->m_Fill >= 1.0f || b->m_Finished) continue;
        const s32 dx = s32(x - BubbleX(i)), dy = s32(y / vs - m_BubbleY);
        if (dx * dx + dy * dy < r * r) {
            // A hit also selects the bubble, and Update and Dispel work on that selection.
            m_Selected = s8(i);
            return true;
        }
    }
    return false;
}

void KryMonsterCastingObj::OnActiveAreaChange(bool active, bool) {
    // Relies on calls that come in pairs of entering and leaving, and on m_NonDispellable not
    // changing between them; otherwise the shared count drifts.
    if (!m_NonDispellable) DispellableCount() += active ? 1 : -1;
}

void KryMonsterCastingObj::Render(VekTime, KryDungeonBase* dungeon) {
    KryMonsterObj* caster = GetCaster();
    if (!caster || !dungeon || !dungeon->m_DungeonTexture) return;
    // Full at an activation of 0.5 already. After the smoothing the bubbles get a value from 0.25
    // to 1, so they stay faintly visible even at 0.
    f32 a = std::clamp(2.0f * caster->m_Activation, 0.0f, 1.0f);
    a = a < 0.5f ? 2.0f * a * a : 1.0f - std::pow(-2.0f * a + 2.0f, 2.0f) / 2.0f;
    const bool hovered = dungeon->GetHoveredObject() == this && !m_NonDispellable;
    for (u32 i = 0; i < m_Count && i < kMaxBubbles; ++i)
        if (KrySkillBubble* b = m_Bubbles[i].Get())
            b->Render(dungeon->m_DungeonTexture.Get(), BubbleX(i), m_BubbleY, hovered && s32(i) == m_Selected,
                      m_NonDispellable, a * 0.75f + 0.25f);
    // The pad's dispel button beside the bubble it dispels.
    const KrySkillBubble* sel = m_Selected >= 0 && u32(m_Selected) < m_Count ? m_Bubbles[m_Selected].Get() : nullptr;
    if (KryPlayerObj::IsPadMode() && sel && !sel->m_Finished && !m_NonDispellable && dungeon->m_GuiTexture &&
        dungeon->GetPadSelectedObject() == caster)
        if (const s32 glyph = PadGlyph())
            dungeon->m_GuiTexture->DrawSprite(BubbleX(u32(m_Selected)) - 20.0f, m_BubbleY, u32(glyph), 0, 1.0f, 1.0f,
                                              0, Vek::Color(0xFFFFFFFFu));
}

void KryMonsterCastingObj::RenderAdditive(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->m_DungeonTexture) return;
    for (u32 i = 0; i < m_Count && i < kMaxBubbles; ++i) {
        const KrySkillBubble* b = m_Bubbles[i].Get();
        if (!b || b->m_Scale <= 0) continue;
        dungeon->m_DungeonTexture->DrawSprite(BubbleX(i), m_BubbleY, 6, 0, 0.6f, 0.6f, 0,
                                              Vek::Color(255, 255, 255, u8(std::min(1.0f, b->m_Scale) * 255.0f)));
    }
}

void KryMonsterCastingObj::RenderTop(VekTime, KryDungeonBase* dungeon) {
    if (!GetCaster() || m_DispelProgress <= 0 || !dungeon || !dungeon->m_DungeonTexture) return;
    const f32 x = BubbleX(m_Count / 2);
    const f32 p = m_DispelProgress;
    // Fades in over the first tenth of the progress and out over the last twentieth: 0.975 gives
    // one half.
    const f32 f = p < 0.1f ? p * 10.0f : p > 0.95f ? 1.0f - (p - 0.95f) * 20.0f : 1.0f;
    const u8 alpha = u8(std::clamp(f, 0.0f, 1.0f) * 255.0f);
    Vek::Texture* tex = dungeon->m_DungeonTexture.Get();
    tex->DrawSprite(x, m_BubbleY - 51.0f, 195, 0, 2.2f, 2.2f, 0, Vek::Color(0x40, 0x80, 0xFF, alpha));
    // The dispel bar: its back and its fill, growing from the left.
    constexpr f32 kBarWidth = 60.0f;
    tex->DrawSprite(x, m_BubbleY - 50.0f, 196, 0, 1.0f, 0.25f, 0, Vek::Color(40, 40, 40, alpha));
    // The sprite shrinks around its centre, so it is moved left by half of the missing width. At
    // 0.5 the fill is 30 wide and its centre 15 to the left, which keeps its left edge at -30.
    tex->DrawSprite(x - kBarWidth * 0.5f * (1.0f - p), m_BubbleY - 50.0f, 196, 0, p, 0.2f, 0,
                    Vek::Color(255, 255, 255, alpha));
    if (m_DispelEffect)
        m_DispelEffect->FlushPendingUpdate(0, BubbleX(u32(std::max<s8>(m_Selected, 0))), m_BubbleY, 0, 1.0f);
}

// Writes or reads by the mode of the serializer. The progress of a dispel and the selected bubble
// are not part of the record.
bool KryMonsterCastingObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_BubbleY);
    if (!io.Ok() || !KryIsSavedFloat(m_BubbleY)) return false;
    if (!KryAISupport::SerializeRef(ser, m_Caster)) return false;
    bool nonDisp = m_NonDispellable, boss = m_BossCast != 0;
    io.Bool(nonDisp).U8(m_Count).Bool(boss);
    if (!io.Ok() || m_Count > kMaxBubbles) return false;
    m_NonDispellable = nonDisp;
    m_BossCast = boss ? 1 : 0;
    // All slots are recorded, not just the first m_Count, with a flag for each, so the layout
    // doesn't depend on the count.
    for (u32 i = 0; i < kMaxBubbles; ++i) {
        bool present = m_Bubbles[i].Get() != nullptr;
        io.Bool(present);
        if (!io.Ok()) return false;
        if (!present) {
            if (io.Loading()) m_Bubbles[i] = nullptr;
            continue;
        }
        // An empty bubble is made first, and its fields are then read into it.
        if (io.Loading()) m_Bubbles[i] = new KrySkillBubble(0, 0, 0);
        KrySkillBubble* b = m_Bubbles[i].Get();
        bool finished = b->m_Finished;
        io.F32(b->m_Scale).F32(b->m_Fill).F32(b->m_FillRate).U16(b->m_Icon).S32(b->m_Skill).Bool(finished);
        if (!io.Ok() || !KryIsSavedFloat(b->m_Scale) || !KryIsSavedFloat(b->m_Fill) ||
            !KryIsSavedFloat(b->m_FillRate) || b->m_Skill < 0 || b->m_Skill >= BMS_COUNT)
            return false;
        // A bubble that never fills holds its caster's cast for ever.
        if (!finished && !KrySavedRange(io.Loading(), "KryMonsterCastingObj::Serialize")
                              .Real("fill rate", b->m_FillRate, 1.0f / 600.0f, 1.0e6f)
                              .Ok())
            return false;
        // Small deviations are corrected only after the checks above have refused unusable
        // numbers. The lowest accepted rate, 1/600, means ten minutes to fill, and the highest
        // equals the one Create gives a cast time of 0.
        b->m_Scale = std::clamp(b->m_Scale, 0.0f, 1.0f);
        b->m_Fill = std::clamp(b->m_Fill, 0.0f, 1.0f);
        b->m_Finished = finished;
    }
    return true;
}

// Fills the hooks through which monster code handles a cast without knowing its class. The query
// hooks answer false for an object of another class.
void KryInstallMonsterCasting() {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    hooks.m_CreateCastingObj = [](KryDungeonBase*, KryMonsterObj* monster, s8 skill) -> KryDungObj* {
        if (!monster || !monster->m_TypeData) return nullptr;
        // The signed skill is turned into its bit pattern, so a negative value has the top bit set
        // and is judged by the kSkillsOfType test like any other.
        const u8 spec = u8(skill);
        bool nonDisp;
        // A boss told to cast one certain skill can't be dispelled. In all other cases the tags
        // decide, one of them from quest level 2 on.
        if (!(spec & KryMonsterCastingObj::kSkillsOfType) && monster->m_BossData)
            nonDisp = true;
        else
            nonDisp = monster->HasTag(kTagSupercaster) ||
                      (monster->HasTag(kTagSupercasterQm) && KryMonsterValues::CurrentGame().m_QuestLevel >= 2);
        return KryMonsterCastingObj::Create(monster, nonDisp, spec);
    };
    hooks.m_CastingBusy = [](KryDungObj* c) {
        auto* cast = Vek::VekCast<KryMonsterCastingObj>(c);
        return cast && cast->IsBusy();
    };
    hooks.m_CastingNonDispellable = [](KryDungObj* c) {
        auto* cast = Vek::VekCast<KryMonsterCastingObj>(c);
        return cast && cast->m_NonDispellable;
    };
    hooks.m_CastingBossFlag = [](KryDungObj* c) {
        auto* cast = Vek::VekCast<KryMonsterCastingObj>(c);
        return cast && cast->m_BossCast != 0;
    };
    hooks.m_SetCastingBossFlag = [](KryDungObj* c) {
        if (auto* cast = Vek::VekCast<KryMonsterCastingObj>(c)) cast->m_BossCast = 1;
    };
}
