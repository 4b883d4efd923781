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
        {"LayoutH23_TAKUTI11_Kijun", LayoutH23_TAKUTI11_Kijun},
        {"LayoutH23_TAKUTI11_Hyojun", LayoutH23_TAKUTI11_Hyojun},
        {"LayoutH23_TAKUTI12_Kijun", LayoutH23_TAKUTI12_Kijun},
        {"LayoutH23_TAKUTI12_Hyojun", LayoutH23_TAKUTI12_Hyojun},
        {"LayoutH23_TAKUTI13_Kijun", LayoutH23_TAKUTI13_Kijun},
        {"LayoutH23_TAKUTI13_Hyojun", LayoutH23_TAKUTI13_Hyojun},
        {"LayoutH23_TAKUTI14_Kijun", LayoutH23_TAKUTI14_Kijun},
        {"LayoutH23_TAKUTI31_Kijun", LayoutH23_TAKUTI31_Kijun},
        {"LayoutH23_TAKUTI31_Hyojun", LayoutH23_TAKUTI31_Hyojun},
        {"LayoutH23_TAKUTI32_Kijun", LayoutH23_TAKUTI32_Kijun},
        {"LayoutH23_TAKUTI32_Hyojun", LayoutH23_TAKUTI32_Hyojun},
        {"LayoutH23_TAKUTI4_Kijun", LayoutH23_TAKUTI4_Kijun},
        {"LayoutH23_TAKUTI4_Hyojun", LayoutH23_TAKUTI4_Hyojun},
        {"LayoutH23_TAKUTI5_Kijun", LayoutH23_TAKUTI5_Kijun},
        {"LayoutH23_TAKUTI5_Hyojun", LayoutH23_TAKUTI5_Hyojun},
        {"LayoutH23_TAKUTI20_Kijun", LayoutH23_TAKUTI20_Kijun},
        {"LayoutH23_TAKUTI20_Hyojun", LayoutH23_TAKUTI20_Hyojun},
        {"LayoutH23_TAKUTI2A_2E_CaseB_None", LayoutH23_TAKUTI2A_2E_CaseB_None},
        {"LayoutH23_TAKUTI2A_2E_CaseE_None", LayoutH23_TAKUTI2A_2E_CaseE_None},
    };
    // clang-format on
    return carried;
}

}  // namespace pel::layouts
