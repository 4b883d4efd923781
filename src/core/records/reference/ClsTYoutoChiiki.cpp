/*
 * Describes the three columns of T_YOUTOCHIIKI, once on first use, and builds each zoning record
 * on that shared definition.
 */
#include "core/records/reference/ClsTYoutoChiiki.h"

namespace pel {

const TableDef& ClsTYoutoChiiki::definition() {
    static const TableDef def("T_YOUTOCHIIKI", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_DISPCODE", "ｺｰﾄﾞ", "Long", 0, 0},
        {"F_NAME", "名称", "String", 250, 255},
    });
    return def;
}

ClsTYoutoChiiki::ClsTYoutoChiiki() : TableRecord(definition()) {}

}  // namespace pel
