/*
 * Builds and runs the gossip pages of the NPC window: one told gossip, a list of a person's
 * gossips, and a monster family's page with its scrolling strip. Each page lays itself out on its
 * first UpdateAt, so its gossip or person must be set before that. Later frames advance the text
 * reveal, fades and scrolling, while button events come back through OnEvent, which changes the
 * page's state or passes the id up to the parents. Event ids carry the choice: 2000 and 3000 plus
 * a gossip, 4000 plus a monster's LID for a click and 5000 plus a LID for its tooltip.
 */
#include "game/npc/kry_gui_gossip_controls.h"

#include "engine/core/files/file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/npc/kry_gossip_queries.h"
#include "game/npc/kry_npc_frame_kit.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr s32 kEventBack = KryGUIPadSupportingControls::kEventBack;
constexpr u32 kHeardAchievement = 61;
// Height that all paragraphs of one gossip share; SetupText tightens the line spacing when their
// sum is greater.
constexpr f32 kTextBox = 520;

// Climbs the parent links depth first and returns the first frame it meets, or null for a null or
// unattached widget. A frame far up the first link wins over one that is the direct parent through
// a later link.
Vek::GUIFrame* FrameOf(Vek::Object* widget) {
    for (const Vek::ParentLink* link = widget ? widget->GetParentLinks() : nullptr; link; link = link->m_Next)
        if (auto* frame = Vek::VekCast<Vek::GUIFrame>(link->m_Parent))
            return frame;
        else if (Vek::GUIFrame* up = FrameOf(link->m_Parent))
            return up;
    return nullptr;
}

// The look of the window around a widget sits in the frame's child named "style". Null means there
// is no frame or no such child, and callers have to test for it.
KryGUIFrameParam* FrameStyle(Vek::Object* widget) {
    Vek::GUIFrame* frame = FrameOf(widget);
    return frame ? KryGuiChild<KryGUIFrameParam>(frame, "style") : nullptr;
}

// Eases 0..1 slowly in and out with two parabolas that meet at u = 0.5. For example 0.25 gives
// 0.125, 0.75 gives 0.875, and the ends stay 0 and 1.
f32 Ease(f32 u) {
    const f32 v = 2 * u;
    return v < 1 ? 0.5f * v * v : -0.5f * ((v - 1) * (v - 3) - 1);
}

// Measures the text wrapped at the widget's current width, in a rectangle tall enough not to limit
// it. Without a font it falls back to 20, so the layout still gets a usable height.
f32 TextHeight(Vek::GUITextWidget* w, const VekString& text, f32 spacing) {
    Vek::Font* font = w->GetFont();
    if (!font) return 20;
    const Vek::TextRect r{0, 0, w->m_Size.m_X, 10000};
    return font->GetTextHeightInRect(r, 0, w->m_Flags, text.c_str(), spacing);
}

// Makes a numbered name or string key, such as "btn_gossip_7" from "btn_gossip_%u" and 7. The
// result is cut at 47 characters, so formats have to stay short.
VekString Key(const char* format, u32 n) {
    char text[48];
    std::snprintf(text, sizeof text, format, n);
    return VekString(text);
}

}  // namespace

void KrySetGossipBackground(Vek::GUIWidget* panel, s32 gossip, s32 opacity) {
    KryGUIFrameParam* style = FrameStyle(panel);
    if (!style) return;
    if (gossip < 0) {
        style->SetCustomBackground(nullptr, false);
        return;
    }
    // A picture the packages lack shows none (not the stand-in of a missing texture).
    const std::string image = KryGossip::Image(gossip);
    // The file is opened only to learn whether it exists and is released at once; the texture
    // manager then loads the picture by the same path. An empty path is never opened.
    Vek::File* file = image.empty() ? nullptr : Vek::Root::Get()->OpenFile(VekString(image), true);
    if (file) file->Release();
    Vek::Texture* texture = file ? Vek::TextureManager::Get()->GetResource(VekString(image), true) : nullptr;
    if (!texture) {
        Vek::Log(Vek::kLogWarning, "KryGUIGossipControls -> gossip %d has no picture %s", gossip, image.c_str());
        style->SetCustomBackground(nullptr, true);
        return;
    }
    style->SetCustomBackground(texture, true);
    // Gives back the reference that GetResource returned, once the style has been handed the
    // texture.
    texture->Release();
    style->m_BlendSpeed = 1.0f;
    // The alpha goes in the top byte over plain white, so the picture's own colours are not
    // tinted. An image alpha of 0.5 at opacity 255 gives 127.5, cut to 127, hence 0x7FFFFFFF.
    style->m_CustomColor = Vek::Color((u32(KryGossip::ImageAlpha(gossip) * f32(opacity)) << 24) | 0xFFFFFFu);
}

// ---- one gossip ---------------------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(KryGUIGossipControls, "KryGUIGossipControls",
                    Vek::ClassSpec<KryGUIGossipControls>().ByName().Stored().Base<KryGUIPadSupportingControls>())

KryGUIGossipControls::KryGUIGossipControls(const VekString& name) : KryGUIPadSupportingControls(name) {}

// Starts at 1 because entry 0 is the layout's own "gossip_content" widget, which must stay in the
// panel for the next gossip. The later entries were made by SetupText and are removed.
void KryGUIGossipControls::ClearParagraphs() {
    m_Shown = 0;
    for (size_t i = 1; i < m_Paragraphs.size(); ++i)
        if (Vek::GUITextWidget* w = m_Paragraphs[i].Get()) RemoveObject(w);
    m_Paragraphs.clear();
}

void KryGUIGossipControls::SetupText(s32 gossip) {
    m_Clip = 0;
    ClearParagraphs();
    auto* content = KryGuiChild<Vek::GUITextWidget>(this, "gossip_content");
    if (!content) return;
    const s32 n = KryGossip::ParagraphCount(gossip);
    std::vector<VekString> texts;
    for (s32 i = 0; i < n; ++i) texts.push_back(KryGossip::ParagraphText(gossip, i));
    // Adds the same 5 units per paragraph that the widgets get below, so the sum equals the height
    // of the finished stack. Three paragraphs of 100 give 315.
    auto height = [&](f32 spacing) {
        f32 h = 0;
        for (const VekString& t : texts) h += TextHeight(content, t, spacing) + 5;
        return h;
    };
    // Measures the stack at the tightest and the loosest spacing. If the loose one fits it is
    // used; otherwise the spacing between them that just fills the box is interpolated. With low
    // 500, high 540 and a box of 520 it is 0.95 + 20 * 0.1 / 40 = 1.0.
    const f32 low = height(0.95f), high = height(1.05f);
    f32 spacing = 1.05f;
    if (high > kTextBox) {
        if (low <= kTextBox)
            spacing = 0.95f + (kTextBox - low) * 0.1f / std::max(high - low, 0.001f);
        else {
            // Even the tightest spacing is too high, so the text is laid out anyway, runs past the
            // box and leaves a warning in the log.
            spacing = 0.95f;
            Vek::Log(Vek::kLogWarning, "Gossip %d too long", gossip);
        }
    }
    // The reveal takes 0.01 time units per unit of the first paragraph's length: a length of 200
    // gives a rate of 0.5, so 2 units of time. Later paragraphs use the same rate whatever their
    // length. The minimum of 1 avoids a division by zero.
    const size_t points = std::max<size_t>(texts[0].size(), 1);
    m_RevealRate = 1.0f / (0.01f * f32(points));
    m_Reveal = 0;
    // m_Table is false where the label is finished text and true where it is a string table key,
    // such as "npc_btn_back". It is set before the label throughout.
    content->m_Table = false;
    content->SetLabel(texts[0]);
    content->m_LineSpacing = spacing;
    content->SetProgress(0);
    content->SetSize(content->m_Size.m_X, TextHeight(content, texts[0], spacing) + 5);
    m_Paragraphs.emplace_back(content);
    f32 y = content->m_Position.m_Y + content->m_Size.m_Y;
    // The first paragraph reuses the layout's widget; the others are new widgets that copy its
    // font, colour, flags and inline sprites and are stacked below it. They start at progress 0
    // and so stay hidden until their turn.
    for (s32 i = 1; i < n; ++i) {
        Vek::RefPtr<Vek::GUITextWidget> par(new Vek::GUITextWidget(VekString("par")));
        par->SetFont(content->GetFont());
        par->m_Color = content->m_Color;
        par->m_Flags = content->m_Flags;
        par->SetSpriteInfoArray(content->GetSpriteInfoArray());
        par->m_LineSpacing = spacing;
        par->m_Table = false;
        par->SetProgress(0);
        par->SetLabel(texts[size_t(i)]);
        par->SetSize(content->m_Size.m_X, TextHeight(content, texts[size_t(i)], spacing) + 5);
        par->m_Position = {content->m_Position.m_X, y, 0};
        // The panel has to hold the widget before the local reference ends, because m_Paragraphs
        // keeps only weak pointers.
        InsertObject(par.Get(), Vek::kGuiWidgets, 1);
        m_Paragraphs.emplace_back(par.Get());
        y += par->m_Size.m_Y;
    }
}

// One button serves three purposes, chosen by m_Shown and the paragraph count: reveal the rest
// while paragraphs are still to come, then go to the person's next gossip, then go back. SetupText
// must therefore have run first.
void KryGUIGossipControls::UpdateButtons(s32 gossip) {
    auto* back = KryGuiChild<Vek::GUIButton>(KryGuiChild<Vek::GUIWidget>(this, "buttons"), "back");
    m_Back.Reset(back);
    if (!back) return;
    back->m_Table = true;
    const s32 n = s32(m_Paragraphs.size());
    if (m_Shown < n - 1) {
        back->SetEventID(kEventRevealAll);
        back->SetLabel(VekString("npc_btn_continue_gossip"));
    } else if (KryFindNextGossipOfNPC(gossip) >= 0) {
        back->SetEventID(kEventNext);
        back->SetLabel(VekString("npc_btn_next_gossip"));
    } else {
        back->SetEventID(kEventBack);
        // For person 2 with unread monster gossips only the label changes to "next gossip". The
        // event is still kEventBack, so the click leaves this page.
        const bool monster = KryGossip::CharId(gossip) == 2 && KryHasUnreadSageMonsterGossip();
        back->SetLabel(VekString(monster ? "npc_btn_next_gossip" : "npc_btn_back"));
    }
}

// Plays the clip of paragraph m_Clip. A gossip without a recording is normal: the file is looked
// up first, and when it is missing the method returns silently.
void KryGUIGossipControls::PlayClip() {
    const std::string path = KryGossip::ParagraphAudio(m_GossipId, m_Clip);
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString(path), true);
    if (!file) return;
    file->Release();
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlayStream(1.0f, VekString(path), 0);
}

// The order matters: SetupText resets m_Shown and m_Clip and fills the paragraphs, UpdateButtons
// reads the first and the count, and PlayClip reads the clip. It runs for the first gossip and
// again at the end of each fade-out.
void KryGUIGossipControls::SetupLayout() {
    Vek::Log(Vek::kLogInfo, " KryGUIGossipControls::SetupLayout -> gossip %d", m_GossipId);
    m_Teller = KryGossip::CharId(m_GossipId);
    if (Vek::GUIFrame* frame = FrameOf(this)) frame->SetLabel(KryGossip::Title(m_GossipId));
    SetupText(m_GossipId);
    UpdateButtons(m_GossipId);
    // Achievement progress is added only while the gossip's state is below 2. Storing 2 along with
    // it keeps a retelling from counting again.
    if (KryCharacter* ch = KryNpcKit::Hero(); ch && KryGossip::State(m_GossipId) < 2 && m_GossipId >= 0) {
        ch->SetGossipState(u32(m_GossipId), 2);
        KryGameData::AddAchievementProgress(kHeardAchievement, 1);
    }
    m_Pause = 0;
    PlayClip();
}

// Replaces only the top byte, so each paragraph and the window title keep their own colour while
// they fade together.
void KryGUIGossipControls::SetAlpha(u32 alpha) {
    for (auto& p : m_Paragraphs)
        if (Vek::GUITextWidget* w = p.Get())
            w->m_Color = Vek::Color((w->m_Color.m_Value & 0x00FFFFFFu) | (alpha << 24));
    if (KryGUIFrameParam* style = FrameStyle(this))
        style->m_Title = Vek::Color((style->m_Title.m_Value & 0x00FFFFFFu) | (alpha << 24));
}

bool KryGUIGossipControls::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    const f32 step = f32(dt);
    if (!m_SetUp) {
        Vek::Log(Vek::kLogInfo, "Loading first gossip");
        m_SetUp = true;
        SetupLayout();
    }
    const s32 n = s32(m_Paragraphs.size());
    // The fade-out runs at double speed, half a time unit against one for the fade-in. The old
    // gossip stays in place until it is fully transparent; only then is m_Pending made current and
    // laid out, and alpha 0 is set afterwards because new paragraphs have just been created.
    if (m_FadeState == 1) {
        m_FadeTime += 2.0f * step;
        if (m_FadeTime >= 1) {
            m_FadeState = 2;
            m_FadeTime = 0;
            m_GossipId = m_Pending;
            SetupLayout();
            SetAlpha(0);
        } else {
            SetAlpha(u32(255 * Ease(1 - m_FadeTime)));
        }
    } else if (m_FadeState == 2) {
        m_FadeTime += step;
        if (m_FadeTime >= 1) {
            m_FadeState = 0;
            SetAlpha(255);
        } else {
            SetAlpha(u32(255 * Ease(m_FadeTime)));
        }
    } else if (n > 0) {
        // Without a voice the next paragraph follows a moment after the
        // last one was read out in full.
        if (m_Reveal >= 1 && m_Shown < n - 1 && (m_Pause += step) >= 0.6f) {
            // The pause adds up only once the current paragraph is fully revealed and another one
            // follows, as the condition stops before the addition otherwise. No clip length is
            // consulted, so a voiced paragraph also moves on after 0.6.
            m_Pause = 0;
            ++m_Clip;
            PlayClip();
            ++m_Shown;
            m_Reveal = 0;
            // When the last paragraph begins there is nothing left to reveal early, so the button
            // changes to next or back.
            if (m_Shown >= n - 1) UpdateButtons(m_GossipId);
        }
        // This runs only outside the fades, so a new gossip starts to unfold when its fade-in has
        // ended.
        m_Reveal = std::min(1.0f, m_Reveal + m_RevealRate * step);
    }
    // Skipped during a fade-out because kEventNext has already set m_Reveal to 0, and applying it
    // would blank the old text at once instead of fading it. After "reveal all" m_Shown equals n,
    // which is past the last index, so the check on n is needed too.
    if (m_FadeState != 1 && m_Shown < n)
        if (Vek::GUITextWidget* w = m_Paragraphs[size_t(m_Shown)].Get())
            w->SetProgress(std::clamp(m_Reveal, 0.0f, 1.0f));
    return KryGUIPadSupportingControls::UpdateAt(dt, x, y, z);
}

bool KryGUIGossipControls::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return KryGUIPadSupportingControls::OnEvent(event);
    switch (event.m_Param) {
        case kEventBack:
            // A back event sent by the window frame itself is swallowed without any action; only
            // one from another sender clears the picture and refreshes the parents.
            if (event.m_Sender != FrameOf(this)) {
                KrySetGossipBackground(this, -1);
                RefreshParents();
            }
            return false;
        case kEventNext:
            m_Reveal = 0;
            // From rest, a click only starts the fade-out; UpdateAt swaps the gossip at its end.
            // Clicks during a fade advance m_Pending further, so several quick clicks skip gossips
            // without laying them out.
            if (m_FadeState == 0) {
                m_Pending = KryFindNextGossipOfNPC(m_GossipId);
                m_FadeState = 1;
                m_FadeTime = 0;
            } else {
                // A gossip skipped in mid-fade never reaches SetupLayout, so its state is set to 2
                // here before the search moves past it.
                if (KryCharacter* ch = KryNpcKit::Hero(); ch && m_Pending >= 0) ch->SetGossipState(u32(m_Pending), 2);
                m_Pending = KryFindNextGossipOfNPC(m_Pending);
                if (m_FadeState == 2) {
                    m_FadeState = 1;
                    // Turns a fade-in round without a jump in brightness. At 0.3 of the fade-in
                    // the alpha is Ease(0.3); the fade-out starts at 0.7 and uses Ease(1 - 0.7),
                    // the same value.
                    m_FadeTime = 1 - m_FadeTime;
                }
            }
            UpdateButtons(m_Pending);
            KrySetGossipBackground(this, m_Pending);
            return false;
        case kEventRevealAll:
            for (auto& p : m_Paragraphs)
                if (Vek::GUITextWidget* w = p.Get()) w->SetProgress(1);
            m_Reveal = 1;
            // Setting m_Shown to the full count, one past the last index, stops both the automatic
            // advance and the progress update for single paragraphs, so every paragraph stays
            // fully shown.
            m_Shown = s32(m_Paragraphs.size());
            UpdateButtons(m_GossipId);
            return false;
        default: return KryGUIPadSupportingControls::OnEvent(event);
    }
}

// ---- the overview -------------------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(
    KryGUIGossipsOverviewControls, "KryGUIGossipsOverviewControls",
    Vek::ClassSpec<KryGUIGossipsOverviewControls>().ByName().Stored().Base<KryGUIPadSupportingControls>())

KryGUIGossipsOverviewControls::KryGUIGossipsOverviewControls(const VekString& name)
    : KryGUIPadSupportingControls(name) {}

void KryGUIGossipsOverviewControls::BuildList() {
    if (auto* back = KryGuiChild<Vek::GUIButton>(KryGuiChild<Vek::GUIWidget>(this, "buttons"), "back")) {
        back->SetEventID(kEventBack);
        back->m_Table = true;
        back->SetLabel(VekString("npc_btn_back"));
    }
    auto* list = KryGuiChild<KryGUIListBox>(this, "listbox");
    if (!list) {
        Vek::Log(Vek::kLogError, "KryGUIGossipsOverviewControls -> the page has no list");
        return;
    }
    Vek::Font* font = Vek::FontManager::Get()->GetFont(VekString("fonts\\fontin14pt.vek_fnt"), true);
    const f32 width = list->m_Size.m_X;
    // Makes the title under a picture. The font is fetched once for the whole list and released
    // after the last label is made.
    auto label = [&](u32 g, f32 x, f32 y, f32 w) {
        Vek::RefPtr<Vek::GUITextWidget> text(new Vek::GUITextWidget(Key("lbl_gossip_%u", g), KryGossip::Title(s32(g)),
                                                                    false, nullptr, x, y, 0, Vek::Color(0xFFCDBA92u),
                                                                    18, w, 40));
        if (font) text->SetFont(font);
        return text;
    };
    // Person 2 gets a second section for gossips that have a monster family; everyone else gets
    // only the first. Each pass filters the complete gossip table by person and kind.
    for (s32 pass = 0; pass < (m_Npc == 2 ? 2 : 1); ++pass) {
        const bool bestiary = pass == 1;
        Vek::RefPtr<KryGUIListBoxSection> section(
            new KryGUIListBoxSection(VekString(bestiary ? "beastiary" : "gossips")));
        section->SetSize(250, 250);
        f32 x = 0, y = 0;
        u32 available = 0, total = 0;
        const f32 dx = bestiary ? 123.0f : 126.0f, dy = bestiary ? 167.0f : 174.0f;
        for (s32 g = 0; g < KryGossip::Count(); ++g) {
            if (KryGossip::CharId(g) != m_Npc || (KryGossip::MonsterFamily(g) != 0) != bestiary) continue;
            ++total;
            const u8 state = KryGossip::State(g);
            // A locked monster gossip is counted in the total but leaves no tile and no gap, while
            // a locked ordinary one gets an empty frame with an icon below.
            if (state == 0 && bestiary) continue;
            if (state != 0) {
                ++available;
                Vek::RefPtr<KryGUIListBoxButton> button(new KryGUIListBoxButton(Key("btn_gossip_%u", u32(g))));
                button->m_Position = {x, y, 0};
                button->SetSize(102, 102);
                button->SetLabel(VekString());
                // The two id ranges leave room for gossip indices 0 to 999: an ordinary gossip
                // 1000 would get 3000, the id of monster gossip 0. OnEvent passes on 2000 to 3999,
                // so it must change together with these bases.
                button->SetEventID((bestiary ? 3000 : 2000) + g);
                Vek::RefPtr<KryGUIButtonParam> style(new KryGUIButtonParam(VekString("style")));
                style->m_ButtonType = bestiary ? 11 : 13;
                button->InsertObject(style.Get(), Vek::kGuiWidgets, 1);
                Vek::RefPtr<KryGUIListBoxSprite> image(new KryGUIListBoxSprite(VekString("image")));
                image->SetTexture(Vek::TextureManager::Get()->GetResource(VekString("textures\\gossip.tex"), false));
                image->m_SpriteID = u32(std::max(KryGossip::Icon(g), 0));
                image->m_Position = {51, 51, 0};
                image->SetSize(0.45f, 0.45f);
                button->InsertObject(image.Get(), Vek::kGuiWidgets, 1);
                section->InsertObject(button.Get(), Vek::kGuiWidgets, 1);
                section->InsertObject(
                    label(u32(g), bestiary ? x : x - 5, y + (bestiary ? 107 : 110), bestiary ? 102 : 112).Get(),
                    Vek::kGuiWidgets, 1);
            } else {
                Vek::RefPtr<Vek::GUIInnerFrame> locked(new Vek::GUIInnerFrame(Key("frm_gossip_%u", u32(g))));
                locked->m_Position = {x, y, 0};
                locked->SetSize(102, 102);
                section->InsertObject(locked.Get(), Vek::kGuiWidgets, 1);
                Vek::RefPtr<Vek::GUISpriteWidget> icon(
                    new Vek::GUISpriteWidget(VekString("icon"), "textures\\gui_kry.tex", 555, x + 51, y + 51, 0));
                section->InsertObject(icon.Get(), Vek::kGuiWidgets, 1);
            }
            x += dx;
            // Wraps when the next tile of 102 would cross the right edge. At a width of 500 and a
            // step of 126 the tiles stand at 0, 126, 252 and 378; the next at 504 starts a new
            // row.
            if (x + 102 > width) {
                x = 0;
                y += dy;
            }
        }
        // Adds the height of a last row that is not full. A full one has already moved y on and
        // reset x to 0: with four columns and a step of 174, four tiles give 174 and five give
        // 348.
        if (x != 0) y += dy;
        section->SetSize(width, y);
        section->m_Table = false;
        section->SetLabel(Vek::FormatText(
            Vek::Root::Get()
                ->GetString(VekString(bestiary ? "npc_sage_gossips_section_title" : "npc_gossips_section_title"))
                .c_str(),
            2, std::to_string(available).c_str(), std::to_string(total).c_str()));
        list->InsertObject(section.Get(), Vek::kGuiWidgets, bestiary ? 1 : 0);
        Vek::Log(Vek::kLogInfo, "KryGUIGossipsOverviewControls -> %u of %u %s of person %d", available, total,
                 bestiary ? "monster gossips" : "gossips", m_Npc);
    }
    if (font) font->Release();
    list->UpdateScrollbar();
}

// The list is built once, on the first update, and m_Npc is read at that moment. A later change of
// person does not rebuild it by itself.
bool KryGUIGossipsOverviewControls::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_Built) {
        m_Built = true;
        BuildList();
    }
    return KryGUIPadSupportingControls::UpdateAt(dt, x, y, z);
}

// The page does not open a gossip itself: it hands back and the tile ids up to its parents
// unchanged. Other notifications go to the base class.
bool KryGUIGossipsOverviewControls::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUINotifyEvent::Kind)) {
        const s32 id = event.m_Param;
        if (id == kEventBack || (id >= 2000 && id <= 3999)) {
            NotifyParents(id);
            return false;
        }
    }
    return KryGUIPadSupportingControls::OnEvent(event);
}

// ---- the bestiary page --------------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(KryGUIMonsterGossipControls, "KryGUIMonsterGossipControls",
                    Vek::ClassSpec<KryGUIMonsterGossipControls>().ByName().Stored().Base<KryGUIPadSupportingControls>())

KryGUIMonsterGossipControls::KryGUIMonsterGossipControls(const VekString& name) : KryGUIPadSupportingControls(name) {}

// Fills the page for m_GossipId, on the first update and again for each next gossip, and ends by
// rebuilding the monster strip. The button becomes "next" only while another monster gossip
// follows.
void KryGUIMonsterGossipControls::SetupLayout() {
    Vek::Log(Vek::kLogInfo, "KryGUIMonsterGossipControls -> gossip %d", m_GossipId);
    if (Vek::GUIFrame* frame = FrameOf(this)) frame->SetLabel(KryGossip::Title(m_GossipId));
    if (auto* text = KryGuiChild<Vek::GUITextWidget>(this, "gossip_content")) {
        const VekString body = KryGossip::Text(m_GossipId);
        text->m_Table = false;
        text->SetLabel(body);
        m_RevealRate = 1.0f / (0.01f * f32(std::max<size_t>(body.size(), 1)));
    }
    if (auto* back = KryGuiChild<Vek::GUIButton>(KryGuiChild<Vek::GUIWidget>(this, "buttons"), "back")) {
        back->m_Table = true;
        const bool next = KryFindNextMonsterGossipOfNPC(m_GossipId) >= 0;
        back->SetEventID(next ? KryGUIGossipControls::kEventNext : kEventBack);
        back->SetLabel(VekString(next ? "npc_btn_next_gossip" : "npc_btn_back"));
    }
    if (KryCharacter* ch = KryNpcKit::Hero(); ch && m_GossipId >= 0 && KryGossip::State(m_GossipId) < 2) {
        ch->SetGossipState(u32(m_GossipId), 2);
        KryGameData::AddAchievementProgress(kHeardAchievement, 1);
    }
    if (m_Voice) {
        const std::string audio = KryGossip::Audio(m_GossipId);
        Vek::File* file = audio.empty() ? nullptr : Vek::Root::Get()->OpenFile(VekString(audio), true);
        if (file) {
            file->Release();
            if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
                sounds->PlayStream(1.0f, VekString(audio), 0);
        }
    }
    BuildMonsterBrowser(m_GossipId);
}

void KryGUIMonsterGossipControls::BuildMonsterBrowser(s32 gossip) {
    auto* browser = KryGuiChild<Vek::GUIWidget>(this, "monster_browser");
    KryvaneGame* game = KryvaneGame::Get();
    if (!browser || !game) return;
    auto* strip = KryGuiChild<Vek::GUIWidget>(browser, "monsters");
    if (!strip) return;
    if (auto* section = Vek::VekCast<KryGUIListBoxSection>(strip)) section->m_ClipToSelf = true;
    m_Strip.clear();
    m_AppliedScroll = 0;
    // The members are copied first because removing a widget changes the collection that would
    // otherwise be walked.
    std::vector<Vek::RefPtr<Vek::GUIWidget>> old(strip->m_Widgets.Members().begin(), strip->m_Widgets.Members().end());
    for (const auto& w : old) strip->RemoveObject(w.Get());
    Vek::Texture* sheet = Vek::TextureManager::Get()->GetResource(VekString("textures\\gossip.tex"), true);
    const s32 family = KryGossip::MonsterFamily(gossip);
    KryCharacter* ch = KryNpcKit::Hero();
    m_Shown = m_Met = 0;
    f32 x = 30;
    // Starts at the LID found for the family's id and counts up while the family stays the same,
    // so a family's LIDs have to be consecutive. If it starts at 40 and 43 belongs to another
    // family, 40, 41 and 42 are looked at.
    for (s32 lid = game->GetMonsterLIDById(family); lid >= 0 && game->GetMonsterFamilyByLID(lid) == family; ++lid) {
        // Only a LID whose row names that same LID in the LSID column gets a button. Others are
        // skipped before x moves and before they are counted, so they leave no gap and do not
        // enter the totals.
        const s32 row = game->FindMonsterRowByLID(lid);
        Vek::DataMatrix* monsters = KryGameData::GetTable(KryGameData::kMonsters);
        const s32 lsidCol = monsters ? monsters->GetCol("LSID") : -1;
        if (row < 0 || lsidCol < 0 || monsters->IsCellEmpty(row, lsidCol) || monsters->GetInt(row, lsidCol) != lid)
            continue;
        ++m_Shown;
        const u32 kills = ch ? ch->GetMonsterCount(u32(lid)) : 0;
        Vek::RefPtr<KryGUIListBoxButton> button(new KryGUIListBoxButton(Key("btn_mt_%u", u32(lid))));
        button->m_Position = {x, 18, 0};
        button->SetSize(94, 94);
        button->SetLabel(VekString());
        button->SetEventID(4000 + lid);
        Vek::RefPtr<KryGUIButtonParam> style(new KryGUIButtonParam(VekString("style")));
        style->m_ButtonType = 11;
        style->m_PaperTreatment = false;
        style->SetTexture(sheet);
        if (kills > 0) {
            ++m_Met;
            style->SetSpriteId(std::max(game->GetMonsterIcon(u32(lid)), 0));
            button->SetTooltipText(VekString());
            // The type's tooltip asks through this cover, which carries the kills.
            Vek::RefPtr<Vek::GUIWidget> tip(new Vek::GUIWidget(VekString("ttip")));
            tip->SetSize(94, 94);
            tip->SetEventID(5000 + lid);
            tip->m_Table = false;
            // The label doubles as storage: ShowMonsterTooltip reads the kill count back from the
            // sender of the tooltip request.
            tip->SetLabel(VekString(std::to_string(kills)));
            button->InsertObject(tip.Get(), Vek::kGuiWidgets, 1);
        } else {
            style->SetSpriteId(3);
            button->SetTooltipText(Vek::Root::Get()->GetString(VekString("npc_sage_monster_unmet_ttip")));
        }
        button->InsertObject(style.Get(), Vek::kGuiWidgets, 1);
        strip->InsertObject(button.Get(), Vek::kGuiWidgets, 1);
        // Kept in display order, because ScrollStrip places the buttons anew from left to right in
        // this order.
        m_Strip.push_back(button.Get());
        x += 94;
    }
    if (sheet) sheet->Release();
    // The scroll bar shows only while the strip is wider than its section.
    if (!m_Scrollbar) m_Scrollbar = KryGuiChild<Vek::GUIScrollbar>(browser, "scrollbar");
    if (m_Scrollbar) {
        // The bar is taken out and put back only if needed. The member reference keeps it alive
        // meanwhile, as a detached bar could not be found by name again. With ten types x ends at
        // 970, so a strip narrower than 975 gets the bar.
        browser->RemoveObject(m_Scrollbar.Get());
        if (x + 5 > strip->m_Size.m_X) {
            m_Scrollbar->m_Displayed = u32(strip->m_Size.m_X);
            m_Scrollbar->SetResolution(u32(std::max(1.0f, x + 5)));
            m_Scrollbar->SetSmooth(false);
            // Position 0 has to agree with m_AppliedScroll = 0 and the first button at x = 30, or
            // ScrollStrip would take the strip as already laid out for another position.
            m_Scrollbar->SetScrollPosition(0);
            browser->InsertObject(m_Scrollbar.Get(), Vek::kGuiWidgets, 1);
        }
    }
    if (auto* header = KryGuiChild<Vek::GUITextWidget>(browser, "header")) {
        header->m_Table = false;
        header->SetLabel(Vek::FormatText(Vek::Root::Get()->GetString(Key("mgcnt_%u", u32(family))).c_str(), 2,
                                         std::to_string(m_Met).c_str(), std::to_string(m_Shown).c_str()));
    }
}

bool KryGUIMonsterGossipControls::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_SetUp) {
        m_SetUp = true;
        SetupLayout();
    }
    m_Reveal = std::min(1.0f, m_Reveal + m_RevealRate * f32(dt));
    if (auto* text = KryGuiChild<Vek::GUITextWidget>(this, "gossip_content")) text->SetProgress(m_Reveal);
    ScrollStrip(dt);
    return KryGUIPadSupportingControls::UpdateAt(dt, x, y, z);
}

// Both arrows together cancel out. With a dt of 0.02 the Right arrow gives 12 units, or 48 with
// Shift, and Left gives the same as a negative number.
f32 KryGetMonsterBrowserKeyScroll(VekTime dt) {
    constexpr u32 kVkShift = 0x10, kVkLeft = 0x25, kVkRight = 0x27;
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const f32 speed = input.IsKeyDown(kVkShift) ? 2400.0f : 600.0f;
    const f32 direction = (input.IsKeyDown(kVkRight) ? 1.0f : 0.0f) - (input.IsKeyDown(kVkLeft) ? 1.0f : 0.0f);
    return speed * f32(dt) * direction;
}

void KryGUIMonsterGossipControls::ScrollStrip(VekTime dt) {
    Vek::GUIScrollbar* bar = m_Scrollbar.Get();
    auto* browser = KryGuiChild<Vek::GUIWidget>(this, "monster_browser");
    // A bar without parent links was left out by BuildMonsterBrowser because the strip fits, so
    // there is nothing to scroll.
    if (!bar || !browser || !bar->GetParentLinks()) return;
    const Vek::Point3D_f32 at = browser->GetAbsolutePosition();
    bar->m_TouchArea = {at.m_X, at.m_Y, at.m_X + browser->m_Size.m_X, at.m_Y + browser->m_Size.m_Y};
    bar->m_TouchAreaValid = true;
    Vek::Root* root = Vek::Root::Get();
    const s32 range = s32(bar->GetResolution());
    const s32 page = s32(bar->m_Displayed);
    f32 wanted = f32(bar->m_ScrollPos) + KryGetMonsterBrowserKeyScroll(dt);
    const s32 wheel = s32(root->GetInput().GetWheelDelta());
    // The wheel counts only while the cursor is over the browser. One step of the delta moves 50
    // units, and a positive delta moves the strip back towards its start.
    if (wheel != 0 && root->IsCursorInRect(at.m_X, at.m_Y, at.m_X + browser->m_Size.m_X, at.m_Y + browser->m_Size.m_Y))
        wanted -= f32(wheel * 50);
    const s32 target = s32(std::clamp(wanted, 0.0f, f32(range)));
    // The largest position is the content width less the visible part: with a range of 975 and a
    // page of 600 it is 375. The outer max keeps the value from going negative before the unsigned
    // cast.
    if (target != s32(bar->m_ScrollPos)) bar->SetScrollPosition(u32(std::max(0, std::min(target, range - page))));
    // Compares the bar's real position, not the wanted one, so a move made by the bar itself also
    // shifts the buttons, and an unchanged position costs no new layout.
    if (bar->m_ScrollPos == m_AppliedScroll) return;
    m_AppliedScroll = bar->m_ScrollPos;
    Vek::Log(Vek::kLogInfo, "KryGUIMonsterGossipControls -> the strip scrolled to %u of %d", m_AppliedScroll,
             range - page);
    f32 x = 30 - f32(m_AppliedScroll);
    for (const auto& button : m_Strip)
        if (Vek::GUIWidget* b = button.Get()) {
            b->m_Position = {x, 18, 0};
            x += 94;
        }
}

// Refuses ids outside 5000 to 5999, requests after a click on a type, and a cursor outside the
// window. It also returns false when there is no tooltip system or the tooltip cannot be started.
bool KryGUIMonsterGossipControls::ShowMonsterTooltip(const Vek::Event& event) {
    const s32 id = event.m_Param;
    if (id < 5000 || id > 5999 || m_MonsterChosen) return false;
    Vek::Root* root = Vek::Root::Get();
    if (Vek::GUIFrame* frame = FrameOf(this)) {
        const Vek::Point3D_f32 at = frame->GetAbsolutePosition();
        if (!root->IsCursorInRect(at.m_X, at.m_Y, at.m_X + frame->m_Size.m_X, at.m_Y + frame->m_Size.m_Y)) return false;
    }
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet();
    const Vek::InputState& input = root->GetInput();
    Vek::ToolTip* tip = tips ? tips->StartTooltip(input.m_CursorX, input.m_CursorY, 300, 100, drawer, 0x80) : nullptr;
    if (!tip) return false;
    constexpr s32 kMargin = Vek::kToolTipDefaultMargin;
    const Vek::Color white(0xFFFFFFFFu);
    tip->AddText(root->GetString(Key("monster_%u_name", u32(id - 5000))).c_str(), 7, 6, white, nullptr, kMargin,
                 kMargin, kMargin, kMargin, 1.2f);
    tip->AddEmptyLine(6);
    auto* sender = Vek::VekCast<Vek::GUIWidget>(event.m_Sender);
    // Takes the kills from the label of the cover that sent the request, with "0" when the sender
    // is not a widget.
    const VekString kills = sender ? sender->GetLabel() : VekString("0");
    tip->AddText(
        Vek::FormatText(root->GetString(VekString("npc_sage_monster_kills_info")).c_str(), 1, kills.c_str()).c_str(), 0,
        6, drawer ? drawer->GetColor(20) : white, nullptr, kMargin, kMargin, kMargin, kMargin, 1.2f);
    tip->AddEmptyLine(6);
    tip->AddDelimiter(kMargin, kMargin, kMargin, kMargin);
    tip->AddEmptyLine(6);
    const char* hint = input.m_PadInput ? "npc_sage_monster_click_info_pad" : "npc_sage_monster_click_info";
    Vek::SpriteInfoArray* glyphs =
        KryGUIDrawerBase::s_Instance ? KryGUIDrawerBase::s_Instance->GetInlineIcons() : nullptr;
    tip->AddText(root->GetString(VekString(hint)).c_str(), 0, 22, white, glyphs, 0, 0, 0, 0, 1.2f);
    return true;
}

bool KryGUIMonsterGossipControls::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::TooltipRequestEvent::Kind)) {
        const s32 id = event.m_Param;
        // Tooltip requests that are not for a met type return true and are not passed to the base
        // class. Those in the range return false whether or not a tooltip appeared.
        if (id < 5000 || id > 5999 || m_MonsterChosen) return true;
        ShowMonsterTooltip(event);
        return false;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return KryGUIPadSupportingControls::OnEvent(event);
    const s32 id = event.m_Param;
    if (id == kEventBack) {
        if (event.m_Sender != FrameOf(this)) {
            KrySetGossipBackground(this, -1);
            RefreshParents();
        }
        return false;
    }
    if (id == KryGUIGossipControls::kEventNext) {
        const s32 next = KryFindNextMonsterGossipOfNPC(m_GossipId);
        // There is no fade here, unlike on the page that tells a single gossip: text, strip and
        // picture change within the same event. Without a further gossip the click does nothing.
        if (next >= 0) {
            m_GossipId = next;
            SetupLayout();
            KrySetGossipBackground(this, next);
        }
        return false;
    }
    if (id >= 4000 && id <= 4999) {
        // Set before the parents are told, so a tooltip request that arrives while the page is
        // changing is already refused.
        m_MonsterChosen = true;
        NotifyParents(id);
        return false;
    }
    return KryGUIPadSupportingControls::OnEvent(event);
}
