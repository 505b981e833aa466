/*
 * Fixes the byte layout of a feedback package and how damaged input is refused. The first test
 * rebuilds a package with zlib itself and compares every byte; the second varies the two lengths
 * and the stream of a good package.
 */
#include "engine/platform/online/feedback_package.h"

#include <zlib.h>

#include <gtest/gtest.h>

using namespace Vek;

namespace {

// Lowest byte first, plain length before packed length: a plain length of 12 begins 0C 00 00 00.
std::vector<u8> Header(u32 plain, u32 packed) {
    std::vector<u8> h;
    for (u32 v : {plain, packed})
        for (int i = 0; i < 4; ++i) h.push_back(u8(v >> (8 * i)));
    return h;
}

}  // namespace

TEST(FeedbackPackage, TwoLittleEndianLengthsThenTheLevelNineStream) {
    const VekString text = "<Feedback>\n    <Session_data s_version=\"1.00.18135\" />\n</Feedback>\n" +
                           VekString(5000, 'a');
    std::vector<u8> bytes;
    ASSERT_TRUE(FeedbackPackage::Encode(text, bytes));

    // compressBound gives the largest size the stream can need; compress2 then sets packed to the
    // real one.
    std::vector<u8> expected(compressBound(uLong(text.size())));
    uLongf packed = uLongf(expected.size());
    ASSERT_EQ(compress2(expected.data(), &packed, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9),
              Z_OK);
    expected.resize(packed);
    std::vector<u8> header = Header(u32(text.size()), u32(packed));
    expected.insert(expected.begin(), header.begin(), header.end());
    EXPECT_EQ(bytes, expected);

    VekString back;
    EXPECT_EQ(FeedbackPackage::Decode(bytes, back), Z_OK);
    EXPECT_EQ(back, text);
}

TEST(FeedbackPackage, DamagedPackagesAreRefusedBeforeAnythingIsAllocated) {
    std::vector<u8> good;
    ASSERT_TRUE(FeedbackPackage::Encode("<Feedback />", good));
    const std::vector<u8> stream(good.begin() + 8, good.end());
    // Joins freely chosen lengths to a stream, so a row can contradict its own data. The plain
    // text "<Feedback />" has 12 characters, so 12 is correct and 4 is too small.
    auto with = [&](u32 plain, u32 packed, const std::vector<u8>& body) {
        std::vector<u8> b = Header(plain, packed);
        b.insert(b.end(), body.begin(), body.end());
        return b;
    };
    std::vector<u8> flipped = stream;
    flipped[flipped.size() / 2] ^= 0xFF;
    struct Case {
        const char* m_What;
        std::vector<u8> m_Bytes;
        int m_Result;
    } cases[] = {
        {"short header", {1, 0, 0}, Z_DATA_ERROR},
        {"stream longer than the file", with(12, u32(stream.size() + 1), stream), Z_DATA_ERROR},
        {"length beyond any inflation", with(0xFFFFFFF0u, u32(stream.size()), stream), Z_DATA_ERROR},
        {"stored length too small", with(4, u32(stream.size()), stream), Z_BUF_ERROR},
        {"damaged stream", with(12, u32(flipped.size()), flipped), Z_DATA_ERROR},
    };
    for (const Case& c : cases) {
        // Starts filled, to show that a failed Decode clears the output.
        VekString text = "left over";
        EXPECT_EQ(FeedbackPackage::Decode(c.m_Bytes, text), c.m_Result) << c.m_What;
        EXPECT_TRUE(text.empty()) << c.m_What;
    }
    EXPECT_STREQ(FeedbackPackage::ResultName(Z_BUF_ERROR), "Z_BUF_ERROR");
    EXPECT_STREQ(FeedbackPackage::ResultName(Z_MEM_ERROR), "Z_MEM_ERROR");
}
