/*
 * Describes the three columns of T_TOCHIYOUTO, once on first use, and builds each land-use record
 * on that shared definition.
 */
#include "core/records/reference/ClsTTochiYouto.h"

namespace pel {

const TableDef& ClsTTochiYouto::definition() {
    static const TableDef def("T_TOCHIYOUTO", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_DISPCODE", "ｺｰﾄﾞ", "Long", 0, 0},
        {"F_NAME", "名称", "String", 250, 255},
    });
    return def;
}

ClsTTochiYouto::ClsTTochiYouto() : TableRecord(definition()) {}

}  // namespace pel
