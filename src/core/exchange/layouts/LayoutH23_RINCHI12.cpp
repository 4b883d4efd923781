#include "core/exchange/layouts/Layouts.h"

// Columns in order; each row is FieldName, ColName, FieldType, Length, Length2, SignMode,
// HeaderCaption, LongName, MaxValue, MinValue, SmallNum, NaviNo, ZeroPadCode.

namespace pel::layouts {

// clang-format off
// cRINCHI12.TXT and lRINCHI12.TXT, benchmark land: the market characteristics and the
// reconciliation, four text lines each.
const ColDefRow LayoutH23_RINCHI12_Kijun[16] = {
    {"COLDATA01", "価格時点", "Integer", 0, 0, 0, "価格時点", "[価格時点]", "9999", "0", 0, 0, false},
    {"COLDATA02", "県コード", "String", 2, 2, 2, "県コード", "[基準地番号][市区町村コード][県コード]", "", "", 0, 0, true},
    {"COLDATA03", "市区町村コード", "String", 3, 3, 2, "市区町村コード", "[基準地番号][市区町村コード][市区町村コード]", "", "", 0, 0, true},
    {"COLDATA04", "地域名", "String", 20, 20, 2, "地域名", "[基準地番号][地域名]", "", "", 0, 0, false},
    {"COLDATA05", "用途区分", "String", 2, 2, 2, "用途区分", "[基準地番号][用途区分]", "", "", 0, 3, true},
    {"COLDATA06", "連番", "Integer", 0, 0, 0, "連番", "[基準地番号][連番]", "999", "0", 0, 0, false},
    {"COLDATA07", "評価員番号", "String", 5, 5, 2, "評価員番号", "[鑑定評価員][評価員番号]", "", "", 0, 0, true},
    {"COLDATA08", "分科会番号", "String", 2, 2, 2, "分科会番号", "[鑑定評価員][分科会番号]", "", "", 0, 0, true},
    {"COLDATA09", "行1", "String", 106, 106, 2, "行1", "[市場の特性][行1]", "", "", 0, 0, false},
    {"COLDATA10", "行2", "String", 106, 106, 2, "行2", "[市場の特性][行2]", "", "", 0, 0, false},
    {"COLDATA11", "行3", "String", 106, 106, 2, "行3", "[市場の特性][行3]", "", "", 0, 0, false},
    {"COLDATA12", "行4", "String", 106, 106, 2, "行4", "[市場の特性][行4]", "", "", 0, 0, false},
    {"COLDATA13", "行1", "String", 106, 106, 2, "行1", "[試算価格の調整及び鑑定評価額の決定][行1]", "", "", 0, 0, false},
    {"COLDATA14", "行2", "String", 106, 106, 2, "行2", "[試算価格の調整及び鑑定評価額の決定][行2]", "", "", 0, 0, false},
    {"COLDATA15", "行3", "String", 106, 106, 2, "行3", "[試算価格の調整及び鑑定評価額の決定][行3]", "", "", 0, 0, false},
    {"COLDATA16", "行4", "String", 106, 106, 2, "行4", "[試算価格の調整及び鑑定評価額の決定][行4]", "", "", 0, 0, false},
};

// kRINCHI12.TXT and lRINCHI12.TXT, standard land: the same columns, the point numbered
// "[標準地番号]".
const ColDefRow LayoutH23_RINCHI12_Hyojun[16] = {
    {"COLDATA01", "価格時点", "Integer", 0, 0, 0, "価格時点", "[価格時点]", "9999", "0", 0, 0, false},
    {"COLDATA02", "県コード", "String", 2, 2, 2, "県コード", "[標準地番号][市区町村コード][県コード]", "", "", 0, 0, true},
    {"COLDATA03", "市区町村コード", "String", 3, 3, 2, "市区町村コード", "[標準地番号][市区町村コード][市区町村コード]", "", "", 0, 0, true},
    {"COLDATA04", "地域名", "String", 20, 20, 2, "地域名", "[標準地番号][地域名]", "", "", 0, 0, false},
    {"COLDATA05", "用途区分", "String", 2, 2, 2, "用途区分", "[標準地番号][用途区分]", "", "", 0, 3, true},
    {"COLDATA06", "連番", "Integer", 0, 0, 0, "連番", "[標準地番号][連番]", "999", "0", 0, 0, false},
    {"COLDATA07", "評価員番号", "String", 5, 5, 2, "評価員番号", "[鑑定評価員][評価員番号]", "", "", 0, 0, true},
    {"COLDATA08", "分科会番号", "String", 2, 2, 2, "分科会番号", "[鑑定評価員][分科会番号]", "", "", 0, 0, true},
    {"COLDATA09", "行1", "String", 106, 106, 2, "行1", "[市場の特性][行1]", "", "", 0, 0, false},
    {"COLDATA10", "行2", "String", 106, 106, 2, "行2", "[市場の特性][行2]", "", "", 0, 0, false},
    {"COLDATA11", "行3", "String", 106, 106, 2, "行3", "[市場の特性][行3]", "", "", 0, 0, false},
    {"COLDATA12", "行4", "String", 106, 106, 2, "行4", "[市場の特性][行4]", "", "", 0, 0, false},
    {"COLDATA13", "行1", "String", 106, 106, 2, "行1", "[試算価格の調整及び鑑定評価額の決定][行1]", "", "", 0, 0, false},
    {"COLDATA14", "行2", "String", 106, 106, 2, "行2", "[試算価格の調整及び鑑定評価額の決定][行2]", "", "", 0, 0, false},
    {"COLDATA15", "行3", "String", 106, 106, 2, "行3", "[試算価格の調整及び鑑定評価額の決定][行3]", "", "", 0, 0, false},
    {"COLDATA16", "行4", "String", 106, 106, 2, "行4", "[試算価格の調整及び鑑定評価額の決定][行4]", "", "", 0, 0, false},
};
// clang-format on

}  // namespace pel::layouts
