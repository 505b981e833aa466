/*
 * Shows the congratulations window with a list of what the hero still has left to achieve, played
 * over an effect and a jingle. All the preparation happens in the constructor: the challenges are
 * counted once from the current hero, then BuildRows turns them into pairs of text widgets. The
 * counts are therefore a snapshot and don't change while the window is open. After that the
 * per-frame methods move and draw the effect with the frame and block input for whatever lies
 * below, until the close button ends it.
 */
#include "game/gui/dialogs/kry_congratulations_frame.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/cards/kry_card.h"
#include "game/gui/kry_gui_child.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryGUICongratulationsFrame, "KryGUICongratulationsFrame",
                    Vek::ClassSpec<KryGUICongratulationsFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr const char* kFrameFile = "frames\\endgame_congrats.proto_frm";
constexpr const char* kEffectFile = "effects\\congrats_back_fx.vek";
constexpr const char* kJingle = "music\\jingle_about_flexi.ogg";
constexpr s32 kMonsterFamilies = 7;
constexpr s32 kQuestKinds = 3;
constexpr u32 kMaxFreeplayLevel = 4;
constexpr f32 kRowSpacing = 4.0f;

// Null without a game or a current hero; CollectChallenges then returns an empty list.
KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

// The monster types of the seven families the hero has not killed yet.
s32 UnrecordedMonsters(const KryCharacter& hero) {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    if (!game) return 0;
    s32 left = 0;
    for (s32 family = 1; family <= kMonsterFamilies; ++family) {
        s32 recorded = 0;
        for (const KryKillCount& k : hero.m_KillCounts)
            recorded += k.m_Count && game->GetMonsterFamilyByLID(s32(k.m_TypeId)) == family;
        // Limited per family, so a surplus in one can't hide gaps in another: 12 types with 9
        // recorded leave 3, while 5 types with 6 recorded leave 0 and not -1.
        left += std::max(0, game->CountFamilyMonsterTypes(family) - recorded);
    }
    return left;
}

// The legendary variants still to be had over the hero's cards.
s32 LegendsLeft(const KryCharacter& hero) {
    s32 left = 0;
    for (u32 i = 0; i < hero.GetCardCount(); ++i) {
        auto* card = Vek::VekCast<KryCard>(hero.GetCard(i));
        u32 count = 0;
        // A count is added only when the call succeeds; count starts at 0 again for each card.
        if (card && card->CollectAvailableLegends(&count, nullptr, false, false)) left += s32(count);
    }
    return left;
}

// Per quest kind (its tileset) the highest quest level reached: each kind
// taken counts the levels still above it.
s32 QuestStepsLeft(const KryCharacter& hero) {
    // Zero marks a kind with no quest game, which the sum below passes over. Tilesets outside 0..2
    // are skipped, as they would index past the array.
    u8 reached[kQuestKinds] = {};
    for (const KryFlexiGame* game : hero.GetGames()) {
        const s8 kind = game->GetTileset();
        if (game->IsQuestGame() && kind >= 0 && kind < kQuestKinds)
            reached[kind] = std::max(reached[kind], game->GetQuestLevel());
    }
    s32 left = 0;
    for (u8 level : reached)
        if (level > 0) left += 5 - level;
    return left - 1;
}

// The achievement levels defined but not reached yet.
s32 AchievementLevelsLeft() {
    LumAchievManager* manager = LumAchievManager::Exists() ? LumAchievManager::Get() : nullptr;
    if (!manager) return 0;
    s32 left = 0;
    // Achievements are numbered from 1. For each one the levels above the one reached are tested,
    // and just the defined ones add to the sum.
    for (u32 a = 1; a <= LumAchievManager::kAchievementCount; ++a) {
        const u32 level = KryGameData::GetAchievementLevel(a);
        for (u32 l = level + 1; l <= LumAchievManager::kMaxLevel; ++l) left += manager->IsLevelDefined(a, l);
    }
    return left;
}

}  // namespace

// The order of the add calls is the order of the rows on screen, and each key doubles as the row's
// text key.
std::vector<KryGUICongratulationsFrame::Challenge> KryGUICongratulationsFrame::CollectChallenges(
    const KryCharacter* hero) {
    std::vector<Challenge> list;
    if (!hero) return list;
    auto add = [&](const char* key, s32 count) {
        // Finished challenges get no row. The limits are subtracted as signed numbers, so a hero
        // beyond a limit gives a negative count that is dropped here instead of wrapping to a huge
        // one.
        if (count > 0) list.push_back({key, count});
    };
    // A freeplay level of 1 leaves 4 - 1 = 3; levels above 4 count as 4 and leave nothing.
    add("endgame_congrats_challenge_diff", s32(kMaxFreeplayLevel) - s32(std::min<u32>(hero->m_FreeplayLevel, 4)));
    add("endgame_congrats_challenge_mons", UnrecordedMonsters(*hero));
    add("endgame_congrats_challenge_card", s32(hero->CountCardsByLevel(0, 0)));
    add("endgame_congrats_challenge_legends", LegendsLeft(*hero));
    add("endgame_congrats_challenge_ques", QuestStepsLeft(*hero));
    add("endgame_congrats_challenge_lvls", s32(KryCharacter::kMaxLevel) - s32(hero->m_Level));
    add("endgame_congrats_challenge_achv", AchievementLevelsLeft());
    add("endgame_congrats_challenge_slot", s32(KryCharacter::kCardSlots) - s32(hero->m_OpenCardSlots));
    return list;
}

KryGUICongratulationsFrame::KryGUICongratulationsFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    m_Size = {300, 200};
    // A failed import is logged and construction goes on; the widget lookups that follow are
    // tested for null.
    if (!Import(0, VekString(kFrameFile)))
        Vek::Log(Vek::kLogWarning, "KryGUICongratulationsFrame -> %s could not be read", kFrameFile);
    SetName(name);
    // The list must be ready before BuildRows, which reads it, and BuildRows must run before the
    // pad target is added, as it finds the close button.
    m_Challenges = CollectChallenges(Hero());
    BuildRows();
    if (m_CloseButton.Get()) AddPadNavigationTarget(VekString("btn_close"), true, 0, 0, 0, 0, 0, 0);
    CenterFrame();
    if (Vek::EffectManager* effects = Vek::EffectManager::Get())
        m_Background = effects->CreateObjInstance(VekString(kEffectFile), VekString("bg_fx"), 0, 0, 0, false, false);
    // Without audio or a sound manager the pointer stays null and the window opens silently.
    Vek::SoundManager* sounds = Vek::Audio::IsAvailable() ? Vek::SoundManager::GetIfExists() : nullptr;
    if (Vek::SoundStream* jingle = sounds ? sounds->GetStream(VekString(kJingle), this, true, false) : nullptr) {
        jingle->SetVolume(1.0f);
        jingle->Play(false, 0, true);
    }
}

KryGUICongratulationsFrame::~KryGUICongratulationsFrame() = default;

// The layout holds one template each for name and value. Every challenge gets a copy of both,
// moved down by its index, and the templates are then taken out, even when the list is empty, so
// they don't show as a row.
void KryGUICongratulationsFrame::BuildRows() {
    m_CloseButton.Reset(KryGuiChild<Vek::GUIButton>(this, "btn_close"));
    if (Vek::GUIButton* close = m_CloseButton.Get()) close->SetEventID(kClose);
    auto* nameTemplate = KryGuiChild<Vek::GUITextWidget>(this, "txt_chlng_name_template");
    auto* valueTemplate = KryGuiChild<Vek::GUITextWidget>(this, "txt_chlng_val_template");
    // The close button is already set up at this point, so the window can still be closed without
    // rows. The warning is given only when there was something to list.
    if (!nameTemplate || !valueTemplate) {
        if (!m_Challenges.empty())
            Vek::Log(Vek::kLogWarning, "KryGUICongratulationsFrame -> %s has no challenge row templates", kFrameFile);
        return;
    }
    // The taller template sets the distance: heights 20 and 24 give 24 + 4 = 28, so the third row
    // lies 56 below the first, which sits where the templates were.
    const f32 step = std::max(nameTemplate->m_Size.m_Y, valueTemplate->m_Size.m_Y) + kRowSpacing;
    for (size_t i = 0; i < m_Challenges.size(); ++i) {
        char name[48], value[48];
        std::snprintf(name, sizeof name, "challenge_name_%02zu", i + 1);
        std::snprintf(value, sizeof value, "challenge_val_%02zu", i + 1);
        // The references own the copies until the window takes them. If a cast fails, both are
        // released by the continue and that row's place stays empty.
        Vek::RefPtr<Vek::Object> nameCopy(nameTemplate->Duplicate(VekString(name)));
        Vek::RefPtr<Vek::Object> valueCopy(valueTemplate->Duplicate(VekString(value)));
        auto* nameRow = Vek::VekCast<Vek::GUITextWidget>(nameCopy.Get());
        auto* valueRow = Vek::VekCast<Vek::GUITextWidget>(valueCopy.Get());
        if (!nameRow || !valueRow) continue;
        const f32 dy = step * f32(i);
        nameRow->m_Position.m_Y += dy;
        valueRow->m_Position.m_Y += dy;
        // The name is a string table key to look up, while the value is finished text and must be
        // shown as it is.
        nameRow->m_Table = true;
        nameRow->SetLabel(VekString(m_Challenges[i].m_Key));
        // The buffer can be reused, since the widget name it held has already been passed to
        // Duplicate.
        std::snprintf(value, sizeof value, "\\^FCDA92%d\\^^", m_Challenges[i].m_Count);
        valueRow->m_Table = false;
        valueRow->SetLabel(VekString(value));
        InsertObject(nameRow, Vek::kGuiWidgets, 0);
        InsertObject(valueRow, Vek::kGuiWidgets, 0);
    }
    // The templates only lend their look.
    Vek::RefPtr<Vek::GUIWidget> keepName(nameTemplate), keepValue(valueTemplate);
    // The two references above keep the templates alive during removal. It comes after the loop
    // because Duplicate works on them.
    nameTemplate->RemoveFromParents();
    valueTemplate->RemoveFromParents();
}

// Adds the offset handed down by the caller to the frame's position and half its size: position
// 100, offset 0 and width 300 give 250.
Vek::Point3D_f32 KryGUICongratulationsFrame::Centre(f32 x, f32 y) const {
    return {m_Position.m_X + x + m_Size.m_X / 2, m_Position.m_Y + y + m_Size.m_Y / 2, 0};
}

bool KryGUICongratulationsFrame::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == kClose) {
        Close(false);
        return true;
    }
    return Vek::GUIFrame::OnEvent(event);
}

bool KryGUICongratulationsFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the frame alive until the return, even if the base update lets go of it.
    Vek::RefPtr<KryGUICongratulationsFrame> self(this);
    if (Vek::EffectInstObj* fx = m_Background.Get()) {
        fx->SetPosition(Centre(x, y));
        fx->Update(dt);
    }
    const bool alive = Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // Nothing below the frame takes this frame's input.
    Vek::Root::Get()->GetInput().BlockForFrame();
    return alive;
}

// The base background is drawn first, so the effect lies on top of it. The position is set again
// because drawing may get another offset than the last update did.
bool KryGUICongratulationsFrame::RenderBackground(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const bool ok = Vek::GUIFrame::RenderBackground(dt, x, y, z, clip);
    if (Vek::EffectInstObj* fx = m_Background.Get()) {
        fx->SetPosition(Centre(x, y));
        // Ties the strength of the effect to the frame's progress value, so the two change
        // together.
        fx->m_Power = m_Progress;
        fx->Render(0);
        // Set after the effect, so later drawing doesn't depend on the blend mode the effect used.
        Vek::Graphics::SetBlendMode(1);
    }
    return ok;
}
