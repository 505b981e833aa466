/*
 * Checks how property values turn into text and back, how a registered property name splits into
 * group path and name, and how properties reach the data of a live object. The ValueText tests
 * call its static functions directly and pin down exact strings, lenient reading and saturation.
 * The last test takes the longer path: Holder registers its properties through a callback, the
 * test looks them up by name on the class, then applies them to an instance. The log is captured
 * there so that a refused write is checked by its message as well as by its false result.
 */
#include "engine/core/object/property.h"

#include "tests/engine/core/object/test_classes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Vek;

template <class T>
void RoundTrip(const T& value, const char* text) {
    // The exact text is checked first, because parsing alone would accept other spellings of the
    // same value.
    EXPECT_EQ(ValueText::Format(value), text);
    // Starts from a zero value, so a Parse that wrote nothing would fail for the non-zero values
    // used here.
    T back{};
    ValueText::Parse(ValueText::Format(value), back);
    EXPECT_EQ(back, value) << text;
}

TEST(ValueText, WrittenFormsRoundTrip) {
    RoundTrip<s32>(-42, "-42");
    RoundTrip<u32>(4000000000u, "4000000000");
    RoundTrip<u16>(65535, "65535");
    RoundTrip<s8>(-5, "-5");
    RoundTrip<bool>(true, "1");
    // A lone f32 is written with three decimals and point components with two. The values fit
    // those digits and are exact in binary, so the comparison after reading back can be exact.
    RoundTrip<f32>(1.25f, "1.250");
    RoundTrip(Point2D_f32(1.5f, -2.0f), "1.50, -2.00");
    RoundTrip(Point3D_f32(1, 2, 3), "1.00, 2.00, 3.00");
    RoundTrip(Point2D_s32(-1, 7), "-1, 7");
    RoundTrip(Point3D_s32(1, -2, 3), "1, -2, 3");
    RoundTrip(Point2D_u16(1, 65535), "1, 65535");
    RoundTrip(Color(10, 20, 30, 255), "10, 20, 30, 255");
}

TEST(ValueText, LenientReading) {
    Color c;
    ValueText::Parse("10,20,30,255", c);
    EXPECT_EQ(c, Color(10, 20, 30, 255));
    // Alpha sits in the top byte, then red, green and blue: 255, 10, 20, 30 give FF, 0A, 14, 1E.
    EXPECT_EQ(c.m_Value, 0xFF0A141Eu);
    // Starting at 9, 9 shows that a missing component is written as zero and does not keep its old
    // value.
    Point2D_f32 p(9, 9);
    ValueText::Parse("3", p);
    EXPECT_EQ(p, Point2D_f32(3, 0));
    struct {
        const char* text;
        bool value;
    } bools[] = {{"0", false}, {"-1", false}, {"2", true}, {"  +1x", true}, {"yes", false}};
    // The leading integer decides and must be above zero: "2" is true, "-1" is false, and "yes"
    // has no digits and is false.
    for (auto& b : bools) {
        // Starts from the opposite of the expected value, so a Parse that leaves v alone is
        // caught.
        bool v = !b.value;
        ValueText::Parse(b.text, v);
        EXPECT_EQ(v, b.value) << b.text;
    }
    s32 n = 5;
    ValueText::Parse("  -12abc", n);
    EXPECT_EQ(n, -12);
    // n still holds -12 here, so the 0 proves that text without a number overwrites it.
    ValueText::Parse("abc", n);
    EXPECT_EQ(n, 0);
}

TEST(ValueText, IntegersSaturateAtThe64BitLimits) {
    const s64 lo = std::numeric_limits<s64>::min(), hi = std::numeric_limits<s64>::max();
    struct {
        const char* text;
        s64 value;
    } cases[] = {{"9223372036854775807", hi},          {"9223372036854775808", hi},
                 {"-9223372036854775808", lo},         {"-9223372036854775809", lo},
                 {"99999999999999999999999", hi},      {"-99999999999999999999999", lo},
                 {"18446744073709551616", hi},         {"-9223372036854775807", lo + 1}};
    for (auto& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(ValueText::ParseInt(c.text, &end), c.value) << c.text;
        // Saturating must not stop the scan: end has to reach the terminator even after the value
        // has hit its limit.
        EXPECT_EQ(*end, '\0') << "every digit is consumed: " << c.text;
    }
}

TEST(ValueText, Pointers) {
    EXPECT_EQ(ValueText::FormatPointer(nullptr), "NULL Pointer");
    RefPtr<VekTest::Tracked> t(new VekTest::Tracked("hero"));
    EXPECT_EQ(ValueText::FormatPointer(t.Get()), "hero (Test_Tracked)");
}

TEST(Properties, RegisteredNameSplitsAtTheLastBackslash) {
    struct {
        const char* registered;
        const char* name;
        const char* path;
    } cases[] = {
        {"HP & Mana\\Cur HP", "Cur HP", "HP & Mana"},
        {"a\\b\\c", "c", "a\\b"},
        {"plain", "plain", ""},
        {"ends\\", "ends\\", ""},
        {"\\lead", "lead", ""},
    };
    for (auto& c : cases) {
        VekString name, path;
        ValueProperty::SplitRegisteredName(c.registered, name, path);
        EXPECT_EQ(name, c.name) << c.registered;
        EXPECT_EQ(path, c.path) << c.registered;
    }
}

class Holder : public Object {
    VEK_DECLARE_CLASS(Holder)
    explicit Holder(const VekString& n = VekString()) : Object(n) {}
    Color GetTint() const { return m_Tint; }
    void SetTint(Color c) { m_Tint = c; }
    Object* GetTarget() const { return m_Target; }
    void SetTarget(Object* o) { m_Target = o; }
    s32 Fire() { return ++m_Fired; }
    Color m_Tint;
    // A plain pointer that takes no reference, so the test has to keep the target alive itself.
    Object* m_Target = nullptr;
    s32 m_Fired = 0;
    s32 m_Level = 3;
};

void RegisterHolder(CppClass* c) {
    c->AddValueProperty(MakeGetSetProp<&Holder::GetTint, &Holder::SetTint>("Look\\Tint"));
    c->AddValueProperty(MakeGetSetProp<&Holder::GetTarget, &Holder::SetTarget>("Target"));
    // Level has no accessors: the property finds the field by its offset inside Holder.
    c->AddValueProperty(new MemberProp<s32>("Level", MemberOffset(&Holder::m_Level)));
    c->AddFunctionProperty(new FunctionProperty<Holder>("Fire", &Holder::Fire));
}

VEK_IMPLEMENT_CLASS(Holder, "Test_Holder", ClassSpec<Holder>().ByName().Stored().Props(&RegisterHolder).Base<Object>())

TEST(Properties, GetSetMemberAndFunctionProperties) {
    VekTest::LogCapture log;
    RefPtr<Holder> h(new Holder("h"));
    Class* c = Holder::StaticGetClass();
    ValueProperty* tint = c->FindValueProperty("Tint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->m_GroupPath, "Look");
    EXPECT_TRUE(tint->SetValueString(h.Get(), "1, 2, 3, 4"));
    EXPECT_EQ(h->m_Tint, Color(1, 2, 3, 4));

    RefPtr<VekTest::Tracked> other(new VekTest::Tracked("other"));
    // A Tracked is not a Holder, so the write must be refused before the setter runs on the wrong
    // type.
    EXPECT_FALSE(tint->SetValueString(other.Get(), "1, 2, 3, 4"));
    EXPECT_TRUE(log.Contains("GetSetMemberProp -> SetValue failed"));

    ValueProperty* target = c->FindValueProperty("Target");
    EXPECT_EQ(target->GetValueString(h.Get()), "NULL Pointer");
    // The field is set directly because a pointer property can be shown as text but not set from
    // it.
    h->m_Target = other.Get();
    EXPECT_EQ(target->GetValueString(h.Get()), "other (Test_Tracked)");
    EXPECT_FALSE(target->SetValueString(h.Get(), "x"));
    EXPECT_TRUE(log.Contains("GetSetPointerProp -> SetValue not available for pointer properties."));

    ValueProperty* level = c->FindValueProperty("Level");
    EXPECT_EQ(level->GetValueString(h.Get()), "3");
    EXPECT_TRUE(level->SetValueString(h.Get(), "12"));
    EXPECT_EQ(h->m_Level, 12);

    auto* fire = static_cast<FunctionPropertyBase*>(c->m_FunctionProperties.FindObject("Fire", nullptr));
    ASSERT_NE(fire, nullptr);
    // Fire returns the raised counter, so 1 means the first call, and m_Fired shows it ran on h.
    EXPECT_EQ(fire->Invoke(h.Get()), 1);
    EXPECT_EQ(h->m_Fired, 1);
}

}  // namespace
