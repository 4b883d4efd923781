/*
 * Supplies the layout of the parcel criteria table and starts the record with it, leaving the
 * database work to the inherited methods.
 */
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"

namespace pel {

const TableDef& ClsTKijunNintei_Kakuchi::definition() {
    // F_ROW is the grid line and helps to name a row, while F_ROW_CNT only tells a heading line
    // (0) from an item line (not 0). The band pairs are numbered, not named by rank, because the
    // rank comes from the heading above: if that heading has "普通" in F_DATA2_S, then F_DATA2_S and
    // F_DATA2_E of the item lines below it hold the band for "普通".
    static const TableDef def("T_KIJUN_NINTEI_KAKUCHI",
                              {
                                  {"F_CODE", "ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_PARENT_CODE", "親ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_CHIIKI_KBN", "地域区分", "Long", 0, 0},
                                  {"F_YOUTO_NAME", "用途名", "String", 250, 255},
                                  {"F_ROW", "SPD行番号", "Long", 0, 0},
                                  {"F_KOMOKU_NAME", "項目名", "String", 250, 255},
                                  {"F_ROW_CNT", "行番号", "Long", 0, 0},
                                  {"F_DATA1_S", "ランク1_S", "String", 250, 255},
                                  {"F_DATA1_E", "ランク1_E", "String", 250, 255},
                                  {"F_DATA2_S", "ランク2_S", "String", 250, 255},
                                  {"F_DATA2_E", "ランク2_E", "String", 250, 255},
                                  {"F_DATA3_S", "ランク3_S", "String", 250, 255},
                                  {"F_DATA3_E", "ランク3_E", "String", 250, 255},
                                  {"F_DATA4_S", "ランク4_S", "String", 250, 255},
                                  {"F_DATA4_E", "ランク4_E", "String", 250, 255},
                                  {"F_DATA5_S", "ランク5_S", "String", 250, 255},
                                  {"F_DATA5_E", "ランク5_E", "String", 250, 255},
                                  {"F_HYOUJUN_DATA", "標準地内容", "String", 250, 255},
                              },
                              {{"F_PARENT_CODE"}});
    return def;
}

// definition() is static, so it can be called here, before the base part of the object exists.
ClsTKijunNintei_Kakuchi::ClsTKijunNintei_Kakuchi() : TableRecord(definition()) {}

}  // namespace pel
