#include "core/records/reference/ClsTHijunJyoken.h"

namespace pel {

const TableDef& ClsTHijunJyoken::definition() {
    // F_VALUE is the one text column of the comparison tables whose input length is 255, not 250.
    static const TableDef def("T_JYOKEN", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_PARENT_CODE", "比準表ｺｰﾄﾞ", "Long", 0, 0},
        {"F_ROW", "行", "Long", 0, 0},
        {"F_COL", "列", "Long", 0, 0},
        {"F_VALUE", "ﾃﾞｰﾀ", "String", 255, 255},
    });
    return def;
}

ClsTHijunJyoken::ClsTHijunJyoken() : TableRecord(definition()) {}

}  // namespace pel
