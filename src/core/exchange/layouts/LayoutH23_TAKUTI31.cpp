#include "core/exchange/layouts/Layouts.h"

// Columns in order; each row is FieldName, ColName, FieldType, Length, Length2, SignMode,
// HeaderCaption, LongName, MaxValue, MinValue, SmallNum, NaviNo, ZeroPadCode.

namespace pel::layouts {

// clang-format off
// TAKUTI31.TXT, benchmark land: the income-approach method and its reasons.
const ColDefRow LayoutH23_TAKUTI31_Kijun[15] = {
    {"COLDATA01", "価格時点", "Integer", 0, 0, 0, "価格時点", "[価格時点]", "9999", "0", 0, 0, false},
    {"COLDATA02", "県コード", "String", 2, 2, 2, "県コード", "[基準地番号][市区町村コード][県コード]", "", "", 0, 0, true},
    {"COLDATA03", "市区町村コード", "String", 3, 3, 2, "市区町村コード", "[基準地番号][市区町村コード][市区町村コード]", "", "", 0, 0, true},
    {"COLDATA04", "地域名", "String", 20, 20, 2, "地域名", "[基準地番号][地域名]", "", "", 0, 0, false},
    {"COLDATA05", "用途区分", "String", 2, 2, 2, "用途区分", "[基準地番号][用途区分]", "", "", 0, 3, true},
    {"COLDATA06", "連番", "Integer", 0, 0, 0, "連番", "[基準地番号][連番]", "999", "0", 0, 0, false},
    {"COLDATA07", "評価員番号", "String", 5, 5, 2, "評価員番号", "[鑑定評価員][評価員番号]", "", "", 0, 0, true},
    {"COLDATA08", "分科会番号", "String", 2, 2, 2, "分科会番号", "[鑑定評価員][分科会番号]", "", "", 0, 0, true},
    {"COLDATA09", "算定方法区分", "String", 1, 1, 2, "算定方法区分", "[算定方法][算定方法区分]", "", "", 0, 0, false},
    {"COLDATA10", "行1", "String", 100, 100, 2, "行1", "[非試算理由][行1]", "", "", 0, 0, false},
    {"COLDATA11", "行2", "String", 100, 100, 2, "行2", "[非試算理由][行2]", "", "", 0, 0, false},
    {"COLDATA12", "行3", "String", 100, 100, 2, "行3", "[非試算理由][行3]", "", "", 0, 0, false},
    {"COLDATA13", "行1", "String", 100, 100, 2, "行1", "[不適用理由][行1]", "", "", 0, 0, false},
    {"COLDATA14", "行2", "String", 100, 100, 2, "行2", "[不適用理由][行2]", "", "", 0, 0, false},
    {"COLDATA15", "行3", "String", 100, 100, 2, "行3", "[不適用理由][行3]", "", "", 0, 0, false},
};

// TAKUTI31.TXT, standard land: the method class is a padded code, the reasons stand under "[非適用理由]".
const ColDefRow LayoutH23_TAKUTI31_Hyojun[15] = {
    {"COLDATA01", "価格時点", "Integer", 0, 0, 0, "価格時点", "[価格時点]", "9999", "0", 0, 0, false},
    {"COLDATA02", "県コード", "String", 2, 2, 2, "県コード", "[標準地番号][市区町村コード][県コード]", "", "", 0, 0, true},
    {"COLDATA03", "市区町村コード", "String", 3, 3, 2, "市区町村コード", "[標準地番号][市区町村コード][市区町村コード]", "", "", 0, 0, true},
    {"COLDATA04", "地域名", "String", 20, 20, 2, "地域名", "[標準地番号][地域名]", "", "", 0, 0, false},
    {"COLDATA05", "用途区分", "String", 2, 2, 2, "用途区分", "[標準地番号][用途区分]", "", "", 0, 3, true},
    {"COLDATA06", "連番", "Integer", 0, 0, 0, "連番", "[標準地番号][連番]", "999", "0", 0, 0, false},
    {"COLDATA07", "評価員番号", "String", 5, 5, 2, "評価員番号", "[鑑定評価員][評価員番号]", "", "", 0, 0, true},
    {"COLDATA08", "分科会番号", "String", 2, 2, 2, "分科会番号", "[鑑定評価員][分科会番号]", "", "", 0, 0, true},
    {"COLDATA09", "算定方法区分", "String", 1, 1, 2, "算定方法区分", "[算定方法][算定方法区分]", "", "", 0, 0, true},
    {"COLDATA10", "行1", "String", 100, 100, 2, "行1", "[非試算理由][行1]", "", "", 0, 0, false},
    {"COLDATA11", "行2", "String", 100, 100, 2, "行2", "[非試算理由][行2]", "", "", 0, 0, false},
    {"COLDATA12", "行3", "String", 100, 100, 2, "行3", "[非試算理由][行3]", "", "", 0, 0, false},
    {"COLDATA13", "行1", "String", 100, 100, 2, "行1", "[非適用理由][行1]", "", "", 0, 0, false},
    {"COLDATA14", "行2", "String", 100, 100, 2, "行2", "[非適用理由][行2]", "", "", 0, 0, false},
    {"COLDATA15", "行3", "String", 100, 100, 2, "行3", "[非適用理由][行3]", "", "", 0, 0, false},
};
// clang-format on

}  // namespace pel::layouts
