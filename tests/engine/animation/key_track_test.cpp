// Key tracks: evaluation, key editing, rescaling and the stored form.

#include "engine/animation/key_track.h"
#include "tests/support/record_serializator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Vek;

// The extra keys go in through SetKey, so a time given twice replaces the earlier key instead of
// adding a second. Callers name T themselves, because plain literals such as 0 and 10 would deduce
// int.
template <class T>
KeyTrack<T> Track(T first, std::initializer_list<std::pair<f32, T>> more) {
    KeyTrack<T> t(first);
    for (const auto& [time, value] : more) t.SetKey(time, value);
    return t;
}

template <class T>
std::vector<f32> Times(const KeyTrack<T>& t) {
    std::vector<f32> out;
    for (const auto& k : t.m_Keys) out.push_back(k.m_Time);
    return out;
}

TEST(KeyTracks, EvaluateBetweenKeysAndBackToTheFirstAtOne) {
    const KeyTrack<f32> t = Track<f32>(0, {{0.5f, 10}});
    struct Case {
        f32 m_Time, m_Value;
    };
    // After the last key the value runs back to that of the first key at time 1. So 0.75, halfway
    // from 0.5 to 1, gives 5 on the way from 10 to 0, just as 0.25 gives 5 on the way up.
    const Case cases[] = {
        {0.0f, 0}, {0.25f, 5}, {0.5f, 10}, {0.75f, 5}, {1.0f, 0},
        // Before the first key and unordered times stay on the track's values.
        {-1.0f, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(t.Evaluate(c.m_Time), c.m_Value) << c.m_Time;

    EXPECT_EQ(Track<f32>(7, {}).Evaluate(0.3f), 7) << "a single key everywhere";
    // With several keys the right pair has to be found first: 0.3 is midway between 2 and 4, 0.6
    // midway between 4 and 0, and 0.9 lies on the closing stretch from 0 to 0.
    const KeyTrack<f32> four = Track<f32>(0, {{0.2f, 2}, {0.4f, 4}, {0.8f, 0}});
    EXPECT_FLOAT_EQ(four.Evaluate(0.3f), 3) << "found by bisection";
    EXPECT_FLOAT_EQ(four.Evaluate(0.6f), 2);
    EXPECT_FLOAT_EQ(four.Evaluate(0.9f), 0);
    // A last key at 1 or beyond closes on itself.
    EXPECT_FLOAT_EQ(Track<f32>(0, {{1.0f, 4}}).Evaluate(1.0f), 4);
}

TEST(KeyTracks, BytesColoursAndPairsInterpolateAndTruncate) {
    // Halfway from 255 to 0 is 127.5. The fraction is cut off, where rounding would give 128; the
    // colour channels below follow the same rule.
    EXPECT_EQ(Track<u8>(255, {{0.5f, 0}}).Evaluate(0.25f), 127);
    const Color c = Track<Color>(Color(0, 100, 255, 255), {{0.5f, Color(255, 0, 0, 0)}}).Evaluate(0.25f);
    EXPECT_EQ(c, Color(127, 50, 127, 127));
    const Point2D_f32 p = Track<Point2D_f32>({0, 10}, {{0.5f, {10, 0}}}).Evaluate(0.25f);
    EXPECT_EQ(p, Point2D_f32(5, 5));
    // A time that is not a number reads the first key.
    EXPECT_EQ(Track<u8>(255, {{0.5f, 0}}).Evaluate(std::nanf("")), 255);
}

TEST(KeyTracks, SetKeyInsertsReplacesAndClampsToTheFirstKey) {
    KeyTrack<f32> t = Track<f32>(0, {{0.5f, 10}});
    // SetKey returns the index of the key it wrote, whether that key was inserted, replaced or
    // appended.
    EXPECT_EQ(t.SetKey(0.3f, 3), 1u);
    EXPECT_EQ(Times(t), (std::vector<f32>{0, 0.3f, 0.5f}));
    EXPECT_EQ(t.SetKey(0.5f, 20), 2u);
    EXPECT_EQ(t.m_Keys[2].m_Value, 20);
    EXPECT_EQ(t.SetKey(-1, 9), 0u);
    EXPECT_EQ(t.m_Keys[0].m_Value, 9);
    EXPECT_EQ(t.SetKey(0.9f, 1), 3u) << "appended";
    // With no keys left, the new one becomes the first key and is put at time 0, whatever time was
    // asked for.
    t.m_Keys.clear();
    EXPECT_EQ(t.SetKey(0.7f, 4), 0u);
    EXPECT_EQ(Times(t), std::vector<f32>{0});

    t.Reset();
    EXPECT_EQ(t.m_Keys.size(), 1u);
    EXPECT_EQ(t.m_Keys[0].m_Value, 0) << "the default key";
}

TEST(KeyTracks, CopyKeysOverwritesTheDestination) {
    // These times are multiples of 1/8, exact in binary, so the copied times can be compared
    // without a tolerance. The copy shifts keys by 0.5: 0.125 goes to 0.625 and 0.25 to 0.75.
    KeyTrack<f32> t = Track<f32>(0, {{0.125f, 1}, {0.25f, 2}, {0.75f, 6}});
    t.CopyKeys(0.125f, 0.25f, 0.625f);
    EXPECT_EQ(Times(t), (std::vector<f32>{0, 0.125f, 0.25f, 0.625f, 0.75f}));
    EXPECT_FLOAT_EQ(t.m_Keys[3].m_Value, 1);
    EXPECT_FLOAT_EQ(t.m_Keys[4].m_Value, 2) << "the key at 0.75 takes the copy of 0.25";
}

TEST(KeyTracks, RescaleKeysKeepsAbsoluteTimesAndDropsWhatPassesOne) {
    KeyTrack<f32> t = Track<f32>(0, {{0.4f, 1}, {0.6f, 2}, {0.9f, 3}});
    // Times are multiplied by the second length over the first: 0.4 becomes 0.8, while 0.6 and 0.9
    // become 1.2 and 1.8 and are dropped.
    t.RescaleKeys(1, 2);
    EXPECT_EQ(Times(t), (std::vector<f32>{0, 0.8f}));
    t.RescaleKeys(0, 2);
    t.RescaleKeys(2, -1);
    EXPECT_EQ(Times(t), (std::vector<f32>{0, 0.8f})) << "lengths of 0 or less change nothing";
    // Scaling back does not restore the dropped keys.
    t.RescaleKeys(2, 1);
    EXPECT_EQ(Times(t), (std::vector<f32>{0, 0.4f}));
}

// A record of just the track, written and read through a block.
class TrackRecord : public Object {
public:
    bool Serialize(ObjectSerializator* ser) override {
        BlockIO io(ser);
        return m_Pairs.Serialize(io) && m_Bytes.Serialize(io) && io.Ok();
    }
    KeyTrack<Point2D_f32> m_Pairs{Point2D_f32(1, 1)};
    KeyTrack<u8> m_Bytes{u8(255)};
};

TEST(KeyTracks, StoredFormAndDamagedCounts) {
    TrackRecord r;
    r.m_Pairs.SetKey(0.5f, {2, 3});
    r.m_Bytes.SetKey(0.25f, 7);
    const std::string block = VekTest::SaveBlock(&r);
    ASSERT_EQ(block.size(), 4 + 2 * 12 + 4 + 2 * 8u) << "pairs three floats a key, bytes padded to 8";
    // Offset 44 skips the pair track's count and two keys, the byte track's count and first key,
    // and the second key's time. The length 4 is passed because the literal contains zero bytes.
    EXPECT_EQ(block.substr(4 + 24 + 4 + 8 + 4, 4), std::string("\x07\0\0\0", 4));

    TrackRecord back;
    ASSERT_TRUE(VekTest::LoadBlock(&back, block));
    EXPECT_EQ(VekTest::SaveBlock(&back), block);

    // A count beyond the stream fails the block before anything is allocated.
    std::string huge = block;
    huge.replace(0, 4, std::string("\xFF\xFF\xFF\x0F", 4));
    TrackRecord damaged;
    EXPECT_FALSE(VekTest::LoadBlock(&damaged, huge));
    // A count of 0 keeps the default key.
    std::string empty = std::string(4, '\0') + block.substr(28);
    // Offset 28 is where the byte track's count starts, so this record has a pair track of zero
    // keys followed by an intact byte track.
    TrackRecord none;
    ASSERT_TRUE(VekTest::LoadBlock(&none, empty));
    ASSERT_EQ(none.m_Pairs.m_Keys.size(), 1u);
    EXPECT_EQ(none.m_Pairs.Evaluate(0.5f), Point2D_f32(1, 1));
}

}  // namespace
