#include "core/exchange/layouts/Layouts.h"

namespace pel::layouts {

std::span<const NamedLayout> carriedLayouts() {
    // clang-format off
    static const NamedLayout carried[] = {
        {"LayoutH18_JIREI10_Hyojun", LayoutH18_JIREI10_Hyojun},
        {"LayoutH18_JIREI31_Hyojun", LayoutH18_JIREI31_Hyojun},
        {"LayoutH23_JIREI10_Both", LayoutH23_JIREI10_Both},
        {"LayoutH18_JIREI33_Kijun", LayoutH18_JIREI33_Both},
        {"LayoutH18_JIREI33_Hyojun", LayoutH18_JIREI33_Both},
        {"LayoutH18_JIREI50_Kijun", LayoutH18_JIREI50_Kijun},
        {"LayoutH18_JIREI50_Hyojun", LayoutH18_JIREI50_Hyojun},
        {"LayoutH18_JIREI42_Kijun", LayoutH18_JIREI42_Kijun},
        {"LayoutH18_JIREI42_Hyojun", LayoutH18_JIREI42_Hyojun},
    };
    // clang-format on
    return carried;
}

}  // namespace pel::layouts
