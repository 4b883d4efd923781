#include "core/platform/desktop/HeapSettings.h"

// <malloc.h> is also what defines __GLIBC__ here (through <features.h>): the check below must not
// depend on some other header having been included first, or the settings would silently be
// skipped wherever that header is not.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace pel {

bool settleHeapForScreens() {
#if defined(__GLIBC__)
    constexpr int kMegabyte = 1024 * 1024;
    // Each call answers 1 when the library takes the setting.
    const bool mapped = mallopt(M_MMAP_THRESHOLD, 16 * kMegabyte) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, 32 * kMegabyte) == 1;
    const bool padded = mallopt(M_TOP_PAD, 4 * kMegabyte) == 1;
    return mapped && trimmed && padded;
#else
    return false;
#endif
}

}  // namespace pel
