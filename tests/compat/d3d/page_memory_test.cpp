#include "compat/page_memory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool AllZero(const compat::PageVector<uint8_t>& v) {
    return std::all_of(v.begin(), v.end(), [](uint8_t b) { return b == 0; });
}

// Zeroed stores of heap and of page size hold zeros, keep what is written
// into them when moved into a store of the plain kind, and plain stores
// still grow with zeros.
TEST(PageMemory, ZeroedStoresHoldZerosAndMoveIntoPlainOnes) {
    for (size_t size : {size_t(1), size_t(4096), compat::kPageBlockBytes - 1, compat::kPageBlockBytes,
                        size_t(4) << 20}) {
        compat::PageVector<uint8_t> zeroed = compat::ZeroedPages<uint8_t>(size);
        ASSERT_EQ(zeroed.size(), size);
        EXPECT_TRUE(AllZero(zeroed)) << size;
        zeroed[size / 2] = 7;
        compat::PageVector<uint8_t> plain;
        plain = std::move(zeroed);
        ASSERT_EQ(plain.size(), size);
        EXPECT_EQ(plain[size / 2], 7);
        plain[size / 2] = 0;
        EXPECT_TRUE(AllZero(plain));

        // A plain store grown from nothing holds zeros too, whatever its
        // block held before in this process.
        { compat::PageVector<uint8_t> used(size, 0xAB); }
        compat::PageVector<uint8_t> grown;
        grown.resize(size);
        EXPECT_TRUE(AllZero(grown)) << size;
    }
}

}  // namespace
