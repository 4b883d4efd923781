#include "core/records/reference/ClsTVer.h"

namespace pel {

const TableDef& ClsTVer::definition() {
    // F_CODE is titled "ｺｰﾄﾞ" here, where the other tables say "内部ｺｰﾄﾞ".
    static const TableDef def("T_VER", {
        {"F_CODE", "ｺｰﾄﾞ", "Long", 0, 0},
        {"F_MAJOR", "ﾒｼﾞｬｰ", "Long", 0, 0},
        {"F_MINOR", "ﾏｲﾅｰ", "Long", 0, 0},
        {"F_REVISION", "ﾘﾋﾞｼﾞｮﾝ", "Long", 0, 0},
        {"F_APPNAME", "ｱﾌﾟﾘｹｰｼｮﾝ名", "String", 40, 40},
    });
    return def;
}

ClsTVer::ClsTVer() : TableRecord(definition()) {}

}  // namespace pel
