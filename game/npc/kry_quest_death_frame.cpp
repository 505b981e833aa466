/*
 * Shows the screen after a death in a quest, where the player pays golden keys to try again or
 * returns to town. The constructor fills the imported frame and disables the retry button when the
 * keys fall short. A button press only records m_Choice and closes the frame; the work happens in
 * the destructor, which runs Retry or Back. Both reset the hero's level state and insert a
 * transition into the app, and Retry falls back to Back when it cannot go ahead.
 */
#include "game/npc/kry_quest_death_frame.h"

#include "engine/core/object/property.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/npc/kry_npc_frame_kit.h"
#include "launcher/core/lum_app.h"

#include <cstdio>

using KryNpcKit::Find;
using KryNpcKit::Hero;

namespace {

// The death screen hands the transition's two values over by name.
void RegisterDeathFrameProps(Vek::CppClass* c) {
    using F = KryQuestDeathFrame;
    c->AddValueProperty(new Vek::MemberProp<s32>("Daredevil Lost", Vek::MemberOffset(&F::m_DaredevilLost)));
    c->AddValueProperty(new Vek::MemberProp<s32>("Mod Reached", Vek::MemberOffset(&F::m_ModReached)));
}

VekString Number(u32 n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", s32(n));
    return VekString(text);
}

const VekString& Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

}  // namespace

VEK_IMPLEMENT_CLASS(KryQuestDeathFrame, "KryQuestDeathFrame",
                    Vek::ClassSpec<KryQuestDeathFrame>().ByName().Props(&RegisterDeathFrameProps).Base<Vek::GUIFrame>())

u32 KryQuestDeathFrame::RetryPrice() {
    KryCharacter* ch = Hero();
    const KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    return KryFlexiGame::GetQuestKeyPrice(open ? open->GetQuestLevel() : 0);
}

KryQuestDeathFrame::KryQuestDeathFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    Import(0, VekString("frames\\master_quest_death.proto_frm"));
    // Set after the import, so that the name passed in is the one that stays.
    SetName(name);
    // Leaves the decision to the two buttons.
    m_CloseOnEscape = false;
    KryCharacter* ch = Hero();
    const u32 keys = ch ? ch->m_GoldenKeys : 0, price = RetryPrice();
    Vek::RefPtr<Vek::Texture> gui;
    if (Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\gui_kry.tex"), true)) {
        gui = t;
        // gui now holds its own reference, so the one that came with the lookup is given back;
        // without this the texture would never be freed.
        t->Release();
    }
    // Widgets are looked up by name, and one that the frame lacks is passed over.
    if (Vek::GUITextWidget* left = Find<Vek::GUITextWidget>(this, "txt_keys_left")) {
        left->m_Table = false;
        left->SetSpriteInfoArray(
            Vek::RefPtr<Vek::SpriteInfoArray>(Vek::SpriteInfoArray::CreateSingle(gui.Get(), 363, 4.0f, 0, 6.0f, 1.0f))
                .Get());
        left->SetLabel(Vek::FormatText(Text("death_qm_keys_left").c_str(), 1, Number(keys)));
    }
    if (Vek::GUIButton* back = Find<Vek::GUIButton>(this, "btn_back")) back->SetEventID(kBack);
    if (Vek::GUIButton* retry = Find<Vek::GUIButton>(this, "btn_retry")) {
        retry->m_Table = false;
        retry->SetLabel(Text("death_qm_retry"));
        if (Vek::GUISpriteWidget* key = Find<Vek::GUISpriteWidget>(retry, "spr_key"); key && !key->GetTexture())
            key->SetTexture(gui.Get());
        if (Vek::GUITextWidget* cost = Find<Vek::GUITextWidget>(retry, "txt_price")) {
            cost->m_Table = false;
            cost->SetLabel(Number(price));
        }
        retry->SetEventID(kRetry);
        // Only the look and the click are blocked here; Retry checks the keys again before it
        // takes any.
        if (keys < price) {
            retry->m_Enabled = false;
            if (KryGUIButtonParam* params = Find<KryGUIButtonParam>(retry, "params")) params->m_Active = false;
            retry->SetTooltipText(Vek::FormatText(Text("death_qm_tip_no_key").c_str(), 1, Number(price)));
            retry->m_TooltipOffset = {0, -8};
            retry->m_TooltipPlacement = 9;
            retry->m_TooltipWidth = s32(retry->m_Size.m_X) - 32;
        }
    }
    CenterFrame();
    m_Position.m_Y = 100;
    RebuildPadNavigation(false);
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryQuestDeathFrame -> %u golden keys, a retry costs %u", keys, price);
}

// Acts on the recorded choice as the frame goes away. If it is destroyed with neither button
// chosen, Back still tidies up the hero but starts no transition.
KryQuestDeathFrame::~KryQuestDeathFrame() {
    if (m_Choice == kRetry)
        Retry();
    else
        Back();
}

bool KryQuestDeathFrame::OnEvent(Vek::Event& event) {
    // Events other than the two buttons' notifications are reported as not handled.
    if (!event.Is(Vek::GUINotifyEvent::Kind) || (event.m_Param != kBack && event.m_Param != kRetry)) return false;
    // Must be stored before Close, since the destructor reads it.
    m_Choice = s32(event.m_Param);
    Close(false);
    return true;
}

void KryQuestDeathFrame::Retry() {
    KryCharacter* ch = Hero();
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    const u32 price = RetryPrice();
    // A null hero also leaves open null, so ch is not dereferenced in that case.
    if (!open || ch->m_GoldenKeys < price) {
        Vek::Root::Get()->Log(Vek::kLogError, "KryQuestDeathFrame::Retry -> %s: back to the town instead",
                              open ? "too few golden keys" : "no open game");
        // Back starts the town transition only for this choice, so it has to be changed first.
        m_Choice = kBack;
        Back();
        return;
    }
    ch->m_HitPoints = ch->GetEffectiveMaxHitPoints();
    ch->m_Mana = ch->GetEffectiveMaxMana();
    if (ch->m_PoisonTimer > 0) ch->SetPoisonTime(0.01f);
    // The hero lets go of the current level before the quest's levels are cleared and set up again
    // below.
    ch->SetCurrentLevel(nullptr);
    // A quest that is still open (a death that did not close it) is laid out anew.
    if (open->GetLevelCount() != 0) {
        open->ClearLevels();
        open->m_LevelsOpen = 0;
    }
    // A new random number for each retry, so the setup does not reuse the one from the failed
    // attempt.
    open->SetupQuestGame(Vek::GetRandomEngine().Next());
    // Taken only after the check above, so the subtraction cannot go below 0: 5 keys at a price of
    // 2 leave 3.
    ch->m_GoldenKeys = u16(ch->m_GoldenKeys - price);
    ch->m_LevelState = 1;
    if (KryDungeon* level = KryDungeon::Get()) level->m_DeleteDungeonSaves = true;
    LumApp* app = LumApp::Get();
    if (!app) return;
    Vek::RefPtr<KryDungDungTransition> t(new KryDungDungTransition());
    // The value the death screen was given travels on with the transition.
    t->m_DaredevilLost = m_DaredevilLost;
    app->InsertObject(t.Get(), VEK_GROUP_DEFAULT, 0);
    // The level starts its own music.
    app->PlayMusic(nullptr, 0, nullptr, false, 0, 1.0f);
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryQuestDeathFrame -> the quest again for %u golden keys", price);
}

// Also the way out for a Retry that was refused, and for a frame destroyed without a choice.
void KryQuestDeathFrame::Back() {
    KryCharacter* ch = Hero();
    if (ch) {
        const std::vector<KryFlexiGame*> games = ch->GetGames();
        // Makes the first game in the hero's list current again in place of the quest.
        if (!games.empty()) games.front()->SetAsCurrent();
    }
    if (KryDungeon* level = KryDungeon::Get()) level->m_DeleteDungeonSaves = true;
    if (ch) {
        ch->SetCurrentLevel(nullptr);
        ch->m_LevelState = 1;
    }
    // The steps above apply however the frame ended; the trip to town needs the explicit choice.
    if (m_Choice != kBack) return;
    if (LumApp* app = LumApp::Get()) {
        Vek::RefPtr<KryDeathTownTransition> t(new KryDeathTownTransition());
        t->m_DaredevilLost = m_DaredevilLost;
        app->InsertObject(t.Get(), VEK_GROUP_DEFAULT, 0);
    }
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryQuestDeathFrame -> back to the town");
}
