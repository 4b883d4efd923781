/*
 * Lists the columns of the rate-cell table in one static definition, built on first use and passed
 * by the constructor to the TableRecord base; both column bounds are String columns, while
 * F_KAKUSA is a Double.
 */
#include "core/records/reference/ClsTZanchiRituKakusa.h"

namespace pel {

const TableDef& ClsTZanchiRituKakusa::definition() {
    static const TableDef def("T_ZANCHIRITUKAKUSA", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_PARENT_CODE", "親ｺｰﾄﾞ", "Long", 0, 0},
        {"F_ROW", "行", "Long", 0, 0},
        {"F_COL", "列", "Long", 0, 0},
        {"F_ROW_TITLE", "行名称", "String", 250, 255},
        {"F_ROW_TITLE2", "行名称2", "String", 250, 255},
        {"F_COL_TITLE", "列名称", "String", 250, 255},
        {"F_COL_TITLE2", "列名称2", "String", 250, 255},
        {"F_KAKUSA", "格差", "Double", 0, 0},
    });
    return def;
}

ClsTZanchiRituKakusa::ClsTZanchiRituKakusa() : TableRecord(definition()) {}

}  // namespace pel
