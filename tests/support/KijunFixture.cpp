/*
 * Inserts single criteria rows for tests and hands back their codes. Both functions clear a
 * record, set its key columns, let setBounds spread the list over the paired range columns, and
 * insert it; columns not named keep what Clear left.
 */
#include "support/KijunFixture.h"

#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/platform/vb/VbValue.h"

#include <gtest/gtest.h>

namespace pel::test {

namespace {

// Even positions are starts and odd ones ends of a pair: bounds[4] goes to F_DATA3_S and bounds[5]
// to F_DATA3_E. A list longer than ten fails the test, and the surplus is not written.
void setBounds(TableRecord& record, const QStringList& bounds) {
    EXPECT_LE(bounds.size(), 10);
    for (int i = 0; i < bounds.size() && i < 10; ++i)
        record.setCOLDATA(QStringLiteral("F_DATA%1_%2").arg(i / 2 + 1).arg(i % 2 ? QLatin1Char('E') : QLatin1Char('S')),
                          bounds[i]);
}

}  // namespace

qint32 addKijunChiikiRow(Database& db, qint32 chiikiKbn, qint32 parentCode, const QString& jyoken,
                         const QString& komoku, const QStringList& bounds) {
    ClsTKijunNintei_Chiiki row;
    row.Clear();
    row.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
    row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), parentCode);
    row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
    row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
    setBounds(row, bounds);
    EXPECT_TRUE(row.InsertRec(db));
    // The code is read from the record only after InsertRec, since nothing here sets F_CODE.
    return CLng(row.COLDATA(QStringLiteral("F_CODE")));
}

qint32 addKijunKakuchiRow(Database& db, qint32 chiikiKbn, qint32 parentCode, const QString& youto, qint32 row,
                          const QString& komoku, const QStringList& bounds) {
    ClsTKijunNintei_Kakuchi record;
    record.Clear();
    record.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
    record.setCOLDATA(QStringLiteral("F_PARENT_CODE"), parentCode);
    record.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), youto);
    record.setCOLDATA(QStringLiteral("F_ROW"), row);
    record.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
    record.setCOLDATA(QStringLiteral("F_ROW_CNT"), 1);
    setBounds(record, bounds);
    EXPECT_TRUE(record.InsertRec(db));
    return CLng(record.COLDATA(QStringLiteral("F_CODE")));
}

}  // namespace pel::test
