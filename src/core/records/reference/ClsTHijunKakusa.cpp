/*
 * Describes T_KAKUSA, whose rows each hold one number, F_KAKUSA, placed by row and column under a
 * parent code, with the titles of both stored beside it.
 */
#include "core/records/reference/ClsTHijunKakusa.h"

namespace pel {

const TableDef& ClsTHijunKakusa::definition() {
    static const TableDef def("T_KAKUSA", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_PARENT_CODE", "比準表ｺｰﾄﾞ", "Long", 0, 0},
        {"F_ROW", "行", "Long", 0, 0},
        {"F_COL", "列", "Long", 0, 0},
        {"F_ROW_TITLE", "行名称", "String", 250, 255},
        {"F_COL_TITLE", "列名称", "String", 250, 255},
        {"F_KAKUSA", "格差", "Double", 0, 0},
    });
    return def;
}

ClsTHijunKakusa::ClsTHijunKakusa() : TableRecord(definition()) {}

}  // namespace pel
