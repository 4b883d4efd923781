#include "core/platform/desktop/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pel {

void settleHeapForScreens() {
#if defined(__GLIBC__)
    constexpr int kMegabyte = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, 16 * kMegabyte);
    mallopt(M_TRIM_THRESHOLD, 32 * kMegabyte);
    mallopt(M_TOP_PAD, 4 * kMegabyte);
#endif
}

}  // namespace pel
