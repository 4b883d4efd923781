/*
 * Lays out the page settings table and saves it as a whole, tying its rows to the report's pages
 * by a running F_PAGE.
 */
#include "core/records/case/ClsTKobetsuSettei.h"

#include "core/platform/db/Database.h"

namespace pel {

const TableDef& ClsTKobetsuSettei::definition() {
    static const TableDef def("T_KOBETSUSETTEI", {
                                                     {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                                     {"F_PAGE", "ﾍﾟｰｼﾞ", "Long", 0, 0},
                                                     {"F_PAGE_INFO", "ﾍﾟｰｼﾞ情報", "String", 250, 255},
                                                     {"F_CHOUSA_ERA", "調査年月日", "String", 250, 255},
                                                     {"F_CHOUSA_YY", "ﾍﾟｰｼﾞ", "Long", 0, 0},
                                                     {"F_CHOUSA_MM", "ﾍﾟｰｼﾞ", "Long", 0, 0},
                                                     {"F_CHOUSA_DD", "ﾍﾟｰｼﾞ", "Long", 0, 0},
                                                     {"F_TANTOU", "担当者氏名", "String", 250, 255},
                                                     {"F_NAISEN", "内線番号", "String", 250, 255},
                                                 });
    return def;
}

ClsTKobetsuSettei::ClsTKobetsuSettei() : TableRecord(definition()) {}

bool ClsTKobetsuSettei::replaceAll(Database& obDB, qint32 lnCount,
                                   const std::function<void(qint32, ClsTKobetsuSettei&)>& fillRow) {
    // The empty column list means that no owner narrows the deletion. The caller must therefore
    // supply the rows of every page, not just the changed ones.
    return replaceRows(
        obDB, {}, lnCount,
        [&](qint32 i) {
            fillRow(i, *this);
            // Set after fillRow, so a page number written by the callback is overwritten and the
            // numbers run without gaps: with lnCount 3, i is 0, 1, 2 and F_PAGE becomes 1, 2, 3.
            setCOLDATA(QStringLiteral("F_PAGE"), i + 1);
        });
}

}  // namespace pel
