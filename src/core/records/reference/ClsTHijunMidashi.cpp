/*
 * Describes the columns of T_MIDASHI and builds each rank record on that one shared definition.
 */
#include "core/records/reference/ClsTHijunMidashi.h"

namespace pel {

const TableDef& ClsTHijunMidashi::definition() {
    // There is no column number, since the same ranks number both sides of T_KAKUSA.
    static const TableDef def("T_MIDASHI", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_PARENT_CODE", "比準表ｺｰﾄﾞ", "Long", 0, 0},
        {"F_ROW", "行", "Long", 0, 0},
        {"F_ROW_TITLE", "行名称", "String", 250, 255},
        {"F_KAKUSA", "格差", "Double", 0, 0},
    });
    return def;
}

ClsTHijunMidashi::ClsTHijunMidashi() : TableRecord(definition()) {}

}  // namespace pel
