/*
 * Describes the input rows of the price-series time adjustment and replaces those of one area in a
 * single step, with the caller filling in the rows.
 */
#include "core/records/case/ClsTOMJitenShuseiCalc.h"

namespace pel {

const TableDef& ClsTOMJitenShuseiCalc::definition() {
    static const TableDef def("T_JITENSHUSEICALC",
                              {
                                  {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_JYOKYO_CODE", "同一状況ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_KBN", "区分", "Long", 0, 0},
                                  {"F_JITEN_KBN", "時点修正区分", "Integer", 0, 0},
                                  {"F_ROW", "行", "Long", 0, 0},
                                  {"F_FROM", "期間開始", "String", 250, 255},
                                  {"F_TO", "期間終了", "String", 250, 255},
                                  {"F_HENDO", "変動率(%)または金額", "Double", 0, 0},
                              },
                              {{"F_JYOKYO_CODE"}});
    return def;
}

ClsTOMJitenShuseiCalc::ClsTOMJitenShuseiCalc() : TableRecord(definition()) {}

bool ClsTOMJitenShuseiCalc::replaceAreaRows(Database& obDB, qint32 lnCount,
                                            const std::function<void(qint32, ClsTOMJitenShuseiCalc&)>& fillRow) {
    // The area is taken from this record, so F_JYOKYO_CODE must be set before the call. Rows are
    // not numbered here: fillRow has to set F_KBN and F_ROW itself, restarting F_ROW for each
    // kind. Two published prices and one benchmark price get the F_KBN/F_ROW pairs 0/1, 0/2 and
    // 1/1.
    return replaceRows(
        obDB, {QStringLiteral("F_JYOKYO_CODE")}, lnCount,
        [&](qint32 i) { fillRow(i, *this); });
}

}  // namespace pel
