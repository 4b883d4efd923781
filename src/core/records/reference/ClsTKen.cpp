/*
 * Describes the three columns of T_KEN, once on first use, and builds each prefecture record on
 * them.
 */
#include "core/records/reference/ClsTKen.h"

namespace pel {

const TableDef& ClsTKen::definition() {
    static const TableDef def("T_KEN", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_DISPCODE", "ｺｰﾄﾞ", "Long", 0, 0},
        {"F_NAME", "県名", "String", 250, 255},
    });
    return def;
}

ClsTKen::ClsTKen() : TableRecord(definition()) {}

}  // namespace pel
