/*
 * Fills a case folder and its rate database with linked rows that tests then read or extend. The
 * constructor writes the area first, because the parcels need its code, then the parcels, then the
 * factor rows and prices that depend on them, all in one transaction. The rate table follows in a
 * second database under a transaction of its own, and the fixture keeps that database open.
 */
#include "support/KakusaCase.h"

#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/records/reference/ClsTZanchiRituKakusa.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "core/shell/MduStartUp.h"

#include <gtest/gtest.h>

namespace pel::test {

// hijun is built from folder, so folder must stay declared before it in the class.
KakusaCase::KakusaCase(const QString& path) : folder(path), hijun(folder.hijun()) {
    // One write to the disk for all the rows.
    Transaction rows(folder.osmira());
    area = addArea(1, youto());
    acquired1 = folder.addParcel(area, QStringLiteral("A1"));
    acquired2 = folder.addParcel(area, QStringLiteral("A2"));
    remaining1 = folder.addParcel(area, QStringLiteral("R1"), 2, acquired1);
    remaining2 = folder.addParcel(area, QStringLiteral("R2"), 2, acquired1);
    folder.addFactorRow<ClsTOMTaishoHyojun>(acquired1, QStringLiteral("環境条件"), QStringLiteral("上水道"),
                                            QStringLiteral("有"), QStringLiteral("劣る"));
    folder.addFactorRow<ClsTOMTaishoHyojun>(acquired1, QStringLiteral("街路条件"), QStringLiteral("幅員"),
                                            QStringLiteral("4.0"), QStringLiteral("やや劣る"));
    folder.addFactorRow<ClsTOMTaishoHyojun>(acquired1, QStringLiteral("画地条件"), QStringLiteral("間口狭小"),
                                            QStringLiteral("1.5"), QStringLiteral("劣る"));
    // With no WHERE clause the price reaches every compensation record present, so this has to
    // follow the addParcel calls.
    folder.osmira().execute(QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_HYOJUNCHI_KAKAKU = 50000"));
    rows.commit();
    addRateTable();
}

void KakusaCase::addRateTable() {
    const QString path = folder.file(QStringLiteral("ZanchiRitu.MDB"));
    EXPECT_TRUE(CreateZanchiRituDatabase(path));
    zanchiRitu = Database::open(path);
    Transaction writing(*zanchiRitu);
    ClsTZanchiRitu table;
    table.Clear();
    table.setCOLDATA(QStringLiteral("F_KBN"), 1);
    table.setCOLDATA(QStringLiteral("F_MAXCOLS"), 6);
    table.setCOLDATA(QStringLiteral("F_MAXROWS"), 4);
    EXPECT_TRUE(table.InsertRec(*zanchiRitu));
    const QStringList rows{urgent(), quotedUrgent()};
    const QStringList bounds{QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                             QStringLiteral("100")};
    for (qint32 r = 1; r <= rows.size(); ++r) {
        for (qint32 c = 1; c < bounds.size(); ++c) {
            ClsTZanchiRituKakusa cell;
            cell.Clear();
            // The parent's F_CODE is read back after its InsertRec, so the parent row must be
            // inserted before its cells.
            cell.setCOLDATA(QStringLiteral("F_PARENT_CODE"), table.COLDATA(QStringLiteral("F_CODE")));
            // F_ROW and F_COL start at 3, so two rows and four ranges end at 4 and 6, the
            // F_MAXROWS and F_MAXCOLS set above.
            cell.setCOLDATA(QStringLiteral("F_ROW"), r + 2);
            cell.setCOLDATA(QStringLiteral("F_COL"), c + 2);
            cell.setCOLDATA(QStringLiteral("F_ROW_TITLE"), rows[r - 1]);
            cell.setCOLDATA(QStringLiteral("F_COL_TITLE"), bounds[c - 1]);
            cell.setCOLDATA(QStringLiteral("F_COL_TITLE2"), bounds[c]);
            // With r = 2 and c = 3 this stores 23 at F_ROW 4, F_COL 5, for the range from 15 to
            // 20.
            cell.setCOLDATA(QStringLiteral("F_KAKUSA"), r * 10 + c);
            EXPECT_TRUE(cell.InsertRec(*zanchiRitu));
        }
    }
    writing.commit();
}

qint32 KakusaCase::addArea(qint32 chiikiKbn, const QString& youtoName, double hyoka) {
    hijun.addTables(chiikiKbn, youtoName);
    return folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", 1},
                                            {"F_HYOJUN_FUGOU", 1},
                                            {"F_CHIIKI_KBN", chiikiKbn},
                                            {"F_YOUTO_NAME", youtoName},
                                            {"F_HYOJUN_HIJUN_NAME", hijun.hijunName()},
                                            {"F_CHIIKI_HIJUN_NAME", hijun.hijunName()},
                                            {"F_HYOKA_KAKAKU", hyoka}});
}

// A column name cannot be a bound parameter, so it goes into the SQL text and must name a real
// column; the parcel code is bound.
QVariant KakusaCase::zanchi(qint32 taishoCode, const QString& column) {
    return folder.osmira().scalar(QStringLiteral("SELECT %1 FROM T_ZANCHIHOSHO WHERE F_TAISHO_CODE = ?").arg(column),
                                  {taishoCode});
}

}  // namespace pel::test
