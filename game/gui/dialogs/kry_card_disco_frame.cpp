/*
 * Presents a newly found card or rune with its texts, tags and effects, and lets the player take
 * it along or equip it at once. RefreshLabels fills the frame from a widget without storing it;
 * SetCardWidget stores the widget that UpdateAt and RenderAt then move and draw. Button events
 * reach OnEvent, which leads to Resume or Equip, and both end in Close. Two flags steer the
 * ending: m_CardHandedOver stops the frame from drawing the card, and m_CloseHandled keeps the
 * card from being handed over a second time.
 */
#include "game/gui/dialogs/kry_card_disco_frame.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/gui/look/kry_gui_drawer.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryGUICardDiscoFrame, "KryGUICardDiscoFrame",
                    Vek::ClassSpec<KryGUICardDiscoFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr const char* kFrameFile = "frames\\new_card.proto_frm";
constexpr const char* kEffectName = "under_frame_fx";
// The tutorials of the tags: item, artifact, spell, a target, magic, legendary.
constexpr u32 kTutorialItem = 1, kTutorialArtifact = 2, kTutorialSpell = 3, kTutorialTarget = 0, kTutorialMagic = 5,
              kTutorialLegend = 6, kTutorialClosed = 106;

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// The first widget of the name below the widget, at any depth.
Vek::GUIWidget* FindDeep(Vek::GUIWidget* in, const char* name) {
    if (!in) return nullptr;
    // Depth first: a match deep inside the first child wins over a direct child that comes later,
    // so names should be unique below the starting widget.
    for (Vek::GUIWidget* child : in->m_Widgets.Members()) {
        if (child->GetName() == name) return child;
        if (Vek::GUIWidget* below = FindDeep(child, name)) return below;
    }
    return nullptr;
}

// A name that wraps to more lines than its box holds: the box grows to the
// text, and what stands below it moves down by as much.
void MakeRoomForName(Vek::GUITextWidget* name, std::initializer_list<Vek::GUIWidget*> below) {
    Vek::Font* font = name ? name->GetFont() : nullptr;
    if (!font) return;
    const Vek::TextRect box{0, 0, name->m_Size.m_X, name->m_Size.m_Y};
    const f32 needed = std::ceil(
        font->GetTextHeightInRect(box, 0, name->m_Flags, name->GetDisplayLabel().c_str(), name->m_LineSpacing));
    // With a box 30 high and a text that needs 58, the box grows by 28 and the widgets below move
    // down by 28. A text that fits changes nothing.
    const f32 extra = needed - name->m_Size.m_Y;
    if (extra <= 0) return;
    name->m_Size.m_Y = needed;
    for (Vek::GUIWidget* w : below)
        if (w) w->m_Position.m_Y += extra;
}

Vek::RefPtr<Vek::EffectInstObj> MakeEffect(const char* path) {
    Vek::EffectManager* manager = Vek::EffectManager::Get();
    return Vek::RefPtr<Vek::EffectInstObj>(
        manager ? manager->CreateObjInstance(VekString(path), VekString(kEffectName), 0, 0, 0, false, false) : nullptr);
}

void DrawEffect(Vek::EffectInstObj* fx) {
    if (!fx) return;
    fx->Render(0);
    // Rendering an effect may leave another blend mode behind, so mode 1 is set again for whatever
    // is drawn next.
    Vek::Graphics::SetBlendMode(1);
}

// The "art", "item" or "spell" file of a kind (0, 1, other).
const char* ByKind(u32 kind, const char* art, const char* item, const char* spell) {
    return kind == kKryArtifactCard ? art : kind == kKryItemCard ? item : spell;
}

bool TutorialSeen(u32 id) {
    auto seen = KryGetGameHooks().m_IsTutorialSeen;
    // Without the hook each tutorial counts as seen, so none is requested.
    return !seen || seen(id);
}

void ShowTutorial(u32 id, f32 delay) {
    if (auto show = KryGetGameHooks().m_ShowTutorial) show(id, delay);
}

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

void ConsumeInput() {
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    // The block lasts for the rest of the current frame, so it has to be renewed with each update.
    in.m_InputBlocked = 1;
    in.m_UnblockAtEndOfFrame = 1;
}

}  // namespace

KryGUICardDiscoFrame::KryGUICardDiscoFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    m_Size = {300, 200};
    if (!Import(0, VekString(kFrameFile)))
        Vek::Log(Vek::kLogWarning, "KryGUICardDiscoFrame -> %s could not be read", kFrameFile);
    SetName(name);
    // The background stays undimmed until SetCardWidget brings the card.
    SetFadeBackground(false);
    // An "ok" button sends the same event as "resume" and so takes the same path.
    if (Vek::GUIWidget* ok = FindDeep(this, "btn_ok")) ok->SetEventID(kResume);
    // No event is set here: UpdateEquipButton chooses between equip and manage while the frame
    // runs.
    m_EquipButton.Reset(Vek::VekCast<Vek::GUIButton>(FindDeep(this, "resume&equip")));
    m_ResumeButton.Reset(Vek::VekCast<Vek::GUIButton>(FindDeep(this, "resume")));
    if (Vek::GUIButton* resume = m_ResumeButton.Get()) resume->SetEventID(kResume);
    CenterFrame();
    m_Position.m_Y -= 100;
    // The pad starts on "resume".
    if (m_EquipButton.Get()) AddPadNavigationTarget(VekString("resume&equip"), false, 0, 0, 0, 0, 0, 0);
    if (m_ResumeButton.Get()) AddPadNavigationTarget(VekString("resume"), true, 0, 0, 0, 0, 0, 0);
    if (KryDungeon* level = KryDungeon::Get()) level->ClearPadSelection();
}

KryGUICardDiscoFrame::~KryGUICardDiscoFrame() {
    // The tutorial about the closed frame is requested from here, so it follows whichever way the
    // frame was closed.
    if (!TutorialSeen(kTutorialClosed)) ShowTutorial(kTutorialClosed, 1.1f);
    Vek::Log(Vek::kLogInfo, "Discovery frame destructor");
}

// Expects a freshly imported frame. It moves widgets relative to where they stand, appends to
// m_Tags and removes the tag placeholder, so a second call on the same frame would shift and
// append again.
void KryGUICardDiscoFrame::RefreshLabels(KryCardWidget* widget, bool unidentified) {
    Vek::LogScope scope(Vek::kLogInfo, "KryGUICardDiscoFrame::RefreshLabels");
    KryCard* card = widget ? widget->GetCard() : nullptr;
    KryCardVariant* variant = widget ? widget->GetShownVariant() : nullptr;
    const bool rune = widget && widget->m_Type == KryCardWidget::kTypeRune;
    if (card)
        Vek::Log(Vek::kLogInfo, "Discovery frame card id: %u", u32(card->GetCardId()));
    else
        Vek::Log(Vek::kLogInfo, "Discovery frame rune");
    m_Unidentified = unidentified;
    Vek::GUIWidget* description = FindDeep(this, "description");
    // An unidentified find or a rune can't be equipped from here. The equip button goes and
    // "resume" moves to the middle: in a frame 300 wide, a button 100 wide lands at x 100.
    if (unidentified || rune) {
        if (description) description->m_Position.m_Y += 30;
        if (Vek::GUIButton* equip = m_EquipButton.Get()) equip->RemoveFromParents();
        // With the pointer empty, UpdateEquipButton returns early.
        m_EquipButton.Reset();
        if (Vek::GUIButton* resume = m_ResumeButton.Get()) {
            resume->m_Position = {(m_Size.m_X - resume->m_Size.m_X) / 2, resume->m_Position.m_Y, 0};
            // The pad layer still has the removed button as a target, so it is emptied and just
            // "resume" is added again.
            if (m_PadLayer) m_PadLayer->Clear();
            AddPadNavigationTarget(VekString("resume"), true, 0, 0, 0, 0, 0, 0);
        }
    }
    auto* name = Vek::VekCast<Vek::GUITextWidget>(FindDeep(description, "card_name"));
    auto* desc = Vek::VekCast<Vek::GUITextWidget>(FindDeep(description, "card_desc"));
    auto* tags = Vek::VekCast<Vek::GUITextWidget>(FindDeep(description, "card_tags"));
    auto* drawer = KryGUIDrawer::Get();
    // Sets both labels by string key: m_Table marks a label as a key to look up instead of text to
    // show.
    auto texts = [&](const char* title, const char* body) {
        if (name) {
            name->m_Table = true;
            name->SetLabel(VekString(title));
        }
        if (desc) {
            desc->m_Table = true;
            desc->SetLabel(VekString(body));
            if (drawer) desc->SetSpriteInfoArray(drawer->GetInlineIcons());
        }
    };
    const u8 rarity = variant ? variant->GetRarity() : 0;
    // The order of the cases matters: without a card, an unidentified rune gets the texts for
    // unidentified finds, not those for runes. With neither card, rune nor unidentified state the
    // labels stay as imported.
    if (!card && unidentified) {
        texts("kry_crd_disco_unident_tit", "kry_crd_disco_unident");
    } else if (!card && rune) {
        texts("kry_crd_disco_rune_tit", "kry_crd_disco_rune");
    } else if (card && unidentified) {
        if (rarity == 2)
            texts("kry_crd_disco_unident_leg_tit", "kry_crd_disco_unident_leg");
        else
            texts("kry_crd_disco_unident_tit", "kry_crd_disco_unident");
    } else if (card) {
        if (name) {
            VekString title;
            card->GetDescription(title, variant);
            // GetDescription gives the finished title, so it must not be looked up as a key.
            name->m_Table = false;
            name->SetLabel(title);
        }
        if (desc) {
            // Card 42 uses "crd_42_ttip_desc_core", a legendary with legend id 7
            // "crd_leg_7_desc_core". With 32-bit ids either form has at most 29 characters, so 64
            // bytes are enough.
            char key[64];
            if (rarity == 2)
                std::snprintf(key, sizeof key, "crd_leg_%d_desc_core", card->GetLegendId(variant));
            else
                std::snprintf(key, sizeof key, "crd_%u_ttip_desc_core", u32(card->GetCardId()));
            desc->m_Table = true;
            desc->SetLabel(VekString(key));
            // The colour for legendaries comes from the drawer; without one the text is white like
            // the others.
            desc->m_Color = rarity == 2 && drawer ? drawer->GetColor(20) : Vek::Color(0xFFFFFFFFu);
            if (drawer) desc->SetSpriteInfoArray(drawer->GetInlineIcons());
        }
    }
    // Must run after the name is set, since it measures that text, and before the tags are laid
    // out, since it can move the area they are placed in.
    MakeRoomForName(name, {desc, tags});
    // The tags of an identified card, with their tutorials one after another.
    if (card && !unidentified) {
        // Each tutorial shown pushes the next one back by half a second. With three unseen ones
        // the delays are 4.0, 4.5 and 5.0; a tutorial already seen takes up no time.
        f32 delay = 4.0f;
        auto tag = [&](const char* text, const char* tooltip, s32 tutorial, bool first) {
            // The widget of the entry stays empty until the layout below makes a label for it.
            m_Tags.push_back(KryDiscoTag{Text(text), Text(tooltip), {}});
            if (tutorial >= 0 && !TutorialSeen(u32(tutorial))) {
                ShowTutorial(u32(tutorial), first ? 4.0f : delay);
                delay += 0.5f;
            }
        };
        const u32 kind = card->GetCardKind();
        if (kind == kKryItemCard) {
            tag("kry_crd_tag_item", "kry_crd_tag_item_tt", kTutorialItem, true);
        } else if (kind == kKryArtifactCard) {
            tag("kry_crd_tag_artefact", "kry_crd_tag_artefact_tt", kTutorialArtifact, true);
        } else {
            tag("kry_crd_tag_spell", "kry_crd_tag_spell_tt", kTutorialSpell, true);
        }
        // The cast gives null for cards of other classes, which therefore get no target tag.
        if (auto* usable = Vek::VekCast<KryUsableCard>(card); usable && usable->m_NeedsTarget)
            tag("kry_crd_tag_target", "kry_crd_tag_target_tt", kTutorialTarget, false);
        if (rarity == 1) tag("kry_crd_tag_rare", "kry_crd_tag_rare_tt", kTutorialMagic, false);
        if (rarity == 2) tag("kry_crd_tag_legend", "kry_crd_tag_legend_tt", kTutorialLegend, false);
        // Rows centred in the tag area, 30 pixels apart, 20 between tags.
        if (tags && description) {
            // The font is taken from the placeholder, which is removed further down.
            Vek::Font* font = tags->GetFont();
            // The labels are inserted into the frame itself, while the placeholder is placed
            // relative to the description, so both positions are added.
            const f32 ax = description->m_Position.m_X + tags->m_Position.m_X;
            const f32 ay = std::trunc(description->m_Position.m_Y + tags->m_Position.m_Y);
            const f32 aw = tags->m_Size.m_X;
            auto width = [&](const VekString& t) {
                // Without a font a text can't be measured and counts as 100 wide.
                return font ? std::trunc(font->GetTextRect(0, 0, t.c_str()).m_Right) : 100.0f;
            };
            size_t next = 0;
            for (f32 rowY = ay; next < m_Tags.size(); rowY += 30) {
                // A tag wider than the area stands on a row of its own.
                size_t end = next + 1;
                f32 rowWidth = width(m_Tags[next].m_Text);
                // Takes further tags as long as they fit with their gap. In an area 300 wide, tags
                // of 120 and 100 share a row of 240; a third of 90 would need 350 and starts the
                // next row.
                while (end < m_Tags.size() && aw >= rowWidth + 20 + width(m_Tags[end].m_Text))
                    rowWidth += 20 + width(m_Tags[end++].m_Text);
                // Centres the row on whole pixels: a row of 240 in an area of 300 starts 30 from
                // its left edge.
                f32 tx = std::trunc(ax + aw / 2 - f32(s32(rowWidth) / 2));
                for (; next < end; ++next) {
                    const f32 w = width(m_Tags[next].m_Text);
                    Vek::RefPtr<Vek::GUITextWidget> label(new Vek::GUITextWidget(VekString("tag"), VekString("text")));
                    label->SetLabel(m_Tags[next].m_Text);
                    if (font) label->SetFont(font);
                    label->m_Color = Vek::Color(0xFFFFFFFFu);
                    label->m_ShadowOffset = {-2, 2};
                    label->SetAutoWrap(true);
                    label->SetVerticalAlign(1);
                    // The box is 15 wider than the text, which leaves 5 pixels to the next box,
                    // since tx moves on by the text width plus 20.
                    label->SetSize(w + 15, 30);
                    label->m_Position = {tx, rowY, 0};
                    label->m_TooltipDelay = 0;
                    InsertObject(label.Get(), Vek::kGuiWidgets, 1);
                    // Ties the tag to its label. ShowTooltipFor finds the tag's texts by comparing
                    // this pointer.
                    m_Tags[next].m_Widget.Reset(label.Get());
                    tx += w + 20;
                }
            }
        }
    }
    // The placeholder served to give font, place and width, so it goes even when no tags were laid
    // out. Its pointer must not be used after this.
    if (tags) tags->RemoveFromParents();
    // The effects behind the frame, behind the card and in front of it.
    const u32 kind = card ? card->GetCardKind() : 0;
    // A path left null means that the effect is not made; DrawEffect and UpdateAt skip empty
    // effects.
    const char* back = nullptr;
    const char* kindBg = nullptr;
    const char* rarityBg = nullptr;
    const char* front = nullptr;
    const char* sparkBack = nullptr;
    const char* sparkFront = nullptr;
    // Runes come first because they are told by the widget's type and may have no card. They get a
    // back effect alone.
    if (rune) {
        back = unidentified ? "effects\\discoframe_back_unidentified_fx.vek" : "effects\\discoframe_back_rune_fx.vek";
    } else if (card && unidentified && rarity == 2) {
        back = "effects\\discoframe_back_legendary_fx.vek";
        // The kind of an unidentified card is not given away: these files depend on the rarity,
        // not on item, artifact or spell.
        kindBg = "effects\\card_disc_bg_legend_un.vek";
        rarityBg = "effects\\card_disc_bg_legend.vek";
        sparkBack = "effects\\card_disc_spark_b_legend.vek";
        sparkFront = "effects\\card_disc_spark_f_legend.vek";
    } else if (card && unidentified) {
        back = "effects\\discoframe_back_unidentified_fx.vek";
        rarityBg = "effects\\card_disc_bg_magic.vek";
    } else if (card && rarity != 0) {
        back = rarity == 1 ? "effects\\discoframe_back_magical_fx.vek" : "effects\\discoframe_back_legendary_fx.vek";
        // Rare and legendary cards get a background for their kind and one for their rarity; front
        // and sparks are added for legendaries alone.
        kindBg = ByKind(kind, "effects\\card_disc_bg_art.vek", "effects\\card_disc_bg_item.vek",
                        "effects\\card_disc_bg_spell.vek");
        rarityBg = rarity == 1 ? "effects\\card_disc_bg_magic.vek" : "effects\\card_disc_bg_legend.vek";
        if (rarity == 2) {
            front = ByKind(kind, "effects\\card_disc_front_art.vek", "effects\\card_disc_front_item.vek",
                           "effects\\card_disc_front_spell.vek");
            sparkBack = ByKind(kind, "effects\\card_disc_spark_b_art.vek", "effects\\card_disc_spark_b_item.vek",
                               "effects\\card_disc_spark_b_spell.vek");
            sparkFront = ByKind(kind, "effects\\card_disc_spark_f_art.vek", "effects\\card_disc_spark_f_item.vek",
                                "effects\\card_disc_spark_f_spell.vek");
        }
    } else if (card) {
        // A common card gets the effect behind the frame and none around the card.
        back = ByKind(kind, "effects\\discoframe_back_artefact_fx.vek", "effects\\discoframe_back_item_fx.vek",
                      "effects\\discoframe_back_spell_fx.vek");
    }
    auto make = [](const char* path) { return path ? MakeEffect(path) : Vek::RefPtr<Vek::EffectInstObj>(); };
    m_BackEffect = make(back);
    m_KindBgEffect = make(kindBg);
    m_RarityBgEffect = make(rarityBg);
    m_FrontEffect = make(front);
    m_SparkBackEffect = make(sparkBack);
    m_SparkFrontEffect = make(sparkFront);
    if (m_BackEffect) m_BackEffect->Reset(false);
    // The level marks of the card holder: a common card shows none, a magic one level 2.
    if (Vek::GUIWidget* holder = FindDeep(this, "card_holder")) {
        auto drop = [holder](const char* mark) {
            if (Vek::GUIWidget* w = FindDeep(holder, mark)) w->RemoveFromParents();
        };
        // Without a card, as for a rune, "level_3" goes but "level_2" stays, because the next
        // check requires a card.
        if (!card || rarity != 2) drop("level_3");
        if (card && rarity == 0) drop("level_2");
    }
}

void KryGUICardDiscoFrame::SetCardWidget(KryCardWidget* widget) {
    // The widget is kept as a member and not inserted as a child, so the frame updates and draws
    // it by itself.
    m_CardWidget = widget;
    SetFadeBackground(true);
    UpdatePostProcessRequest();
}

void KryGUICardDiscoFrame::StartShake(f32 seconds, f32 strength) {
    m_ShakeDuration = seconds;
    m_ShakeStrength = strength;
    // The timer is a share of the duration, running from 1 down to 0, not a time in seconds.
    // Calling this during a shake starts it again at full strength.
    m_ShakeTimer = 1.0f;
}

Vek::EffectInstObj* const* KryGUICardDiscoFrame::CardEffects() const {
    // One static array serves all frames of this class: the pointers hold no reference and the
    // next call overwrites them, so they should be used at once. Their order is not the drawing
    // order, which RenderAt sets by itself.
    static Vek::EffectInstObj* effects[5];
    effects[0] = m_KindBgEffect.Get();
    effects[1] = m_FrontEffect.Get();
    effects[2] = m_RarityBgEffect.Get();
    effects[3] = m_SparkBackEffect.Get();
    effects[4] = m_SparkFrontEffect.Get();
    return effects;
}

// Runs with each update, so the button follows changes to the hero's level, slots and the card
// while the frame is open.
void KryGUICardDiscoFrame::UpdateEquipButton() {
    Vek::GUIButton* equip = m_EquipButton.Get();
    KryCard* card = m_CardWidget ? m_CardWidget->GetCard() : nullptr;
    KryCharacter* hero = Hero();
    if (!equip || !card || !hero) return;
    KryCardVariant* variant = m_CardWidget->m_Variant.Get();
    // Without a variant on the widget the card's current one decides, and with neither the level
    // does not matter.
    const KryCardVariant* shown = variant ? variant : card->m_CurrentVariant;
    const bool levelOk = !shown || shown->GetRarity() == 0 || card->GetEffectiveLevel(variant) <= hero->m_Level;
    m_EquipBlocked = false;
    if (card->GetCardKind() == kKryArtifactCard) {
        m_EquipBlocked = !card->IsAvailableFor(nullptr, hero, variant);
    } else if (card->m_Slot < 0) {
        bool free = false;
        // Without a card bar no slot counts as free, and a card not yet in a slot is blocked.
        if (KryGetCardHooks().m_BarWidget && KryGetCardHooks().m_BarWidget(0))
            for (u32 s = 0; s < hero->m_OpenCardSlots && s < KryCharacter::kCardSlots; ++s)
                free |= !hero->m_CardSlots[s];
        m_EquipBlocked = !free;
    }
    const bool enabled = levelOk && card->m_PreDeathSlot < 0 && !card->m_PopeStoleIt;
    equip->m_Enabled = enabled;
    // A disabled button keeps its last label and event; the tooltip then tells why the card can't
    // be equipped.
    if (!enabled) return;
    // Blocked is not disabled: the button stays usable but opens the cards window, where the
    // player can make room.
    if (m_EquipBlocked) {
        equip->m_Table = true;
        equip->SetLabel(VekString("kry_crd_disco_manage"));
        equip->SetEventID(kManage);
    } else {
        // The card already sits in a slot, so pressing the button changes its variant instead of
        // taking a new slot.
        if (card->m_Slot >= 0) {
            equip->m_Table = true;
            equip->SetLabel(VekString("kry_crd_disco_variant"));
        }
        equip->SetEventID(kEquip);
    }
}

bool KryGUICardDiscoFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Holds the frame for the whole update, since something called from here may close it and drop
    // the last other reference.
    Vek::RefPtr<KryGUICardDiscoFrame> self(this);
    // The shake: noise scaled by an eased strength that dies away.
    m_ShakeOffset = {0, 0, 0};
    if (m_ShakeTimer > 0) {
        // A duration of 0 or less uses up the whole timer in one step, which ends the shake and
        // avoids a division by zero.
        m_ShakeTimer -= m_ShakeDuration > 0 ? dt / m_ShakeDuration : 1.0f;
        if (m_ShakeTimer < 0) {
            m_ShakeTimer = -1.0f;
        } else {
            const f32 u = 2 * m_ShakeTimer;
            // Eases in and out over the timer: 1 gives full strength, 0.5 gives 0.5 and 0.25 gives
            // 0.125, so the shake fades out softly.
            const f32 e = u < 1 ? 0.5f * u * u : -0.5f * ((u - 1) * (u - 3) - 1);
            // k is the time left in seconds, so the noise runs at the same speed for short and
            // long shakes.
            const f32 amplitude = m_ShakeStrength * e, k = m_ShakeTimer * m_ShakeDuration;
            // The two axes read the noise at different coordinates and so move independently.
            // Whole pixels keep texts and sprites from being drawn between pixels.
            m_ShakeOffset.m_X = std::trunc(Vek::PerlinNoise3D(17 * k, 4 * k, m_ShakeTimer / 10) * amplitude);
            m_ShakeOffset.m_Y = std::trunc(Vek::PerlinNoise3D(20 * k, -8 * k, m_ShakeTimer) * amplitude);
        }
    }
    if (m_BackEffect) m_BackEffect->Update(dt);
    // Cleared with each update; ShowTooltipFor sets it again when a tag asks for its tooltip.
    // Otherwise a tag would keep glowing after the pointer has left.
    m_HoveredTag.Reset();
    const f32 sx = x + m_ShakeOffset.m_X, sy = y + m_ShakeOffset.m_Y;
    Vek::GUIFrame::UpdateAt(dt, sx, sy, z);
    // Comes after the base update, so the frame's own buttons get the input first and what is
    // updated later in this frame finds it blocked.
    ConsumeInput();
    // The card's position is relative to the frame, so the frame's position and the shake are
    // passed on. After the hand-over the card is left alone.
    if (m_CardWidget && !m_CardHandedOver)
        m_CardWidget->UpdateAt(dt, m_Position.m_X + sx, m_Position.m_Y + sy, m_Position.m_Z + z);
    UpdateEquipButton();
    ConsumeInput();
    const Vek::Point3D_f32 at = m_CardWidget ? m_CardWidget->m_Position : Vek::Point3D_f32{};
    Vek::EffectInstObj* const* effects = CardEffects();
    for (u32 i = 0; i < 5; ++i)
        if (Vek::EffectInstObj* fx = effects[i]) {
            // The five card effects follow the card's position, with the same shake as the frame.
            fx->SetPosition({at.m_X + m_Position.m_X + sx, at.m_Y + m_Position.m_Y + sy, 0});
            fx->Update(dt);
            // While the frame disappears, the effects weaken along with its progress.
            if (m_State == Vek::kFrameDisappearing) fx->m_Power = m_Progress;
        }
    return true;
}

bool KryGUICardDiscoFrame::RenderBackground(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const bool ok = Vek::GUIFrame::RenderBackground(dt, x, y, z, clip);
    if (Vek::EffectInstObj* fx = m_BackEffect.Get()) {
        fx->SetPosition({m_Position.m_X + x + m_Size.m_X / 2, m_Position.m_Y + y + m_Size.m_Y / 2, 0});
        // The back effect follows the progress in both directions, so it comes and goes with the
        // frame.
        fx->m_Power = m_Progress;
        DrawEffect(fx);
    }
    return ok;
}

bool KryGUICardDiscoFrame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // Added before anything is drawn, so frame, tag, effects and card shake as one. UpdateAt uses
    // the same offset, which keeps the drawn and the updated positions together.
    x += m_ShakeOffset.m_X;
    y += m_ShakeOffset.m_Y;
    Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    // A hovered tag glows: drawn once more, added.
    if (Vek::GUIWidget* tag = m_HoveredTag.Get()) {
        Vek::Graphics::SetBlendMode(2);
        // The tag's position is relative to the frame, so the frame's position is added here as
        // the base class would not be doing it for this extra pass.
        tag->RenderAt(dt, m_Position.m_X + x, m_Position.m_Y + y, m_Position.m_Z + z, clip);
        Vek::Graphics::SetBlendMode(1);
    }
    // The order makes the depth: three effects lie behind the card and two in front of it. This is
    // why the card is drawn by hand between them.
    DrawEffect(m_KindBgEffect.Get());
    DrawEffect(m_SparkBackEffect.Get());
    DrawEffect(m_RarityBgEffect.Get());
    if (m_CardWidget && !m_CardHandedOver)
        m_CardWidget->DrawCard({m_Position.m_X + x, m_Position.m_Y + y, m_Position.m_Z + z}, 1.0f, nullptr);
    DrawEffect(m_SparkFrontEffect.Get());
    DrawEffect(m_FrontEffect.Get());
    return true;
}

bool KryGUICardDiscoFrame::ShowTooltipFor(Vek::GUIWidget* widget) {
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    KryGUIDrawer* drawer = KryGUIDrawer::Get();
    KryCard* card = m_CardWidget ? m_CardWidget->GetCard() : nullptr;
    const KryDiscoTag* tag = nullptr;
    for (const KryDiscoTag& t : m_Tags)
        if (t.m_Widget.Get() == widget) tag = &t;
    const bool equip = widget == m_EquipButton.Get(), resume = widget == m_ResumeButton.Get();
    // False means that the widget is none of this frame's own and the request stays open. From
    // here on the result is true, even if no tooltip appears.
    if (!equip && !resume && !tag) return false;
    // Under pad control "resume" shows no tooltip, but the request still counts as answered.
    if (resume && KryvaneGame::Exists() && KryvaneGame::Get()->GetPadControlMode() != 0) return true;
    if (!tips) return true;
    const Vek::Point3D_f32 at = widget->GetAbsolutePosition();
    const s32 width = card ? card->GetTooltipWidth() : 380;
    Vek::ToolTip* tip =
        tips->StartTooltip(s32(at.m_X + widget->m_Size.m_X / 2), s32(at.m_Y - 10), width, 100, drawer, 9);
    if (!tip) return true;
    Vek::SpriteInfoArray* icons = drawer ? drawer->GetInlineIcons() : nullptr;
    const Vek::Color white(0xFFFFFFFFu);
    if (tag) {
        // RenderAt draws this label a second time for the glow.
        m_HoveredTag.Reset(widget);
        tip->AddText(tag->m_Text.c_str(), 7, 22, white, icons, 0, 0, 0, 0, 1.2f);
        tip->AddDelimiter(10, 3, 10, 5);
        tip->AddText(tag->m_Tooltip.c_str(), 0, 22, white, icons, 0, 0, 0, 0, 1.2f);
    } else if (equip && widget->GetEventID() == kEquip && static_cast<Vek::GUIButton*>(widget)->m_Enabled) {
        // Describes equipping just while the button is enabled and really sends the equip event;
        // as "manage" or disabled it gives the reason below instead.
        tip->AddText(Text("kry_press_frame_equip_ttip").c_str(), 0, 22, white, icons, 0, 0, 0, 0, 1.2f);
    } else if (equip && card) {
        const char* reason = m_CardWidget->GetCannotEquipTextId(card);
        // The reason may be null or empty, and then no text is added.
        if (reason && *reason) tip->AddText(Text(reason).c_str(), 0, 22, white, icons, 0, 0, 0, 0, 1.2f);
    } else if (resume) {
        tip->AddText(Text("kry_press_frame_button_ttip").c_str(), 0, 22, white, icons, 0, 0, 0, 0, 1.2f);
    }
    return true;
}

bool KryGUICardDiscoFrame::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::TooltipRequestEvent::Kind)) {
        auto* widget = Vek::VekCast<Vek::GUIWidget>(event.m_Sender);
        // The result is turned round: ShowTooltipFor says true when it took care of the request,
        // while an event handler here returns false for an event it has used up.
        return !(widget && ShowTooltipFor(widget));
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind) || event.m_Sender == this) return Vek::GUIFrame::OnEvent(event);
    // Resume and Equip close the frame, so it is held until the handler is done.
    Vek::RefPtr<KryGUICardDiscoFrame> self(this);
    if (event.m_Param == kResume) {
        Resume();
    } else if (event.m_Param == kEquip) {
        Equip();
    } else if (event.m_Param == kManage) {
        // The card is handed over and the frame closed before the cards window opens, so the
        // window finds the card already sent to the collection.
        Resume();
        if (auto open = KryGetCardScreenHooks().m_OpenCardsWindow)
            open();
        else
            Vek::Log(Vek::kLogWarning, "KryGUICardDiscoFrame -> no cards window opens here");
    }
    return false;
}

void KryGUICardDiscoFrame::Resume() {
    // A second press while the frame fades out would send the card off again.
    if (m_CloseHandled) return;
    KryCard* card = m_CardWidget ? m_CardWidget->GetCard() : nullptr;
    if (card) {
        // The card flies to its place in the collection, marked new there.
        KryCardVariant* variant = m_CardWidget->m_Variant.Get();
        // The variant is remembered before the widget gives it up, because the mark below still
        // needs it.
        m_CardWidget->m_Variant.Reset();
        m_CardWidget->LaunchFlyingCopy();
        card->SetVariantSeen(false, variant);
    }
    // Set without a card too, so a rune also stops being drawn by the frame.
    m_CardHandedOver = true;
    SetFadeBackground(false);
    // Must be set before Close, which would otherwise carry out its own hand-over.
    m_CloseHandled = true;
    Close(false);
}

void KryGUICardDiscoFrame::Equip() {
    if (m_CloseHandled) return;
    KryCard* card = m_CardWidget ? m_CardWidget->GetCard() : nullptr;
    KryCharacter* hero = Hero();
    // Shared ending of all paths. It leaves m_CardHandedOver as it is, so a card that found no
    // slot stays visible while the frame disappears.
    auto close = [this] {
        SetFadeBackground(false);
        m_CloseHandled = true;
        Close(false);
    };
    if (!card || !hero) return close();
    KryCardVariant* variant = m_CardWidget->m_Variant.Get();
    // An item that already sits in a slot keeps that slot and changes its variant there.
    if (card->GetCardKind() == kKryItemCard && card->m_Slot >= 0 && card->IsAvailableFor(card, hero, variant)) {
        EquipChangedVariant();
        return close();
    }
    if (!card->IsAvailableFor(nullptr, hero, variant)) return close();
    // An artifact takes the last empty open slot, any other card the first.
    s32 slot = -1;
    if (KryGetCardHooks().m_BarWidget && KryGetCardHooks().m_BarWidget(0)) {
        const s32 open = s32(std::min<u32>(hero->m_OpenCardSlots, KryCharacter::kCardSlots));
        if (card->GetCardKind() == kKryArtifactCard) {
            // With five open slots and the first two taken, an artifact goes to slot 4 and another
            // card to slot 2. The loops end at the first hit because slot is no longer negative.
            for (s32 s = open - 1; s >= 0 && slot < 0; --s)
                if (!hero->m_CardSlots[s]) slot = s;
        } else {
            for (s32 s = 0; s < open && slot < 0; ++s)
                if (!hero->m_CardSlots[s]) slot = s;
        }
    }
    // The variant becomes current before the card enters the slot, so the slot gets the card in
    // its new form. This happens even when no slot is free.
    if (variant) card->SetCurrentVariant(variant);
    if (slot >= 0) {
        Vek::Log(Vek::kLogInfo, "KryGUICardDiscoFrame -> card %u into slot %d", u32(card->GetCardId()), slot);
        hero->SetCardSlot(slot, card, m_CardWidget.Get(), 1.0f, false, false);
        m_CardHandedOver = true;
        // Marked as seen because the player has just used it; Resume marks it as unseen instead.
        card->SetVariantSeen(true, variant);
    }
    close();
}

void KryGUICardDiscoFrame::EquipChangedVariant() {
    KryCard* card = m_CardWidget ? m_CardWidget->GetCard() : nullptr;
    if (!card) return;
    KryCardVariant* variant = m_CardWidget->m_Variant.Get();
    // The charges are paid back before the new variant becomes current, while the card is still in
    // the state they were bought for. Other cards and items without charges skip this.
    if (auto* item = Vek::VekCast<KryItemCard>(card); item && item->GetCharges() > 0 && variant) item->RefundCharges();
    card->SetVariantSeen(true, variant);
    if (KryCharacter* hero = Hero()) hero->HasUnseenCard();
    if (variant) card->SetCurrentVariant(variant);
    // The copy has to start before the widget loses its card in the next step.
    m_CardWidget->LaunchFlyingCopy();
    m_CardWidget->SetCard(nullptr);
    m_CardHandedOver = true;
}

void KryGUICardDiscoFrame::Close(bool force) {
    // Keeps the frame alive to the end, even if the base class gives up the last other reference.
    Vek::RefPtr<KryGUICardDiscoFrame> self(this);
    // Resume and Equip set the flag beforehand and so skip this part; a later call to Close also
    // goes straight to the base class without a second flying copy.
    if (!m_CloseHandled) {
        // Closed by other means (Escape): the card goes to the collection with its variant.
        if (m_CardWidget && m_CardWidget->GetCard() && !m_CardHandedOver) m_CardWidget->LaunchFlyingCopy();
        m_CardHandedOver = true;
        SetFadeBackground(false);
        m_CloseHandled = true;
    }
    // Cleared on all paths, so the pad can't reach the buttons of a frame that is fading out.
    if (m_PadLayer) m_PadLayer->Clear();
    Vek::GUIFrame::Close(force);
}
