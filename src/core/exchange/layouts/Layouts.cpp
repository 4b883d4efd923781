/*
 * Pairs the names of layout builders with column tables, so that a layout chosen as text can be
 * turned into its columns. The tables themselves are constant arrays declared in the header, and
 * callers get a read-only view of the pairs. A name here has to match the text given by
 * ChooseLayoutBuilder letter for letter, and a table can be found through this list only once it
 * has a row in it.
 */
#include "core/exchange/layouts/Layouts.h"

namespace pel::layouts {

// The array is a function-local static, built once and kept until the program ends, so the
// returned span stays valid after the call. Where both bases share a table, each builder name has
// its own row: LayoutH18_JIREI32_Kijun and LayoutH18_JIREI32_Hyojun both lead to
// LayoutH18_JIREI32_Both. LayoutH23_JIREI10_Both instead stands once, under its own name. The rows
// are not sorted, so a binary search would miss entries, and the names are C strings that must be
// compared by text, not by pointer.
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
        {"LayoutH18_JIREI10_Kijun", LayoutH18_JIREI10_Kijun},
        {"LayoutH18_JIREI20_Kijun", LayoutH18_JIREI20_Kijun},
        {"LayoutH18_JIREI20_Hyojun", LayoutH18_JIREI20_Hyojun},
        {"LayoutH18_JIREI31_Kijun", LayoutH18_JIREI31_Kijun},
        {"LayoutH18_JIREI32_Kijun", LayoutH18_JIREI32_Both},
        {"LayoutH18_JIREI32_Hyojun", LayoutH18_JIREI32_Both},
        {"LayoutH18_JIREI41_Kijun", LayoutH18_JIREI41_Both},
        {"LayoutH18_JIREI41_Hyojun", LayoutH18_JIREI41_Both},
        {"LayoutH18_TAKUT111_Kijun", LayoutH18_TAKUT111_Kijun},
        {"LayoutH18_TAKUT111_Hyojun", LayoutH18_TAKUT111_Hyojun},
        {"LayoutH18_TAKUT112_Kijun", LayoutH18_TAKUT112_Kijun},
        {"LayoutH18_TAKUT112_Hyojun", LayoutH18_TAKUT112_Hyojun},
        {"LayoutH18_TAKUTI12_Kijun", LayoutH18_TAKUTI12_Kijun},
        {"LayoutH18_TAKUTI12_Hyojun", LayoutH18_TAKUTI12_Hyojun},
        {"LayoutH18_TAKUTI13_Kijun", LayoutH18_TAKUTI13_Kijun},
        {"LayoutH18_TAKUTI20_Kijun", LayoutH18_TAKUTI20_Kijun},
        {"LayoutH18_TAKUTI20_Hyojun", LayoutH18_TAKUTI20_Hyojun},
        {"LayoutH18_TAKUTI2A_2E_Kijun", LayoutH18_TAKUTI2A_2E_Kijun},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", LayoutH18_TAKUTI2A_2E_Hyojun},
        {"LayoutH18_TAKUTI31_Kijun", LayoutH18_TAKUTI31_Kijun},
        {"LayoutH18_TAKUTI31_Hyojun", LayoutH18_TAKUTI31_Hyojun},
        {"LayoutH18_TAKUTI32_Kijun", LayoutH18_TAKUTI32_Kijun},
        {"LayoutH18_TAKUTI32_Hyojun", LayoutH18_TAKUTI32_Hyojun},
        {"LayoutH18_TAKUTI4_Kijun", LayoutH18_TAKUTI4_Kijun},
        {"LayoutH18_TAKUTI4_Hyojun", LayoutH18_TAKUTI4_Hyojun},
        {"LayoutH18_TAKUTI5_Kijun", LayoutH18_TAKUTI5_Kijun},
        {"LayoutH18_TAKUTI5_Hyojun", LayoutH18_TAKUTI5_Hyojun},
        {"LayoutH18_MIKOM111_Kijun", LayoutH18_MIKOM111_Kijun},
        {"LayoutH18_MIKOM111_Hyojun", LayoutH18_MIKOM111_Hyojun},
        {"LayoutH18_MIKOM112_Kijun", LayoutH18_MIKOM112_Kijun},
        {"LayoutH18_MIKOM112_Hyojun", LayoutH18_MIKOM112_Hyojun},
        {"LayoutH18_MIKOMI12_Kijun", LayoutH18_MIKOMI12_Kijun},
        {"LayoutH18_MIKOMI20_Kijun", LayoutH18_MIKOMI20_Kijun},
        {"LayoutH18_MIKOMI20_Hyojun", LayoutH18_MIKOMI20_Hyojun},
        {"LayoutH18_MIKOMI32_Kijun", LayoutH18_MIKOMI32_Kijun},
        {"LayoutH18_MIKOMI32_Hyojun", LayoutH18_MIKOMI32_Hyojun},
    };
    // clang-format on
    return carried;
}

}  // namespace pel::layouts
