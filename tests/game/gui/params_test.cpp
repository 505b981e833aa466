// The look's parameter widgets: the rules of their setters, the mini
// button's size, the frame's background fade and their saved forms.

#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_button.h"
#include "game/gui/look/kry_gui_params.h"
#include "tests/engine/gui/gui_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// Exercises the look's parameter widgets through their setters, a parent button, timed updates and
// their saved records. Sheet registers each made texture with the TextureManager under its name,
// which lets a loaded record find the same texture again by that name. The tests write through
// setters or straight into public fields, then compare the result, a saved and reloaded copy, or
// an object read from hand-built bytes. The last test stands apart from the fixture and checks a
// plain function of a widget's name.
class LookParams : public VekTest::GuiGraphicsTest {
protected:
    // A texture of the given number of sprites (entry 0 included), 40 x 20 each.
    Texture* Sheet(const char* name, u32 sprites) {
        auto* t = new Texture(name);
        EXPECT_TRUE(t->CreateEmpty(512, 512));
        // Counting starts at 1 because entry 0 is part of the requested number: Sheet(name, 30)
        // adds 29 sprites, giving ids 0 to 29.
        for (u32 n = 1; n < sprites; ++n) t->AddSprite(0, 0, 40, 20, 0, 0);
        TextureManager::Get()->InsertObject(t);
        m_Sheets.emplace_back(t);
        return t;
    }
    // Holds a reference to each sheet for the whole test, since the tests go on using the raw
    // pointers that Sheet returns.
    std::vector<RefPtr<Texture>> m_Sheets;
};

TEST_F(LookParams, TheButtonParametersSettersKeepTheirValuesValid) {
    RefPtr<KryGUIButtonParam> p(new KryGUIButtonParam("style"));
    p->SetProgress(-0.5f);
    EXPECT_FLOAT_EQ(p->GetProgress(), 0);
    p->SetProgress(2);
    EXPECT_FLOAT_EQ(p->GetProgress(), 1);
    Texture* thirty = Sheet("textures\\thirty.tex", 30);
    Texture* ten = Sheet("textures\\ten.tex", 10);
    p->SetTexture(thirty);
    // The texture has to be set first, as ids are checked against its sprites. Of thirty sprites
    // 20 is a valid id, while 40 is refused and leaves 20 in place. A negative id is treated
    // differently: it becomes 0 instead of being ignored.
    p->SetSpriteId(20);
    p->SetSpriteId(40);
    EXPECT_EQ(p->GetSpriteId(), 20) << "an id the texture lacks keeps the old one";
    p->SetSpriteId(-3);
    EXPECT_EQ(p->GetSpriteId(), 0);
    p->SetSpriteId(20);
    // The id 20 was valid among thirty sprites but not among ten, so changing the texture has to
    // check the id again.
    p->SetTexture(ten);
    EXPECT_EQ(p->GetSpriteId(), 0) << "a texture with fewer sprites resets the id";
    // Corner bits one by one.
    p->SetCorner<2>(true);
    p->SetCorner<4>(true);
    p->SetCorner<2>(false);
    // The template argument is the bit's value, not its index: setting 2 and 4 gives 6, and
    // clearing 2 leaves 4.
    EXPECT_EQ(p->m_Corners, 4);
}

TEST_F(LookParams, AMiniButtonTakesTheSizeOfItsSprite) {
    Texture* sheet = Sheet("textures\\mini.tex", 5);
    // Type 11 takes the sprite's 40 x 20 times the scale (1.5, 2), which is 60 x 40. Type 2 keeps
    // the button's own 200 x 40. The heights agree, so the width is what tells the two apart.
    for (const auto& [type, size] : {std::pair{11, Point2D_f32(60, 40)}, std::pair{2, Point2D_f32(200, 40)}}) {
        RefPtr<GUIButton> button(new GUIButton("b", 0, 0, 0, 0, 1, true, false, 200, 40));
        auto* p = new KryGUIButtonParam("style");
        // Inserted before the setters run, so that they have a parent button to resize.
        button->InsertObject(p, kGuiWidgets, 1);
        p->m_ButtonType = type;
        p->SetTexture(sheet);
        p->SetSpriteId(3);
        p->SetSpriteScale(Point2D_f32(1.5f, 2));
        EXPECT_EQ(button->GetSize(), size) << "type " << type;
    }
}

TEST_F(LookParams, TheFramesOldBackgroundFadesOutOverASecond) {
    Texture* a = Sheet("textures\\a.tex", 3);
    Texture* b = Sheet("textures\\b.tex", 3);
    RefPtr<KryGUIFrameParam> p(new KryGUIFrameParam("style"));
    p->SetCustomBackground(a, true);
    EXPECT_EQ(p->m_PrevBackground.Get(), nullptr) << "nothing shown before: no fade";
    p->SetCustomBackground(b, true);
    EXPECT_EQ(p->m_PrevBackground.Get(), a);
    EXPECT_FLOAT_EQ(p->m_BackgroundBlend, 1);
    for (int step = 0; step < 9; ++step) p->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_EQ(p->m_PrevBackground.Get(), a) << "still fading after 0.9 s";
    // Brings the total to 1.05 s. Passing the full second by a margin keeps rounding in the 0.1
    // steps from deciding the result, and the blend must stop at 0 instead of going negative.
    p->UpdateAt(0.15f, 0, 0, 0);
    EXPECT_EQ(p->m_PrevBackground.Get(), nullptr);
    EXPECT_FLOAT_EQ(p->m_BackgroundBlend, 0);
}

TEST_F(LookParams, SavedFormsReadBackAndOldVersionsKeepTheirDefaults) {
    Sheet("textures\\saved.tex", 9);
    RefPtr<KryGUIButtonParam> button(new KryGUIButtonParam("style"));
    button->m_ButtonType = 11;
    button->SetTexture(TextureManager::Get()->GetResource("textures\\saved.tex", false));
    button->SetSpriteId(7);
    // The two scales differ on purpose: with equal ones the loss of the vertical scale could not
    // be told from a value that was kept.
    button->SetSpriteScale(Point2D_f32(0.5f, 0.75f));
    button->SetProgress(0.3f);
    button->m_Corners = 9;
    button->m_ForceDrawBelow = true;
    button->m_ActiveCaption = Color(0xFF102030u);
    RefPtr<KryGUIButtonParam> back = VekTest::LoadObject<KryGUIButtonParam>(VekTest::SaveObject(button.Get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_ButtonType, 11);
    EXPECT_EQ(back->GetTexture(), button->GetTexture());
    EXPECT_EQ(back->GetSpriteId(), 7);
    EXPECT_FLOAT_EQ(back->GetSpriteScale().m_X, 0.5f);
    EXPECT_FLOAT_EQ(back->GetSpriteScale().m_Y, 1.0f) << "version 5 stores the horizontal scale only";
    EXPECT_FLOAT_EQ(back->GetProgress(), 0.3f);
    EXPECT_EQ(back->m_Corners, 9);
    EXPECT_TRUE(back->m_ForceDrawBelow);
    EXPECT_EQ(back->m_ActiveCaption.m_Value, 0xFF102030u);

    // Older records: a separator of version 1 keeps its text align and
    // middle decoration, a button of version 4 takes its one scale on both
    // axes, a version the class does not know is refused.
    const std::string widget = VekTest::WidgetBlockV1(0, 0, 10, 10, 0, "style");
    // After the widget block come the version 1, the style 7, the flip flag and one more byte. The
    // text align of 2 is not among them, so it must come from the constructor.
    RefPtr<KryGUISeparatorParam> sep = VekTest::LoadObject<KryGUISeparatorParam>(VekTest::ObjectFile(
        "KryGUISeparatorParam", "style", widget + VekTest::Bytes().U8(1).S32(7).U8(1).U8(0).Data()));
    ASSERT_TRUE(sep);
    EXPECT_EQ(sep->m_Style, 7);
    EXPECT_TRUE(sep->m_Flip);
    EXPECT_EQ(sep->m_TextAlign, 2);
    EXPECT_TRUE(sep->m_MiddleDecoration);
    VekTest::Bytes v4;
    v4.U8(4).S32(11);
    // Nine colours numbered 0 to 8 in their low byte, so that a colour read from the wrong place
    // shows which one it was. The inactive caption is the sixth and must read 0xFF000005.
    for (int i = 0; i < 9; ++i) v4.U32(0xFF000000u + u32(i));
    // These values carry no names, so their order and widths must match what the version 4 reader
    // expects; one byte too many or too few would shift all that follow.
    v4.U8(1).U8(1).U8(1).S32(2).F32(0.5f).U32(0xFFFFFFFFu).Str("textures\\saved.tex").U8(1).U8(0).F32(0.25f).U8(3).U8(1);
    RefPtr<KryGUIButtonParam> old = VekTest::LoadObject<KryGUIButtonParam>(
        VekTest::ObjectFile("KryGUIButtonParam", "style", widget + v4.Data()));
    ASSERT_TRUE(old);
    EXPECT_FLOAT_EQ(old->GetSpriteScale().m_X, 0.5f);
    EXPECT_FLOAT_EQ(old->GetSpriteScale().m_Y, 0.5f);
    EXPECT_FALSE(old->m_SharpRightEnd);
    EXPECT_EQ(old->m_Corners, 3);
    EXPECT_EQ(old->m_InactiveCaption.m_Value, 0xFF000005u);
    // Version 2 is refused as a whole: the load gives null, not an object with a partly read
    // state.
    EXPECT_FALSE(VekTest::LoadObject<KryGUIInnerFrameParam>(VekTest::ObjectFile(
        "KryGUIInnerFrameParam", "style", widget + VekTest::Bytes().U8(2).S32(9).Data())));

    // Every parameter class is made by name, and a frame's record keeps its corners.
    for (const char* name : {"KryGUIButtonParam", "KryGUIFrameParam", "KryGUIInnerFrameParam", "KryGUISeparatorParam",
                             "KryGUISpriteParam", "KryGUIWidgetParam"}) {
        Class* c = Class::FindClass(name);
        ASSERT_TRUE(c) << name;
        RefPtr<RefObj> made(c->CreateObject(VekString("x")));
        EXPECT_TRUE(made) << name;
    }
    RefPtr<KryGUIFrameParam> frame(new KryGUIFrameParam("style"));
    frame->m_FrameStyle = 12;
    frame->m_PaperBorderCorners = 5;
    RefPtr<KryGUIFrameParam> frameBack = VekTest::LoadObject<KryGUIFrameParam>(VekTest::SaveObject(frame.Get()));
    ASSERT_TRUE(frameBack);
    EXPECT_EQ(frameBack->m_FrameStyle, 12);
    EXPECT_EQ(frameBack->m_PaperBorderCorners, 5);
    // This mask was never set here, so it shows that the constructor's 0x0F survives the round
    // trip beside the other corner mask, which holds 5.
    EXPECT_EQ(frameBack->m_DecorationCorners, 0x0F);
}

TEST(LookNameVariation, AWidgetsNameFixesWhereThePaperSits) {
    RefPtr<GUIWidget> a(new GUIWidget("btnOk")), b(new GUIWidget("btnOk")), c(new GUIWidget("btnCancel"));
    const f32 va = KryGetWidgetNameVariation(a.Get());
    EXPECT_GE(va, 0.0f);
    EXPECT_LT(va, 1.0f);
    // Two separate widgets of one name must agree exactly, so the value may depend on the name but
    // not on the object or its address.
    EXPECT_EQ(va, KryGetWidgetNameVariation(b.Get()));
    EXPECT_NE(va, KryGetWidgetNameVariation(c.Get()));
    EXPECT_EQ(KryGetWidgetNameVariation(nullptr), 0.0f);
}

}  // namespace
