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
        {"LayoutH18_MIKOMI12_Hyojun", LayoutH18_MIKOMI12_Hyojun},
        {"LayoutH18_MIKOMI2A_2E_Kijun", LayoutH18_MIKOMI2A_2E_Kijun},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", LayoutH18_MIKOMI2A_2E_Hyojun},
        {"LayoutH18_MIKOMI31_Kijun", LayoutH18_MIKOMI31_Kijun},
        {"LayoutH18_MIKOMI31_Hyojun", LayoutH18_MIKOMI31_Hyojun},
        {"LayoutH18_MIKOMI3A_3C_Kijun", LayoutH18_MIKOMI3A_3C_Kijun},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", LayoutH18_MIKOMI3A_3C_Hyojun},
        {"LayoutH18_RINCH111_Kijun", LayoutH18_RINCH111_Kijun},
        {"LayoutH18_RINCH111_Hyojun", LayoutH18_RINCH111_Hyojun},
        {"LayoutH18_RINCH112_Kijun", LayoutH18_RINCH112_Kijun},
        {"LayoutH18_RINCH112_Hyojun", LayoutH18_RINCH112_Hyojun},
        {"LayoutH18_RINCHI12_Kijun", LayoutH18_RINCHI12_Kijun},
        {"LayoutH18_RINCHI12_Hyojun", LayoutH18_RINCHI12_Hyojun},
        {"LayoutH18_RINCHI20_Kijun", LayoutH18_RINCHI20_Kijun},
        {"LayoutH18_RINCHI20_Hyojun", LayoutH18_RINCHI20_Hyojun},
        {"LayoutH18_RINCHI32_Kijun", LayoutH18_RINCHI32_Kijun},
        {"LayoutH18_RINCHI32_Hyojun", LayoutH18_RINCHI32_Hyojun},
        {"LayoutH18_RINCHI3A_3C_Kijun", LayoutH18_RINCHI3A_3C_Kijun},
        {"LayoutH18_RINCHI3A_3C_Hyojun", LayoutH18_RINCHI3A_3C_Hyojun},
        {"LayoutH18_RINCHI4_Kijun", LayoutH18_RINCHI4_Kijun},
        {"LayoutH18_RINCHI4_Hyojun", LayoutH18_RINCHI4_Hyojun},
    };
    // clang-format on
    return carried;
}

}  // namespace pel::layouts
