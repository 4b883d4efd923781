/*
 * Describes the columns of T_KIJUN_NINTEI, the one criteria table that the four kinds of
 * comparables share.
 */
#include "core/records/reference/ClsTKijunNintei.h"

namespace pel {

const TableDef& ClsTKijunNintei::definition() {
    // F_PARENT_CODE alone does not identify a comparable, because point 7 and case 7 can both have
    // rows here; F_HIKAKU_KBN tells them apart. F_DATA1 and F_DATA2 are text, so a reader must
    // convert them before comparing numbers.
    static const TableDef def("T_KIJUN_NINTEI",
                              {
                                  {"F_CODE", "ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_HIKAKU_KBN", "事例区分", "Long", 0, 0},
                                  {"F_PARENT_CODE", "親ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_CHIIKI_KBN", "地域区分", "Long", 0, 0},
                                  {"F_JYOKEN_NAME", "条件名", "String", 250, 255},
                                  {"F_BIG_KOMOKU_NAME", "大項目名", "String", 250, 255},
                                  {"F_KOMOKU_NAME", "項目名", "String", 250, 255},
                                  {"F_DATA1", "ﾃﾞｰﾀ1", "String", 250, 255},
                                  {"F_DATA2", "ﾃﾞｰﾀ2", "String", 250, 255},
                              },
                              {{"F_PARENT_CODE"}});
    return def;
}

ClsTKijunNintei::ClsTKijunNintei() : TableRecord(definition()) {}

}  // namespace pel
