/*
 * Describes the columns of T_OPTION02 to TableRecord, which does the reading and writing behind
 * the class's inline methods.
 */
#include "core/records/case/ClsTOMOpt02.h"

namespace pel {

const TableDef& ClsTOMOpt02::definition() {
    // F_JYOKYO_CODE and F_CHIMOKU must keep this spelling, because the lookups in the header name
    // them as text.
    static const TableDef def("T_OPTION02",
                              {
                                  {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_JYOKYO_CODE", "同一状況地域ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_CHIMOKU", "地目", "String", 250, 255},
                                  {"F_CHOSEI_RIYU", "調整理由", "Memo", 0, 0},
                                  {"F_CHOSEI_BIKOU", "備考", "String", 250, 255},
                                  {"F_TOUITSU_TANKA", "統一単価", "Long", 0, 0},
                              },
                              {{"F_JYOKYO_CODE"}});
    return def;
}

ClsTOMOpt02::ClsTOMOpt02() : TableRecord(definition()) {}

}  // namespace pel
