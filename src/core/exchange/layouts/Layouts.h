#pragma once

#include "core/exchange/ColDef.h"

#include <span>

namespace pel::layouts {

// The exchange layouts this program carries, each a table of its columns under the name of the
// builder that makes it (InitClass chooses builders by these names).

// JIREI10.TXT, first generation, standard land (186 columns).
extern const ColDefRow LayoutH18_JIREI10_Hyojun[186];
// JIREI31.TXT, first generation, standard land (124 columns).
extern const ColDefRow LayoutH18_JIREI31_Hyojun[124];
// JIREI10.TXT, second generation, every basis (210 columns).
extern const ColDefRow LayoutH23_JIREI10_Both[210];
// JIREI33.TXT, first generation: both bases build the same 35 columns.
extern const ColDefRow LayoutH18_JIREI33_Both[35];
// JIREI50.TXT, first generation (85 columns; column 11 and the code list of 71 differ).
extern const ColDefRow LayoutH18_JIREI50_Kijun[85];
extern const ColDefRow LayoutH18_JIREI50_Hyojun[85];
// JIREI42.TXT, first generation (115 columns; the code list of column 100 differs).
extern const ColDefRow LayoutH18_JIREI42_Kijun[115];
extern const ColDefRow LayoutH18_JIREI42_Hyojun[115];

// Prospective land, first generation. MIKOMI12.TXT, standard land: the review against the
// previous year (104 columns).
extern const ColDefRow LayoutH18_MIKOMI12_Hyojun[104];
// MIKOMI2A.TXT to MIKOMI2E.TXT: one case of the comparison price; standard land adds the Natural
// Parks Act column 35.
extern const ColDefRow LayoutH18_MIKOMI2A_2E_Kijun[133];
extern const ColDefRow LayoutH18_MIKOMI2A_2E_Hyojun[134];
// MIKOMI31.TXT: the price after deduction; standard land adds column 27 and drops the last.
extern const ColDefRow LayoutH18_MIKOMI31_Kijun[126];
extern const ColDefRow LayoutH18_MIKOMI31_Hyojun[126];
// MIKOMI3A.TXT to MIKOMI3C.TXT: one case of the transaction-case comparison.
extern const ColDefRow LayoutH18_MIKOMI3A_3C_Kijun[107];
extern const ColDefRow LayoutH18_MIKOMI3A_3C_Hyojun[107];
// Forest land, first generation. RINCH111.TXT: the main record.
extern const ColDefRow LayoutH18_RINCH111_Kijun[86];
extern const ColDefRow LayoutH18_RINCH111_Hyojun[75];
// RINCH112.TXT: the reasons for the decision.
extern const ColDefRow LayoutH18_RINCH112_Kijun[15];
extern const ColDefRow LayoutH18_RINCH112_Hyojun[15];
// RINCHI12.TXT: the applied standard site and the review against the previous year.
extern const ColDefRow LayoutH18_RINCHI12_Kijun[108];
extern const ColDefRow LayoutH18_RINCHI12_Hyojun[106];
// RINCHI20.TXT: the comparison-price summary.
extern const ColDefRow LayoutH18_RINCHI20_Kijun[40];
extern const ColDefRow LayoutH18_RINCHI20_Hyojun[40];
// RINCHI32.TXT: the outline of the assumed development works.
extern const ColDefRow LayoutH18_RINCHI32_Kijun[31];
extern const ColDefRow LayoutH18_RINCHI32_Hyojun[31];
// RINCHI3A.TXT to RINCHI3C.TXT: one case of the transaction-case comparison.
extern const ColDefRow LayoutH18_RINCHI3A_3C_Kijun[107];
extern const ColDefRow LayoutH18_RINCHI3A_3C_Hyojun[107];
// RINCHI4.TXT: the breakdown of the income-approach price.
extern const ColDefRow LayoutH18_RINCHI4_Kijun[38];
extern const ColDefRow LayoutH18_RINCHI4_Hyojun[28];

struct NamedLayout {
    const char* name;
    LayoutTable rows;
};

// Every carried layout under its builder's name.
std::span<const NamedLayout> carriedLayouts();

}  // namespace pel::layouts
