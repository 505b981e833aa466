// The card widget drawn from the game's packages with the game's drawer and
// fonts: the face of each card kind at each level (frame, level pips, title
// and corner number) in English and German, counters and runes, and the
// lower bar's widgets taking a drag from one slot to another, a slot key and
// the pad's button.

#include "engine/core/files/pac_package.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/input_source.h"
#include "engine/core/root/root.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/classes/kry_spell_object_cards.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_params.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/kry_cards_startup.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/gui/cards/kry_gui_card_pane.h"
#include "game/gui/dialogs/kry_card_disco_frame.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/hud/kry_gui_baloon_text.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/objects/kry_stolen_card.h"
#include "tests/game/hud/hud_cards_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace {

using namespace KryTest;

bool Bright(u32 c) { return Red(c) + Green(c) + Blue(c) > 450; }
bool Greenish(u32 c) { return Green(c) > 110 && Green(c) > Red(c) + 20 && Green(c) > Blue(c) + 20; }
bool Goldish(u32 c) { return Red(c) > 150 && Green(c) > 110 && Blue(c) < 110 && Red(c) > Blue(c) + 60; }
bool Blueish(u32 c) { return Blue(c) > 150 && Blue(c) > Red(c) + 50; }

class CardWidgetOnGl : public HudCardsGlTest {
protected:
    void TearDown() override {
        m_Layer = nullptr;
        m_Bar = nullptr;
        // Nothing the test did keeps the HUD alive.
        EXPECT_EQ(KryGUILayer::Get(), nullptr);
        EXPECT_EQ(KryGUILowerBar::Get(), nullptr);
        HudCardsGlTest::TearDown();
    }
    KryCard* Card(u32 id, u8 level) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->GetCardById(id) ? m_Hero->GetCardById(id) : m_Hero->CreateCard(id));
        if (card) card->SetVariantState(u8(level + 1), nullptr);
        return card;
    }
    std::vector<u32> Face(KryCardWidget* w) {
        return Draw([&] { w->DrawCard({0, 0, 0}, 1.0f, nullptr); });
    }
};

// A robe in the bar growing its next orb shows the part of the regeneration
// left as a fill over its face, from the bottom up, as a recharging card does.
TEST_F(CardWidgetOnGl, TheRobesRegenerationFillsItsFaceInTheBar) {
    // The robe is a mage's card.
    m_Game->RemoveObject(m_Hero.Get());
    m_Hero = new KryCharacter("mage", 2);
    m_Game->InsertObject(m_Hero.Get());
    m_Game->m_CurrentCharacter = m_Hero.Get();
    auto* robe = dynamic_cast<KryMagicRobeCard*>(Card(43, 2));
    ASSERT_TRUE(robe);
    m_Hero->SetCardSlots(4);
    m_Hero->SetCardSlot(0, robe, nullptr, 1.0f, true, true);
    ASSERT_EQ(robe->m_Slot, 0);
    const f32 x = 600, y = 500;
    Vek::RefPtr<KryCardWidget> w(new KryCardWidget("bar", x, y));
    w->SetLocation(KryCardWidget::kLocationBar);
    w->SetCard(robe);
    auto face = [&](f32 fraction) {
        robe->m_RechargeTimer = fraction;
        for (int i = 0; i < 20; ++i) w->UpdateAt(0.05f, 0, 0, 0);
        return Face(w.Get());
    };
    const std::vector<u32> idle = face(0), growing = face(0.5f);
    Keep(idle, "robe_idle");
    Keep(growing, "robe_growing");
    // Pixels (two units each way) that differ between the two faces.
    auto changed = [&](f32 y0, f32 y1) {
        int n = 0;
        for (f32 py = y0; py < y1; py += 2)
            for (f32 px = x - 30; px < x + 30; px += 2) n += At(idle, px, py) != At(growing, px, py);
        return n;
    };
    EXPECT_GT(changed(y + 10, y + 40), 250) << "the lower half is filled";
    EXPECT_EQ(changed(y - 40, y - 10), 0) << "the upper half shows the face";
}

TEST_F(CardWidgetOnGl, EachKindAndLevelShowsItsFramePipsTitleAndNumber) {
    struct Case {
        u32 m_Id;
        KryCardKind m_Kind;
        bool (*m_Frame)(u32);
        const char* m_Name;
    } cases[] = {{2, kKryArtifactCard, Greenish, "artifact"},
                 {0, kKryItemCard, Goldish, "item"},
                 {22, kKrySpellCard, Blueish, "spell"}};
    const f32 x = 600, y = 500;
    for (const Case& c : cases)
        for (u8 level = 1; level <= 3; ++level) {
            KryCard* card = Card(c.m_Id, level);
            ASSERT_TRUE(card) << c.m_Name;
            ASSERT_EQ(card->GetCardKind(), c.m_Kind) << c.m_Name;
            Vek::RefPtr<KryCardWidget> w(new KryCardWidget("face", x, y));
            w->SetLocation(KryCardWidget::kLocationStatic);
            w->SetCard(card);
            w->UpdateAt(0.01f, 0, 0, 0);
            const std::vector<u32> px = Face(w.Get());
            Keep(px, (std::string("face_") + c.m_Name + "_" + std::to_string(level)).c_str());
            const std::string what = std::string(c.m_Name) + " level " + std::to_string(level);
            // The frame's border in the kind's colour, down the card's left edge.
            EXPECT_GT(Count(px, x - 42, y - 50, x - 38, y + 50, c.m_Frame), 20) << what;
            // One filled pip per level, the others dark.
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(Bright(At(px, x - 34, y + 20 - 18.0f * f32(j))), j < level) << what << " pip " << j;
            // The title in the game's font along the top, the number in the corner.
            EXPECT_GT(Count(px, x - 36, y - 56, x + 36, y - 38, Bright), 8) << what << " title";
            EXPECT_GT(Count(px, x + 4, y + 38, x + 40, y + 68, Bright), 6) << what << " number";
        }
}

// Every card of the built cards table, made by the class that may hold it,
// shows at each level its picture and its title, and every text its face and
// name read is in the package (a legendary variant's its own); with
// KRY_HUD_SHOTS set the faces are written for a sheet.
TEST_F(CardWidgetOnGl, EveryCardOfTheTableShowsItsPictureAndTitleAtEachLevel) {
    Vek::DataMatrix* table = m_Game->m_CardsTable.Get();
    ASSERT_TRUE(table);
    ASSERT_GT(table->GetRowCount(), 80);
    Vek::RefPtr<Vek::Texture> pictures(
        Vek::TextureManager::Get()->GetResource(VekString("textures\\kry_card_icons.tex"), true));
    ASSERT_TRUE(pictures);
    pictures->Release();
    const Vek::StringTable& texts = Vek::Root::Get()->m_StringTable;
    auto hasText = [&](const std::string& key) { return !key.empty() && texts.HasString(key); };
    auto picture = [](u32 c) { return !Dark(c); };
    const s32 klasa = table->GetCol("Klasa");
    const f32 x = 600, y = 500;
    u32 legendary = 0;
    for (s32 row = 1; row < table->GetRowCount(); ++row) {
        const u32 id = u32(row - 1);
        const std::string what = "card " + std::to_string(id);
        m_Hero->m_Class = u8(std::max(0, table->GetInt(row, klasa) - 1));
        const Vek::SpriteEntry* sprite = pictures->GetSprite(id + 1);
        ASSERT_TRUE(sprite && sprite->Width() > 0) << what;
        for (const char* part : {"short", "name", "full", "ttip_desc_core"})
            EXPECT_TRUE(hasText("crd_" + std::to_string(id) + "_" + part)) << what << " " << part;
        for (u8 level = 1; level <= 3; ++level) {
            KryCard* card = Card(id, level);
            ASSERT_TRUE(card) << what;
            // A card holds no legendary variant until one is drawn: one of each legend of its row.
            for (int n = 0; level == 1 && n < 8 && card->CreateRandomVariant(2, 0); ++n) ++legendary;
            for (u32 v = 0; v < card->GetVariantCount(); ++v) {
                const KryCardVariant* variant = card->VariantAt(v);
                if (!variant || variant->GetRarity() != 2) continue;
                EXPECT_TRUE(hasText(variant->GetLegendTextKey(0).c_str())) << what << " legend " << v;
                EXPECT_TRUE(hasText(variant->GetLegendTextKey(1).c_str())) << what << " legend " << v;
            }
            Vek::RefPtr<KryCardWidget> w(new KryCardWidget("face", x, y));
            w->SetLocation(KryCardWidget::kLocationStatic);
            w->SetCard(card);
            w->UpdateAt(0.01f, 0, 0, 0);
            const std::vector<u32> px = Face(w.Get());
            Keep(px, ("card_" + std::to_string(id) + "_" + std::to_string(level)).c_str());
            EXPECT_GT(Count(px, x - 24, y - 32, x + 24, y + 14, picture), 60) << what << " level " << int(level);
            EXPECT_GT(Count(px, x - 36, y - 56, x + 36, y - 38, Bright), 8) << what << " level " << int(level);
        }
    }
    EXPECT_GT(legendary, 60u) << "legendary variants whose texts were asked for";
}

// With the German package over the English one, as the game mounts them,
// every card's face reads its German texts: all four of each card are there,
// and a face whose German title differs from its English one shows other
// pixels along the title; with KRY_HUD_SHOTS the German faces are written.
TEST_F(CardWidgetOnGl, EveryCardShowsItsGermanTitleOverTheEnglishPackage) {
    Vek::DataMatrix* table = m_Game->m_CardsTable.Get();
    ASSERT_TRUE(table);
    Vek::StringTable& texts = Vek::Root::Get()->m_StringTable;
    const s32 klasa = table->GetCol("Klasa");
    const f32 x = 600, y = 500;
    auto face = [&](u32 id) {
        m_Hero->m_Class = u8(std::max(0, table->GetInt(s32(id) + 1, klasa) - 1));
        KryCard* card = Card(id, 1);
        Vek::RefPtr<KryCardWidget> w(new KryCardWidget("face", x, y));
        w->SetLocation(KryCardWidget::kLocationStatic);
        w->SetCard(card);
        w->UpdateAt(0.01f, 0, 0, 0);
        return Face(w.Get());
    };
    const u32 count = u32(table->GetRowCount() - 1);
    std::vector<VekString> titles;
    std::vector<std::vector<u32>> faces;
    for (u32 id = 0; id < count; ++id) {
        titles.push_back(texts.GetString("crd_" + std::to_string(id) + "_short"));
        faces.push_back(face(id));
    }
    auto* german = new Vek::PacPackage(std::string(VEK_PROGRAM_FOLDER) + "/kry_lang_de_demo.pac");
    Vek::Root::Get()->InsertObject(german, Vek::kRootPackages, 0);
    m_Packages.push_back(german);
    ASSERT_GT(Vek::Root::Get()->LoadStringTable("kry_demo_cards.utf8"), 0);
    u32 translated = 0;
    for (u32 id = 0; id < count; ++id) {
        const std::string what = "card " + std::to_string(id);
        for (const char* part : {"short", "name", "full", "ttip_desc_core"})
            EXPECT_TRUE(texts.HasString("crd_" + std::to_string(id) + "_" + part)) << what << " " << part;
        const std::vector<u32> px = face(id);
        Keep(px, ("card_de_" + std::to_string(id) + "_1").c_str());
        EXPECT_GT(Count(px, x - 36, y - 56, x + 36, y - 38, Bright), 8) << what;
        if (texts.GetString("crd_" + std::to_string(id) + "_short") == titles[id]) continue;
        ++translated;
        int changed = 0;
        for (f32 j = y - 56; j < y - 38; j += 2)
            for (f32 i = x - 40; i < x + 40; i += 2) changed += At(px, i, j) != At(faces[id], i, j);
        EXPECT_GT(changed, 10) << what << " shows its English title";
    }
    EXPECT_GT(translated, 60u);
}

// Over the English package the German one gives every magic and legendary
// word: the name of a card of each gender (and one named in the plural)
// with each magic property, and the title, full name and description of
// every legend a card carries, read otherwise than in English; a German
// name with a magic word before it keeps the card's German name after it.
TEST_F(CardWidgetOnGl, EveryMagicAndLegendaryWordReadsInGerman) {
    Vek::DataMatrix* table = m_Game->m_CardsTable.Get();
    ASSERT_TRUE(table);
    Vek::StringTable& texts = Vek::Root::Get()->m_StringTable;
    const s32 klasa = table->GetCol("Klasa");
    const u32 count = u32(table->GetRowCount() - 1);
    // Heal (f), Health Potion (m), Hourglass (n), Gauntlets (plural).
    const u32 named[] = {9, 0, 37, 12};
    auto magicNames = [&] {
        std::vector<std::string> names;
        for (u32 id : named)
            for (s32 kind = 0; *KryCardMagicParam::GetTooltipKey(kind); ++kind) {
                m_Hero->m_Class = u8(std::max(0, table->GetInt(s32(id) + 1, klasa) - 1));
                KryCard* card = Card(id, 1);
                Vek::RefPtr<KryCardVariant> v(new KryCardVariant("Variant"));
                v->m_Rarity = 1;
                v->InsertObject(new KryCardMagicParam("Param", kind), VEK_GROUP_DEFAULT, 1);
                names.push_back(v->GetFullName(card).c_str());
            }
        return names;
    };
    auto legendTexts = [&] {
        std::map<std::string, std::string> found;
        for (u32 id = 0; id < count; ++id) {
            m_Hero->m_Class = u8(std::max(0, table->GetInt(s32(id) + 1, klasa) - 1));
            KryCard* card = Card(id, 1);
            // One legendary variant of each legend the card's row names.
            for (int n = 0; card && n < 8 && card->CreateRandomVariant(2, 0); ++n) {}
            for (u32 v = 0; card && v < card->GetVariantCount(); ++v) {
                const KryCardVariant* variant = card->VariantAt(v);
                if (!variant || variant->GetRarity() != 2) continue;
                for (s32 mode = 0; mode < 3; ++mode) {
                    const std::string key = variant->GetLegendTextKey(mode).c_str();
                    found[key] = texts.GetString(key).c_str();
                }
            }
        }
        return found;
    };
    const std::vector<std::string> english = magicNames();
    const std::map<std::string, std::string> englishLegends = legendTexts();
    ASSERT_GT(englishLegends.size(), 150u);
    auto* german = new Vek::PacPackage(std::string(VEK_PROGRAM_FOLDER) + "/kry_lang_de_demo.pac");
    Vek::Root::Get()->InsertObject(german, Vek::kRootPackages, 0);
    m_Packages.push_back(german);
    ASSERT_GT(Vek::Root::Get()->LoadStringTable("kry_demo_cards.utf8"), 0);
    const std::vector<std::string> names = magicNames();
    ASSERT_EQ(names.size(), english.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const u32 id = named[i / (names.size() / std::size(named))];
        EXPECT_NE(names[i], english[i]) << "card " << id << ": " << names[i];
        EXPECT_NE(names[i].find(texts.GetString("crd_" + std::to_string(id) + "_full").c_str()), std::string::npos)
            << names[i];
    }
    // The endings follow the card: "Flinke Heilung", "Flinker Heiltrank",
    // "Flinkes Stundenglas", "Flinke Panzerhandschuhe".
    const size_t perCard = names.size() / std::size(named);
    EXPECT_EQ(names[0].substr(0, names[0].find(' ')), names[3 * perCard].substr(0, names[3 * perCard].find(' ')));
    EXPECT_NE(names[0].substr(0, names[0].find(' ')), names[perCard].substr(0, names[perCard].find(' ')));
    EXPECT_NE(names[perCard].substr(0, names[perCard].find(' ')), names[2 * perCard].substr(0, names[2 * perCard].find(' ')));
    for (const auto& [key, text] : legendTexts()) {
        ASSERT_TRUE(englishLegends.count(key)) << key;
        EXPECT_NE(text, englishLegends.at(key)) << key << " reads in English";
    }
}

TEST_F(CardWidgetOnGl, ACounterShowsItsBackOrStackAndARuneItsFace) {
    const f32 x = 600, y = 500;
    Vek::RefPtr<KryCardWidget> counter(new KryCardWidget("counter", x, y));
    counter->SetLocation(KryCardWidget::kLocationPane);
    counter->SetType(KryCardWidget::kTypeCounter);
    counter->UpdateAt(0.01f, 0, 0, 0);
    std::vector<u32> px = Face(counter.Get());
    Keep(px, "counter_empty");
    // No count: the plain back with its gold frame and no number.
    EXPECT_GT(Count(px, x - 42, y - 50, x - 36, y + 50, Goldish), 20);
    EXPECT_EQ(Count(px, x + 4, y + 38, x + 40, y + 68, Bright), 0);
    m_Hero->m_UnidentifiedCounts[0] = 3;
    counter->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(counter->m_Number, 3);
    px = Face(counter.Get());
    Keep(px, "counter_three");
    EXPECT_GT(Count(px, x + 4, y + 38, x + 40, y + 68, Bright), 6) << "the count";

    Vek::RefPtr<KryCardWidget> rune(new KryCardWidget("rune", x, y));
    rune->SetLocation(KryCardWidget::kLocationStatic);
    rune->SetType(KryCardWidget::kTypeRune);
    rune->m_RuneKind = 0;
    px = Face(rune.Get());
    Keep(px, "rune_sun");
    // The sun rune's pale back and its golden sign.
    EXPECT_GT(Count(px, x - 30, y - 40, x + 30, y + 40, [](u32 c) { return Red(c) > 200 && Green(c) > 190; }), 300);
}

TEST_F(CardWidgetOnGl, ATurnedCardShowsItsBackAndATurnOfOneIsEdgeOn) {
    const f32 x = 600, y = 500;
    Vek::RefPtr<KryCardWidget> w(new KryCardWidget("face", x, y));
    w->SetLocation(KryCardWidget::kLocationStatic);
    w->SetCard(Card(0, 1));
    w->m_TurnFactor = 2.0f;
    std::vector<u32> px = Face(w.Get());
    EXPECT_EQ(Count(px, x - 30, y - 40, x + 30, y + 20, Reddish), 0) << "no potion picture on the back";
    EXPECT_GT(Count(px, x - 42, y - 50, x + 42, y + 50, Goldish), 40);
    w->m_TurnFactor = 1.0f;
    px = Face(w.Get());
    EXPECT_LT(Count(px, x - 60, y - 60, x + 60, y + 60, [](u32 c) { return !Dark(c); }), 10);
}

TEST_F(CardWidgetOnGl, ADragMovesACardToAnotherSlotAndTheBarDrawsIt) {
    MakeBar();
    KryCard* potion = Card(0, 1);
    KryCard* boots = Card(2, 1);
    m_Hero->SetCardSlot(0, potion, nullptr, 0, true, false);
    m_Hero->SetCardSlot(1, boots, nullptr, 0, true, false);
    for (int i = 0; i < 20; ++i) Frame();
    KryCardWidget* from = m_Bar->GetSlot(0);
    KryCardWidget* to = m_Bar->GetSlot(1);
    ASSERT_EQ(from->GetCard(), potion);
    // Pick the potion up (it stands 25 units higher, being usable) ...
    Cursor(from->m_Position.m_X, from->m_Position.m_Y - 25);
    Frame();
    Vek::Root::Get()->m_Input.PressKey(Vek::VK_LBUTTON);
    Frame();
    ASSERT_EQ(m_Layer->m_DraggedCard.Get(), from);
    // ... carry it over the boots, where the dragged card follows the cursor.
    Cursor(to->m_Position.m_X, to->m_Position.m_Y);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NEAR(from->m_DragPos.m_X, to->m_Position.m_X, 4.0f);
    const std::vector<u32> px = Draw([&] {
        m_Bar->Render(0);
        m_Layer->Render(0);
    });
    Keep(px, "bar_dragging");
    // ... and let go: the two swap their slots.
    Vek::Root::Get()->m_Input.ReleaseKey(Vek::VK_LBUTTON);
    Frame();
    EXPECT_EQ(m_Hero->m_CardSlots[0].Get(), boots);
    EXPECT_EQ(m_Hero->m_CardSlots[1].Get(), potion);
    EXPECT_EQ(m_Layer->m_DraggedCard.Get(), nullptr);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(m_Bar->GetSlot(0)->GetCard(), boots);
    EXPECT_EQ(m_Bar->GetSlot(1)->GetCard(), potion);
}

TEST_F(CardWidgetOnGl, TheSlotKeyAndThePadButtonUseTheCard) {
    MakeBar();
    m_Hero->m_HitPoints = 40;
    KryCard* potion = Card(0, 1);
    m_Hero->SetCardSlot(2, potion, nullptr, 0, true, false);
    for (int i = 0; i < 20; ++i) Frame();
    auto* usable = Vek::VekCast<KryUsableCard>(potion);
    ASSERT_TRUE(usable);
    ASSERT_FALSE(usable->IsRecharging());
    ASSERT_TRUE(m_Bar->GetSlot(2)->CanUseNow(usable));
    // Slot 2's key is action 13, the "3" key; one press uses the card once,
    // also while the cursor rests on another slot of the bar.
    Cursor(m_Bar->GetSlot(1)->m_Position.m_X, m_Bar->GetSlot(1)->m_Position.m_Y);
    Frame();
    Vek::Root::Get()->m_Input.PressKey('3');
    Frame();
    EXPECT_TRUE(usable->IsRecharging());
    EXPECT_GT(m_Hero->m_HitPoints, 40);
    Vek::Root::Get()->m_Input.ReleaseKey('3');
    Frame();

    // The pad's button 0 on the pad's selected slot (the cursor off the bar).
    Cursor(100, 100);
    KryCard* mana = Card(1, 1);
    m_Hero->m_Mana = 5;
    m_Hero->SetCardSlot(3, mana, nullptr, 0, true, false);
    for (int i = 0; i < 10; ++i) Frame();
    Vek::RefPtr<Vek::VekController> pad(new Vek::VekController());
    Vek::InputState& in = Vek::Root::Get()->m_Input;
    in.m_ActiveController = pad.Get();
    in.m_PadInput = 1;
    KryPadSelectedSlot() = 3;
    pad->m_Buttons[Vek::kPadX] = Vek::kKeyDown | Vek::kKeyPressed;
    Frame();
    in.m_ActiveController = nullptr;
    in.m_PadInput = 0;
    EXPECT_TRUE(Vek::VekCast<KryUsableCard>(mana)->IsRecharging());
    EXPECT_GT(m_Hero->m_Mana, 5);
}

TEST_F(CardWidgetOnGl, LocationsSetTheirMasksAndANewWidgetStartsInTheBar) {
    Vek::RefPtr<KryCardWidget> w(new KryCardWidget("w", 10, 20));
    EXPECT_EQ(w->m_Location, KryCardWidget::kLocationBar);
    EXPECT_EQ(w->m_Type, KryCardWidget::kTypeCard);
    EXPECT_EQ(w->m_Slot, 0);
    EXPECT_EQ(w->m_Rune, 255);
    EXPECT_EQ(w->m_BarSlot, -1);
    EXPECT_EQ(w->m_ScaleMod, 1.0f);
    EXPECT_EQ(w->m_TitleRevealed, 1.0f);
    struct Case {
        u8 m_Location;
        u32 m_Mask;
    } cases[] = {{0, 0x1E27DF}, {1, 0x24DB}, {3, 0x29D}, {4, 0x100A1C}, {9, 0x100A1C}, {12, 0x100228}, {17, 0xA1C}};
    for (const Case& c : cases) {
        w->SetLocation(c.m_Location);
        EXPECT_EQ(w->m_Flags, c.m_Mask) << int(c.m_Location);
    }
    w->SetSize(100, 150);
    const Vek::TextRect r = w->GetRect(0, 0, 0);
    EXPECT_EQ(r.m_Left, -40);
    EXPECT_EQ(r.m_Top, -55);
    EXPECT_EQ(r.m_Right, 60);
    EXPECT_EQ(r.m_Bottom, 95);
    EXPECT_EQ(KryCardWidget::SlotAction(8), 19u);
    EXPECT_EQ(KryCardWidget::SlotAction(9), 20u);
    // The marks are fixed by the card id.
    EXPECT_EQ(KryCardWidget::CardMarks(7), KryCardWidget::CardMarks(7));
    w->SetCard(Card(0, 1));
    EXPECT_EQ(w->m_CardMarks, KryCardWidget::CardMarks(0));
    // A flight eases out along its curve: three quarters of the way at half time.
    w->m_FlyFrom = {0, 0};
    w->m_FlyControl = {50, 0};
    w->m_FlyTo = {100, 0};
    EXPECT_FLOAT_EQ(w->FlightPoint(0).m_X, 0);
    EXPECT_FLOAT_EQ(w->FlightPoint(1).m_X, 100);
    EXPECT_FLOAT_EQ(w->FlightPoint(0.5f).m_X, 75);
}

TEST_F(CardWidgetOnGl, ATiltedCardIsNotUsedByItsKeyAndAWebEndsWithItsTime) {
    MakeBar();
    m_Hero->m_HitPoints = 40;
    KryCard* potion = Card(0, 1);
    m_Hero->SetCardSlot(0, potion, nullptr, 0, true, false);
    for (int i = 0; i < 10; ++i) Frame();
    KryCardWidget* w = m_Bar->GetSlot(0);
    w->TiltCard();
    EXPECT_TRUE(w->IsTilted());
    const f32 angle = w->m_TiltAngle;
    EXPECT_GE(std::abs(angle), 0.1f);
    EXPECT_LT(std::abs(angle), 0.2f);
    w->TiltCard();
    EXPECT_EQ(w->m_TiltAngle, angle) << "tilting a tilted slot does nothing";
    Vek::Root::Get()->m_Input.PressKey('1');
    Frame();
    Vek::Root::Get()->m_Input.ReleaseKey('1');
    Frame();
    EXPECT_FALSE(Vek::VekCast<KryUsableCard>(potion)->IsRecharging()) << "the key does not use a tilted card";
    EXPECT_EQ(w->m_TiltAngle, -angle) << "it swings the other way instead";
    m_Hero->SetSlotCooling(0, false);
    Frame();
    // A web laid on the slot runs out with its time, and the card is free again.
    m_Hero->m_SlotCooldowns[0] = 1.0f;
    Frame(0.5f);
    EXPECT_TRUE(w->IsWebbed());
    EXPECT_GT(w->m_WebAmount, 0.4f);
    Frame(0.6f);
    EXPECT_FALSE(w->IsWebbed());
    EXPECT_FALSE(potion->IsDisabled());
}

// A card a boss blocks gets its mark in the bar: the padlock shows at full
// strength once the mark has risen, the mark's clock cycles through [1, 2)
// at half rate after its first second, and freeing the card flashes it.
TEST_F(CardWidgetOnGl, ABossBlockedBarCardShowsItsPadlockAndFlashesWhenFreed) {
    MakeBar();
    KryCard* potion = Card(0, 1);
    m_Hero->SetCardSlot(0, potion, nullptr, 0, true, false);
    for (int i = 0; i < 10; ++i) Frame();
    KryCardWidget* w = m_Bar->GetSlot(0);
    const std::vector<u32> free = Face(w);
    potion->m_BossBlocked = true;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(w->m_MarkGlow, 1.0f);
    EXPECT_NEAR(w->m_BossBlockClock, 1.0f, 1e-4f);
    const std::vector<u32> blocked = Face(w);
    int lock = 0;
    for (size_t i = 0; i < blocked.size(); ++i) lock += Bright(blocked[i]) && !Bright(free[i]);
    EXPECT_GT(lock, 100) << "the padlock stands over the darkened card";
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(w->m_BossBlockClock, 1.5f, 1e-3f) << "three seconds on, half rate, wrapped below 2";
    potion->m_BossBlocked = false;
    Frame();
    EXPECT_GT(w->m_FlashTime, 0.0f) << "freeing the card flashes it";
    EXPECT_NEAR(w->m_MarkGlow, 0.8f, 1e-4f);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(w->m_MarkGlow, 0.0f);
}

// A ring the insane difficulty holds back while the hero has no target
// flashes in the bar: the flash rises to full in a quarter second and falls
// as fast once the card is free.
TEST_F(CardWidgetOnGl, ABarCardHeldBackByItsContextFlashesInAQuarterSecond) {
    MakeBar();
    KryCard* ring = Card(6, 1);
    ASSERT_NE(ring, nullptr);
    m_Hero->SetCardSlot(0, ring, nullptr, 0, true, false);
    for (int i = 0; i < 10; ++i) Frame();
    KryCardWidget* w = m_Bar->GetSlot(0);
    ASSERT_FALSE(ring->IsDisabledByContext());
    EXPECT_EQ(w->m_BarFlash, 0.0f);
    m_Hero->m_Difficulty = 2;
    ASSERT_TRUE(ring->IsDisabledByContext());
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_NEAR(w->m_BarFlash, 0.6f, 1e-4f);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(w->m_BarFlash, 1.0f);
    m_Hero->m_Difficulty = 0;
    Frame();
    Frame();
    EXPECT_NEAR(w->m_BarFlash, 0.6f, 1e-4f);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_NEAR(w->m_BarFlash, 0.0f, 1e-4f);
}

// A spider web reaches the bar through the HUD's hook: the slot's widget
// starts its web, and a second web on a webbed slot changes nothing.
TEST_F(CardWidgetOnGl, AWebThroughTheGameHookWebsTheSlotsWidgetOnce) {
    MakeBar();
    KryCard* potion = Card(0, 1);
    m_Hero->SetCardSlot(0, potion, nullptr, 0, true, false);
    for (int i = 0; i < 10; ++i) Frame();
    auto web = KryGetGameHooks().m_WebCardSlot;
    ASSERT_TRUE(web) << "the HUD fills the hook";
    KryCardWidget* w = m_Bar->GetSlot(0);
    web(0);
    EXPECT_TRUE(w->IsWebbed());
    EXPECT_EQ(w->m_WebAmount, 1.0f);
    const f32 time = m_Hero->m_SlotCooldowns[0];
    EXPECT_GT(time, 0.0f);
    Frame(0.5f);
    web(0);
    EXPECT_FLOAT_EQ(m_Hero->m_SlotCooldowns[0], time - 0.5f) << "a webbed slot is not webbed again";
    web(5);
    EXPECT_EQ(m_Hero->m_SlotCooldowns[5], 0.0f) << "an empty slot takes no web";
}

// A card that acts flashes its bar widget through either hook: the hero's
// (its damage code) and the level's (swings, drop holders, fountains).
TEST_F(CardWidgetOnGl, ACardThatActsPulsesItsWidgetThroughEitherHook) {
    MakeBar();
    KryCard* potion = Card(0, 1);
    m_Hero->SetCardSlot(0, potion, nullptr, 0, true, false);
    for (int i = 0; i < 10; ++i) Frame();
    KryCardWidget* w = m_Bar->GetSlot(0);
    ASSERT_TRUE(w);
    for (auto flash : {KryGetPlayerHooks().m_FlashCard, KryGetGameHooks().m_FlashCard}) {
        ASSERT_TRUE(flash) << "the HUD fills the hook";
        w->ResetTriggered();
        flash(0);
        EXPECT_GT(w->m_PulseTime, 0.0f);
        w->ResetTriggered();
        flash(5);
        EXPECT_EQ(w->m_PulseTime, 0.0f) << "a card not in the bar flashes nothing";
    }
}

// A card's trigger effect stops through either hook the HUD fills: the
// level objects' and the monsters' (the same routine).
TEST_F(CardWidgetOnGl, ACardsTriggerEffectStopsThroughEitherHook) {
    MakeBar();
    KryCard* potion = Card(0, 1);
    m_Hero->SetCardSlot(0, potion, nullptr, 0, true, false);
    for (int i = 0; i < 10; ++i) Frame();
    KryCardWidget* w = m_Bar->GetSlot(0);
    ASSERT_TRUE(w && w->m_TriggerFx);
    for (auto stop : {KryGetGameHooks().m_StopCardFlash, KryGetMonsterHooks().m_StopTriggeredEffect}) {
        ASSERT_TRUE(stop) << "the HUD fills the hook";
        w->PlayTriggerEffect();
        ASSERT_FALSE(w->m_TriggerFx->IsFinished());
        stop(5);
        EXPECT_FALSE(w->m_TriggerFx->IsFinished()) << "a card not in the bar stops nothing";
        stop(0);
        EXPECT_TRUE(w->m_TriggerFx->IsFinished());
    }
}

// A stolen card taken back returns to its side of the bar: items from the
// left, artifacts from the right, past the slots that are taken.
TEST_F(CardWidgetOnGl, AStolenCardTakenBackGoesToItsSideOfTheBar) {
    KryInstallCards();
    MakeBar();
    KryCard* potion = Card(0, 1);
    KryCard* boots = Card(2, 1);
    KryCard* antidote = Card(5, 1);
    ASSERT_TRUE(potion && boots && antidote);
    m_Hero->SetCardSlot(0, potion, nullptr, 0, true, false);
    for (int i = 0; i < 10; ++i) Frame();
    for (KryCard* card : {boots, antidote}) {
        card->SetStolen(true);
        Vek::RefPtr<KryStolenCardObj> stolen(new KryStolenCardObj());
        stolen->m_CardId = u16(card->GetCardId());
        stolen->Collect(nullptr);
        EXPECT_FALSE(card->IsStolen());
    }
    EXPECT_EQ(m_Hero->m_CardSlots[3].Get(), boots);
    EXPECT_EQ(m_Hero->m_CardSlots[1].Get(), antidote);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(m_Bar->GetSlot(3)->GetCard(), boots);
    EXPECT_EQ(m_Bar->GetSlot(1)->GetCard(), antidote);
}

// The key cap under a bar card has its own hint, and the card is not hovered there.
TEST_F(CardWidgetOnGl, TheKeyCapUnderABarCardShowsTheUseHint) {
    Vek::TooltipSystem tooltips;
    MakeBar();
    KryCard* potion = Card(0, 1);
    m_Hero->SetCardSlot(0, potion, nullptr, 0, true, false);
    for (int i = 0; i < 10; ++i) Frame();
    KryCardWidget* w = m_Bar->GetSlot(0);
    Cursor(w->m_ScreenPos.m_X, w->m_ScreenPos.m_Y + w->m_Size.m_Y / 2 - 5);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(w->m_Hovered);
    ASSERT_TRUE(tooltips.m_Content);
    ASSERT_EQ(tooltips.m_Content->m_Lines.size(), 1u);
    auto* line = dynamic_cast<Vek::ToolTipText*>(tooltips.m_Content->m_Lines[0]);
    ASSERT_TRUE(line);
    EXPECT_STREQ(line->m_Text.c_str(), Vek::Root::Get()->GetString(VekString("crd_use_ico_ttip")).c_str());
    // On the card itself it is hovered and its own tooltip follows.
    Cursor(w->m_ScreenPos.m_X, w->m_ScreenPos.m_Y);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_TRUE(w->m_Hovered);
    EXPECT_GT(tooltips.m_Content->m_Lines.size(), 1u);
}

// The card screens' places. Each step updates the given widgets before the
// bar and the layer, as the screens' windows do.
// In the new-card window a name too long for one line pushes the description
// and the tags down, so that neither overlaps it; a short name moves nothing.
TEST_F(CardWidgetOnGl, ANewCardsTwoLineNameStandsAboveItsDescription) {
    KryCard* card = dynamic_cast<KryCard*>(m_Hero->GetCardById(0) ? m_Hero->GetCardById(0) : m_Hero->CreateCard(0));
    ASSERT_TRUE(card);
    auto find = [](Vek::GUIWidget* in, const char* name) {
        std::function<Vek::GUIWidget*(Vek::GUIWidget*)> deep = [&](Vek::GUIWidget* w) -> Vek::GUIWidget* {
            for (Vek::GUIWidget* child : w->m_Widgets.Members()) {
                if (child->GetName() == name) return child;
                if (Vek::GUIWidget* below = deep(child)) return below;
            }
            return nullptr;
        };
        return deep(in);
    };
    for (const char* title : {"Short", "Thorned Glacial Mana Shield of the Long Winter"}) {
        SCOPED_TRACE(title);
        Vek::RefPtr<Vek::VectorFile> strings(new Vek::VectorFile);
        const std::string line = std::string("crd_0_full = \"") + title + "\"\n";
        strings->m_Data.assign(line.begin(), line.end());
        Vek::Root::Get()->m_StringTable.Load(strings.Get());
        Vek::RefPtr<KryCardWidget> widget(new KryCardWidget("shown", 0, 0));
        widget->SetCard(card);
        Vek::RefPtr<KryGUICardDiscoFrame> frame(new KryGUICardDiscoFrame(VekString("disco")));
        auto* name = Vek::VekCast<Vek::GUITextWidget>(find(frame.Get(), "card_name"));
        auto* desc = Vek::VekCast<Vek::GUITextWidget>(find(frame.Get(), "card_desc"));
        ASSERT_TRUE(name && desc && name->GetFont());
        const f32 boxHeight = name->m_Size.m_Y, descTop = desc->m_Position.m_Y;
        frame->RefreshLabels(widget.Get(), false);
        ASSERT_STREQ(name->GetDisplayLabel().c_str(), title);
        const Vek::TextRect box{0, 0, name->m_Size.m_X, 1000};
        const f32 height = name->GetFont()->GetTextHeightInRect(box, 0, name->m_Flags, title, name->m_LineSpacing);
        const bool twoLines = height > boxHeight;
        EXPECT_EQ(twoLines, std::string(title) != "Short") << height;
        EXPECT_GE(desc->m_Position.m_Y, name->m_Position.m_Y + height) << "the description starts below the name";
        if (!twoLines) EXPECT_EQ(desc->m_Position.m_Y, descTop);
        const f32 descBottom =
            find(frame.Get(), "description")->m_Position.m_Y + desc->m_Position.m_Y + desc->m_Size.m_Y;
        int tags = 0;
        for (Vek::GUIWidget* tag : frame->m_Widgets.Members())
            if (tag->GetName() == "tag" && ++tags)
                EXPECT_GE(tag->m_Position.m_Y, descBottom) << "tags below the description";
        EXPECT_GT(tags, 0);
        frame->Close(false);
    }
    Vek::Root::Get()->LoadStringTable("kry_demo_cards.utf8");
}

class CardScreensOnGl : public CardWidgetOnGl {
protected:
    void TearDown() override {
        KryGetCardScreenHooks() = KryCardScreenHooks();
        CardWidgetOnGl::TearDown();
    }
    void Step(std::initializer_list<Vek::GUIWidget*> widgets, int n = 1) {
        for (int i = 0; i < n; ++i) {
            for (Vek::GUIWidget* w : widgets) w->Update(0.05f);
            if (m_Bar) {
                Frame();
            } else {
                if (m_Layer) m_Layer->Update(0.05f);
                Vek::Root::Get()->m_Input.EndFrame(0.05f, 1920, 1080);
            }
        }
    }
    void Click(std::initializer_list<Vek::GUIWidget*> widgets) {
        Vek::Root::Get()->m_Input.PressKey(Vek::VK_LBUTTON);
        Step(widgets);
        Vek::Root::Get()->m_Input.ReleaseKey(Vek::VK_LBUTTON);
        Step(widgets);
    }
};

bool Lit(u32 c) { return !Dark(c); }

TEST_F(CardScreensOnGl, APaneClipsTheCardsItHoldsAndTheirHitRectangles) {
    const f32 x = 600, y = 500;
    Vek::RefPtr<KryGUICardPane> pane(new KryGUICardPane("pane"));
    Vek::RefPtr<KryCardWidget> w(new KryCardWidget("card", x, y));
    w->SetLocation(KryCardWidget::kLocationPane);
    w->SetCard(Card(2, 1));
    pane->InsertObject(w.Get(), Vek::kGuiWidgets);
    Step({pane.Get()});
    std::vector<u32> px = Draw([&] { pane->Render(0); });
    ASSERT_GT(Count(px, x + 36, y - 50, x + 42, y + 50, Greenish), 20) << "the whole card without a rectangle";
    // The pane shows only the card's left half.
    pane->SetVisibleRect(0, 0, x, 1080);
    px = Draw([&] { pane->Render(0); });
    Keep(px, "pane_clip");
    EXPECT_GT(Count(px, x - 42, y - 50, x - 38, y + 50, Greenish), 20);
    EXPECT_EQ(Count(px, x + 2, y - 70, x + 60, y + 80, Lit), 0);
    Cursor(x + 20, y);
    Step({pane.Get()});
    EXPECT_FALSE(w->m_Hovered) << "the hidden half takes no hover";
    Cursor(x - 20, y);
    Step({pane.Get()});
    EXPECT_TRUE(w->m_Hovered);
}

TEST_F(CardScreensOnGl, TheChargeAndPickerLabelsSayWhatTheCardCostsAndIs) {
    const f32 x = 600, y = 400;
    KryCard* potion = Card(0, 2);
    auto* item = Vek::VekCast<KryItemCard>(potion);
    ASSERT_TRUE(item);
    Vek::RefPtr<KryCardWidget> w(new KryCardWidget("charge", x, y));
    w->SetLocation(KryCardWidget::kLocationCharge);
    w->SetCard(potion);
    Vek::Root* root = Vek::Root::Get();
    const u32 price = item->GetChargeCost(nullptr);
    ASSERT_GT(price, 0u);
    auto priced = [&](const char* key) {
        std::string text = root->GetString(VekString(key)).c_str();
        text.replace(text.find("\\1"), 2, std::to_string(price));
        return text;
    };
    struct Case {
        u8 m_Charges;
        u32 m_Gold;
        std::string m_Label;
        bool m_Unaffordable;
    } cases[] = {{item->GetMaxCharges(nullptr), 5000, root->GetString(VekString("wnd_charge_max")).c_str(), true},
                 {1, price, priced("wnd_charge_card_price"), false},
                 {1, price - 1, priced("wnd_charge_card_price_red"), true}};
    for (const Case& c : cases) {
        item->m_Charges = c.m_Charges;
        m_Hero->m_Gold = c.m_Gold;
        w->UpdateAt(0.05f, 0, 0, 0);
        EXPECT_EQ(std::string(w->ChargeLabelText().c_str()), c.m_Label) << int(c.m_Charges) << " " << c.m_Gold;
        EXPECT_EQ(w->m_Unaffordable, c.m_Unaffordable) << int(c.m_Charges) << " " << c.m_Gold;
    }
    const std::vector<u32> px = Draw([&] { w->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(px, "charge_label");
    EXPECT_GT(Count(px, x - 60, y + 76, x + 60, y + 94, Lit), 10) << "the price under the card";

    Vek::RefPtr<KryCardWidget> pick(new KryCardWidget("pick", x, y));
    pick->SetLocation(KryCardWidget::kLocationVariant);
    pick->SetCard(potion);
    EXPECT_STREQ(pick->RarityLabelText().c_str(), root->GetString(VekString("frm_cardpicker_rarity_0")).c_str());
    KryCardVariant* magic = potion->CreateRandomVariant(1, 1);
    ASSERT_TRUE(magic);
    pick->SetVariant(magic);
    EXPECT_STREQ(pick->RarityLabelText().c_str(), root->GetString(VekString("frm_cardpicker_rarity_1")).c_str());
}

TEST_F(CardScreensOnGl, AScreensCardGoesToItsSideOfTheBarAndComesBack) {
    MakeBar();
    KryCard* potion = Card(0, 1);
    KryCard* boots = Card(2, 1);
    Vek::RefPtr<KryCardWidget> a(new KryCardWidget("potion", 300, 300));
    Vek::RefPtr<KryCardWidget> b(new KryCardWidget("boots", 500, 300));
    for (KryCardWidget* w : {a.Get(), b.Get()}) w->SetLocation(KryCardWidget::kLocationPane);
    a->SetCard(potion);
    b->SetCard(boots);
    // An item takes the first free slot from the left, an artifact from the right.
    for (KryCardWidget* w : {a.Get(), b.Get()}) {
        Cursor(w->m_Position.m_X, w->m_Position.m_Y);
        Step({a.Get(), b.Get()});
        Click({a.Get(), b.Get()});
    }
    EXPECT_EQ(m_Hero->m_CardSlots[0].Get(), potion);
    EXPECT_EQ(m_Hero->m_CardSlots[3].Get(), boots);
    Step({a.Get(), b.Get()}, 20);
    EXPECT_EQ(m_Bar->GetSlot(3)->GetCard(), boots);
    // Clicked again (the window lays its panes out anew), the boots leave the bar.
    b->SetLocation(KryCardWidget::kLocationPane);
    Cursor(b->m_Position.m_X, b->m_Position.m_Y);
    Step({a.Get(), b.Get()});
    Click({a.Get(), b.Get()});
    EXPECT_EQ(m_Hero->m_CardSlots[3].Get(), nullptr);
    EXPECT_LT(boots->m_Slot, 0);
    EXPECT_EQ(m_Bar->GetSlot(3)->GetCard(), nullptr);
    // With the bar full, the card stays and the player is told.
    m_Hero->m_OpenCardSlots = 1;
    ASSERT_EQ(m_Hero->m_CardSlots[0].Get(), potion);
    b->SetLocation(KryCardWidget::kLocationPane);
    m_Layer->m_TimedMessages.clear();
    Step({a.Get(), b.Get()});
    EXPECT_TRUE(b->RunClickRules(m_Hero.Get(), nullptr));
    EXPECT_LT(boots->m_Slot, 0);
    ASSERT_FALSE(m_Layer->m_TimedMessages.empty());
    EXPECT_STREQ(m_Layer->m_TimedMessages.back().m_Text.c_str(),
                 Vek::Root::Get()->GetString(VekString("crd_no_slot")).c_str());
    Step({a.Get(), b.Get()}, 20);
}

// A balloon that brings its own icons (a viewer's effect on a card) rises
// over the card in its colour; a plain hint stays the layer's timed message.
TEST_F(CardScreensOnGl, ABalloonWithIconsRisesOverTheCardInItsColour) {
    MakeBar();
    KryCardWidget* slot = m_Bar->GetSlot(0);
    ASSERT_TRUE(slot);
    Vek::RefPtr<Vek::SpriteInfoArray> icons(new Vek::SpriteInfoArray(new Vek::SpriteInfo[1], 1));
    m_Layer->m_TimedMessages.clear();
    slot->ShowBalloon("-card", false, 0xFFFF2020u, 0, icons.Get());
    EXPECT_TRUE(m_Layer->m_TimedMessages.empty());
    auto* balloon = dynamic_cast<KryGUIBaloonText*>(m_Layer->FindObject(VekString("ballon")));
    ASSERT_TRUE(balloon);
    EXPECT_EQ(balloon->m_Color, Vek::Color(0xFFFF2020u));
    EXPECT_EQ(balloon->GetSpriteInfoArray(), icons.Get());
    EXPECT_STREQ(balloon->GetContent().c_str(), "-card");
    const f32 startY = balloon->m_Position.m_Y;
    Step({}, 10);
    EXPECT_LT(balloon->m_Position.m_Y, startY) << "it rises";
    const std::vector<u32> pixels = Draw([&] { balloon->Render(0.0f); });
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](u32 c) { return Red(c) > 150 && Green(c) < 80; }))
        << "red text drawn";
    Step({}, 35);
    EXPECT_FALSE(m_Layer->FindObject(VekString("ballon"))) << "gone after two seconds";
    slot->ShowBalloon("crd_spiderwebbed", true, 0xFFFFFFFFu, 0);
    EXPECT_FALSE(m_Layer->FindObject(VekString("ballon")));
    EXPECT_EQ(m_Layer->m_TimedMessages.size(), 1u);
}

// A card's new balloon takes the place of the one it opened last; another
// card's balloon stays.
TEST_F(CardScreensOnGl, ANewBalloonReplacesTheOneTheCardOpenedLast) {
    MakeBar();
    KryCardWidget* slot = m_Bar->GetSlot(0);
    KryCardWidget* other = m_Bar->GetSlot(1);
    ASSERT_TRUE(slot && other);
    Vek::RefPtr<Vek::SpriteInfoArray> icons(new Vek::SpriteInfoArray(new Vek::SpriteInfo[1], 1));
    other->ShowBalloon("other", false, 0xFFFFFFFFu, 0, icons.Get());
    Vek::WeakPtr<Vek::Object> kept(m_Layer->FindObject(VekString("ballon")));
    slot->ShowBalloon("first", false, 0xFFFF2020u, 0, icons.Get());
    std::vector<Vek::Object*> objects;
    m_Layer->EnumObjects(KryGUILayer::kGroupObjects, objects);
    Vek::WeakPtr<Vek::Object> first;
    for (Vek::Object* o : objects)
        if (auto* b = dynamic_cast<KryGUIBaloonText*>(o); b && b->GetContent() == VekString("first")) first = b;
    ASSERT_TRUE(first && kept);
    Step({}, 3);
    slot->ShowBalloon("second", false, 0xFFFF2020u, 0, icons.Get());
    EXPECT_FALSE(first) << "the first balloon is gone";
    EXPECT_TRUE(kept) << "another card's balloon stays";
    objects.clear();
    m_Layer->EnumObjects(KryGUILayer::kGroupObjects, objects);
    std::vector<VekString> texts;
    for (Vek::Object* o : objects)
        if (auto* b = dynamic_cast<KryGUIBaloonText*>(o)) texts.push_back(b->GetContent());
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), VekString("second")) != texts.end());
    Step({}, 3);
}

TEST_F(CardScreensOnGl, ARuneGoesIntoASocketOfItsKindAndAnotherKindFliesBack) {
    MakeBar();
    m_Hero->m_UpgradeCounters[2] = 3;
    m_Hero->m_UpgradeCounters[3] = 3;
    auto rune = [&](const char* name, f32 x, u8 location, u8 kind, u8 held) {
        Vek::RefPtr<KryCardWidget> w(new KryCardWidget(name, x, 300));
        w->SetLocation(location);
        w->SetType(KryCardWidget::kTypeRune);
        w->m_RuneKind = kind;
        if (held < 5) w->AssignRune(held, false, false);
        return w;
    };
    Vek::RefPtr<KryCardWidget> life = rune("life", 300, KryCardWidget::kLocationPane, 2, 2);
    Vek::RefPtr<KryCardWidget> death = rune("death", 500, KryCardWidget::kLocationPane, 3, 3);
    Vek::RefPtr<KryCardWidget> socket = rune("socket", 900, KryCardWidget::kLocationFuse, 2, 255);
    const std::initializer_list<Vek::GUIWidget*> all = {life.Get(), death.Get(), socket.Get()};
    auto drop = [&](KryCardWidget* w) {
        Cursor(w->m_Position.m_X, w->m_Position.m_Y);
        Step(all);
        Vek::Root::Get()->m_Input.PressKey(Vek::VK_LBUTTON);
        Step(all);
        ASSERT_EQ(m_Layer->m_DraggedCard.Get(), w);
        Cursor(socket->m_Position.m_X, socket->m_Position.m_Y);
        Step(all, 5);
        Vek::Root::Get()->m_Input.ReleaseKey(Vek::VK_LBUTTON);
        Step(all);
        EXPECT_EQ(m_Layer->m_DraggedCard.Get(), nullptr);
    };
    ASSERT_EQ(m_Hero->m_RunesInUse[2], 1);
    drop(death.Get());
    EXPECT_EQ(socket->m_Rune, 255) << "a death rune does not fit a life socket";
    EXPECT_EQ(death->m_Rune, 3);
    EXPECT_TRUE(death->m_Flying);
    drop(life.Get());
    EXPECT_EQ(socket->m_Rune, 2);
    EXPECT_EQ(life->m_Rune, 255);
    EXPECT_EQ(m_Hero->m_RunesInUse[2], 1) << "the rune moved, it is counted once";
    EXPECT_EQ(m_Hero->m_RunesInUse[3], 1);
}

KryCard* s_PickerCard = nullptr;

TEST_F(CardScreensOnGl, TheButtonUnderACardOpensTheVariantPickerWhichHoldsTheInput) {
    const f32 x = 600, y = 500;
    KryCard* boots = Card(0, 1);
    KryCardVariant* magic = boots->CreateRandomVariant(1, 1);
    ASSERT_TRUE(magic);
    boots->SetVariantState(2, magic);
    s_PickerCard = nullptr;
    KryCardScreenHooks& screens = KryGetCardScreenHooks();
    screens.m_OpenVariantFrame = [](KryCard* card) { s_PickerCard = card; };
    screens.m_VariantFrameOpen = [] { return s_PickerCard != nullptr; };
    Vek::RefPtr<KryCardWidget> w(new KryCardWidget("card", x, y));
    w->SetLocation(KryCardWidget::kLocationPane);
    w->SetCard(boots);
    Vek::RefPtr<KryCardWidget> pick(new KryCardWidget("pick", 300, 300));
    pick->SetLocation(KryCardWidget::kLocationVariant);
    pick->SetCard(boots);
    Cursor(x, y);
    Step({w.Get(), pick.Get()}, 10);
    ASSERT_TRUE(w->CanShowVariantFrame());
    const Vek::TextRect b = w->VariantButtonRect();
    const std::vector<u32> px = Draw([&] { w->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(px, "variant_button");
    EXPECT_GT(Count(px, b.m_Left, b.m_Top, b.m_Right, b.m_Bottom, Lit), 20) << "the button under the card";
    Cursor((b.m_Left + b.m_Right) / 2, (b.m_Top + b.m_Bottom) / 2);
    Step({w.Get(), pick.Get()}, 4);
    EXPECT_FALSE(w->m_Hovered) << "the button, not the card, is under the cursor";
    EXPECT_TRUE(w->CanShowVariantFrame()) << "the card stays lit while the button is";
    Click({w.Get(), pick.Get()});
    EXPECT_EQ(s_PickerCard, boots);
    // The open picker keeps the input from the other cards, not from its own.
    Cursor(x, y);
    Step({w.Get(), pick.Get()});
    EXPECT_FALSE(w->m_Hovered);
    Cursor(300, 300);
    Step({w.Get(), pick.Get()});
    EXPECT_TRUE(pick->m_Hovered);
}

// A card of the collection pressed, then clicked while the bar is full,
// flies back to its place: the layer holds it once while it flies and lets
// it go with the rest of the HUD.
TEST_F(CardScreensOnGl, ACardClickedAgainstAFullBarIsLetGoWithTheHud) {
    MakeBar();
    KryCard* boots = Card(2, 1);
    Vek::RefPtr<KryCardWidget> a(new KryCardWidget("potion", 300, 300));
    Vek::RefPtr<KryCardWidget> b(new KryCardWidget("boots", 500, 300));
    for (KryCardWidget* w : {a.Get(), b.Get()}) w->SetLocation(KryCardWidget::kLocationPane);
    a->SetCard(Card(0, 1));
    b->SetCard(boots);
    // The potion takes the one slot left open.
    Cursor(a->m_Position.m_X, a->m_Position.m_Y);
    Step({a.Get(), b.Get()});
    Click({a.Get(), b.Get()});
    m_Hero->m_OpenCardSlots = 1;
    Cursor(b->m_Position.m_X, b->m_Position.m_Y);
    Step({a.Get(), b.Get()});
    Vek::Root::Get()->m_Input.PressKey(Vek::VK_LBUTTON);
    Step({a.Get(), b.Get()}, 3);
    Vek::Root::Get()->m_Input.ReleaseKey(Vek::VK_LBUTTON);
    Step({a.Get(), b.Get()}, 3);
    Click({a.Get(), b.Get()});
    Step({a.Get(), b.Get()}, 20);
    EXPECT_LT(boots->m_Slot, 0);
    m_Layer = nullptr;
    m_Bar = nullptr;
    EXPECT_EQ(b->GetParentCount(), 0);
    EXPECT_EQ(b->m_RefCount, 1) << "only the test holds the widget";
}

}  // namespace
