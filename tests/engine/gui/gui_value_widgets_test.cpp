// The slider, the progress bar, the sprite widget and the text widget, and
// the records of every widget of these kinds: made by class name, saved,
// loaded and saved again, and their version checks.

#include "engine/core/object/property.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using Strings = std::vector<std::string>;

// Base fixture for the value widgets. A test puts its widget under the event log, moves the cursor
// or a key, and runs Frame; the log updates the widgets below it and keeps the events they send up
// as text in m_Heard.
class ValueWidgetTest : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        VekTest::UseTestDrawer();
        m_Log = new VekTest::EventLog();
        // Parks the cursor away from the widgets, which the tests place between 10 and 160, so
        // nothing is hovered or clicked until a test moves it.
        VekTest::MoveCursor(900, 700);
    }
    // Runs one update of the tree from origin 0, 0, then closes the input frame. Input has to be
    // set before the call; a press and a release set before the same call are both seen by one
    // update.
    void Frame(VekTime dt = 0.016f) {
        m_Log->UpdateAt(dt, 0, 0, 0);
        VekTest::EndFrame();
    }
    RefPtr<VekTest::EventLog> m_Log;
};

// Sets a property from text, the way the editor does. An unknown property name gives false, so a
// misspelt name fails the expectation instead of dereferencing null.
bool SetText(Object* o, const char* property, const char* text) {
    ValueProperty* p = o->GetClass()->FindValueProperty(property);
    return p && p->SetValueString(o, text);
}

// Reads a property as text. The word "missing" stands for an unknown property, so the comparison
// in the test fails with a readable value.
VekString GetText(Object* o, const char* property) {
    ValueProperty* p = o->GetClass()->FindValueProperty(property);
    return p ? p->GetValueString(o) : VekString("missing");
}

TEST_F(ValueWidgetTest, ASliderStepsAlongItsTrack) {
    GUISlider* slider = m_Log->Add(new GUISlider("volume", 10, 10, 0, 150, 15));
    slider->m_Vertical = false;
    slider->SetResolution(11);
    // Length 150, knob 20: 130 px for 10 steps.
    for (u32 v = 0; v <= 10; ++v) {
        slider->SetValue(v);
        // Each step is 130 / 10 = 13 px, so value 10 puts the knob at 130 and its far edge at 150,
        // the end of the track.
        EXPECT_EQ(slider->GetKnobOffset(), f32(13 * v)) << v;
    }
    // The setters keep the value in range, but only as far as they say.
    slider->SetResolution(5);
    // With 5 positions the highest value is 4. Shrinking to 3 positions pulls it down to 2, the
    // last one left. Shrinking to 4 leaves it at 4: a value equal to the new resolution is not
    // pulled down.
    slider->SetValue(4);
    slider->SetResolution(3);
    EXPECT_EQ(slider->GetValue(), 2u);
    slider->SetResolution(5);
    slider->SetValue(4);
    slider->SetResolution(4);
    EXPECT_EQ(slider->GetValue(), 4u);
    slider->SetResolution(10);
    // The property goes through the same limit as the setter: 99 with 10 positions becomes 9.
    EXPECT_TRUE(SetText(slider, "Scroll Pos", "99"));
    EXPECT_EQ(slider->GetValue(), 9u);
    // A resolution of 0 is raised to 1. One position means zero steps, so the knob offset has to
    // be a plain 0 and not a division by the step count.
    slider->SetResolution(0);
    EXPECT_EQ(slider->GetResolution(), 1u);
    EXPECT_EQ(slider->GetKnobOffset(), 0.0f);
}

TEST_F(ValueWidgetTest, AClickIntoTheTrackJumpsAndDrags) {
    GUISlider* slider = m_Log->Add(new GUISlider("volume", 10, 10, 0, 150, 15));
    slider->m_Vertical = false;
    slider->SetResolution(11);
    // The knob is centred under the cursor at 100: t = 90 of the way 10..140.
    VekTest::MoveCursor(100, 15);
    VekTest::Press(VK_LBUTTON);
    Frame();
    EXPECT_TRUE(slider->m_Dragging);
    // The grab offset is half of the 20 px knob. Its left edge would be at 100 - 10 = 90, which is
    // 80 px into the track that starts at 10; 80 / 13 = 6.15 gives position 6.
    EXPECT_EQ(slider->m_GrabOffset, 10);
    EXPECT_EQ(slider->GetValue(), 6u);
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUINotify volume"}));
    // The drag goes on with the cursor far past the end of the track, and the value stops at 10,
    // the last of 11 positions.
    VekTest::MoveCursor(400, 15);
    Frame();
    EXPECT_EQ(slider->GetValue(), 10u);
    VekTest::Release(VK_LBUTTON);
    Frame();
    EXPECT_FALSE(slider->m_Dragging);
    // The jump sent one event. The move and the release together add just one more, so a drag does
    // not notify twice for the same change.
    EXPECT_EQ(m_Log->m_Heard.size(), 2u);

    // Without Allow Jump a click beside the knob does nothing; with one position no drag starts.
    slider->m_AllowJump = false;
    // The knob is at 140..160 after the drag, so 40 lies on the track but beside the knob.
    VekTest::MoveCursor(40, 15);
    VekTest::Press(VK_LBUTTON);
    Frame();
    EXPECT_FALSE(slider->m_Dragging);
    VekTest::Release(VK_LBUTTON);
    Frame();
    // With one position the knob is back at offset 0 and covers 10..30. The press at 15 hits it,
    // so the drag is refused because there is nowhere to move, not because the click missed.
    slider->SetResolution(1);
    VekTest::MoveCursor(15, 15);
    VekTest::Press(VK_LBUTTON);
    Frame();
    EXPECT_FALSE(slider->m_Dragging);
    EXPECT_EQ(m_Log->m_Heard.size(), 2u);
}

// m_Vertical keeps its default here, and the cursor stays parked, so any change of the value comes
// from the stick. The axis across the slider decides whether the push counts as diagonal.
TEST_F(ValueWidgetTest, TheStickMovesASliderUnlessPushedDiagonally) {
    GUISlider* slider = m_Log->Add(new GUISlider("volume", 10, 10, 0, 150, 15));
    slider->SetValue(5);
    RefPtr<VekController> pad(new VekController());
    VekTest::Input().m_ActiveController = pad.Get();
    // Vertical: the stick's Y moves it, 0.5 x 10 positions a second.
    pad->m_LeftStickY = 0.5f;
    pad->m_LeftStickX = 0.3f;
    // With X at 0.3 beside Y at 0.5 the push is taken as diagonal and the value stays at 5.
    Frame(0.2f);
    EXPECT_EQ(slider->GetValue(), 5u);
    pad->m_LeftStickX = 0.1f;
    // With X down to 0.1 the push counts: 0.5 x 10 x 0.2 s = 1 position. A positive Y lowers the
    // value, from 5 to 4, and the stick sends no event.
    Frame(0.2f);
    EXPECT_EQ(slider->GetValue(), 4u);
    EXPECT_TRUE(m_Log->m_Heard.empty());
}

TEST_F(ValueWidgetTest, ProgressStaysWithinItsMaximum) {
    RefPtr<GUIProgressbar> bar(new GUIProgressbar("hp"));
    EXPECT_EQ(bar->GetMaxProgress(), 10u);
    bar->SetProgress(25);
    EXPECT_EQ(bar->GetProgress(), 10u);
    // Lowering the maximum pulls the progress down with it, from 10 to 4.
    bar->SetMaxProgress(4);
    EXPECT_EQ(bar->GetProgress(), 4u);
    // 0 and 1 both end as a maximum of 1, so a maximum set through the setter never reaches zero.
    // The property below obeys the same floor.
    for (u32 m : {0u, 1u}) {
        bar->SetMaxProgress(m);
        EXPECT_EQ(bar->GetMaxProgress(), 1u) << m;
        EXPECT_EQ(bar->GetProgress(), 1u) << m;
    }
    EXPECT_TRUE(SetText(bar.Get(), "Max Progress", "0"));
    EXPECT_EQ(bar->GetMaxProgress(), 1u);
    // A record keeps what it stores, past the setters' limits.
    bar->m_MaxProgress = 0;
    bar->m_Progress = 7;
    RefPtr<GUIProgressbar> loaded = VekTest::LoadObject<GUIProgressbar>(VekTest::SaveObject(bar.Get()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetMaxProgress(), 0u);
    EXPECT_EQ(loaded->GetProgress(), 7u);
}

// Adds a clickable sprite widget at 100, 100. Its texture is made in memory and registered under
// its name, so tests can reach it by pointer or by name.
class SpriteWidgetTest : public ValueWidgetTest {
protected:
    void SetUp() override {
        ValueWidgetTest::SetUp();
        m_Texture = new Texture("ui\\icons.tex");
        SpriteEntry entry;
        entry.m_Width = entry.m_Height = 10;
        entry.m_HotX = entry.m_HotY = 5;
        // The widgets use sprite index 1; entry 0 is a blank placeholder that shifts the 10 x 10
        // entry to that index.
        m_Texture->Sprites() = {SpriteEntry(), entry};
        // Registering the texture lets a widget or a record that gives just the name
        // "ui\\icons.tex" find this same object.
        TextureManager::Get()->InsertObject(m_Texture.Get());
        m_Icon = m_Log->Add(new GUISpriteWidget("icon", nullptr, 1, 100, 100));
        m_Icon->SetTexture(m_Texture.Get());
        m_Icon->m_ClickFlags = kSpriteClickable;
    }
    RefPtr<Texture> m_Texture;
    GUISpriteWidget* m_Icon = nullptr;
};

TEST_F(SpriteWidgetTest, AClickSendsItsEventOnAReleaseInALaterFrame) {
    // The sprite covers 95..105 around its hot spot.
    VekTest::MoveCursor(102, 98);
    VekTest::Press(VK_LBUTTON);
    VekTest::Release(VK_LBUTTON);
    Frame();
    EXPECT_TRUE(m_Icon->m_Pressed);
    EXPECT_TRUE(m_Log->m_Heard.empty()) << "the press blocked the release of its own frame";
    // m_Pressed is still set from the first frame. The press and the release now fall into
    // separate frames, which is what lets the event go out.
    VekTest::Press(VK_LBUTTON);
    Frame();
    VekTest::Release(VK_LBUTTON);
    Frame();
    EXPECT_FALSE(m_Icon->m_Pressed);
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUINotify icon"}));

    // A release beside it keeps the press for the next release over it.
    VekTest::Press(VK_LBUTTON);
    Frame();
    VekTest::MoveCursor(300, 300);
    VekTest::Release(VK_LBUTTON);
    Frame();
    EXPECT_TRUE(m_Icon->m_Pressed);
    EXPECT_EQ(m_Log->m_Heard.size(), 1u);
    // Not clickable: nothing at all.
    m_Icon->m_ClickFlags = 0;
    // The release beside the sprite left m_Pressed set. It is cleared by hand, or the last check
    // would see that old press instead of the effect of the flag.
    m_Icon->m_Pressed = false;
    VekTest::MoveCursor(102, 98);
    VekTest::Press(VK_LBUTTON);
    Frame();
    EXPECT_FALSE(m_Icon->m_Pressed);
}

TEST_F(SpriteWidgetTest, TheSizeScalesTheSprite) {
    // 108 lies outside 95..105 but inside 90..110, the area at double size. The same point
    // therefore misses first and hits after SetSize(2, 2): the size of a sprite widget is a
    // factor, not pixels.
    VekTest::MoveCursor(108, 108);
    VekTest::Press(VK_LBUTTON);
    Frame();
    EXPECT_FALSE(m_Icon->m_Pressed);
    VekTest::Release(VK_LBUTTON);
    Frame();
    m_Icon->SetSize(2, 2);
    VekTest::Press(VK_LBUTTON);
    Frame();
    EXPECT_TRUE(m_Icon->m_Pressed);
    // Bounding Box fits a parent around the scaled frame: 90..110.
    RefPtr<GUIWidget> group(new GUIWidget("group"));
    auto* sprite = new GUISpriteWidget("s", nullptr, 1, 100, 100, 0, Color(0xFFFFFFFFu), 0, 2, 2);
    sprite->SetTexture(m_Texture.Get());
    group->InsertObject(sprite, kGuiWidgets, 1);
    // The group moves to the corner of the frame at 90, 90 and the sprite's local position becomes
    // 100 - 90 = 10, so it keeps its place on screen.
    group->FitToChildren();
    EXPECT_EQ(group->m_Position, Point3D_f32(90, 90, 0));
    EXPECT_EQ(group->GetSize(), Point2D_f32(20, 20));
    EXPECT_EQ(sprite->m_Position, Point3D_f32(10, 10, 0));
    // The texture by name, and a record that names it.
    RefPtr<GUISpriteWidget> named(new GUISpriteWidget("n", "ui\\icons.tex", 1));
    EXPECT_EQ(named->GetTexture(), m_Texture.Get());
    named->m_BlendMode = 2;
    RefPtr<GUISpriteWidget> loaded = VekTest::LoadObject<GUISpriteWidget>(VekTest::SaveObject(named.Get()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetTexture(), m_Texture.Get());
    EXPECT_EQ(loaded->m_BlendMode, 2);
    EXPECT_EQ(GetText(loaded.Get(), "Texture"), "ui\\icons.tex (Texture)");
}

// Several properties share m_Flags, so each setter must replace its own bits and leave the others.
// The checks compare the whole word to catch a neighbour's bit being lost.
TEST_F(ValueWidgetTest, TextWidgetPropertiesKeepTheirBits) {
    RefPtr<GUITextWidget> text(new GUITextWidget("caption"));
    text->m_Flags = 0x21;
    EXPECT_EQ(GetText(text.Get(), "Horizontal align"), "1");
    // Setting the alignment replaces bit 0x20 along with the low bits, so 0x21 becomes 0x02 and
    // not 0x22. The value 3 is stored as 0x01, and 7 reads back as 0.
    EXPECT_TRUE(SetText(text.Get(), "Horizontal align", "2"));
    EXPECT_EQ(text->m_Flags, 0x02u);
    EXPECT_TRUE(SetText(text.Get(), "Horizontal align", "3"));
    EXPECT_EQ(text->m_Flags, 0x01u);
    EXPECT_TRUE(SetText(text.Get(), "Horizontal align", "7"));
    EXPECT_EQ(GetText(text.Get(), "Horizontal align"), "0");
    // 0x14 is 0x10 plus 0x04. Vertical align swaps 0x04 for 0x08 and keeps 0x10; Clip then adds
    // 0x40, and turning Auto Wrap off takes 0x10 away.
    text->m_Flags = 0x14;
    EXPECT_TRUE(SetText(text.Get(), "Vertical align", "2"));
    EXPECT_EQ(text->m_Flags, 0x18u);
    EXPECT_EQ(GetText(text.Get(), "Vertical align"), "2");
    EXPECT_TRUE(SetText(text.Get(), "Vertical align", "0"));
    EXPECT_EQ(text->m_Flags, 0x10u);
    EXPECT_TRUE(SetText(text.Get(), "Clip", "1"));
    EXPECT_EQ(text->m_Flags, 0x50u);
    EXPECT_TRUE(SetText(text.Get(), "Auto Wrap", "0"));
    EXPECT_EQ(text->m_Flags, 0x40u);
    // Progress and shadow alpha are limited when set: 1.5 drops to 1 and -0.2 rises to 0.
    EXPECT_TRUE(SetText(text.Get(), "Progress", "1.5"));
    EXPECT_EQ(text->m_Progress, 1.0f);
    EXPECT_TRUE(SetText(text.Get(), "Shadow alpha", "-0.2"));
    EXPECT_EQ(text->m_ShadowAlpha, 0.0f);
    // A font scale of 1.0 sets m_Unscaled, and another scale clears it.
    EXPECT_TRUE(SetText(text.Get(), "Font Scale", "1.0"));
    EXPECT_TRUE(text->m_Unscaled);
    EXPECT_TRUE(SetText(text.Get(), "Font Scale", "2.5"));
    EXPECT_FALSE(text->m_Unscaled);
}

// --- records ---------------------------------------------------------------------------

TEST_F(ValueWidgetTest, EveryKindMadeByNameRoundTripsByteForByte) {
    const char* kinds[] = {"GUISpriteWidget", "GUIProgressbar", "GUIListbox",      "GUIScrollbar",
                           "GUISlider",       "GUIInputbox",    "GUIKeySelectBox", "GUITextWidget"};
    for (const char* kind : kinds) {
        Class* cls = Class::FindClass(kind);
        ASSERT_NE(cls, nullptr) << kind;
        RefPtr<GUIWidget> w(VekCast<GUIWidget>(cls->CreateObject("made")));
        ASSERT_TRUE(w) << kind;
        EXPECT_EQ(w->GetName(), "made");
        w->SetEventID(77);
        const std::string saved = VekTest::SaveObject(w.Get());
        RefPtr<GUIWidget> loaded = VekTest::LoadObject<GUIWidget>(saved);
        ASSERT_TRUE(loaded) << kind;
        EXPECT_EQ(loaded->GetClassName(), kind);
        EXPECT_EQ(loaded->GetEventID(), 77);
        // Comparing the second save with the first covers the whole record without naming its
        // fields: a value written but not read back, or read in another order, changes the bytes.
        EXPECT_EQ(VekTest::SaveObject(loaded.Get()), saved) << kind;
    }
}

TEST_F(ValueWidgetTest, VersionsBeyondWhatIsKnownAreRefused) {
    struct Case {
        const char* m_Class;
        std::string m_Before;  // the blocks between the widget's and the one checked
        std::vector<u8> m_Refused;
        std::vector<u8> m_Accepted;
    };
    // The input box and the key select box read further blocks before their own version byte. The
    // key select box needs both, and box starts with 4, a version the input box accepts.
    VekTest::Bytes core, box;
    core.U8(2).U32(20).U32(0);
    box.U8(4).U8(0).U32(0).U8(1).U8(0).U8(1).U8(0);
    // The lists hold the values at the edges of what each class takes. Not every class has an
    // upper limit: the sprite widget takes 9 and the key select box 200.
    const std::vector<Case> cases = {
        {"GUISpriteWidget", "", {0}, {1, 2, 9}},
        {"GUIProgressbar", "", {3}, {0, 1, 2}},
        {"GUIListbox", "", {0, 3}, {1, 2}},
        {"GUIScrollbar", "", {7}, {0, 5, 6}},
        {"GUISlider", "", {0, 5}, {1, 3, 4}},
        {"GUIInputbox", core.Data(), {0, 5}, {1, 4}},
        {"GUIKeySelectBox", core.Data() + box.Data(), {}, {0, 1, 200}},
        {"GUITextWidget", "", {0, 4}, {1, 3}},
    };
    VekTest::LogCapture log;
    for (const Case& c : cases) {
        // Builds a record with a valid widget block, the blocks in between and the version under
        // test. The zeros after it give the loader data to read, so a refusal comes from the
        // version and not from a short file.
        auto record = [&](u8 version) {
            // Zeros read as empty strings, clear flags and zero values.
            const std::string block = VekTest::WidgetBlockV1(0, 0, 10, 10, 0, "") + c.m_Before +
                                      std::string(1, char(version)) + std::string(64, '\0');
            return VekTest::ObjectFile(c.m_Class, "old", block);
        };
        for (u8 v : c.m_Refused) EXPECT_FALSE(VekTest::LoadObject<GUIWidget>(record(v))) << c.m_Class << " " << int(v);
        for (u8 v : c.m_Accepted) EXPECT_TRUE(VekTest::LoadObject<GUIWidget>(record(v))) << c.m_Class << " " << int(v);
    }
}

}  // namespace
