/*
 * Runs the hero creation window of the select screen as two exchangeable pages, one for the name
 * and one for the difficulty. The window owns the current page and the chosen name; each page
 * imports its own layout into the window, and events go to the page first and then to the window's
 * switch, which changes page, closes or creates the hero. The name lives in the window, so it
 * survives going to the difficulty page and back. Creating sets m_Created, and the run itself
 * starts later, in the destructor, once the window is gone.
 */
#include "game/screens/kry_sel_screen_char_frame.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_name.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/screens/kry_select_screen.h"

#include <cmath>
#include <cstdlib>
#include <string>

VEK_IMPLEMENT_CLASS(KrySelScreenCharFrame, "KrySelScreenCharFrame",
                    Vek::ClassSpec<KrySelScreenCharFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

// Indexed by hero class, like kNamePrefixes and the rows in SignatureCards; the order must be the
// same in all of them.
constexpr const char* kNameFrames[3] = {"frames\\char_frame_war.proto_frm", "frames\\char_frame_rog.proto_frm",
                                        "frames\\char_frame_mag.proto_frm"};
constexpr const char* kNamePrefixes[3] = {"name_war_", "name_rog_", "name_mag_"};
constexpr u32 kActionPrimary = 0;

VekString Text(const std::string& key) { return Vek::Root::Get()->GetString(VekString(key)); }

// A null parent gives null, so lookups can be chained without a test between them.
template <class T>
T* FindChild(Vek::GUIWidget* parent, const std::string& name) {
    if (!parent) return nullptr;
    return Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
}

void PlaySound(const char* file) {
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlaySound(VekString(file), 1.0f);
}

KryCharacter* Current() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

// Falls back to 0 when there is no hero or the class is out of range, so the result can index the
// three-entry tables directly.
u8 CurrentClass() {
    KryCharacter* ch = Current();
    return ch && ch->m_Class < 3 ? ch->m_Class : 0;
}

// The name page: the input box, the dice, play.
class KryMainLayout : public KrySelScreenCharFrame::Layout {
public:
    explicit KryMainLayout(KrySelScreenCharFrame* window) : Layout(window) {
        // Comes first, since it throws out the old widgets and brings in those looked up below.
        window->ImportPage(kNameFrames[CurrentClass()]);
        Vek::GUIInputbox* input = FindChild<Vek::GUIInputbox>(window, "input_box");
        m_Input.Reset(input);
        m_Play.Reset(FindChild<Vek::GUIButton>(window, "play"));
        if (input) {
            // Any character: the name rule decides what is kept.
            input->SetAllowedCharacters(VekString(1, '\0'));
            input->SetMaxLength(kKryMaxNameLength);
            // The name is literal text, not a key of the string table.
            input->m_Table = false;
            // Shows the name the window already holds, which brings it back when the player
            // returns from the difficulty page.
            input->SetLabel(window->m_HeroName);
            Vek::GUIWidget::SetFocusedWidget(input);
        }
        // These ids come back as notify events. The page handles kRoll itself; the other two fall
        // through to the window.
        for (auto [name, id] : {std::pair{"play", KrySelScreenCharFrame::kToDifficulty},
                                std::pair{"close", KrySelScreenCharFrame::kClose},
                                std::pair{"roll", KrySelScreenCharFrame::kRoll}})
            if (Vek::GUIButton* b = FindChild<Vek::GUIButton>(window, name)) b->SetEventID(id);
        window->AddPadNavigationTarget(VekString("input_box"), false, 30, 10, 0, 0, 0, 0);
        window->AddPadNavigationTarget(VekString("roll"), false, 30, 30, 0, 0, 0, 0);
        window->AddPadNavigationTarget(VekString("close"), false, 130, 30, 0, 0, 0, 0);
        window->AddPadNavigationTarget(VekString("play"), true, 230, 30, 0, 0, 0, 0);
        AddSignatureCards(window);
    }

    // The class's three signature cards, fanned out over the name page.
    static void AddSignatureCards(KrySelScreenCharFrame* window) {
        Vek::GUIWidget* part = FindChild<Vek::GUIWidget>(window, "signature part");
        // "signature part" may be absent; FindChild then passes the null on and the test below
        // leaves the page without cards.
        Vek::GUIWidget* cards = FindChild<Vek::GUIWidget>(part, "cards");
        KryCharacter* hero = Current();
        if (!cards || !hero) return;
        const u32* ids = KrySelScreenCharFrame::SignatureCards(CurrentClass());
        // Each row is x, y and rotation. The middle card stands upright and 20 higher than its
        // neighbours, which lean by 0.3 in opposite directions.
        static const f32 kPlace[3][3] = {{53, 83, 0.3f}, {222, 63, 0}, {392, 83, -0.3f}};
        for (u32 i = 0; i < 3; ++i) {
            // The reference holds the new card while this pass of the loop sets it up. Anything
            // that is not a KryCard is skipped, leaving its place in the fan empty.
            Vek::RefPtr<Vek::Object> made = hero->CreateShownCard(ids[i]);
            auto* card = Vek::VekCast<KryCard>(made.Get());
            if (!card) continue;
            card->m_Preview = true;
            if (card->GetCardKind() == kKryItemCard) card->SetCharges(12);
            // A card that already has a variant only has its state set; otherwise a common one is
            // created, with the same value 4.
            if (card->GetCurrentVariant())
                card->SetVariantState(4, nullptr);
            else
                card->CreateCommonVariant(4);
            Vek::RefPtr<KryCardWidget> widget(new KryCardWidget(VekString("card" + std::to_string(i + 1)), kPlace[i][0],
                                                               kPlace[i][1], 0));
            widget->m_Rotation = kPlace[i][2];
            widget->SetLocation(KryCardWidget::kLocationStatic);
            // The player reads what the class brings: the card's tooltip on hover.
            widget->m_Flags |= KryCardWidget::kFlagExtendedTooltip;
            widget->SetCard(card);
            cards->InsertObject(widget.Get(), Vek::kGuiWidgets, 0);
        }
    }

    // Checked on each update rather than on each edit, so typed, rolled and restored names all
    // reach the button the same way. The tooltip tells why play is disabled and is emptied once
    // the name is valid.
    void UpdateAt(VekTime) override {
        Vek::GUIButton* play = m_Play.Get();
        if (!play) return;
        // Only a name the game stores may go on.
        play->m_Enabled = KryIsValidCharacterName(m_Window->m_HeroName);
        play->SetTooltipText(play->m_Enabled ? VekString() : Text("disabled_start_tooltip"));
    }

    void Render() override {}

    bool OnEvent(Vek::Event& event) override {
        if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == KrySelScreenCharFrame::kRoll) {
            PlaySound("sound_kry\\rolldice.ogg");
            // The name is stored directly and then shown, so it does not depend on the input box
            // reporting a change, and a missing box does no harm.
            m_Window->m_HeroName = KrySelScreenCharFrame::RollName(CurrentClass(), Vek::GetRandomEngine().Next());
            if (Vek::GUIInputbox* input = m_Input.Get()) {
                input->SetLabel(m_Window->m_HeroName);
                input->SetCaretOffset(0);
            }
            return true;
        }
        // The box must exist before it is compared with the sender, or an event without a sender
        // would match a missing box.
        if (event.Is(Vek::GUITextChangedEvent::Kind) && m_Input.Get() && event.m_Sender == m_Input.Get()) {
            m_Window->m_HeroName = m_Input->GetLabel();
            return true;
        }
        return false;
    }

private:
    // Weak, because the widgets belong to the window's tree and are removed when another page is
    // imported.
    Vek::WeakPtr<Vek::GUIInputbox> m_Input;
    Vek::WeakPtr<Vek::GUIButton> m_Play;
};

}  // namespace

KrySelScreenCharFrame::KrySelScreenCharFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    ShowPage(0);
    // Sends the page the same event as the dice button, so the window opens with a rolled name,
    // sound included.
    Vek::GUINotifyEvent roll(kRoll, this);
    m_Page->OnEvent(roll);
}

KrySelScreenCharFrame::~KrySelScreenCharFrame() {
    // Only a hero that was really created starts the run; closing the window any other way skips
    // this. The run is started before the progress bar is synchronised.
    if (m_Created) {
        if (KrySelectScreenGUI* screen = KrySelectScreenGUI::Get()) screen->StartRun();
        if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get()) bar->SyncWithCrosscut(0);
    }
    // The page holds a pointer to this window, so it is dropped here while the window's members
    // still exist.
    m_Page.reset();
}

// Returns a row of a static table, valid for the whole program, with exactly three ids. A class
// above 2 gets row 0.
const u32* KrySelScreenCharFrame::SignatureCards(u8 heroClass) {
    static const u32 kCards[3][3] = {{50, 53, 48}, {21, 31, 27}, {45, 37, 39}};
    return kCards[heroClass < 3 ? heroClass : 0];
}

// The string table holds the number of names under the prefix plus "max", and the names under the
// prefix plus 1 and up. With a "max" of 4, the word 10 gives 10 % 4 + 1 = 3, so "name_war_3" for
// class 0. A "max" that is not a number reads as 0 and is raised to 1, which avoids a division by
// zero and picks name 1. The same word and class give the same name.
VekString KrySelScreenCharFrame::RollName(u8 heroClass, u32 word) {
    const char* prefix = kNamePrefixes[heroClass < 3 ? heroClass : 0];
    const s32 n = std::atoi(Text(std::string(prefix) + "max").c_str());
    const u32 k = word % u32(n > 1 ? n : 1) + 1;
    return Text(prefix + std::to_string(k));
}

void KrySelScreenCharFrame::ImportPage(const char* frameFile) {
    // The children are gathered in a list first, so removing them does not disturb the
    // enumeration.
    std::vector<Vek::Object*> children;
    EnumObjects(Vek::kGuiWidgets, children);
    for (Vek::Object* child : children) RemoveObject(child, Vek::kGuiWidgets);
    // The pad targets refer to widgets just removed, so they go too; the new page adds its own
    // after the import.
    if (m_PadLayer) m_PadLayer->Clear();
    const VekString name = GetName();
    Import(0, VekString(frameFile));
    SetName(name);
    // Loaded on the first page and kept for the next, but handed out after each import, as the new
    // widgets have not had it yet.
    if (!m_GuiTexture) m_GuiTexture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    KrySelectScreen::GiveTexture(this, m_GuiTexture.Get());
    Vek::Root* root = Vek::Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    // Centred on the line at three quarters of the screen's width, and vertically in the middle.
    // On a 1600 by 900 screen a 400 by 500 frame lands at (1000, 200). The size is read after the
    // import.
    m_Position = {0.75f * w - m_Size.m_X / 2, (h - m_Size.m_Y) / 2, 0};
}

void KrySelScreenCharFrame::ShowPage(s32 kind) {
    m_PageKind = kind;
    Vek::Root::Get()->Log(Vek::kLogInfo, "KrySelScreenCharFrame -> %s page", kind == 0 ? "name" : "difficulty");
    // The old page goes first: the new one replaces its widgets.
    m_Page.reset();
    // Assigning alone would build the new page before destroying the old one. Any kind other than
    // 0 gives the difficulty page.
    if (kind == 0)
        m_Page = std::make_unique<KryMainLayout>(this);
    else
        m_Page = std::make_unique<KryGameModeLayout>(this);
}

// The range is checked before the cast to u8, where -1 would turn into 255. The result is kept in
// m_Created, which the destructor reads to decide whether a run starts.
void KrySelScreenCharFrame::CreateCharacter(s32 difficulty) {
    KryvaneGame* game = KryvaneGame::Get();
    KryCharacter* hero = Current();
    if (!game || !hero || difficulty < 0 || difficulty > 2) return;
    m_Created = game->CreateNamedCharacter(hero, m_HeroName, u8(difficulty));
    if (m_Created) Vek::Root::Get()->Log(Vek::kLogInfo, "KrySelScreenCharFrame -> the hero is created");
}

bool KrySelScreenCharFrame::OnEvent(Vek::Event& event) {
    // The page has returned by the time the switch below runs, so ShowPage may destroy it there. A
    // page must therefore not cause a page change from within its own OnEvent.
    if (m_Page && m_Page->OnEvent(event)) return true;
    // Events of other kinds, and notifications the window itself sent, belong to the base class
    // and must not reach the switch.
    if (!event.Is(Vek::GUINotifyEvent::Kind) || event.m_Sender == this) return Vek::GUIFrame::OnEvent(event);
    switch (event.m_Param) {
        case kClose: Close(false); return false;
        case kToDifficulty:
            // Tested again here because the play button is only brought up to date in UpdateAt,
            // and the name may have changed since.
            if (KryIsValidCharacterName(m_HeroName)) ShowPage(1);
            return false;
        case kBack: ShowPage(0); return false;
        case kCreate: {
            // On the name page the cast gives null and the difficulty becomes -1, so a stray
            // create event does nothing.
            auto* modes = dynamic_cast<KryGameModeLayout*>(m_Page.get());
            const s32 difficulty = modes ? modes->m_Selected : -1;
            if (difficulty < 0) return false;
            // CreateCharacter still reads and writes members after this, so the frame has to
            // outlive the call to Close; m_Created must be set before the destructor runs.
            Close(false);
            CreateCharacter(difficulty);
            return false;
        }
        default: return true;
    }
}

bool KrySelScreenCharFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the window alive through the base update, which may release it.
    Vek::RefPtr<KrySelScreenCharFrame> self(this);
    // A window on its way out no longer updates its page, so no difficulty can be clicked while it
    // disappears.
    if (m_Page && m_State != Vek::kFrameDisappearing) m_Page->UpdateAt(dt);
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

// The drawing order is widgets, then the page's own light effects, then the select screen's
// characters on top. The base class's result is dropped and true returned.
bool KrySelScreenCharFrame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    if (m_Page) m_Page->Render();
    if (KrySelectScreenGUI* screen = KrySelectScreenGUI::Get()) screen->RenderCharacters(false, 0, 0, dt, 1);
    return true;
}

// ---- the difficulty page -------------------------------------------------------------------

namespace {

// Index 0 is casual, 1 normal and 2 insane in all the tables here, and the same index is the
// difficulty passed to CreateCharacter.
constexpr const char* kGroupNames[3] = {"grp_casual", "grp_normal", "grp_insane"};
constexpr const char* kPointNames[3] = {"point_c", "point_n", "point_r"};
constexpr const char* kDescriptionNames[3] = {"desc", "desc2", "desc select"};
constexpr const char* kDescKeys[3][2] = {{"wnd_diff_casual_desc1", "wnd_diff_casual_desc2"},
                                         {"wnd_diff_normal_desc1", "wnd_diff_normal_desc2"},
                                         {"wnd_diff_insane_desc1", "wnd_diff_insane_desc2"}};
// The top byte is alpha, but Refresh overwrites it, so only the colour part shows.
constexpr u32 kHighlightColors[3] = {0x64A4E469u, 0x6446AAF0u, 0x64F03C1Eu};
// The top byte is left zero because Render fills it with the alpha of the sweep.
constexpr u32 kFlashColors[3] = {0x00FF40u, 0x00C0FFu, 0xFF4000u};

// A sprite widget's screen rectangle. Its size is its sprite's scale: with
// a sprite it covers the sprite's frame, without one its position and size.
Vek::TextRect AreaRect(Vek::GUISpriteWidget* area) {
    const Vek::Texture* texture = area->GetTexture();
    const bool sprite = texture && texture->GetSprite(area->m_SpriteID);
    Vek::TextRect r = sprite ? area->GetFitExtent() : area->GetRect(0, 0, 0);
    const Vek::Point3D_f32 p = area->GetAbsolutePosition();
    // The rectangle is in the parent's coordinates, and the gap between absolute and own position
    // carries it to the screen. A widget at 20 with an absolute position of 320 gives dx = 300, so
    // a left edge of 20 becomes 320.
    const f32 dx = p.m_X - area->m_Position.m_X, dy = p.m_Y - area->m_Position.m_Y;
    return {r.m_Left + dx, r.m_Top + dy, r.m_Right + dx, r.m_Bottom + dy};
}

bool InRect(Vek::GUISpriteWidget* area) {
    if (!area) return false;
    const Vek::TextRect r = AreaRect(area);
    return Vek::Root::Get()->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom);
}

}  // namespace

KryGameModeLayout::KryGameModeLayout(KrySelScreenCharFrame* window) : Layout(window) {
    window->ImportPage("frames\\difficulty_frame.proto_frm");
    m_Play.Reset(FindChild<Vek::GUIButton>(window, "play"));
    if (Vek::GUIButton* b = m_Play.Get()) b->SetEventID(KrySelScreenCharFrame::kCreate), b->m_Enabled = false;
    if (Vek::GUIButton* b = FindChild<Vek::GUIButton>(window, "close")) b->SetEventID(KrySelScreenCharFrame::kClose);
    if (Vek::GUIButton* b = FindChild<Vek::GUIButton>(window, "back")) b->SetEventID(KrySelScreenCharFrame::kBack);
    Vek::GUIWidget* separators = FindChild<Vek::GUIWidget>(window, "ver sep");
    // The border, highlight and area are looked up inside the group, but the point sits under "ver
    // sep". Anything not found stays a null reference, which the later code tests for.
    for (s32 i = 0; i < 3; ++i) {
        Vek::GUIWidget* group = FindChild<Vek::GUIWidget>(window, kGroupNames[i]);
        m_Groups[i].m_SelectArea.Reset(FindChild<Vek::GUISpriteWidget>(group, "select_area"));
        m_Groups[i].m_Border.Reset(FindChild<Vek::GUISpriteWidget>(group, "img_border"));
        m_Groups[i].m_Highlight.Reset(FindChild<Vek::GUISpriteWidget>(group, "img_hi"));
        m_Groups[i].m_Point.Reset(FindChild<Vek::GUISpriteWidget>(separators, kPointNames[i]));
    }
    Vek::GUIWidget* description = FindChild<Vek::GUIWidget>(window, "grp_description");
    for (s32 i = 0; i < 3; ++i) m_Description[i].Reset(FindChild<Vek::GUITextWidget>(description, kDescriptionNames[i]));
    window->AddPadNavigationTarget(VekString("play"), false, 200, 30, 0, 0, 0, 0);
    window->AddPadNavigationTarget(VekString("close"), false, 130, 30, 0, 0, 0, 0);
    window->AddPadNavigationTarget(VekString("back"), true, 100, 30, 0, 0, 0, 0);
    // Each difficulty group is a stop of its own, the pointer inside its area.
    if (Vek::PadEmuLayer* layer = window->m_PadLayer)
        for (const Group& g : m_Groups)
            if (Vek::GUISpriteWidget* area = g.m_SelectArea.Get()) {
                // The pointer lands 100 right of and below the area's position: an area at (200,
                // 300) puts it at (300, 400).
                const Vek::Point3D_f32 p = area->GetAbsolutePosition();
                const Vek::TextRect r = AreaRect(area);
                layer->AddTarget(false, std::uintptr_t(area), true, -1, p.m_X + 100, p.m_Y + 100, r.m_Left, r.m_Top,
                                 r.m_Right, r.m_Bottom, 0, 1.0f);
            }
    // Normal is preselected by setting the member directly, since Select would also play the click
    // and log a choice the player did not make. Play can then be enabled at once.
    m_Selected = 1;
    if (Vek::GUIButton* b = m_Play.Get()) b->m_Enabled = true;
    Refresh();
}

// Accepts -1 for no choice, which disables play, and 0 to 2 for a group. Choosing the same group
// again is ignored, so it makes no sound.
void KryGameModeLayout::Select(s32 group) {
    if (group == m_Selected || group < -1 || group > 2) return;
    m_Selected = group;
    Vek::Root::Get()->Log(Vek::kLogInfo, "KrySelScreenCharFrame -> difficulty %d chosen", group);
    PlaySound("sound_kry\\other_click.ogg");
    if (Vek::GUIButton* b = m_Play.Get()) b->m_Enabled = m_Selected >= 0;
    Refresh();
}

void KryGameModeLayout::Refresh() {
    Vek::GUITextWidget* desc = m_Description[0].Get();
    Vek::GUITextWidget* desc2 = m_Description[1].Get();
    Vek::GUITextWidget* select = m_Description[2].Get();
    // One missing text leaves all three untouched and is logged; the points and highlights below
    // are still refreshed.
    if (!desc || !desc2 || !select) {
        Vek::Root::Get()->Log(Vek::kLogError, "Character Frame: missing controls");
    } else {
        // The two descriptions and the prompt to choose exclude each other: whichever does not
        // apply is given an empty label.
        const bool chosen = m_Selected >= 0;
        desc->m_Table = desc2->m_Table = true;
        desc->SetLabel(chosen ? VekString(kDescKeys[m_Selected][0]) : VekString());
        desc2->SetLabel(chosen ? VekString(kDescKeys[m_Selected][1]) : VekString());
        select->SetLabel(chosen ? VekString() : VekString("wnd_diff_select"));
    }
    for (s32 i = 0; i < 3; ++i) {
        // Selection wins over hovering. The point gets 255 when selected, 128 when hovered and 0
        // otherwise; the highlight gets half, so 127, 64 or 0. The highlight's colour comes from
        // the selected group, even on a group that is only hovered.
        const u8 g = i == m_Selected ? 255 : i == m_Hovered ? 128 : 0;
        if (Vek::GUISpriteWidget* p = m_Groups[i].m_Point.Get()) p->m_Color.SetA(g);
        if (Vek::GUISpriteWidget* h = m_Groups[i].m_Highlight.Get())
            h->m_Color = Vek::Color(m_Selected >= 0 ? kHighlightColors[m_Selected] : 0x00FFFFFFu), h->m_Color.SetA(g / 2);
    }
}

void KryGameModeLayout::UpdateAt(VekTime dt) {
    const f32 before = m_Elapsed;
    m_Elapsed += dt;
    for (s32 i = 0; i < 3; ++i) {
        // The groups flash one after another at 0.25, 0.5 and 0.75 of elapsed time. Comparing the
        // time before and after the step starts each flash once, however long the step: from 0.2
        // to 0.6 starts the first two together.
        const f32 at = 0.25f * f32(i + 1);
        if (before <= at && m_Elapsed > at) m_Groups[i].m_Flash = 0;
    }
    s32 hovered = -1;
    for (s32 i = 0; i < 3 && hovered < 0; ++i)
        if (InRect(m_Groups[i].m_SelectArea.Get())) hovered = i;
    // Select refreshes while m_Hovered still has its old value, so the test below refreshes once
    // more after updating it.
    const s32 selectedBefore = m_Selected;
    KryvaneGame* game = KryvaneGame::Get();
    if (hovered >= 0 && game && game->IsActionPressed(kActionPrimary)) Select(hovered);
    if (hovered != m_Hovered || selectedBefore != m_Selected) {
        m_Hovered = hovered;
        Refresh();
    }
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    // The keys 1 to 3 only replay a group's flash; they do not select it.
    for (s32 i = 0; i < 3; ++i)
        if (input.IsKeyPressed(u32('1' + i))) m_Groups[i].m_Flash = 0;
    // A flash runs from 0 up to 1 and then rests at -1, which means idle. At 1.75 per unit of time
    // it lasts about 0.57.
    for (Group& g : m_Groups)
        if (g.m_Flash >= 0) {
            g.m_Flash += 1.75f * dt;
            if (g.m_Flash >= 1.0f) g.m_Flash = -1.0f;
        }
}

void KryGameModeLayout::Render() {
    KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance;
    // Leaves before the blend mode is touched, so the mode is still restored on each path that
    // changes it.
    if (!drawer) return;
    Vek::Graphics::SetBlendMode(2);
    for (s32 i = 0; i < 3; ++i) {
        const Group& g = m_Groups[i];
        Vek::GUISpriteWidget* border = g.m_Border.Get();
        if (g.m_Flash < 0 || !border) continue;
        // A band of light sweeps from left to right.
        const f32 p5 = 5.0f * g.m_Flash;
        // The flash is cut into five stages: k is the stage and f how far it has come, from 0 to
        // 255. At a flash of 0.5, p5 is 2.5, so k = 2 and f = 127, giving the alphas 128, 255 and
        // 127.
        const s32 k = s32(std::floor(p5));
        const u32 f = u32(255.0f * (p5 - f32(k)));
        u32 a[3] = {0, 0, 0};
        // The three alphas rise and fall in turn, and each stage starts with the values the one
        // before ended on, so the light does not jump. The default is stage 4, because a running
        // flash stays below 1.
        switch (k) {
            case 0: a[0] = f; break;
            case 1: a[0] = 255, a[1] = f; break;
            case 2: a[0] = 255 - f, a[1] = 255, a[2] = f; break;
            case 3: a[1] = 255 - f, a[2] = 255; break;
            default: a[2] = 255 - f; break;
        }
        const Vek::TextRect r = AreaRect(border);
        auto c = [&](u32 alpha) { return Vek::Color((alpha << 24) | kFlashColors[i]); };
        // The middle alpha is used for both the second and the fourth colour, the first and last
        // alpha once each.
        drawer->DrawFrameBorder(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, 0, 5.0f, c(a[0]), c(a[1]), c(a[2]), c(a[1]));
    }
    Vek::Graphics::SetBlendMode(1);
}

// Handles nothing itself, so create, back and close all reach the window's switch; clicks on the
// groups are read in UpdateAt.
bool KryGameModeLayout::OnEvent(Vek::Event&) { return false; }
