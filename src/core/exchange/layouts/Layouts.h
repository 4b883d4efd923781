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

// JIREI10.TXT, first generation, benchmark land (185 columns).
extern const ColDefRow LayoutH18_JIREI10_Kijun[185];
// JIREI20.TXT, first generation (148 columns for benchmark land, 143 for standard land).
extern const ColDefRow LayoutH18_JIREI20_Kijun[148];
extern const ColDefRow LayoutH18_JIREI20_Hyojun[143];
// JIREI31.TXT, first generation, benchmark land (124 columns).
extern const ColDefRow LayoutH18_JIREI31_Kijun[124];
// JIREI32.TXT, first generation: both bases build the same 136 columns.
extern const ColDefRow LayoutH18_JIREI32_Both[136];
// JIREI41.TXT, first generation: both bases build the same 126 columns.
extern const ColDefRow LayoutH18_JIREI41_Both[126];
// TAKUT111.TXT, first generation (94 columns for benchmark land, 101 for standard land).
extern const ColDefRow LayoutH18_TAKUT111_Kijun[94];
extern const ColDefRow LayoutH18_TAKUT111_Hyojun[101];
// TAKUT112.TXT, first generation (15 columns; the site's number differs).
extern const ColDefRow LayoutH18_TAKUT112_Kijun[15];
extern const ColDefRow LayoutH18_TAKUT112_Hyojun[15];
// TAKUTI12.TXT, first generation (114 columns each).
extern const ColDefRow LayoutH18_TAKUTI12_Kijun[114];
extern const ColDefRow LayoutH18_TAKUTI12_Hyojun[114];
// TAKUTI13.TXT, first generation, benchmark land only (101 columns).
extern const ColDefRow LayoutH18_TAKUTI13_Kijun[101];
// TAKUTI20.TXT, first generation (41 columns each).
extern const ColDefRow LayoutH18_TAKUTI20_Kijun[41];
extern const ColDefRow LayoutH18_TAKUTI20_Hyojun[41];
// RINCHI2A.TXT to RINCHI2E.TXT, first generation: forest-land comparison price from one case
// (135 columns for benchmark land, 129 for standard land).
extern const ColDefRow LayoutH18_RINCHI2A_2E_Kijun[135];
extern const ColDefRow LayoutH18_RINCHI2A_2E_Hyojun[129];
// RINCHI31.TXT, first generation: forest-land deduction method (127 and 125 columns).
extern const ColDefRow LayoutH18_RINCHI31_Kijun[127];
extern const ColDefRow LayoutH18_RINCHI31_Hyojun[125];
// JIREI20.TXT, second generation: forest-land transaction cases (152 and 147 columns).
extern const ColDefRow LayoutH23_JIREI20_Kijun[152];
extern const ColDefRow LayoutH23_JIREI20_Hyojun[147];
// JIREI31.TXT, JIREI32.TXT and JIREI33.TXT, second generation, every basis: one income case over
// three files that begin with the same seven key columns.
extern const ColDefRow LayoutH23_JIREI31_Both[124];
extern const ColDefRow LayoutH23_JIREI32_Both[136];
extern const ColDefRow LayoutH23_JIREI33_Both[35];
// JIREI41.TXT and JIREI42.TXT, second generation, every basis: one development case over two files
// that begin with the same ten key columns.
extern const ColDefRow LayoutH23_JIREI41_Both[129];
extern const ColDefRow LayoutH23_JIREI42_Both[118];
// JIREI50.TXT, second generation, every basis: rental cases (82 columns).
extern const ColDefRow LayoutH23_JIREI50_Both[82];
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
// Prospective land, second generation. MIKOMI20.TXT: the comparison of the individual factors and
// the comparison price (32 columns in both bases).
extern const ColDefRow LayoutH23_MIKOMI20_Kijun[32];
extern const ColDefRow LayoutH23_MIKOMI20_Hyojun[32];
// MIKOMI2A.TXT to MIKOMI2E.TXT: the comparison price against one transaction case (133 columns in
// both bases), and the standard-land record naming the cases ｂ to ｅ, built only by name.
extern const ColDefRow LayoutH23_MIKOMI2A_2E_Kijun[133];
extern const ColDefRow LayoutH23_MIKOMI2A_2E_Hyojun[133];
extern const ColDefRow LayoutH23_MIKOMI2A_2E_CaseB_None[133];
extern const ColDefRow LayoutH23_MIKOMI2A_2E_CaseC_None[133];
extern const ColDefRow LayoutH23_MIKOMI2A_2E_CaseD_None[133];
extern const ColDefRow LayoutH23_MIKOMI2A_2E_CaseE_None[133];
// Forest land, second generation. xRINCHI11.TXT: the appraisal main record.
extern const ColDefRow LayoutH23_RINCHI11_Kijun[85];
extern const ColDefRow LayoutH23_RINCHI11_Hyojun[76];
// xRINCHI12.TXT: the market characteristics and the reconciliation.
extern const ColDefRow LayoutH23_RINCHI12_Kijun[16];
extern const ColDefRow LayoutH23_RINCHI12_Hyojun[16];
// xRINCHI13.TXT, standard land: the review against the previous year.
extern const ColDefRow LayoutH23_RINCHI13_Hyojun[106];
// xRINCHI32.TXT: the outline of the assumed development works.
extern const ColDefRow LayoutH23_RINCHI32_Kijun[37];
extern const ColDefRow LayoutH23_RINCHI32_Hyojun[37];
// xRINCHI3A.TXT to xRINCHI3C.TXT, standard land: the sales comparison against one transaction
// case, and the same record naming the case ｂ, built only by name.
extern const ColDefRow LayoutH23_RINCHI3A_3C_Hyojun[107];
extern const ColDefRow LayoutH23_RINCHI3A_3C_CaseB_None[107];
// xRINCHI4.TXT: the income approach.
extern const ColDefRow LayoutH23_RINCHI4_Kijun[38];
extern const ColDefRow LayoutH23_RINCHI4_Hyojun[28];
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
// TAKUTI2A.TXT to TAKUTI2E.TXT, first generation: one transaction case each, every file of a basis
// alike (141 and 142 columns; standard land has the natural-park column 38).
extern const ColDefRow LayoutH18_TAKUTI2A_2E_Kijun[141];
extern const ColDefRow LayoutH18_TAKUTI2A_2E_Hyojun[142];
// TAKUTI31.TXT, first generation: the income approach (117 columns in both bases).
extern const ColDefRow LayoutH18_TAKUTI31_Kijun[117];
extern const ColDefRow LayoutH18_TAKUTI31_Hyojun[117];
// TAKUTI32.TXT, first generation: the cost approach (91 columns in both bases).
extern const ColDefRow LayoutH18_TAKUTI32_Kijun[91];
extern const ColDefRow LayoutH18_TAKUTI32_Hyojun[91];
// TAKUTI4.TXT, first generation: the gross income (183 columns in both bases).
extern const ColDefRow LayoutH18_TAKUTI4_Kijun[183];
extern const ColDefRow LayoutH18_TAKUTI4_Hyojun[183];
// TAKUTI5.TXT, first generation: costs and net income (57 columns in both bases).
extern const ColDefRow LayoutH18_TAKUTI5_Kijun[57];
extern const ColDefRow LayoutH18_TAKUTI5_Hyojun[57];
// MIKOM111.TXT, first generation: the main record of prospective land (88 and 95 columns).
extern const ColDefRow LayoutH18_MIKOM111_Kijun[88];
extern const ColDefRow LayoutH18_MIKOM111_Hyojun[95];
// MIKOM112.TXT, first generation: the reasons of the decision (15 columns in both bases).
extern const ColDefRow LayoutH18_MIKOM112_Kijun[15];
extern const ColDefRow LayoutH18_MIKOM112_Hyojun[15];
// MIKOMI12.TXT, first generation, benchmark land: the review against the previous year (105 columns).
extern const ColDefRow LayoutH18_MIKOMI12_Kijun[105];
// MIKOMI20.TXT, first generation: the comparison-price summary (32 columns in both bases).
extern const ColDefRow LayoutH18_MIKOMI20_Kijun[32];
extern const ColDefRow LayoutH18_MIKOMI20_Hyojun[32];
// MIKOMI32.TXT, first generation: the assumed development works (31 columns in both bases).
extern const ColDefRow LayoutH18_MIKOMI32_Kijun[31];
extern const ColDefRow LayoutH18_MIKOMI32_Hyojun[31];
// Forest land, second generation. xRINCHI13.TXT, benchmark land: the notice-price basis and the
// review from the previous year (108 columns).
extern const ColDefRow LayoutH23_RINCHI13_Kijun[108];
// xRINCHI31.TXT: the deduction method (128 columns for benchmark land, 125 for standard land).
extern const ColDefRow LayoutH23_RINCHI31_Kijun[128];
extern const ColDefRow LayoutH23_RINCHI31_Hyojun[125];
// xRINCHI3A.TXT to xRINCHI3C.TXT, benchmark land: one case of the deduction method (107 columns);
// the same record naming the case "事例ｃ" in standard-land numbering is built only by name.
extern const ColDefRow LayoutH23_RINCHI3A_3C_Kijun[107];
extern const ColDefRow LayoutH23_RINCHI3A_3C_CaseC_None[107];
// xRINCHI20.TXT: the comparison-price summary (40 columns; the land's number differs).
extern const ColDefRow LayoutH23_RINCHI20_Kijun[40];
extern const ColDefRow LayoutH23_RINCHI20_Hyojun[40];
// xRINCHI2A.TXT to xRINCHI2E.TXT: the comparison price from one case, every file of a basis alike
// (135 columns for benchmark land, 129 for standard land); the standard-land record naming the
// cases ｂ to ｅ is built only by name.
extern const ColDefRow LayoutH23_RINCHI2A_2E_Kijun[135];
extern const ColDefRow LayoutH23_RINCHI2A_2E_Hyojun[129];
extern const ColDefRow LayoutH23_RINCHI2A_2E_CaseB_None[129];
extern const ColDefRow LayoutH23_RINCHI2A_2E_CaseC_None[129];
extern const ColDefRow LayoutH23_RINCHI2A_2E_CaseD_None[129];
extern const ColDefRow LayoutH23_RINCHI2A_2E_CaseE_None[129];

// Prospective land and the per-case comparison price of building land, second generation.
// TAKUTI2A.TXT to TAKUTI2E.TXT: the comparison price from one transaction case (141 columns in
// both bases; the case is "[事例ａ]" whatever the file's letter).
extern const ColDefRow LayoutH23_TAKUTI2A_2E_Kijun[141];
extern const ColDefRow LayoutH23_TAKUTI2A_2E_Hyojun[141];
// The same record in standard-land form naming the cases ｃ and ｄ; built only by name.
extern const ColDefRow LayoutH23_TAKUTI2A_2E_CaseC_None[141];
extern const ColDefRow LayoutH23_TAKUTI2A_2E_CaseD_None[141];
// MIKOMI11_x.TXT: the main record (87 columns for benchmark land, 96 for standard land).
extern const ColDefRow LayoutH23_MIKOMI11_Kijun[87];
extern const ColDefRow LayoutH23_MIKOMI11_Hyojun[96];
// MIKOMI12_x.TXT: market characteristics and reconciliation (16 columns each).
extern const ColDefRow LayoutH23_MIKOMI12_Kijun[16];
extern const ColDefRow LayoutH23_MIKOMI12_Hyojun[16];
// MIKOMI13_x.TXT: the review against the previous year (105 and 104 columns).
extern const ColDefRow LayoutH23_MIKOMI13_Kijun[105];
extern const ColDefRow LayoutH23_MIKOMI13_Hyojun[104];
// MIKOMI31.TXT: the price after deduction (127 columns each).
extern const ColDefRow LayoutH23_MIKOMI31_Kijun[127];
extern const ColDefRow LayoutH23_MIKOMI31_Hyojun[127];
// MIKOMI32.TXT: the assumed development works (31 columns each).
extern const ColDefRow LayoutH23_MIKOMI32_Kijun[31];
extern const ColDefRow LayoutH23_MIKOMI32_Hyojun[31];
// MIKOMI3A.TXT to MIKOMI3C.TXT: one transaction case of the comparison (107 columns each; the
// case is "[事例ａ]" whatever the file's letter).
extern const ColDefRow LayoutH23_MIKOMI3A_3C_Kijun[107];
extern const ColDefRow LayoutH23_MIKOMI3A_3C_Hyojun[107];
// The same record in standard-land form naming the cases ｂ and ｃ; built only by name.
extern const ColDefRow LayoutH23_MIKOMI3A_3C_CaseB_None[107];
extern const ColDefRow LayoutH23_MIKOMI3A_3C_CaseC_None[107];

struct NamedLayout {
    const char* name;
    LayoutTable rows;
};

// Every carried layout under its builder's name.
std::span<const NamedLayout> carriedLayouts();

}  // namespace pel::layouts
