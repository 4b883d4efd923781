#include "core/platform/desktop/HeapSettings.h"

#include <cstdlib>
#include <gtest/gtest.h>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace {

// Once settled, a block of a few megabytes (a screen's grid cells, a window's backing store) is
// carved from the heap rather than mapped fresh from the system on every allocation. Run as CTest
// runs it, in a process of its own, the library's threshold is still its default of 128 KB here,
// so the block would be mapped had the settings not been taken.
TEST(HeapSettings, BlocksOfAFewMegabytesComeFromTheHeapOnceSettled) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library offers no heap settings";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator stands in for the library's";
#else
    ASSERT_TRUE(pel::settleHeapForScreens());
    const size_t mappedBefore = mallinfo2().hblkhd;
    auto* block = static_cast<volatile char*>(std::malloc(12 * 1024 * 1024));
    ASSERT_NE(block, nullptr);
    block[0] = 1;
    const size_t mappedWhileHeld = mallinfo2().hblkhd;
    std::free(const_cast<char*>(block));
    EXPECT_EQ(mappedWhileHeld, mappedBefore);
#endif
}

}  // namespace
