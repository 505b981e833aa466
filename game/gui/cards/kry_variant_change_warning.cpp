/*
 * Puts together a yes/no box from a text, two inline icons and button labels. Show calls
 * BuildIcons and BuildText, then attaches the icons to the box's label; the caller gets the
 * finished box and decides what happens with it.
 */
#include "game/gui/cards/kry_variant_change_warning.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "launcher/core/lum_message_box.h"

namespace KryVariantChangeWarning {

VekString BuildText(KryItemCard* card) {
    Vek::Root* root = Vek::Root::Get();
    KryvaneGame* game = KryvaneGame::Get();
    const KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr;
    // This text takes no numbers, so charges and gold are not worked out for difficulty 2.
    if (ch && ch->m_Difficulty == 2) return root->GetString(VekString("msg_variant_change_warn_text_insane"));
    // Five charges at a cost of 12 each give 60 gold. Without a card both numbers are 0.
    const u32 charges = card ? card->GetCharges() : 0, gold = charges * (card ? card->GetChargeCost() : 0);
    return Vek::FormatText(root->GetString(VekString("msg_variant_change_warn_text")), 2, std::to_string(charges),
                           std::to_string(gold));
}

Vek::RefPtr<Vek::SpriteInfoArray> BuildIcons(KryItemCard* card) {
    auto* entries = new Vek::SpriteInfo[2];
    entries[0].m_Texture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    entries[0].m_Sprite = 330;
    entries[0].m_Scale = 0.85f;
    entries[0].m_SpacingBefore = 3.0f;
    entries[0].m_SpacingAfter = 3.0f;
    Vek::RefPtr<Vek::Texture> dungeon = KrySelectScreen::LoadGuiTexture("textures\\dungeon.tex");
    entries[1].m_Texture = dungeon;
    KryvaneGame* game = KryvaneGame::Get();
    Vek::DataMatrix* cards = game ? game->m_CardsTable.Get() : nullptr;
    if (card && cards) {
        const std::string row = std::to_string(card->GetCardId());
        // A negative table value becomes 0 first; cast to unsigned as it is, it would turn into a
        // huge sprite index.
        entries[1].m_Sprite = u32(std::max(0, cards->GetIntByLabel(row, "DSpr")));
    }
    const Vek::SpriteEntry* sprite = dungeon ? dungeon->GetSprite(entries[1].m_Sprite) : nullptr;
    // A missing sprite or one without height counts as 24 high, which gives scale 1 and avoids a
    // division by zero.
    const f32 h = sprite && sprite->m_Height > 0 ? f32(sprite->m_Height) : 24.0f;
    const f32 k = 24.0f / h;
    entries[1].m_Scale = k;
    entries[1].m_SpacingBefore = 6.0f;
    entries[1].m_SpacingAfter = 4.0f;
    // Hot spot and half height are in sprite pixels and are scaled with the icon, the final 5 is
    // not. With a hot spot of 10 and a height of 48, the scale is 0.5 and the offset (10 + 24) *
    // 0.5 + 5 = 22.
    entries[1].m_OffsetY = ((sprite ? f32(sprite->m_HotY) : 0) + h / 2) * k + 5;
    return Vek::RefPtr<Vek::SpriteInfoArray>(new Vek::SpriteInfoArray(entries, 2));
}

Vek::RefPtr<LumMessageBox2> Show(Vek::GUIFrame* owner, KryItemCard* card) {
    if (!card) return nullptr;
    Vek::RefPtr<Vek::SpriteInfoArray> icons = BuildIcons(card);
    const VekString text = BuildText(card);
    Vek::RefPtr<LumMessageBox2> box(new LumMessageBox2(VekString("msg_variant_change_warn_title")));
    box->SetLabel(Vek::Root::Get()->GetString(VekString("msg_variant_change_warn_title")));
    box->Setup(owner, text, 3, 0, false, false);
    box->SetOkText(Vek::Root::Get()->GetString(VekString("kry_btn_yes")));
    box->SetCancelText(Vek::Root::Get()->GetString(VekString("kry_btn_no")));
    // The icons go to the label after Setup has given the box its text.
    if (Vek::GUITextWidget* label = box->m_Label.Get()) label->SetSpriteInfoArray(icons.Get());
    return box;
}

}  // namespace KryVariantChangeWarning
