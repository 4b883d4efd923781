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

// Second generation, building land (each with its column count).
extern const ColDefRow LayoutH23_TAKUTI11_Kijun[93];
extern const ColDefRow LayoutH23_TAKUTI11_Hyojun[102];
extern const ColDefRow LayoutH23_TAKUTI12_Kijun[16];
extern const ColDefRow LayoutH23_TAKUTI12_Hyojun[16];
extern const ColDefRow LayoutH23_TAKUTI13_Kijun[115];
extern const ColDefRow LayoutH23_TAKUTI13_Hyojun[115];
// TAKUTI14 exists for benchmark land only.
extern const ColDefRow LayoutH23_TAKUTI14_Kijun[101];
extern const ColDefRow LayoutH23_TAKUTI31_Kijun[15];
extern const ColDefRow LayoutH23_TAKUTI31_Hyojun[15];
extern const ColDefRow LayoutH23_TAKUTI32_Kijun[91];
extern const ColDefRow LayoutH23_TAKUTI32_Hyojun[91];
extern const ColDefRow LayoutH23_TAKUTI4_Kijun[175];
extern const ColDefRow LayoutH23_TAKUTI4_Hyojun[175];
extern const ColDefRow LayoutH23_TAKUTI5_Kijun[56];
extern const ColDefRow LayoutH23_TAKUTI5_Hyojun[56];
extern const ColDefRow LayoutH23_TAKUTI20_Kijun[41];
extern const ColDefRow LayoutH23_TAKUTI20_Hyojun[41];
// The per-case comparison-price record in standard-land form for the cases ｂ and ｅ; built only
// by name, no file name selects them.
extern const ColDefRow LayoutH23_TAKUTI2A_2E_CaseB_None[141];
extern const ColDefRow LayoutH23_TAKUTI2A_2E_CaseE_None[141];

struct NamedLayout {
    const char* name;
    LayoutTable rows;
};

// Every carried layout under its builder's name.
std::span<const NamedLayout> carriedLayouts();

}  // namespace pel::layouts
