/*
 * Describes the columns of T_HIJUNSETTEI and builds each settings record on that one shared
 * definition.
 */
#include "core/records/reference/ClsTHijunSettei.h"

namespace pel {

const TableDef& ClsTHijunSettei::definition() {
    // F_KETA and F_HASU also exist in T_MAIN, where they hold for one item; here they belong to a
    // total or condition row.
    static const TableDef def("T_HIJUNSETTEI", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_KBN", "要因区分", "Long", 0, 0},
        {"F_CHIIKI_KBN", "地域区分", "Long", 0, 0},
        {"F_YOUTO_NAME", "用途名", "String", 250, 255},
        {"F_JYOKEN_NAME", "条件名", "String", 250, 255},
        {"F_KETA", "桁区分", "Long", 0, 0},
        {"F_WASEKI_KBN", "和・積区分", "Long", 0, 0},
        {"F_HASU", "端数区分", "Long", 0, 0},
        {"F_CALC_KIJUN", "計算基準設定区分", "Long", 0, 0},
    });
    return def;
}

ClsTHijunSettei::ClsTHijunSettei() : TableRecord(definition()) {}

}  // namespace pel
