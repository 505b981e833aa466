/*
 * Builds five pop-up notices and a shared base for two of them, each filling itself from a frame
 * file and wiring its buttons to event numbers. A constructor imports the layout, finds children
 * by name, assigns ids and texts and then centres the frame; a press later comes back to OnEvent
 * as a GUINotifyEvent whose m_Param is that id, and the close ids end in Close(false). Children
 * are looked up with a null test, so a layout lacking one loses just that feature. Some notices
 * also write progress outside themselves: one sets a game flag while opening, and two report from
 * their destructors.
 */
#include "game/screens/kry_notice_frames.h"

#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/widgets/kry_daredevil.h"
#include "game/screens/kry_flexi_frame.h"
#include "game/screens/kry_select_screen.h"

// The spec gives the base each class is registered under. KryDifficultyUnlockedFrame goes without
// ByName; the strings its constructor takes are a title and a description, not a widget name.
VEK_IMPLEMENT_CLASS(KryEnableQuestMasteringFrame, "KryEnableQuestMasteringFrame",
                    Vek::ClassSpec<KryEnableQuestMasteringFrame>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryE3Frame, "KryE3Frame", Vek::ClassSpec<KryE3Frame>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryGUICharUnlockFrame, "KryGUICharUnlockFrame",
                    Vek::ClassSpec<KryGUICharUnlockFrame>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryJingleFrame, "KryJingleFrame", Vek::ClassSpec<KryJingleFrame>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryDifficultyUnlockedFrame, "KryDifficultyUnlockedFrame",
                    Vek::ClassSpec<KryDifficultyUnlockedFrame>().Base<KryJingleFrame>())
VEK_IMPLEMENT_CLASS(KryAboutFlexiFrame, "KryAboutFlexiFrame",
                    Vek::ClassSpec<KryAboutFlexiFrame>().ByName().Base<KryJingleFrame>())
VEK_IMPLEMENT_CLASS(KryGUILostDaredevilDialog, "KryGUILostDaredevilDialog",
                    Vek::ClassSpec<KryGUILostDaredevilDialog>().ByName().Base<Vek::GUIFrame>())

namespace {

// Looks the child up by name and class together and casts the result, so callers test for null
// before use. The parent is dereferenced unchecked and must not be null here.
template <class T>
T* FindChild(Vek::GUIWidget* parent, const char* name) {
    return Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
}

// The frame keeps its name whatever the frame file calls its root.
void ImportKeepingName(Vek::GUIFrame* frame, const char* file) {
    // A copy taken before Import, so it still holds the old name when SetName puts it back.
    const VekString name = frame->GetName();
    frame->Import(0, VekString(file));
    frame->SetName(name);
}

// With m_Table set, the label is a key into the string table rather than the text itself. A
// missing widget is skipped.
void ShowString(Vek::GUIWidget* parent, const char* name, const char* key) {
    if (Vek::GUITextWidget* text = FindChild<Vek::GUITextWidget>(parent, name)) {
        text->m_Table = true;
        text->SetLabel(VekString(key));
    }
}

// The game's "Char. unlocked message seen" flag.
constexpr u8 kUnlockMessageSeen = 1;

}  // namespace

// ---- quest mastering ---------------------------------------------------------------------------

KryEnableQuestMasteringFrame::KryEnableQuestMasteringFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    ImportKeepingName(this, "frames\\enable_quest_mastering_window.proto_frm");
    // The background fade is kept only when the select screen exists; over anything else the
    // notice opens without it.
    if (!KrySelectScreenGUI::Get()) m_FadeBackground = false;
    if (Vek::GUIButton* close = FindChild<Vek::GUIButton>(this, "btn_close")) close->SetEventID(kClose);
    CenterFrame();
    RebuildPadNavigation(false);
}

// Notify events end here with false, whether or not they close the frame; other kinds go to the
// base class.
bool KryEnableQuestMasteringFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    if (event.m_Param == kClose) Close(false);
    return false;
}

// ---- the notice with one confirm button -----------------------------------------------------------

KryE3Frame::KryE3Frame(const VekString& name, u8 mode) : Vek::GUIFrame(name, 300, 200, 0), m_Mode(mode) {
    ImportKeepingName(this, "frames\\e3_consideration.proto_frm");
    // Must run before the pad target below is computed, because it moves both the frame and
    // "confirm".
    FitText();
    if (Vek::GUIButton* confirm = FindChild<Vek::GUIButton>(this, "confirm")) {
        confirm->SetEventID(kConfirm);
        if (m_PadLayer) {
            // The button's position is relative to the frame, so the two are added. With the frame
            // at (300, 200) and the button at (100, 150), the pointer stop is (430, 380) inside
            // the box 400..460 by 350..410. The numbers are fixed at this moment, and a later move
            // of the frame would leave the target behind.
            const f32 px = m_Position.m_X + confirm->m_Position.m_X + 30;
            const f32 py = m_Position.m_Y + confirm->m_Position.m_Y + 30;
            m_PadLayer->AddTarget(true, std::uintptr_t(confirm), true, -1.0f, px, py, px - 30, py - 30, px + 30,
                                  py + 30, 0, 0);
        }
    }
}

// Sets title and text for the mode, measures the text at the widget's present width, then resizes
// widget and frame by the same difference. The order matters: the label must be in place before it
// is measured, and the frame is centred once its final height is known.
void KryE3Frame::FitText() {
    static const char* const kTexts[2][2] = {{"ea_title", "gold_public_description"},
                                            {"streamers_disc_title", "streamers_disc_description"}};
    // The table has two rows, so the mode is checked before it is used as an index; any higher
    // mode gets empty strings and has its table lookup switched off.
    const char* title = m_Mode < 2 ? kTexts[m_Mode][0] : "";
    const char* description = m_Mode < 2 ? kTexts[m_Mode][1] : "";
    m_Table = m_Mode < 2;
    SetLabel(VekString(title));
    Vek::GUITextWidget* text = FindChild<Vek::GUITextWidget>(this, "text");
    m_Text.Reset(text);
    if (text) {
        text->m_Table = m_Mode < 2;
        text->SetLabel(VekString(description));
        if (KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance) text->SetSpriteInfoArray(drawer->GetInlineIcons());
        if (Vek::Font* font = text->GetFont()) {
            // The label may hold a key, and measuring the key would give the wrong height. The
            // looked-up string is measured instead, as that is what gets drawn.
            const VekString shown = text->m_Table ? Vek::Root::Get()->GetString(text->GetLabel()) : text->GetLabel();
            // The width is the widget's own, so lines wrap as they will on screen; the height of
            // 100000 is just room enough not to limit the result.
            const f32 needed = font->GetTextHeightInRectScale({0, 0, text->m_Size.m_X, 100000}, 0, Vek::kTextWrap,
                                                              shown.c_str(), 1.0f);
            // Positive when the widget is taller than its text. A 200 high widget needing 140
            // gives d = 60: a 400 high frame becomes 340 and "confirm" moves up by 60. A text
            // needing 260 gives -60, and the same lines grow the frame and push the button down.
            const f32 d = text->m_Size.m_Y - needed;
            text->SetSize(text->m_Size.m_X, needed);
            SetSize(m_Size.m_X, m_Size.m_Y - d);
            if (Vek::GUIButton* confirm = FindChild<Vek::GUIButton>(this, "confirm")) confirm->m_Position.m_Y -= d;
        }
    }
    CenterFrame();
}

// Each notify event is answered with true, also those that do nothing; other kinds go to the base
// class.
bool KryE3Frame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    if (event.m_Param == kConfirm) Close(false);
    // The reviewers' guide link (event 66) has no page to open in this build.
    return true;
}

bool KryE3Frame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // The texts may show the drawer's inline icons, so these are prepared on each update ahead of
    // the base class's work.
    if (KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance) drawer->PrepareInlineIcons(0);
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

// ---- the unlocked class --------------------------------------------------------------------------

KryGUICharUnlockFrame::KryGUICharUnlockFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    ImportKeepingName(this, "frames\\char_unlock_window.proto_frm");
    const bool fromSelectScreen = KrySelectScreenGUI::Get() != nullptr;
    if (!fromSelectScreen) {
        m_FadeBackground = false;
        // Follows the change of m_FadeBackground, so the request is renewed with the new value.
        UpdatePostProcessRequest();
    }
    if (Vek::GUIButton* ok = FindChild<Vek::GUIButton>(this, "btn_ok")) ok->SetEventID(kOk);
    ShowString(this, "txt_msg", fromSelectScreen ? "wnd_char_unlock_check_rogue" : "wnd_char_unlock_visit_rogue");
    ShowString(this, "txt_congrat", "wnd_char_unlock_congrat_rogue");
    if (Vek::GUIWidget* faces = FindChild<Vek::GUIWidget>(this, "Faces")) {
        // Searches below "Faces" and not the whole frame, so a widget of the same name elsewhere
        // is not picked up.
        auto face = [faces](const char* n) { return FindChild<Vek::GUIWidget>(faces, n); };
        KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance;
        for (const char* n : {"Rogue", "Rogue_color", "Mage"}) {
            Vek::GUIWidget* portrait = face(n);
            // The portrait is tested first because FindChild dereferences its parent.
            Vek::GUITextWidget* label = portrait ? FindChild<Vek::GUITextWidget>(portrait, "txt_name") : nullptr;
            if (label && drawer) label->SetSpriteInfoArray(drawer->GetInlineIcons());
        }
        Vek::GUIWidget* plain = face("Rogue");
        Vek::GUIWidget* colour = face("Rogue_color");
        // The plain and the coloured rogue trade places in the layout. Both must be found; with
        // one missing, neither moves.
        if (plain && colour) std::swap(plain->m_Position, colour->m_Position);
    }
    // Or-ing sets this bit and leaves the others: flags of 4 become 5. It happens on opening, so
    // the message counts as seen even if OK is never pressed.
    if (KryvaneGame* game = KryvaneGame::Get()) game->m_ProgressFlags |= kUnlockMessageSeen;
    CenterFrame();
    RebuildPadNavigation(true);
}

bool KryGUICharUnlockFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    if (event.m_Param == kOk) Close(false);
    return false;
}

bool KryGUICharUnlockFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // The base update may drop the last outside reference to a closing frame. This one keeps the
    // object alive until the function returns.
    Vek::RefPtr<KryGUICharUnlockFrame> self(this);
    const bool alive = Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // Repeated on each update while the notice is up, after the base class has had its turn, so
    // input stays blocked for as long as the frame is being updated.
    Vek::Root::Get()->GetInput().BlockForFrame();
    return alive;
}

// ---- the lost daredevil ----------------------------------------------------------------------------

KryGUILostDaredevilDialog::KryGUILostDaredevilDialog(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    ImportKeepingName(this, "frames\\daredevil_lost_dialog.proto_frm");
    CenterFrame();
    RebuildPadNavigation(false);
    if (Vek::GUIButton* ok = FindChild<Vek::GUIButton>(this, "btn_ok")) {
        ok->SetEventID(kOk);
        ok->m_Enabled = true;
    }
    // The film of the fallen hero, over and over while the word is up.
    if (KryVideoWidget* video = FindChild<KryVideoWidget>(this, "video"))
        if (Vek::File* film = Vek::Root::Get()->OpenFile(VekString("movies\\daredevil_lost.ogv"), true))
            if (video->m_Player->Open(film, false, 4, false)) video->m_Player->Play(true);
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryGUILostDaredevilDialog -> the daredevil is lost");
    // An unset hook counts as offline. The answer is taken once, here, so a connection that comes
    // or goes later does not change the button.
    const bool online = KryGetGameHooks().m_InternetConnected && KryGetGameHooks().m_InternetConnected();
    if (Vek::GUIButton* show = FindChild<Vek::GUIButton>(this, "btn_show")) {
        show->SetEventID(kShowHallOfFame);
        show->m_Enabled = online;
    }
}

bool KryGUILostDaredevilDialog::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    if (event.m_Param == kOk) {
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryGUILostDaredevilDialog -> closed");
        Close(false);
        return false;
    }
    if (event.m_Param == kShowHallOfFame) {
        // The dialog closes first, then the hall of fame opens over what remains. Without the hook
        // the button simply closes.
        Close(false);
        if (KryGetGameHooks().m_OpenHallOfFame) KryGetGameHooks().m_OpenHallOfFame(0);
        return false;
    }
    return true;
}

// ---- the frames over the back effect with their jingle ----------------------------------------------

KryJingleFrame::KryJingleFrame(const VekString& name, const char* file) : Vek::GUIFrame(name, 300, 200, 0) {
    // Without a file the frame stays bare: no layout, no centring, no effect and no jingle. The
    // default constructor argument leads here, so the other methods must cope with a null
    // m_BackEffect.
    if (!file) return;
    ImportKeepingName(this, file);
    CenterFrame();
    if (Vek::GUIButton* close = FindChild<Vek::GUIButton>(this, "btn_close")) {
        close->SetEventID(kClose);
        RebuildPadNavigation(false);
    }
    if (Vek::EffectManager* fx = Vek::EffectManager::Get())
        m_BackEffect =
            fx->CreateObjInstance(VekString("effects\\aboutflexi_back.vek"), VekString("bg_fx"), 0, 0, 0, false, false);
    // No audio device, no sound manager or no stream each leave the frame silent but otherwise
    // complete.
    if (Vek::Audio::IsAvailable())
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            if (Vek::SoundStream* jingle =
                    sounds->GetStream(VekString("music\\jingle_about_flexi.ogg"), this, true, false)) {
                jingle->Play(false, 0, true);
                jingle->SetVolume(1.0f);
            }
}

// Unlike the other notices, this one passes the event on to the base class even after closing, and
// returns the base's answer.
bool KryJingleFrame::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == kClose) Close(false);
    return Vek::GUIFrame::OnEvent(event);
}

bool KryJingleFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (m_BackEffect) m_BackEffect->Update(dt);
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

bool KryJingleFrame::RenderBackground(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const bool drawn = Vek::GUIFrame::RenderBackground(dt, x, y, z, clip);
    if (Vek::EffectInstObj* fx = m_BackEffect.Get()) {
        // The effect sits at the frame's centre, offset by the parent's x and y. A frame at 100
        // with width 400 and x of 0 puts it at 300. It is worked out on each draw, so the effect
        // follows a moving frame.
        fx->SetPosition({m_Position.m_X + x + m_Size.m_X / 2, m_Position.m_Y + y + m_Size.m_Y / 2, 0});
        // Ties the effect's strength to the frame's own progress value, so both change together.
        fx->m_Power = m_Progress;
        fx->Render(0);
        // Puts the blend mode back to 1 after the effect, for whatever is drawn next.
        Vek::Graphics::SetBlendMode(1);
    }
    return drawn;
}

KryDifficultyUnlockedFrame::KryDifficultyUnlockedFrame(const VekString& title, const VekString& description)
    : KryJingleFrame(VekString("new difficulty"), "frames\\difficulty_unlocked.proto_frm") {
    // The frame's own title band shows the title.
    m_Table = false;
    // Title and description arrive as finished text, so m_Table is off wherever they are set;
    // otherwise they would be looked up as keys.
    SetLabel(title);
    if (Vek::GUITextWidget* text = FindChild<Vek::GUITextWidget>(this, "title")) {
        text->m_Table = false;
        text->SetLabel(title);
    }
    if (Vek::GUITextWidget* text = FindChild<Vek::GUITextWidget>(this, "description")) {
        text->m_Table = false;
        text->SetLabel(description);
        if (KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance) text->SetSpriteInfoArray(drawer->GetInlineIcons());
    }
}

// Runs however the frame goes away, not just on the close button. With no game or no current hero
// there is nothing to mark.
KryDifficultyUnlockedFrame::~KryDifficultyUnlockedFrame() {
    KryvaneGame* game = KryvaneGame::Get();
    if (KryCharacter* hero = game ? game->m_CurrentCharacter : nullptr) hero->m_NoticeFlags[3] = true;
}

KryAboutFlexiFrame::KryAboutFlexiFrame(const VekString& name) : KryJingleFrame(name, "frames\\aboutflexi.proto_frm") {}

KryAboutFlexiFrame::~KryAboutFlexiFrame() {
    if (KryFlexiFrame* frame = KryFlexiFrame::Get()) {
        // The event lives on the stack and its sender is being destroyed, so the receiver may use
        // both only during this direct call.
        Vek::GUINotifyEvent closed(KryFlexiFrame::kAboutClosed, this);
        frame->OnEvent(closed);
    }
}
