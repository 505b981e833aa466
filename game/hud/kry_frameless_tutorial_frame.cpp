/*
 * Shows a tutorial page made of up to three sections, each with a picture and a text, either once
 * for a given id or as a browser through the whole range. SetTutorial rebuilds the page from a
 * fresh copy of the frame template and puts later sections aside; Update brings them in one by one
 * with sound and glow and fades their texts in step. Close starts the fading out and decides which
 * screen follows, while the destructor marks the page as seen. Lookups go by widget name and may
 * find nothing, so results are tested throughout.
 */
#include "game/hud/kry_frameless_tutorial_frame.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_in_game_menu.h"
#include "game/hud/kry_tutorial.h"
#include "game/hud/kry_tutorial_options_frame.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryFramelessTutorialFrame, "KryFramelessTutorialFrame",
                    Vek::ClassSpec<KryFramelessTutorialFrame>().UnnamedOnly().Base<Vek::GUIFrame>())

namespace {

constexpr const char* kTemplate = "frames\\tutorial_template.proto_frm";
constexpr const char* kGlowFx = "effects\\tutorial_image_glow.vek";
constexpr const char* kShowSound = "sound_kry\\tut_show.ogg";
// The time between two sections. The texts' starting values use it too, so that each text begins
// with its section.
constexpr f32 kReveal = 1.25f;

// Formats with a single placeholder simply ignore b, as printf does with surplus arguments. Keys
// are cut at 63 characters.
VekString Key(const char* format, s32 a, s32 b = 0) {
    char key[64];
    std::snprintf(key, sizeof key, format, a, b);
    return VekString(key);
}

bool HasString(const VekString& key) { return Vek::Root::Get()->HasString(key); }

Vek::InputState& Input() { return Vek::Root::Get()->GetInput(); }

void BlockAndSuspend() {
    Input().BlockForFrame();
    Input().m_PadEmulationSuspended = 1;
}

// Accepts a null parent, so the result of one lookup can go straight into the next.
template <class T>
T* Find(Vek::Object* in, const char* name) {
    return in ? Vek::VekCast<T>(in->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE)) : nullptr;
}

// The clamp comes before the conversion, since an alpha outside 0 to 1 would spill out of the top
// byte. An alpha of 0.5 gives 0x7FFFFFFF.
Vek::Color White(f32 alpha) { return Vek::Color((u32(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24) | 0xFFFFFFu); }

}  // namespace

// Sets up what stays for the life of the frame: size, buttons, pad layer and title place. Whatever
// depends on the tutorial id is left to SetTutorial, which runs again for each page.
KryFramelessTutorialFrame::KryFramelessTutorialFrame(const VekString& name, const Vek::Point3D_f32& position, s32 id,
                                                     bool browse)
    : Vek::GUIFrame(name, position.m_X, position.m_Y, position.m_Z), m_Id(id), m_Browse(browse) {
    Import(0, VekString(kTemplate));
    // Stands after the import so that the passed name holds whatever the template brings along.
    SetName(name);
    m_BlockInput = false;
    m_CloseOnEscape = true;
    // Full screen and without a title of its own: the title frame carries it.
    SetLabel(VekString());
    m_Table = false;
    SetSize(KryHud::ScreenW(), KryHud::ScreenH());
    if (Vek::VekPadEmulator* pad = Vek::VekPadEmulator::Get()) m_PadLayer = pad->PushLayer(0);
    const f32 w = KryHud::ScreenW(), h = KryHud::ScreenH();
    if (m_Browse) {
        // The resting height has to be noted before the first update, which moves the button for
        // its drop.
        if (Vek::GUIWidget* next = Child("btn_next")) m_ButtonRestY = next->m_Position.m_Y;
        AddPadNavigationTarget(VekString("btn_next"), false, 20, 20, 400, 0, 0, 0);
        AddPadNavigationTarget(VekString("btn_back"), false, 20, 20, 0, 0, 400, 0);
    } else {
        for (const char* n : {"btn_next", "btn_back"})
            if (Vek::GUIWidget* b = Child(n)) b->RemoveFromParents();
    }
    // SetTutorial puts one of these two back for the ids that want it.
    for (const char* n : {"casual", "insane"})
        if (Vek::GUIWidget* extra = Child(n)) extra->RemoveFromParents();
    if (Vek::GUIWidget* group = Child("close_group")) {
        const f32 gw = group->GetSize().m_X;
        // 170 above the bottom on every screen: the look's border takes the
        // lowest hundred.
        group->SetPosition({w / 2 - gw / 2, h - 170.0f, 0});
        AddPadNavigationTarget(VekString("close_group"), true, 20, 20, 300, 0, 300, 0);
    }
    if (auto* title = Vek::VekCast<Vek::GUIFrame>(Child("title_frame"))) {
        title->m_OpeningAnnounced = title->m_ClosingAnnounced = true;
        title->SetPosition({w / 2 - title->GetSize().m_X / 2, title->m_Position.m_Y, 0});
    }
    m_OpeningAnnounced = m_ClosingAnnounced = true;
    m_RevealCount = 0;
    if (KryHud::AudioAvailable()) KryHud::PlaySound(kShowSound);
    SetTutorial(id);
    // The frame drives the pad cursor itself: one count while it lives.
    SetFakePadAsMouse(false);
    // The destructor takes this count back, so the two must stay paired.
    ++Input().m_PadCursorCounter;
}

// Browsing doesn't mark pages as seen; there m_Id is merely the page last looked at.
KryFramelessTutorialFrame::~KryFramelessTutorialFrame() {
    --Input().m_PadCursorCounter;
    if (!m_Browse) KryTutorial::MarkSeen(m_Id);
    m_Hidden.clear();
    m_Effects.clear();
    if (m_PadLayer)
        if (Vek::VekPadEmulator* pad = Vek::VekPadEmulator::Get()) pad->PopLayer(m_PadLayer);
}

// FindObject is not const, hence the cast; the lookup itself changes nothing here.
Vek::GUIWidget* KryFramelessTutorialFrame::Child(const char* name) const {
    return Find<Vek::GUIWidget>(const_cast<KryFramelessTutorialFrame*>(this), name);
}

void KryFramelessTutorialFrame::CloseGroupLast() {
    // The look draws a frame's buttons when the next frame inside it ends,
    // clipped to that frame: drawn after the pictures, the close button
    // is not cut away by them.
    if (Vek::GUIWidget* group = Child("close_group")) MoveToEnd(group);
}

// The centre is measured once, so the section must already have its final position. An effect that
// fails to load leaves the section without a glow.
void KryFramelessTutorialFrame::AddGlow(Vek::GUIWidget* section) {
    Glow glow;
    glow.m_Effect = std::make_unique<KryHudEffect>();
    if (!glow.m_Effect->Load(kGlowFx, true)) return;
    glow.m_X = section->m_Position.m_X + section->GetSize().m_X / 2;
    glow.m_Y = section->m_Position.m_Y + section->GetSize().m_Y / 2;
    m_Effects.push_back(std::move(glow));
}

// Builds the page for id. The template is loaded again each time because the previous page has
// changed or removed its sections. m_ShowAll, set when paging, shows the sections and texts at
// once instead of one after another.
void KryFramelessTutorialFrame::SetTutorial(s32 id) {
    m_Id = id;
    m_SectionCount = 1;
    const f32 w = KryHud::ScreenW(), h = KryHud::ScreenH();
    // Screens below 3:2 count as narrow: 1280 by 1024 is about 1.25 and qualifies, 1920 by 1200 is
    // 1.6 and does not. The test of h avoids a division by zero.
    const bool narrow = h > 0 && w / h < 1.5f;
    const s32 wi = s32(w);
    Vek::GUIFrame* titleFrame = Find<Vek::GUIFrame>(this, "title_frame");
    if (auto* title = Find<Vek::GUITextWidget>(titleFrame, "title")) {
        title->m_Table = false;
        title->SetLabel(KryHud::Text(Key("kry_tutv2_%d_titl", id).c_str()));
    }
    // The look draws a boxed frame's label as its title.
    if (titleFrame) {
        titleFrame->m_Table = false;
        titleFrame->SetLabel(KryHud::Text(Key("kry_tutv2_%d_titl", id).c_str()));
    }
    // Ids are turned into page numbers by taking off 99, so id 100 shows as 1.
    if (m_Browse)
        if (auto* counter = Find<Vek::GUITextWidget>(titleFrame, "cur_num"))
            counter->SetLabel(KryHud::Format("kry_tutorial_counter", Key("%u", id - 99), Key("%u", kCount)));
    if (narrow && titleFrame) {
        const f32 tw = titleFrame->GetSize().m_X;
        if (Vek::GUIWidget* next = Child("btn_next"))
            next->m_Position.m_X = f32(wi / 2) + tw / 2 + 230 - next->GetSize().m_X;
        if (Vek::GUIWidget* back = Child("btn_back")) back->m_Position.m_X = f32(wi / 2) - tw / 2 - 230;
    }
    for (const char* n : {"tut_0", "tut_1", "tut_2"})
        while (Vek::GUIWidget* old = Child(n)) old->RemoveFromParents();
    // These lists refer to the sections just removed and must be emptied before new ones are
    // added.
    m_Hidden.clear();
    m_Pictures.clear();
    m_Texts.clear();
    m_TextFades.clear();
    m_Effects.clear();

    Vek::RefPtr<Vek::GUIFrame> tmp(new Vek::GUIFrame(VekString("tmp")));
    tmp->Import(0, VekString(kTemplate));
    if (titleFrame && titleFrame->m_PadLayer)
        if (Vek::VekPadEmulator* pad = Vek::VekPadEmulator::Get()) pad->PopLayer(titleFrame->m_PadLayer);
    Vek::GUIWidget* sections[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The reference keeps the section alive between leaving the temporary frame and entering
        // this one.
        Vek::RefPtr<Vek::GUIWidget> s(Find<Vek::GUIWidget>(tmp.Get(), Key("tut_%d", i).c_str()));
        if (!s) continue;
        s->RemoveFromParents();
        InsertObject(s.Get(), VEK_GROUP_DEFAULT, 1);
        sections[i] = s.Get();
    }
    // Removes an earlier copy of the widget first, then moves a fresh one over from the temporary
    // frame and centres it, if this tutorial wants it.
    auto extra = [&](const char* n, bool wanted) {
        while (Vek::GUIWidget* old = Child(n)) old->RemoveFromParents();
        if (!wanted) return;
        Vek::RefPtr<Vek::GUIWidget> e(Find<Vek::GUIWidget>(tmp.Get(), n));
        if (!e) return;
        e->RemoveFromParents();
        e->m_Position.m_X = w / 2 - e->GetSize().m_X / 2;
        InsertObject(e.Get(), VEK_GROUP_DEFAULT, 1);
    };
    extra("insane", id == 115);
    extra("casual", id == 131);
    // The temporary frame may go only now, after the sections and extras have been taken out of
    // it.
    tmp = nullptr;

    // The first section is taken for granted; the others count when their text exists.
    if (HasString(Key("kry_tutv2_%d_c%d", id, 1))) ++m_SectionCount;
    if (HasString(Key("kry_tutv2_%d_c%d", id, 2))) ++m_SectionCount;
    m_ButtonFade = 1;
    auto place = [&](int i, f32 x) {
        if (sections[i]) sections[i]->m_Position.m_X = x - sections[i]->GetSize().m_X / 2;
    };
    // Positions are section centres. Two sections on a width of 1920 sit at 560 and 1360; three on
    // a narrow width of 1280 sit at 190, 640 and 1090. Three on a wide screen keep the places
    // given by the template.
    if (m_SectionCount == 1) {
        place(0, f32(wi / 2));
    } else if (m_SectionCount == 2) {
        place(0, f32(wi / 3) - 80);
        place(1, f32(2 * (wi / 3)) + 80);
    } else if (narrow) {
        place(0, f32(wi / 4) - 130);
        place(1, f32(wi / 2));
        place(2, f32(3 * (wi / 4)) + 130);
    }
    const bool pad = KryHud::PadActive();
    for (int i = 0; i < 3; ++i) {
        Vek::GUIWidget* section = sections[i];
        if (!section) continue;
        // The template brings three sections, and those beyond the count are taken out again.
        if (i >= m_SectionCount) {
            section->RemoveFromParents();
            continue;
        }
        if (auto* pic = Find<Vek::GUIFrame>(section, "pic")) {
            if (pic->m_PadLayer)
                if (Vek::VekPadEmulator* emu = Vek::VekPadEmulator::Get()) emu->PopLayer(pic->m_PadLayer);
            pic->m_OpeningAnnounced = pic->m_ClosingAnnounced = true;
            pic->SetLabel(VekString());
            m_Pictures.push_back(pic);
            if (auto* params = Find<KryGUIFrameParam>(pic, "params")) {
                VekString path = Key("textures\\tut\\%d_%d_pad.tex", id, i);
                Vek::RefPtr<Vek::Texture> picture;
                if (pad) {
                    // Opens the pad picture just to learn whether it exists. If it doesn't,
                    // picture stays null and the plain one is loaded below.
                    Vek::File* probe = Vek::Root::Get()->OpenFile(path, false);
                    if (probe) {
                        probe->Release();
                        picture = KryHud::LoadTexture(path.c_str());
                    }
                }
                if (!picture) picture = KryHud::LoadTexture(Key("textures\\tut\\%d_%d.tex", id, i).c_str());
                params->SetCustomBackground(picture.Get(), false);
                // The picture's sheet holds it whole as its one sprite.
                params->SetBackgroundSpriteId(1);
                params->m_CustomColor = Vek::Color(0xFFFFFFFFu);
            }
        }
        if (auto* txt = Find<Vek::GUITextWidget>(section, "txt")) {
            const VekString padKey = Key("kry_tutv2_%d_c%d_pad", id, i);
            txt->m_Table = true;
            txt->SetLabel(pad && HasString(padKey) ? padKey : Key("kry_tutv2_%d_c%d", id, i));
            // The text starts empty and Update lets it grow; with m_ShowAll it keeps its full
            // length.
            if (!m_ShowAll) txt->SetProgress(0);
            m_Texts.push_back(txt);
        }
        if (m_ShowAll || i == 0) {
            AddGlow(section);
        } else {
            // The list must hold the section before it leaves its parent, which may have the last
            // other reference to it.
            m_Hidden.emplace_back(section);
            section->RemoveFromParents();
        }
    }
    while (Vek::GUIWidget* cauldron = Child("cauldron_extra")) cauldron->RemoveFromParents();
    CloseGroupLast();
    m_RevealTimer = kReveal;
    m_TextFades.resize(m_Texts.size());
    // Later texts start below zero and so wait for their section: the third begins at -2.5 and
    // reaches zero after 2.5 seconds, when the third section appears.
    for (size_t i = 0; i < m_TextFades.size(); ++i) m_TextFades[i] = m_ShowAll ? 1.0f : -kReveal * f32(i);
}

// Pages wrap around at both ends: before kFirst comes kLast, and ShowNext does the reverse.
void KryFramelessTutorialFrame::ShowPrevious() {
    m_ShowAll = true;
    SetTutorial(m_Id - 1 < kFirst ? kLast : m_Id - 1);
}

void KryFramelessTutorialFrame::ShowNext() {
    m_ShowAll = true;
    SetTutorial(m_Id + 1 > kLast ? kFirst : m_Id + 1);
}

bool KryFramelessTutorialFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    switch (event.m_Param) {
        case kClose: Close(false); return true;
        case kNext: ShowNext(); return false;
        case kPrevious: ShowPrevious(); return false;
        default: return true;
    }
}

bool KryFramelessTutorialFrame::Update(VekTime dt) {
    // Closing or paging inside the update can drop references to this frame, so one is held until
    // the end.
    Vek::RefPtr<KryFramelessTutorialFrame> keep(this);
    Vek::GUIFrame::UpdateAt(dt, 0, 0, 0);
    Vek::InputState& input = Input();
    Vek::VekController* pad = input.m_ActiveController;
    if (pad && !input.m_InputBlocked && KryHud::PadActive()) {
        const bool next = pad->IsButtonPressed(Vek::kPadRightShoulder);
        if (next || pad->IsButtonPressed(Vek::kPadLeftShoulder)) {
            next ? ShowNext() : ShowPrevious();
            // Keeps the same press from being used again by others this frame. Returning right
            // after it skips the animation for the update in which the page was rebuilt.
            BlockAndSuspend();
            return false;
        }
    }
    const bool closing = m_State == Vek::kFrameDisappearing;
    // During the first half of the opening, input is blocked so that a press from before does not
    // act on the page.
    if (m_Progress < 0.5f && m_State == Vek::kFrameAppearing) BlockAndSuspend();

    // Goes backwards because erasing an entry shifts those after it, which have already been
    // handled. A stopped glow stays until its last particle is gone.
    for (size_t i = m_Effects.size(); i-- > 0;) {
        Glow& g = m_Effects[i];
        g.m_Effect->Update(dt, g.m_X, g.m_Y, closing ? m_ButtonFade : 1.0f);
        if (g.m_Effect->IsStopped() && g.m_Effect->Particles() == 0)
            m_Effects.erase(m_Effects.begin() + std::ptrdiff_t(i));
    }

    m_RevealTimer -= dt;
    if (m_RevealTimer <= 0 && !closing) {
        m_RevealTimer = kReveal;
        if (!m_Hidden.empty()) {
            // Copied out before the erase, which destroys the list's own reference.
            Vek::RefPtr<Vek::GUIWidget> section = m_Hidden.front();
            m_Hidden.erase(m_Hidden.begin());
            InsertObject(section.Get(), VEK_GROUP_DEFAULT, 1);
            CloseGroupLast();
            ++m_RevealCount;
            // The sound rises by a semitone with each section: the factor is 1.0594631 for the
            // first and its square, 1.1224622, for the second.
            KryHud::PlaySound(kShowSound, 1.0f,
                              m_RevealCount == 2 ? 1.1224622f : std::pow(1.0594631f, f32(m_RevealCount)));
            AddGlow(section.Get());
        }
    }
    // Values up to 0 mean the text is still waiting, and it is left untouched; after that it takes
    // one second to appear in full.
    for (size_t i = 0; i < m_Texts.size() && i < m_TextFades.size(); ++i) {
        m_TextFades[i] = std::min(1.0f, m_TextFades[i] + dt);
        if (m_TextFades[i] > 0) m_Texts[i]->SetProgress(std::clamp(m_TextFades[i], 0.0f, 1.0f));
        if (closing) m_Texts[i]->m_Color = White(m_Progress);
    }

    Vek::GUIWidget* group = Child("close_group");
    auto* close = Find<Vek::GUIButton>(group, "close");
    auto* box = Find<Vek::GUICheckbox>(group, "checkbox");
    auto* next = Find<Vek::GUIButton>(this, "btn_next");
    auto* back = Find<Vek::GUIButton>(this, "btn_back");
    if (closing) {
        // The buttons are gone after a third of a second. Meanwhile the close group slides down
        // and the paging buttons slide up at 300 units a second.
        m_ButtonFade = std::max(0.0f, m_ButtonFade - 3.0f * dt);
        if (close) close->m_FilterColor = White(m_ButtonFade), close->m_Position.m_Y += 300.0f * dt;
        if (box) box->m_FilterColor = White(m_ButtonFade), box->m_Position.m_Y += 300.0f * dt;
        if (m_Browse)
            for (Vek::GUIButton* b : {next, back})
                if (b) b->m_FilterColor = White(m_ButtonFade), b->m_Position.m_Y -= 300.0f * dt;
    } else {
        if (close) close->m_FilterColor = White(m_Progress);
        if (box) box->m_FilterColor = White(m_Progress);
        m_ButtonDrop = std::min(1.0f, m_ButtonDrop + dt);
        if (m_Browse)
            for (Vek::GUIButton* b : {next, back})
                if (b) {
                    b->m_FilterColor = White(m_ButtonFade);
                    // The paging buttons drop in from 150 above their resting height. The height
                    // is worked out from m_ButtonRestY each time, so no error builds up, and after
                    // one second they rest exactly there.
                    b->m_Position.m_Y = m_ButtonRestY - (1.0f - Vek::EaseOutBounce(m_ButtonDrop)) * 150.0f;
                }
    }

    if (KryDungeon* dungeon = KryDungeon::Get(); dungeon && dungeon->GetPadSelectedObject()) {
        // The dungeon's pad selection is put aside while the tutorial is open, and Close hands it
        // back.
        m_ParkedPadTarget.Reset(dungeon->GetPadSelectedObject());
        dungeon->ClearPadSelection();
    }
    const bool padActive = KryHud::PadActive();
    if (close) close->SetLabel(VekString(padActive ? "wnd_tutorials_exit_pad" : "wnd_tutorials_exit"));
    if (box) box->SetLabel(VekString(padActive ? "tut_skip_all_pad" : "tut_skip_all"));

    KryvaneGame* game = KryHud::Game();
    if (!closing && game && (game->IsActionPressed(25) || game->IsActionPressed(26))) Close(false);
    if (!closing && pad && pad->IsButtonPressed(Vek::kPadY)) Close(false);
    if (pad && pad->IsButtonPressed(Vek::kPadX) && box) box->m_Checked = !box->m_Checked;
    if (Vek::Object* bot = KryHud::FindInApp("KryGameBot")) bot->Update(dt);
    return false;
}

// May be called again while the frame is already fading out. wasOpen keeps the log line, the
// options frame and the return to the menu to the first call, and it must be read before the base
// class changes the state.
void KryFramelessTutorialFrame::Close(bool force) {
    for (Glow& g : m_Effects) g.m_Effect->Stop();
    for (Vek::GUIFrame* pic : m_Pictures) pic->Close(false);
    if (auto* title = Find<Vek::GUIFrame>(this, "title_frame")) title->Close(false);
    auto* box = Find<Vek::GUICheckbox>(Child("close_group"), "checkbox");
    const bool wasOpen = m_State != Vek::kFrameDisappearing;
    if (wasOpen) Vek::Log(Vek::kLogInfo, "KryTutorial -> tutorial %d closes", m_Id);
    // A ticked box opens the tutorial options, unless they are open already, and tells them
    // whether the in-game menu is there behind them.
    if (wasOpen && box && box->m_Checked && !KryTutorialOptionsFrame::Get()) {
        Vek::RefPtr<KryTutorialOptionsFrame> options(new KryTutorialOptionsFrame(VekString("options")));
        options->m_FromMenu = KryInGameMenu::Get() != nullptr;
        if (LumApp* app = LumApp::Get()) app->InsertObject(options.Get(), VEK_GROUP_DEFAULT, 0);
    }
    Vek::GUIFrame::Close(force);
    if (m_PadLayer)
        if (Vek::VekPadEmulator* pad = Vek::VekPadEmulator::Get()) pad->PopLayer(m_PadLayer);
    // Browsing returns to the in-game menu unless that menu or the options frame exists. It must
    // come after the options were created above, as it looks for them.
    if (wasOpen && m_Browse && !KryTutorialOptionsFrame::Get() && !KryInGameMenu::Get()) KryGUILayer::OpenInGameMenu();
    if (KryDungeon* dungeon = KryDungeon::Get(); dungeon && m_ParkedPadTarget.Get()) {
        dungeon->SetPadSelection(m_ParkedPadTarget.Get());
        m_ParkedPadTarget.Reset();
    }
}

bool KryFramelessTutorialFrame::Render(VekTime dt) {
    Vek::GUIFrame::RenderAt(dt, 0, 0, 0, nullptr);
    // Glow centres are relative to the frame, so its position is added for drawing and taken off
    // again afterwards. The glows come after the frame and lie on top of it.
    Vek::Graphics::TranslateTransform(m_Position.m_X, m_Position.m_Y);
    for (size_t i = m_Effects.size(); i-- > 0;) m_Effects[i].m_Effect->Draw(m_Effects[i].m_X, m_Effects[i].m_Y);
    Vek::Graphics::TranslateTransform(-m_Position.m_X, -m_Position.m_Y);
    return true;
}
