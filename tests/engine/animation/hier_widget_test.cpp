// The widget that shows a character: the instance it builds from its path,
// its movers (the named one and the colorizer it keeps), the wheel turning
// the character, its colours, its drawing and its record.

#include "engine/animation/hier_hierachy_widget.h"
#include "engine/core/files/object_file.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/transforms.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using Strings = std::vector<std::string>;

// Nothing is stored under this path until a test calls AddScout.
constexpr const char* kScoutPath = "chars\\scout.hie";

// Writes down the transform and the clip rectangle each time the hierarchy
// hands it the entries of a layer.
class ProbeMover : public HierMover {
public:
    // Time does not matter to the probe; it records during drawing.
    void Update(f32) override {}
    void ApplyToElements(f32, HierDrawList&, HierHierarchyInstance*) override {
        m_Transforms.push_back(Graphics::GetTransform());
        ClipRect clip;
        // The -1 rectangle marks a call made with no clip set, so both vectors grow together and
        // index i means the same layer in each.
        m_Clips.push_back(Graphics::GetClipRect(&clip) ? clip : ClipRect{-1, -1, -1, -1});
    }
    std::vector<GfxMatrix> m_Transforms;
    std::vector<ClipRect> m_Clips;
};

// Drives one widget through its public calls and its named properties, then looks at the instance,
// the mover list and the drawn vertices. Both hierarchies are loaded by the widget itself from a
// path; the fixture keeps only the widget.
class HierWidgetTest : public VekTest::HierGraphics {
protected:
    void SetUp() override {
        HierGraphics::SetUp();
        ASSERT_NE(LoadKnight(), nullptr);
        m_Widget = new HierHierachyWidget("hero");
        // The input state belongs to the global root, so a wheel value or block left by one test
        // would turn the character in the next. TearDown resets it again.
        Root::Get()->m_Input.Reset();
    }
    void TearDown() override {
        // Released before the base fixture tears down, so the widget and what it holds go while
        // the graphics are still set up.
        m_Widget = nullptr;
        Root::Get()->m_Input.Reset();
        HierGraphics::TearDown();
    }
    // A hierarchy of 8 directions with one sprite part.
    void AddScout() {
        RefPtr<HierHierarchy> h(new HierHierarchy("scout"));
        h->SetTexturePath(VekTest::kKnightTexture);
        for (u32 d = 0; d < 8; ++d) h->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
        for (u32 s = 0; s < 4; ++s) h->InsertObject(new HierBodyType, HierHierarchy::kBodyTypesGroup, 1);
        // The offset in x equals the direction index, so the 8 directions differ from one another.
        VekTest::AddSpritePart(h.Get(), "body", 1, 5, [](u32 d) { return Point2D_s32(s32(d), 0); }, 8);
        // Only the saved bytes outlive this method; the hierarchy built here is released with h.
        AddFile(kScoutPath, VekTest::SaveObjectFile(h.Get()));
    }
    // The class names of the instance's movers from the head.
    Strings Movers() const {
        Strings names;
        HierHierarchyInstance* inst = m_Widget->GetInstance();
        // Without an instance the loop does not start and the result is an empty list.
        for (HierMover* m = inst ? inst->GetFirstMover() : nullptr; m; m = m->GetNext())
            names.push_back(m->GetClass()->GetName());
        return names;
    }
    void Update(VekTime dt = 0.1f) { m_Widget->UpdateAt(dt, 0, 0, 0); }
    bool Set(const char* property, const char* text) {
        // Goes through the class's property and its text form. The property is not checked for
        // null, so the name has to exist.
        return HierHierachyWidget::StaticGetClass()->FindValueProperty(property)->SetValueString(m_Widget.Get(), text);
    }
    RefPtr<HierHierachyWidget> m_Widget;
};

TEST_F(HierWidgetTest, APathBuildsAnInstanceWithTheColorizerAlone) {
    EXPECT_EQ(m_Widget->GetInstance(), nullptr);
    EXPECT_TRUE(Set("Hierarchy path", VekTest::kKnightPath));
    ASSERT_NE(m_Widget->GetInstance(), nullptr);
    EXPECT_EQ(m_Widget->GetInstance()->GetHierarchy(), m_Widget->m_Hierarchy.Get());
    EXPECT_EQ(m_Widget->GetDirection(), 8);
    EXPECT_EQ(Movers(), (Strings{"HierMoverColorizer"}));
    // The colorizer ends after its 3 seconds and leaves the list.
    for (int i = 0; i < 31; ++i) Update();
    // 31 steps of 0.1 make 3.1 seconds, one step past the life, so rounding in the sum does not
    // matter.
    EXPECT_TRUE(Movers().empty());
    // 16 directions: the first update leaves direction 8 as it is.
    EXPECT_EQ(m_Widget->GetDirection(), 8);
    // A new path builds a new instance; the same colorizer, with its time spent, joins it.
    HierMoverColorizer* colorizer = m_Widget->GetColorizer();
    // The file must be there before the path is set, because the widget loads at that moment.
    AddScout();
    m_Widget->SetHierarchyPath(kScoutPath);
    EXPECT_EQ(m_Widget->GetColorizer(), colorizer);
    EXPECT_EQ(colorizer->GetInstance(), m_Widget->GetInstance());
    // One step is enough: the colorizer brings its 3.1 seconds along and ends again at the first
    // update. A fresh one would need another 30 steps.
    Update();
    EXPECT_TRUE(Movers().empty());
    // 8 directions: the first update turns direction 8 into 0.
    EXPECT_EQ(m_Widget->GetDirection(), 0);
}

TEST_F(HierWidgetTest, TheNamedMoverRunsBeforeTheColorizer) {
    m_Widget->SetMoverName("HierMoverIdle");
    EXPECT_EQ(m_Widget->GetMoverName(), "HierMoverIdle") << "kept until there is an instance";
    m_Widget->SetHierarchyPath(VekTest::kKnightPath);
    // The order counts because movers change the same entries in turn: the colorizer works on what
    // the named mover has left.
    EXPECT_EQ(Movers(), (Strings{"HierMoverIdle", "HierMoverColorizer"}));
    HierMover* idle = m_Widget->GetNamedMover();
    ASSERT_NE(idle, nullptr);
    // The widget keeps no reference of its own, so its pointer is good only while the mover is in
    // the list.
    EXPECT_EQ(idle->GetRefCount(), 1) << "the list holds the only reference";
    EXPECT_TRUE(Set("MoverName", "HierMoverWalk"));
    EXPECT_EQ(Movers(), (Strings{"HierMoverWalk", "HierMoverColorizer"}));

    // Names that make no mover: cleared, with a warning; nothing else is made.
    for (const char* name : {"NoSuchMover", "GUIWidget"}) {
        // A new capture for each name, so that each count starts at 0.
        VekTest::LogCapture log;
        m_Widget->SetMoverName(name);
        EXPECT_EQ(log.Count("Mover was not found"), 1) << name;
        EXPECT_EQ(m_Widget->GetMoverName(), "") << name;
        // The first bad name also removes the walk mover that was running, while the colorizer
        // stays.
        EXPECT_EQ(Movers(), (Strings{"HierMoverColorizer"})) << name;
    }
    m_Widget->SetMoverName("HierMoverIdle");
    m_Widget->SetMoverName("");
    EXPECT_EQ(Movers(), (Strings{"HierMoverColorizer"}));
    // A path clears an unknown name silently.
    m_Widget->m_MoverName = "NoSuchMover";
    VekTest::LogCapture log;
    // The path is the one already set, yet the name is cleared, so setting an equal path is not
    // skipped. The name was written straight to the field to get past the check in SetMoverName.
    m_Widget->SetHierarchyPath(VekTest::kKnightPath);
    EXPECT_EQ(log.Count("Mover was not found"), 0);
    EXPECT_EQ(m_Widget->GetMoverName(), "");
}

TEST_F(HierWidgetTest, ANamedMoverThatEndedIsForgotten) {
    m_Widget->SetMoverName("HierMoverIdle");
    m_Widget->SetHierarchyPath(VekTest::kKnightPath);
    m_Widget->GetNamedMover()->Kill(0);
    // The update drops the list's reference, the only one, and destroys the mover.
    Update();
    // The widget has to clear its pointer when the mover ends; otherwise the next SetMoverName
    // would work on a destroyed object.
    EXPECT_EQ(m_Widget->GetNamedMover(), nullptr);
    m_Widget->SetMoverName("HierMoverWalk");
    EXPECT_EQ(Movers(), (Strings{"HierMoverWalk", "HierMoverColorizer"}));
}

TEST_F(HierWidgetTest, TheWheelTurnsTheCharacter) {
    // The scout has 8 directions, so small wheel steps are enough to wrap around.
    AddScout();
    m_Widget->SetHierarchyPath(kScoutPath);
    InputState& input = Root::Get()->m_Input;
    const struct {
        s32 from, wheel, to;
        bool blocked;
    } cases[] = {{7, 2, 1, false}, {0, -1, 7, false}, {3, 2, 3, true}, {5, 9, 6, false}};
    // The sum wraps both ways: 7 + 2 = 9 gives 1, 0 - 1 gives 7, and 5 + 9 = 14 gives 6. Blocked
    // input leaves 3 as it is.
    for (const auto& c : cases) {
        m_Widget->SetDirection(c.from);
        input.m_WheelDelta = f32(c.wheel);
        input.m_InputBlocked = c.blocked;
        Update();
        EXPECT_EQ(m_Widget->GetDirection(), c.to) << c.from << " + " << c.wheel;
    }
    input.m_InputBlocked = 0;
    m_Widget->m_MouseRotateEnable = false;
    m_Widget->SetDirection(2);
    // Relies on the wheel value 9 written for the last case; with a wheel of 0 the direction would
    // stay 2 whatever the flag says.
    Update();
    EXPECT_EQ(m_Widget->GetDirection(), 2);
    input.m_WheelDelta = 0;
}

TEST_F(HierWidgetTest, TheIdleMultiplierScalesTheTimeStep) {
    m_Widget->SetHierarchyPath(VekTest::kKnightPath);
    m_Widget->m_IdleAnimSpeedMultiplier = 0.5f;
    // Compared as a difference, so the test does not depend on the time at which a new instance
    // starts.
    const f32 before = m_Widget->GetInstance()->GetTime();
    Update(0.1f);
    // 0.1 x 0.5 = 0.05 seconds reach the instance.
    EXPECT_FLOAT_EQ(m_Widget->GetInstance()->GetTime() - before, 0.05f);
}

TEST_F(HierWidgetTest, ColoursReachTheDrawAndTheColorizer) {
    // Without an instance there is no colorizer to tell, and no direction.
    EXPECT_TRUE(Set("ColorizeColor", "0, 0, 255, 255"));
    EXPECT_TRUE(Set("Direction", "5"));
    // The property accepts the text, but with no instance there are no directions to choose from
    // and the value stays 0.
    EXPECT_EQ(m_Widget->GetDirection(), 0);
    m_Widget->SetHierarchyPath(VekTest::kKnightPath);
    HierMoverColorizer* colorizer = m_Widget->GetColorizer();
    ASSERT_NE(colorizer, nullptr);
    EXPECT_EQ(colorizer->m_AddColor, Color(0u)) << "the colours are not copied into a new colorizer";
    EXPECT_EQ(colorizer->m_MultiplyColor, Color(0xFFFFFFFFu));
    // The colorize colour becomes the colorizer's add colour, and the widget's plain colour its
    // multiply colour. Both are passed on when they are set, so they must be set after the path to
    // have an effect on the colorizer.
    m_Widget->SetColorizeColor(Color(0x00FF0000u));
    EXPECT_EQ(colorizer->m_AddColor, Color(0x00FF0000u));
    EXPECT_TRUE(Set("Color", "0, 255, 0, 255"));
    // The text is in the order red, green, blue, alpha, while the number holds alpha in its top
    // byte: "0, 255, 0, 255" is 0xFF00FF00.
    EXPECT_EQ(colorizer->m_MultiplyColor, Color(0xFF00FF00u));
    // The colorizer has not faded in yet: the draw shows the widget's colour alone.
    BeginFrame();
    m_Widget->RenderAt(0, 0, 0, 0, nullptr);
    const std::vector<BasicVertex> v = DrawnVertices();
    ASSERT_FALSE(v.empty());
    for (const BasicVertex& vertex : v) EXPECT_EQ(vertex.m_Color, 0xFF00FF00u);
}

TEST_F(HierWidgetTest, ItDrawsItsLayersMovedScaledAndClipped) {
    m_Widget->SetHierarchyPath(VekTest::kKnightPath);
    auto* probe = new ProbeMover();
    // The list owns the probe, so the raw pointer stays usable as long as the widget keeps this
    // instance and the mover is not ended.
    m_Widget->GetInstance()->InsertMover(probe);
    m_Widget->m_Position = Point3D_f32(100, 200, 0);
    m_Widget->m_ScaleX = 2;
    m_Widget->m_ScaleY = 3;
    BeginFrame();
    const GfxMatrix before = Graphics::GetTransform();
    // The expected matrix is built with the same calls, translation first and then scale. The
    // position adds the widget's own to the one passed to RenderAt: 100 - 90 = 10 and 200 - 180 =
    // 20.
    Graphics::TranslateTransform(10, 20);
    Graphics::ScaleTransform(2, 3);
    const GfxMatrix expected = Graphics::GetTransform();
    // Put back before drawing, or the widget's transform would be applied on top of this one.
    Graphics::SetTransform(before);
    const ClipRect outer{1, 2, 300, 400};
    // An outer clip differing from the given one on every side lets the checks tell which of the
    // two is active during and after the draw.
    Graphics::SetClipRect(&outer);
    Graphics::SetClipInScreenSpace(false);
    const ClipRect given{5, 6, 70, 80};
    EXPECT_TRUE(m_Widget->RenderAt(0, -90, -180, 0, &given));
    ASSERT_EQ(probe->m_Transforms.size(), 3u) << "layers 0, 1 and 2";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(probe->m_Transforms[i], expected) << i;
        // The given rectangle takes the place of the outer one: left is 5, not 1.
        EXPECT_EQ(probe->m_Clips[i].m_Left, 5) << i;
        EXPECT_EQ(probe->m_Clips[i].m_Bottom, 80) << i;
    }
    // Everything as it was.
    EXPECT_EQ(Graphics::GetTransform(), before);
    EXPECT_FALSE(Graphics::IsClipInScreenSpace());
    ClipRect now;
    ASSERT_TRUE(Graphics::GetClipRect(&now));
    // 300 is the outer right edge, so the clip from before the draw is back.
    EXPECT_EQ(now.m_Right, 300);
    // The outer clip has to go first, so that the next draw starts with no clip set.
    Graphics::SetClipRect(nullptr);
    // Without a clip rectangle given, the layers are drawn unclipped.
    probe->m_Clips.clear();
    m_Widget->RenderAt(0, 0, 0, 0, nullptr);
    ASSERT_FALSE(probe->m_Clips.empty());
    // -1 is the probe's mark for no clip.
    EXPECT_EQ(probe->m_Clips[0].m_Left, -1);
    DrawnVertices();
}

TEST_F(HierWidgetTest, APathThatLoadsNothingLeavesTheWidgetEmpty) {
    VekTest::LogCapture log;
    m_Widget->SetHierarchyPath("chars\\missing.hie");
    EXPECT_EQ(m_Widget->GetInstance(), nullptr);
    EXPECT_EQ(m_Widget->m_Hierarchy.Get(), nullptr);
    EXPECT_EQ(m_Widget->GetDirection(), 0);
    // An empty widget still reports success from its update and its draw; it just draws no
    // vertices.
    EXPECT_TRUE(m_Widget->UpdateAt(0.1f, 0, 0, 0));
    BeginFrame();
    EXPECT_TRUE(m_Widget->RenderAt(0, 0, 0, 0, nullptr));
    EXPECT_TRUE(DrawnVertices().empty());
}

RefPtr<HierHierachyWidget> Load(const std::string& bytes) {
    RefPtr<VectorFile> file(VectorFile::Create());
    file->m_Data.assign(bytes.begin(), bytes.end());
    RefPtr<HierHierachyWidget> loaded(LoadObjectFile<HierHierachyWidget>(file.Get()));
    // The loader returns an object that already carries a reference for the caller, and RefPtr has
    // added its own. Dropping one leaves the RefPtr as the single owner.
    if (loaded) loaded->Release();
    return loaded;
}

TEST_F(HierWidgetTest, ARecordRebuildsTheCharacter) {
    m_Widget->SetMoverName("HierMoverIdle");
    m_Widget->SetHierarchyPath(VekTest::kKnightPath);
    m_Widget->m_MouseRotateEnable = false;
    m_Widget->m_ScaleX = 4;
    const std::string saved = VekTest::SaveObjectFile(m_Widget.Get());
    RefPtr<HierHierachyWidget> loaded = Load(saved);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->m_MouseRotateEnable);
    // 4 was set before saving, so the 1 is the default of a new widget.
    EXPECT_EQ(loaded->m_ScaleX, 1.0f) << "scales are not stored";
    ASSERT_NE(loaded->GetInstance(), nullptr);
    EXPECT_EQ(loaded->GetDirection(), 8);
    ASSERT_NE(loaded->GetNamedMover(), nullptr);
    EXPECT_EQ(loaded->GetInstance()->GetFirstMover(), loaded->GetNamedMover());
    EXPECT_EQ(loaded->GetNamedMover()->GetNext(), loaded->GetColorizer());
    // Saving the loaded widget gives the same bytes, so nothing stored is lost or changed by
    // loading.
    EXPECT_EQ(VekTest::SaveObjectFile(loaded.Get()), saved);

    // A stored mover name that makes no mover stays as stored.
    m_Widget->m_MoverName = "Gone";
    // Loading differs here from setting a path, which clears a name that makes no mover.
    loaded = Load(VekTest::SaveObjectFile(m_Widget.Get()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetMoverName(), "Gone");
    EXPECT_EQ(loaded->GetNamedMover(), nullptr);
    EXPECT_EQ(loaded->GetInstance()->GetFirstMover(), loaded->GetColorizer());

    // Only version 2 is read. The widget's own block ends the record's data:
    // its version byte stands before the byte, the path and the mover name.
    const size_t own = saved.size() - 4 - (2 + 4 + std::string(VekTest::kKnightPath).size() + 4 +
                                           std::string("HierMoverIdle").size());
    // Counted back from the end: 4 closing bytes, then each string with its 4-byte length, then 2
    // for the version and the byte after it. If the layout changes, this assertion stops the test
    // before the loop alters some other byte.
    ASSERT_EQ(saved[own], 2);
    // The values just below and just above 2, so both an older and a newer record must be refused.
    // Only this one byte differs from the record that loaded above.
    for (char version : {1, 3}) {
        std::string bad = saved;
        bad[own] = version;
        EXPECT_FALSE(Load(bad)) << int(version);
    }
}

}  // namespace
