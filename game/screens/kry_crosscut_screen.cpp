/*
 * Lays out a tall scrolling picture of the character's games, one page below another, and runs the
 * scroll position, buttons and figures that go with it. Rebuild walks the games from oldest to
 * newest with a running pixel height, then appends pages for what has not been reached, and from
 * that derives the pixel marks that scrolling and the progress bar use. Show makes the screen
 * visible or hidden: it picks the scroll target from those marks and hands it to the Scroll
 * helper, which keeps an exact position and an eased one for display. The state must leave kHidden
 * before the progress bar can be told anything. Buttons are made with an owner link to this
 * screen, so they are replaced through DropButton, which undoes that link.
 */
#include "game/screens/kry_crosscut_screen.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/files/file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/look/kry_break_widget.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"

#include <algorithm>
#include <cmath>

namespace {

using S = KryCrosscutScreen;

// "Screen Height" is registered with a getter alone, so it can be read as a property but not set.
// The two pixel positions and the zoom can be changed from outside until the next Rebuild computes
// the positions again.
void RegisterProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Controls", 0, 0, Vek::AppObject::StaticGetClass()));
    c->AddFunctionProperty(new Vek::FunctionProperty<S>("Update pages", &S::RebuildProp));
    c->AddValueProperty(Vek::MakeGetSetProp<&S::GetPlayerPixelPos, &S::SetPlayerPixelPos>("Player Pixel Pos"));
    c->AddValueProperty(
        Vek::MakeGetSetProp<&S::GetGameEndPixelPos, &S::SetGameEndPixelPos>("Curr. Game's End Pixel Pos"));
    c->AddValueProperty(Vek::MakeGetSetProp<&S::GetScreenHeightProp>("Screen Height"));
    c->AddValueProperty(Vek::MakeGetSetProp<&S::GetFlexiZoomOut, &S::SetFlexiZoomOut>("Flexi Zoom Out"));
}

Vek::Root* Root() { return Vek::Root::Get(); }
f32 ScreenW() { return f32(Root()->GetScreenWidth()); }
f32 ScreenH() { return f32(Root()->GetScreenHeight()); }
VekString Text(const char* key) { return Root()->GetString(VekString(key)); }

// Gives null when no HUD hook is installed, so callers test the result before they insert or
// remove the back-to-town frame.
Vek::AppObject* HudLayer() {
    const KryGameHooks& hooks = KryGetGameHooks();
    return hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
}

constexpr u32 kGoDownIcon = 332;
constexpr u32 kGoDownIconLocked = 318;
constexpr u32 kTextGreen = 0xFF144813u;
constexpr u32 kTextDisabled = 0x80B4B4B4u;

}  // namespace

VEK_IMPLEMENT_CLASS(KryCrosscutScreen, "KryCrosscutScreen",
                    Vek::ClassSpec<KryCrosscutScreen>().ByName().Props(&RegisterProps).Base<Vek::AppObject>())

// ---- the scroll position ----------------------------------------------------------

void KryCrosscutScreen::Scroll::JumpTo(u32 p) {
    m_Position = Clamp(p);
    m_Shown = f32(m_Position);
    m_Velocity = 0;
}

// A negative p is raised to 0 before the cast, since as u32 it would wrap to a huge value and
// clamp to the far end. The speed comes from the clamped target, so a move cut short by the range
// still takes the given time: from 100 to 500 in 2 seconds gives 200 pixels per second.
void KryCrosscutScreen::Scroll::MoveTo(f32 seconds, s32 p) {
    const u32 target = Clamp(u32(std::max(p, 0)));
    if (seconds <= 0.0001f) {
        m_Position = target;
        m_Target = -1;
        return;
    }
    m_Target = s32(target);
    m_Speed = std::fabs(f32(target) - f32(m_Position)) / seconds;
}

// Runs two stages per frame: the whole-pixel position moves at constant speed towards m_Target,
// then m_Shown eases after it. A target of -1 means no move is running, and the easing still runs
// then.
void KryCrosscutScreen::Scroll::Update(f32 dt) {
    if (m_Target >= 0) {
        // The range may have shrunk since MoveTo, for example after a Rebuild, so the target is
        // clamped again; otherwise the clamped position could never reach it and the move would
        // not end.
        m_Target = s32(Clamp(u32(m_Target)));
        // The position holds whole pixels, so the lost fraction is carried to the next frame. At
        // 100 pixels per second and 0.016 s the step is 1.6: from 10 the position becomes 11 with
        // 0.6 carried, then the step is 2.2 and it becomes 13. Without the carry, a speed below
        // one pixel per frame would make no progress downwards.
        const f32 step = m_Speed * dt + m_Carry;
        m_Carry = step - std::trunc(step);
        const f32 from = f32(m_Position), to = f32(m_Target);
        if (std::fabs(to - from) <= step) {
            m_Carry = 0;
            m_Position = u32(m_Target);
            m_Target = -1;
        } else {
            m_Position = Clamp(u32(std::trunc(from + (to > from ? step : -step))));
        }
    }
    // Critically damped towards the position, smoothing time 0.1 s.
    const f32 w = 2.0f / 0.1f, u = w * dt;
    // The polynomial stands in for exp(u), which keeps the easing stable for long frames. With dt
    // 0.016, u is 0.32 and k about 0.726; a display 100 pixels off and at rest gets q = 32 and
    // ends about 95.9 pixels off, with a velocity of about -465 that speeds up the next frame.
    const f32 k = 1.0f / (1.0f + u + 0.48f * u * u + 0.235f * u * u * u);
    const f32 d = m_Shown - f32(m_Position);
    const f32 q = (m_Velocity + w * d) * dt;
    m_Velocity = (m_Velocity - w * q) * k;
    m_Shown = f32(m_Position) + (d + q) * k;
}

void KryCrosscutScreen::SetScrollPosition(s32 v) {
    m_Scroll.JumpTo(u32(std::max(v, 0)));
    TellProgressBar();
}

void KryCrosscutScreen::ScrollOver(f32 seconds, s32 v) {
    m_Scroll.MoveTo(seconds, v);
    TellProgressBar();
}

// Must run after a change of the picture or the screen height, because Clamp works from these
// values. It pulls the position back into range but leaves a running move's target to Update.
void KryCrosscutScreen::SyncScrollRange() {
    m_Scroll.m_Range = GetScreenHeightProp();
    m_Scroll.m_Visible = u32(std::max(0.0f, ScreenH() - kLowerBarHeight));
    m_Scroll.m_Position = m_Scroll.Clamp(m_Scroll.m_Position);
}

// The first successful sync passes 0 and later ones 0.5. m_ProgressTold is set only once the hook
// accepts, so a refused first call is tried again with 0. Nothing is sent while the screen is
// hidden.
void KryCrosscutScreen::TellProgressBar() {
    const KryGameHooks& hooks = KryGetGameHooks();
    if (m_State == kHidden || !hooks.m_SyncProgressBar || !hooks.m_SyncProgressBar(m_ProgressTold ? 0.5f : 0.0f))
        return;
    m_ProgressTold = true;
    if (hooks.m_SetProgressBarPosition) hooks.m_SetProgressBarPosition(s32(m_Scroll.m_Position));
}

// A positive slideSpeed lets the bar slide in at that speed, while zero or less applies the shown
// state at once. m_Shown is set first because ApplyShown has to act on the new value.
void KryCrosscutScreen::ShowProgressBar(f32 slideSpeed) {
    KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get();
    if (!bar) return;
    bar->SetCrosscutLayout(true);
    bar->SyncWithCrosscut(0);
    bar->m_Shown = true;
    if (slideSpeed > 0)
        bar->m_SlideSpeed = slideSpeed;
    else
        bar->ApplyShown();
    bar->JumpToScrollPos(u32(std::max(GetScrollTarget(), 0)));
}

// Returns false and leaves marks untouched when there are no pages. Rebuild pushes an empty page 0
// at the start, so a built picture passes this test even without a single game.
bool KryCrosscutScreen::GetProgressMarks(KryCrosscutMarks& marks) const {
    if (m_Pages.empty()) return false;
    marks.m_PictureEnd = m_Pages.back().m_Bottom;
    marks.m_Player = m_PlayerPixelPos;
    marks.m_GameEnd = m_GameEndPixelPos;
    // The archdemon burns where the hell bottom begins.
    marks.m_Demon = m_BottomY;
    std::copy(std::begin(m_QuestY), std::end(m_QuestY), marks.m_Quests);
    return true;
}

// ---- construction ----------------------------------------------------------------------

KryCrosscutScreen::KryCrosscutScreen(const VekString& name) : Vek::AppObject(name) {
    if (auto clear = KryGetGameHooks().m_ClearGameNotifications) clear();
    SetGroupCount(1);
    SetGroup(0, &m_Children);
    m_Random.Seed(5489u);
    m_CrosscutTexture = KrySelectScreen::LoadGuiTexture("textures\\crosscut.tex");
    if (m_CrosscutTexture)
        m_PlaytimeIcon = Vek::SpriteInfoArray::CreateSingle(m_CrosscutTexture.Get(), 81, 7.0f, 6.0f, 0, 1.0f);
    const char* const backgrounds[4] = {"textures\\cc_bg_maze.tex", "textures\\cc_bg_cat.tex",
                                        "textures\\cc_bg_hell.tex", "textures\\cc_bg_hell_flame.tex"};
    for (s32 i = 0; i < 4; ++i) m_Backgrounds[i] = KrySelectScreen::LoadGuiTexture(backgrounds[i]);
    m_WizardTexture = KrySelectScreen::LoadGuiTexture("textures\\cc_wiz.tex");
    m_PaperTexture = KrySelectScreen::LoadGuiTexture("textures\\paper_treat.tex");
    m_MazeBackTexture = KrySelectScreen::LoadGuiTexture("textures\\maze_back.tex");
    m_GuiTexture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    m_GossipTexture = KrySelectScreen::LoadGuiTexture("textures\\gossip.tex");
    if (KryGUIDrawer* drawer = KryGUIDrawer::Get()) {
        m_Fonts[0] = drawer->GetFont(1);
        m_Fonts[1] = drawer->GetFont(3);
    }
    m_Icons = Vek::SpriteInfoArray::CreateSingle(m_CrosscutTexture.Get(), 81, 7.0f, 6.0f, 0, 1.0f);
    if (Vek::File* file = Root()->OpenFile("frames\\cc_back_to_town.vek", true)) {
        // The loader's own reference is given up only after m_BackToTown has taken the frame. If
        // the loaded widget is not a GUIFrame, the cast leaves m_BackToTown empty and the Release
        // still drops the widget.
        if (Vek::GUIWidget* loaded = Vek::LoadGUIWidget(file)) {
            m_BackToTown = Vek::VekCast<Vek::GUIFrame>(loaded);
            loaded->Release();
        }
        file->Release();
    }
    if (Vek::GUIFrame* frame = m_BackToTown.Get()) {
        // Its opening step counts as done: the frame drops in by the screen's own motion.
        frame->m_OpeningAnnounced = true;
        frame->m_ClosingAnnounced = true;
        // It only carries the button: the picture behind it takes the input.
        frame->m_BlockInput = false;
        frame->m_FadeBackground = false;
        frame->m_CloseOnEscape = false;
        // The frame's input layer is popped so that it does not hold pad input for a frame that
        // merely carries a button. The pointer is cleared only together with the pop, which keeps
        // the two in step.
        if (frame->m_PadLayer)
            if (Vek::VekPadEmulator* pads = Vek::VekPadEmulator::GetIfExists()) {
                pads->PopLayer(frame->m_PadLayer);
                frame->m_PadLayer = nullptr;
            }
        LinkChild(frame, Vek::kGuiOwnerLink, false);
    }
    Rebuild();
    CheckHeroFigure();
    Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> the crosscut screen is made (%u pages)", u32(m_Pages.size()));
}

// The sound is stopped before its reference goes, and the frame leaves the HUD and loses its owner
// link before m_BackToTown is cleared. Buttons go through DropButton for the same reason: dropping
// just the reference would leave the link to this screen in place.
KryCrosscutScreen::~KryCrosscutScreen() {
    Vek::LogScope scope(Vek::kLogInfo, "Destroying KryCrosscutScreen ...");
    m_Hero = nullptr;
    if (m_FireSound) m_FireSound->Stop(m_FireSlot);
    m_FireSound = nullptr;
    if (Vek::GUIFrame* frame = m_BackToTown.Get()) {
        if (Vek::AppObject* hud = HudLayer()) hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
        UnlinkChild(frame, Vek::kGuiOwnerLink);
    }
    m_BackToTown = nullptr;
    for (Vek::RefPtr<Vek::GUIButton>* b : {&m_BeginGameButton, &m_GoDownButton, &m_FreeplayButton, &m_QuestButtons[0],
                                           &m_QuestButtons[1], &m_QuestButtons[2]})
        DropButton(*b);
    m_Figures.clear();
    m_Children.Clear(this, 0);
    ReleaseGroups(true);
}

KryCharacter* KryCrosscutScreen::Character() const {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

// ---- showing and hiding -----------------------------------------------------------------

void KryCrosscutScreen::SetState(u8 state) {
    if (m_State == state) return;
    m_State = state;
    if (state == kIntro) ReleaseQuestBoss();
    // The next game's plan, put off while the player went up to the town.
    if (state == kShown && m_PlanOnReturn) {
        m_PlanOnReturn = false;
        OpenFlexiFrame();
    }
}

// Takes the lower of two spots: the top of the newest game, or the scroll that puts the current
// level 490 pixels above the screen's bottom edge. On a 1080 pixel screen the level decides once
// it lies more than 590 pixels into its game: number 3 (573) still gives the game's top, number 4
// (764) scrolls 174 pixels past it. The casts to s32 matter, as the difference can be negative.
s32 KryCrosscutScreen::GetScrollTarget() const {
    return std::max(s32(m_ScrollAnchor), s32(m_CurrentLevelY) - s32(ScreenH()) + 490);
}

// Resets the frame to the origin and moves the button inside it: centred at height 7 when visible,
// or parked at -50 above the top edge. It does nothing if the frame or its "btn" widget is absent.
// Taking the frame out of the HUD is left to Show.
void KryCrosscutScreen::PlaceBackToTown(bool visible) {
    Vek::GUIFrame* frame = m_BackToTown.Get();
    Vek::GUIWidget* button = frame ? Vek::VekCast<Vek::GUIWidget>(frame->FindObject(
                                         VekString("btn"), Vek::GUIWidget::StaticGetClass(), VEK_GROUP_MULTIPLE))
                                   : nullptr;
    if (!button) return;
    frame->SetPosition(Vek::Point3D_f32(0, 0, 0));
    button->m_Position.m_X = (ScreenW() - button->GetSize().m_X) / 2;
    button->m_Position.m_Y = visible ? 7.0f : -50.0f;
}

// Sets the fade and its target to the same value with no velocity, so the change is immediate. The
// intro path returns early, after doing its own share of the updates, and so skips the scroll
// jump, the progress bar, the HUD frame and the music.
void KryCrosscutScreen::Show(bool visible) {
    m_FadeVelocity = 0;
    const KryGameHooks& hooks = KryGetGameHooks();
    if (visible) {
        // A hero whose open game the picture does not hold (made on the
        // select screen after the picture was built) gets it built anew:
        // its chambers would take no click.
        KryCharacter* ch = Character();
        KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
        if (open && std::none_of(m_Pages.begin(), m_Pages.end(), [&](const Page& p) { return p.m_Game.Get() == open; }))
            Rebuild();
        // The first visit through the town shows the quests and the archdemon
        // first (not a scene change's, as from a level's stairs).
        if (ch && !ch->m_StateFlags[3] && ch->m_FreeplayLevel == 0 && m_Pages.size() > 1 &&
            !KryTransitionBase::AnyRunning()) {
            StartIntro();
            UpdateTownReminder();
            PlaceBackToTown(false);
            UpdateSelectedLevel();
            CheckHeroFigure();
            return;
        }
        m_FadeTarget = m_Fade = 1.0f;
        // The order matters from here: the state must not be kHidden when SetScrollPosition tells
        // the bar, the range must be current before the jump is clamped, and m_ProgressTold is
        // reset so that the first sync counts as a new one.
        if (m_State != kShown) SetState(kShown);
        SyncScrollRange();
        m_ProgressTold = false;
        SetScrollPosition(GetScrollTarget());
        ShowProgressBar(0);
        // Show(true) may be called while the frame is already in the HUD, so it is looked up by
        // name first to avoid inserting it twice.
        if (Vek::AppObject* hud = HudLayer();
            hud && m_BackToTown &&
            !hud->FindObject(m_BackToTown->GetName(), Vek::GUIFrame::StaticGetClass(), VEK_GROUP_MULTIPLE))
            hud->InsertObject(m_BackToTown.Get(), VEK_GROUP_DEFAULT, 0);
        m_DropIn = 1.0f;
        m_HeroShown = true;
        if (LumApp* app = LumApp::Get())
            app->PlayMusic("music\\cc_crosscut_ambient.ogg", 0, nullptr, false, 1.5f, 1.5f);
    } else {
        m_FadeTarget = m_Fade = 0;
        if (m_State != kHidden) SetState(kHidden);
        if (KryGetLevelEntryHooks().m_HideGameProgressBar) KryGetLevelEntryHooks().m_HideGameProgressBar();
        if (Vek::AppObject* hud = HudLayer(); hud && m_BackToTown)
            hud->RemoveObject(m_BackToTown.Get(), VEK_GROUP_MULTIPLE);
        m_DropIn = 0;
        m_HeroShown = false;
    }
    (void)hooks;
    if (visible) UpdateTownReminder();
    PlaceBackToTown(visible);
    UpdateSelectedLevel();
    CheckHeroFigure();
}

// ---- buttons ------------------------------------------------------------------------------

Vek::RefPtr<Vek::GUIButton> KryCrosscutScreen::MakeActionButton(s32 eventId, f32 x, f32 y, f32 w, f32 h,
                                                                const char* label, Vek::Color text) {
    Vek::RefPtr<Vek::GUIButton> button(new Vek::GUIButton("action_button", x, y, 0, eventId, 1, true, true, w, h));
    if (Vek::Object* font = Vek::FontManager::Get()->GetResource(VekString("fonts\\fontin15ptbold.vek_fnt"), true)) {
        button->SetFont(Vek::VekCast<Vek::Font>(font));
        font->Release();
    }
    Vek::RefPtr<KryGUIButtonParam> params(new KryGUIButtonParam("params"));
    params->m_ActiveCaption = params->m_InactiveCaption = text;
    button->InsertObject(params.Get(), Vek::kGuiWidgets, 1);
    button->SetLabel(VekString(label));
    LinkChild(button.Get(), Vek::kGuiOwnerLink, false);
    return button;
}

void KryCrosscutScreen::DropButton(Vek::RefPtr<Vek::GUIButton>& button) {
    if (!button) return;
    UnlinkChild(button.Get(), Vek::kGuiOwnerLink);
    button = nullptr;
}

namespace {

KryGUIButtonParam* ParamsOf(Vek::GUIButton* button) {
    return button ? Vek::VekCast<KryGUIButtonParam>(
                        button->FindObject(VekString("params"), KryGUIButtonParam::StaticGetClass(), Vek::kGuiWidgets))
                  : nullptr;
}

// Reuses the child named "icon" if there is one, so repeated calls change the sprite instead of
// stacking icons. After the block that creates it, the raw pointer relies on the button's group to
// keep the widget alive.
void SetIcon(Vek::GUIButton* button, Vek::Texture* gui, u32 sprite) {
    if (!button) return;
    Vek::GUISpriteWidget* icon = Vek::VekCast<Vek::GUISpriteWidget>(
        button->FindObject(VekString("icon"), Vek::GUISpriteWidget::StaticGetClass(), Vek::kGuiWidgets));
    if (!icon) {
        Vek::RefPtr<Vek::GUISpriteWidget> made(new Vek::GUISpriteWidget("icon", nullptr, sprite, 63, 24, 0));
        button->InsertObject(made.Get(), Vek::kGuiWidgets, 1);
        icon = made.Get();
    }
    icon->SetTexture(gui);
    icon->m_SpriteID = sprite;
}

}  // namespace

void KryCrosscutScreen::SetBeginGameButton(f32 x, f32 y) {
    DropButton(m_BeginGameButton);
    m_BeginGameButton = MakeActionButton(kBeginGame, x - 150, y - 30, 300, 60, "cc_begin_game", Vek::Color(kTextGreen));
}

// Builds the button for the open game, centred on x and y. Its look depends on whether the game is
// completed and, for quests, on the quest level. Since the label, icon and event differ by case,
// the old button is dropped first even if the type stays the same.
void KryCrosscutScreen::SetGoDownButton(s32 type, f32 x, f32 y) {
    DropButton(m_GoDownButton);
    KryCharacter* ch = Character();
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    if (type == kGoDown) {
        m_GoDownButton = MakeActionButton(kGoDown, x - 180, y - 30, 360, 60, "cc_go_down", Vek::Color(kTextGreen));
        if (open && open->IsCompleted()) {
            m_GoDownButton->SetTooltipText(Text("cc_go_down_ttip"));
            SetIcon(m_GoDownButton.Get(), m_GuiTexture.Get(), kGoDownIcon);
        } else {
            SetGoDownEnabled(false);
            m_GoDownButton->SetTooltipText(Text("cc_go_down_ttip_dis"));
            if (KryGUIButtonParam* p = ParamsOf(m_GoDownButton.Get())) p->m_DisabledCaption = Vek::Color(kTextDisabled);
            SetIcon(m_GoDownButton.Get(), m_GuiTexture.Get(), kGoDownIconLocked);
        }
    } else if (type == kGoDownQuest) {
        // An open game that is missing or not a quest still gets an empty-labelled button, and the
        // return skips the tooltip, icon and caption setup below.
        if (!open || !open->IsQuestGame()) {
            Root()->Log(Vek::kLogError, "KryCrosscutScreen::SetGoDownButton -> not a quest game");
            m_GoDownButton = MakeActionButton(kGoDownQuest, x - 180, y - 30, 360, 60, "", Vek::Color(kTextGreen));
            return;
        }
        const bool completed = open->IsCompleted();
        // From quest level 2 on, the button stays enabled even when the quest is unfinished. The
        // grey colour is then its normal caption, and a click sends kCloseGame instead of
        // kGoDownQuest.
        if (open->GetQuestLevel() >= 2) {
            // An unfinished mastering quest may be closed from here.
            m_GoDownButton = MakeActionButton(completed ? kGoDownQuest : kCloseGame, x - 180, y - 30, 360, 60,
                                              completed ? "cc_go_down_quest_complete" : "cc_go_down_quest_close",
                                              Vek::Color(completed ? kTextGreen : kTextDisabled));
            m_GoDownButton->SetTooltipText(Text(completed ? "cc_go_down_ttip" : "cc_go_down_quest_ttip_dis"));
            SetIcon(m_GoDownButton.Get(), m_GuiTexture.Get(), completed ? kGoDownIcon : kGoDownIconLocked);
        } else {
            // The tileset number picks the string key, so tileset 1 gives "cc_go_down_quest_1".
            // The fixed part has 17 characters and an s32 needs at most 11, so 32 bytes are enough
            // with the terminator.
            char label[32];
            std::snprintf(label, sizeof label, "cc_go_down_quest_%d", s32(open->GetTileset()));
            f32 width = 360;
            m_GoDownButton =
                MakeActionButton(kGoDownQuest, x - width / 2, y - 30, width, 60, label, Vek::Color(kTextGreen));
            if (Vek::Font* font = m_GoDownButton->GetFont()) {
                // The translated text is measured, not the key, and 180 pixels are added to its
                // width. A 240 pixel text gives a 420 pixel button, which at x = 960 starts at 750
                // to stay centred; texts of up to 180 pixels keep the width of 360.
                const Vek::TextRect r = font->GetTextRect(0, 0, Text(label).c_str());
                width = std::max(width, f32(r.m_Right - r.m_Left) + 180);
                m_GoDownButton->SetPosition(Vek::Point3D_f32(x - width / 2, y - 30, 0));
                m_GoDownButton->SetSize(width, 60);
            }
            m_GoDownButton->SetTooltipText(Text("cc_go_down_ttip"));
            SetIcon(m_GoDownButton.Get(), m_GuiTexture.Get(), kGoDownIcon);
            if (!completed) SetGoDownEnabled(false);
        }
        if (KryGUIButtonParam* p = ParamsOf(m_GoDownButton.Get())) p->m_DisabledCaption = Vek::Color(kTextDisabled);
    } else {
        Root()->Log(Vek::kLogError, "KryCrosscutScreen::SetGoDownButton -> Button type %d not supported", type);
        return;
    }
    if (KryGUIButtonParam* p = ParamsOf(m_GoDownButton.Get())) p->m_SpriteScale = {1, 1};
}

// Keeps the label in step with the enabled flag by swapping "cc_go_down" and "cc_go_down_no_ico".
// Quest labels match neither, so for them just the flag changes. Returns early if the flag already
// has the wanted value, and then the label is not looked at.
void KryCrosscutScreen::SetGoDownEnabled(bool enabled) {
    Vek::GUIButton* button = m_GoDownButton.Get();
    if (!button || button->m_Enabled == enabled) return;
    button->m_Enabled = enabled;
    const VekString& label = button->GetLabel();
    if (enabled && label == "cc_go_down_no_ico")
        button->SetLabel(VekString("cc_go_down"));
    else if (!enabled && label == "cc_go_down")
        button->SetLabel(VekString("cc_go_down_no_ico"));
}

void KryCrosscutScreen::SetFreeplayButton(f32 x, f32 y) {
    DropButton(m_FreeplayButton);
    // The button ends at x - 216, which leaves a gap of 36 pixels before a go-down button that
    // starts at x - 180 for the same x. Both are centred on y.
    m_FreeplayButton = MakeActionButton(kCloseGame, x - 260, y - 22, 44, 44, "", Vek::Color(kTextGreen));
    if (KryGUIButtonParam* p = ParamsOf(m_FreeplayButton.Get())) p->m_ButtonType = 13;
    SetIcon(m_FreeplayButton.Get(), m_GuiTexture.Get(), 101);
    KryCharacter* ch = Character();
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    m_FreeplayButton->m_Enabled = open && !open->IsCompleted();
}

// Tilesets outside 0 to 2 are ignored, as they would index past m_QuestButtons. Event 0 removes
// the old button without making a new one. A quest the character does not have counts as level 0;
// level 1 offers the start, levels 2 to 4 the mastering and higher ones the replay.
void KryCrosscutScreen::SetQuestButton(s32 tileset, s32 event, bool enabled, f32 x, f32 y) {
    if (tileset < 0 || tileset > 2) return;
    DropButton(m_QuestButtons[tileset]);
    if (event == 0) return;
    KryCharacter* ch = Character();
    KryFlexiGame* quest = ch ? ch->FindFreeplayGame(tileset) : nullptr;
    const u8 level = quest ? quest->GetQuestLevel() : 0;
    const char* label = level == 0   ? "cc_quest_not_discovered"
                        : level == 1 ? "cc_begin_quest"
                        : level <= 4 ? "cc_master_quest"
                                     : "cc_replay_quest";
    Vek::RefPtr<Vek::GUIButton> button =
        MakeActionButton(event, x - 150, y - 30, 300, 60, label, Vek::Color(0xFF481348u));
    button->m_Enabled = enabled;
    if (!enabled)
        button->SetTooltipText(Text("cc_quest_start_ttip_locked"));
    else if (level >= 2)
        button->SetTooltipText(Text("cc_quest_start_ttip_master"));
    m_QuestButtons[tileset] = button;
}

// Locks the existing go-down button again without laying out the picture anew. That works only if
// the open game is also the newest one, whose button this is; in other cases it falls back to
// Rebuild, which makes the buttons from scratch.
void KryCrosscutScreen::RefreshGoDownButton() {
    KryCharacter* ch = Character();
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    const std::vector<KryFlexiGame*> games = ch ? ch->GetGames() : std::vector<KryFlexiGame*>();
    Vek::GUIButton* button = m_GoDownButton.Get();
    if (!button || !open || games.empty() || games.front() != open) {
        Rebuild();
        return;
    }
    // SetGoDownEnabled returns early if the flag is already false, and the label would then keep
    // its old form. Setting the flag to true first forces the swap to "cc_go_down_no_ico".
    button->m_Enabled = true;
    SetGoDownEnabled(false);
    button->SetTooltipText(VekString());
    SetIcon(button, m_GuiTexture.Get(), kGoDownIconLocked);
    if (KryGUIButtonParam* p = ParamsOf(button)) p->m_DisabledCaption = Vek::Color(kTextDisabled);
    // The old widget is taken out of m_Children before the reference is cleared, since afterwards
    // there would be no pointer left to remove it by.
    if (Vek::GUIWidget* old = m_BreakWidget.Get()) m_Children.Remove(old);
    m_BreakWidget = nullptr;
    m_BreakLoaded = false;
    Vek::RefPtr<KryBreakWidget> made(new KryBreakWidget(VekString("icon")));
    KryBreakWidget* lock = made.Get();
    lock->SetTexture(m_GuiTexture.Get());
    lock->SetGlowTexture(m_GuiTexture.Get());
    lock->m_SpriteId = kPadlock;
    lock->m_GlowSprite = kPadlockGlow;
    lock->m_GlowScale = 3.0f;
    // Placed 60 pixels in from the button's right edge and at half its height: a 360 by 60 button
    // at (780, 500) puts the lock at (1080, 530).
    lock->m_Position = {button->m_Position.m_X + button->GetSize().m_X - 60,
                        button->m_Position.m_Y + button->GetSize().m_Y / 2, 0};
    lock->SetSize(1, 1);
    m_Children.Insert(lock, 1);
    m_BreakWidget = lock;
    m_Clock = 0;
}

bool KryCrosscutScreen::IsQuestInProgress() const {
    KryCharacter* ch = Character();
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    return open && open->IsQuestGame() && open->GetLevelCount() > 0;
}

// Searches from the newest page back and stops before page 0, which never holds a game. Separator
// and unreached pages have no game either, so the null test keeps a null argument from matching
// one of them; it gives -1 instead.
s32 KryCrosscutScreen::GetPageOfGame(const KryFlexiGame* game) const {
    for (s32 i = s32(m_Pages.size()) - 1; i >= 1; --i)
        if (game && m_Pages[size_t(i)].m_Game.Get() == game) return i;
    return -1;
}

// Picks the last open level of the open game. Without an open game or an open level, the earlier
// selection stays as it is.
void KryCrosscutScreen::UpdateSelectedLevel() {
    KryCharacter* ch = Character();
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    if (!open) return;
    const std::vector<KryFlexiLevel*> levels = open->GetLevels();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if ((*it)->IsOpen()) {
            m_SelectedLevel.Reset(*it);
            return;
        }
}

// Called from several places, so it makes a new figure only if there is none or the appearance
// file has changed. Without a character the old figure is kept.
void KryCrosscutScreen::CheckHeroFigure() {
    KryCharacter* ch = Character();
    if (!ch) return;
    const VekString file = ch->GetAppearanceFile();
    if (m_Hero && file == m_HeroFile) return;
    m_HeroFile = file;
    m_Hero = new Vek::HierHierachyWidget("hero");
    m_Hero->m_MouseRotateEnable = false;
    m_Hero->SetMoverName(VekString("HierMoverIdle"));
    m_Hero->SetHierarchyPath(file);
    m_Hero->SetDirection(4);
    m_Hero->m_IdleAnimSpeedMultiplier = 0.2f;
}

// ---- the layout ---------------------------------------------------------------------------

namespace {

constexpr u32 kFirstPageExtra = 150;

}  // namespace

// Discards the pages and their buttons and lays them out again from top to bottom. p is the
// running bottom edge in pixels: a page reaches from the bottom of the page before it down to its
// own m_Bottom. flip alternates from page to page.
void KryCrosscutScreen::Rebuild() {
    for (Page& page : m_Pages) page.m_Fog.clear();
    m_Pages.clear();
    m_FreeplaySeparator = -1;
    m_PictureOffset = m_PreviousPictureOffset = GetPictureOffset();
    for (s32 k = 0; k < 3; ++k) {
        m_QuestPage[k] = -1;
        m_QuestY[k] = 0;
        DropButton(m_QuestButtons[k]);
    }
    m_ScrollAnchor = 0;
    DropButton(m_BeginGameButton);
    DropButton(m_GoDownButton);
    DropButton(m_FreeplayButton);
    if (Vek::GUIWidget* old = m_BreakWidget.Get()) m_Children.Remove(old);
    m_BreakWidget = nullptr;
    // Page 0 is an empty page above the first real one. It lets the code below read the top of the
    // newest game as m_Pages[n - 2].m_Bottom even when there is one game, and a size of 1 means
    // that nothing has been laid out yet.
    m_Pages.push_back(Page());

    KryCharacter* ch = Character();
    const std::vector<KryFlexiGame*> newestFirst = ch ? ch->GetGames() : std::vector<KryFlexiGame*>();
    std::vector<KryFlexiGame*> games(newestFirst.rbegin(), newestFirst.rend());
    // Seeding from the oldest game gives the same offsets and heights on each rebuild for the same
    // games. The draws are taken in page order, so an added or removed Next call changes the look
    // of the pages after it.
    m_Random.Seed(games.empty() ? 666u : games.front()->m_RandomSeed);
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    const f32 w = ScreenW(), h = ScreenH();
    u32 p = 0;
    u8 flip = 0;
    // The mods the character counts before its oldest game (none but a
    // developer's start deep in the campaign).
    f32 mods = ch && !games.empty() ? ch->GetModBeforeGame(games.front()) : 0.0f;
    for (size_t gi = 0; gi < games.size(); ++gi) {
        KryFlexiGame* game = games[gi];
        const s32 g = s32(gi) + 1;
        if (m_Pages.size() == 1) p += kFirstPageExtra;
        // Inserted once, before the first freeplay game: a 510 pixel page that belongs to no game.
        // Later freeplay games skip it because m_FreeplaySeparator is no longer -1.
        if (game->m_FreeplayLevel != 0 && m_FreeplaySeparator == -1) {
            m_FreeplaySeparator = g;
            p += 510;
            Page page;
            page.m_Bottom = p;
            page.m_Kind = 2;
            page.m_Flip = flip;
            m_Pages.push_back(page);
            flip ^= 1;
        }
        const s32 tileset = std::clamp<s32>(game->GetTileset(), 0, 2);
        if (!game->IsQuestGame()) {
            const u32 n = game->GetLevelCount();
            if (n == 0) {
                p += 450;
                SetBeginGameButton(0.56f * w, f32(p) - 225);
                if (IsQuestInProgress()) m_BeginGameButton->m_Enabled = false;
            } else {
                // A level takes 191 pixels. A first game with 5 levels still in progress ends at
                // 150 + 100 + 955 + 130 = 1335, with the go-down button centred at 1235; once no
                // longer in progress it ends at 1275 and has no button.
                p += 100 + u32(std::trunc(f32(n) * 191.0f));
                if (game->IsInProgress()) {
                    p += 130;
                    if (!IsQuestInProgress()) SetGoDownButton(kGoDown, 0.5f * w, f32(p) - 100);
                    if (game->m_FreeplayLevel != 0 && !ch->m_ModeFlag) SetFreeplayButton(0.5f * w, f32(p) - 100);
                } else {
                    p += 70;
                }
            }
        } else {
            m_QuestPage[tileset] = g;
            m_QuestY[tileset] = p;
            // A quest of tileset 2 gets the tall 860 pixel page only while it is the newest game.
            // Once another game follows, it shrinks to 600 like the other quests.
            const bool hell = tileset == 2 && gi + 1 == games.size();
            const u32 height = hell ? 860 : 600;
            p += height;
            // A quest without levels offers its start button, which is enabled if there is no open
            // game or the open one has no levels or is closed. On a 600 pixel page the button is
            // centred 312 pixels above the page's bottom, and on the hell page 602.
            if (game->GetLevelCount() == 0) {
                const bool free = !open || open->GetLevelCount() == 0 || open->IsClosed();
                SetQuestButton(tileset, kQuestTileset0 + tileset, free, 0.5f * w + 120 + (hell ? 300.0f : 0.0f),
                               f32(p) - f32(height) / 2 - 12 + (hell ? -160.0f : 0.0f));
            } else if (game == open && !game->IsClosed()) {
                SetGoDownButton(kGoDownQuest, 0.5f * w, f32(p) + (hell ? -160.0f - 285.0f : -153.0f));
            }
        }
        Page page;
        page.m_Game.Reset(game);
        page.m_Bottom = p;
        page.m_Offset = u16(m_Random.Next() % 1537);
        page.m_Kind = u8(tileset);
        page.m_Flip = flip;
        m_Pages.push_back(page);
        m_LastGameNumber = g;
        flip ^= 1;
        mods += game->m_ModLength;
    }
    // These marks must be taken before the unreached pages are appended, because the last page is
    // the newest game's only at this point. m_GameEndPixelPos moves to the page's bottom for a
    // quest with levels or a game in progress, and otherwise stays at its top.
    const size_t n = m_Pages.size();
    if (n >= 2) {
        const u32 top = m_Pages[n - 2].m_Bottom;
        m_PlayerPixelPos = m_GameEndPixelPos = m_ScrollAnchor = m_CurrentLevelY = top;
        KryFlexiGame* last = m_Pages[n - 1].m_Game.Get();
        if (last && last->GetLevelCount() > 0 && (last->IsQuestGame() || last->IsInProgress()))
            m_GameEndPixelPos = m_Pages[n - 1].m_Bottom;
        if (last && ch && ch->GetCurrentLevel()) {
            const s32 k = last->GetLevelNumber(ch->GetCurrentLevel());
            m_CurrentLevelY = u32(s32(m_CurrentLevelY) + s32(std::trunc(f32(k) * 191.0f)));
        }
    } else {
        m_PlayerPixelPos = m_GameEndPixelPos = m_ScrollAnchor = m_CurrentLevelY = 0;
    }
    if (ch && ch->m_FreeplayLevel != 0) {
        u8 kind = 0;
        // In freeplay the picture goes on with seven pages of 200 to 250 pixels. The kind starts
        // at 0, and after a page it either stays or moves on to the next one, wrapping from 2 to
        // 0.
        for (s32 i = 0; i < 7; ++i) {
            p += 200 + m_Random.Next() % 51;
            Page page;
            page.m_Bottom = p;
            page.m_Offset = u16(m_Random.Next() % 1537);
            page.m_Kind = kind;
            page.m_Flip = flip;
            m_Pages.push_back(page);
            flip ^= 1;
            kind = u8((kind + (m_Random.Next() & 1)) % 3);
        }
    } else {
        // The strata not yet reached, by the tilesets' shares of the campaign.
        KryFlexiGame* last = m_Pages.back().m_Game.Get();
        bool first = !last || last->IsQuestGame();
        KryvaneGame* root = KryvaneGame::Get();
        std::vector<f32> weights;
        if (root)
            for (KryBalansTileset* t : root->GetBalanceTilesets()) weights.push_back(t ? t->m_ModWeight : 0.0f);
        weights.resize(3, 0.0f);
        f32 sum = 0;
        for (f32 v : weights) sum += v;
        for (s32 t = 0; t < 3; ++t) {
            // Splits 115 mods by weight, or evenly if the weights add up to nothing. With weights
            // 2, 1 and 1 the shares are 57.5, 28.75 and 28.75. If 70 mods are done, the first
            // stratum is passed and 12.5 carry over, so the second has 16.25 left and gets
            // trunc(1787.5) = 1787 pixels.
            const f32 share = sum > 0 ? weights[size_t(t)] / sum * 115.0f : 115.0f / 3.0f;
            const f32 remaining = share - mods;
            if (remaining < 0 || (last && last->IsQuestGame() && last->GetTileset() == t)) {
                mods -= share;
                continue;
            }
            const u32 available = u32(std::trunc(remaining * 110.0f));
            u32 b = 0;
            if (available >= 200) {
                // The first page of a stratum is 350 pixels high if it follows a quest or the top
                // of the picture, the others 200 to 250. With 600 available that gives 350 and one
                // more page, after which less than 200 is left and the loop ends. The last page
                // may reach past the available height.
                do {
                    b += first ? 350 : 200 + m_Random.Next() % 51;
                    Page page;
                    page.m_Bottom = p + b;
                    page.m_Offset = u16(m_Random.Next() % 1537);
                    page.m_Kind = u8(t);
                    page.m_Flip = flip;
                    m_Pages.push_back(page);
                    flip ^= 1;
                    first = false;
                } while (b + 200 <= available);
            }
            // The first two strata end in a quest page with a disabled button, placed 312 pixels
            // above the bottom like that of a discovered quest. The third has none, as the hell
            // bottom closes the picture.
            if (t < 2) {
                m_QuestY[t] = p + b;
                b += 600;
                Page page;
                page.m_Bottom = p + b;
                page.m_Kind = u8(t);
                page.m_Flip = flip;
                m_Pages.push_back(page);
                flip ^= 1;
                m_QuestPage[t] = s32(m_Pages.size()) - 1;
                SetQuestButton(t, kQuestTileset0 + t, false, 0.5f * w + 120, f32(p + b) - 312);
            }
            p += b;
            // The done mods are used up by the first stratum that is not passed, so the ones below
            // it get their full share.
            mods = 0;
            first = true;
        }
        if (!IsNewestGameHellQuest()) {
            Page page;
            page.m_Bottom = p + 860;
            page.m_Kind = 2;
            m_Pages.push_back(page);
            p += 860;
        }
    }
    m_BottomY = p;
    (void)h;
    CheckHeroFigure();
    if (open && open->IsQuestGame()) SetQuestBoss(open->GetTileset(), !open->IsQuestBossDefeated());
    UpdateSelectedLevel();
    // The monster figures of the open game's levels.
    m_Figures.clear();
    if (open && open->GetLevelCount() > 0 && (open->IsQuestGame() || open->IsInProgress())) {
        KryvaneGame* root = KryvaneGame::Get();
        for (KryFlexiLevel* level : open->GetLevels()) {
            if (!level->m_Alloc || !root) continue;
            for (const auto& [type, alloc] : level->m_Alloc->m_Monsters) {
                const auto key = std::make_pair(static_cast<const KryFlexiLevel*>(level), type);
                if (m_Figures.count(key)) continue;
                if (Vek::RefPtr<Vek::HierHierachyWidget> figure = CreateMonsterFigure(type)) m_Figures[key] = figure;
            }
        }
    }
    SetupHellBottom();
    UpdateTownReminder();
    SetupArchdemonHitAreas();
    if (m_Pages.size() > 1 && m_Pages[1].m_Fog.empty()) ResetFog();
    // Comes last because the range depends on the finished layout. The position is clamped to the
    // new picture before the bar is told, so the bar does not receive one beyond its end.
    SyncScrollRange();
    if (m_State != kHidden) TellProgressBar();
}
