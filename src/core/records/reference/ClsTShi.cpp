/*
 * Describes the columns of T_SHI and builds each municipality record on them.
 */
#include "core/records/reference/ClsTShi.h"

namespace pel {

const TableDef& ClsTShi::definition() {
    // F_DISPCODE can repeat under different prefectures, so it identifies a municipality only
    // together with F_PARENT_CODE.
    static const TableDef def("T_SHI", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_PARENT_CODE", "親ｺｰﾄﾞ", "Long", 0, 0},
        {"F_DISPCODE", "ｺｰﾄﾞ", "Long", 0, 0},
        {"F_NAME", "市区町村名", "String", 250, 255},
        {"F_PRINT_NAME", "印刷用市区町村名", "String", 250, 255},
        {"F_HYOJUN_NAME", "標準地名", "String", 250, 255},
        {"F_KIJUN_NAME", "基準地名", "String", 250, 255},
    });
    return def;
}

ClsTShi::ClsTShi() : TableRecord(definition()) {}

}  // namespace pel
