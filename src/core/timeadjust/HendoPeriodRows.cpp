/*
 * Finds, reads and replaces the stored rate row of one period. Reading and saving both start from
 * the keys and starts of the rows in the period's year and apply the same ownership test, so a
 * save replaces the rows a read could have picked. Reading then loads the chosen row by its key;
 * saving compares, deletes and inserts inside one transaction.
 */
#include "core/timeadjust/HendoPeriodRows.h"

#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"
#include "core/records/case/clsTOMHendo.h"

#include <QList>
#include <QVariant>

namespace pel {

namespace {

struct StoredRow {
    QVariant code;
    QString from;
};

// The rows of the area's year, by F_FROM (then F_CODE).
QList<StoredRow> rowsOfYear(Database& obDB, const QVariant& vJyokyoCode, const QString& szNendo) {
    QList<StoredRow> rows;
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT F_CODE, F_FROM FROM %1 WHERE F_JYOKYO_CODE = ? AND F_NENDO = ? ORDER BY F_FROM, F_CODE")
            .arg(clsTOMHendo::definition().name()),
        {vJyokyoCode, szNendo});
    for (; !rs->eof(); rs->moveNext())
        rows.append({rs->value(QStringLiteral("F_CODE")), NzStr(rs->value(QStringLiteral("F_FROM"))).toString()});
    return rows;
}

// The own start is tested first because currentStarts holds it too. With the current starts
// 20230301 and 20230701, the period from 20230701 may use a row from 20230401 but not the one from
// 20230301.
bool belongsTo(const StoredRow& row, const QString& szFrom, const QStringList& currentStarts) {
    return row.from == szFrom || !currentStarts.contains(row.from);
}

}  // namespace

bool ReadHendoPeriod(Database& obDB, clsTOMHendo& obRec, qint32 lnJyokyoCode, const QString& szFrom,
                     const QStringList& currentStarts) {
    const QList<StoredRow> rows = rowsOfYear(obDB, lnJyokyoCode, szFrom.left(4));
    const StoredRow* chosen = nullptr;
    for (const StoredRow& row : rows) {
        // An exact start wins even over a leftover row chosen earlier in the order. The pointer
        // stays valid because rows is not changed.
        if (row.from == szFrom) {
            chosen = &row;
            break;
        }
        if (!chosen && belongsTo(row, szFrom, currentStarts))
            chosen = &row;
    }
    if (!chosen)
        return false;
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(clsTOMHendo::definition().name()), {chosen->code});
    if (rs->eof())
        return false;
    obRec.RsToObj(*rs);
    return true;
}

namespace {

// Whether the period's one row already holds the record: saving it again would write nothing new.
bool storedAsIs(Database& obDB, clsTOMHendo& obRec, const QList<StoredRow>& replaced) {
    // Two or more rows are rewritten even if one of them matches, so that a single row remains.
    if (replaced.size() != 1)
        return false;
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(clsTOMHendo::definition().name()),
        {replaced.first().code});
    if (rs->eof() || !obRec.storedAs(*rs))
        return false;
    // The record is given the key of the row that stays in place, since no insert follows.
    obRec.setCOLDATA(QStringLiteral("F_CODE"), replaced.first().code);
    return true;
}

}  // namespace

bool SaveHendoPeriod(Database& obDB, clsTOMHendo& obRec, const QStringList& currentStarts) {
    return inOneTransaction(obDB, [&] {
        const QString from = CStr(obRec.COLDATA(QStringLiteral("F_FROM")));
        QList<StoredRow> replaced;
        for (const StoredRow& row :
             rowsOfYear(obDB, obRec.COLDATA(QStringLiteral("F_JYOKYO_CODE")), CStr(obRec.COLDATA(QStringLiteral("F_NENDO")))))
            if (belongsTo(row, from, currentStarts))
                replaced.append(row);
        if (storedAsIs(obDB, obRec, replaced))
            return;
        for (const StoredRow& row : replaced)
            obDB.execute(QStringLiteral("DELETE FROM %1 WHERE F_CODE = ?").arg(clsTOMHendo::definition().name()),
                         {row.code});
        // A failed insert has to fail the transaction, or the deletes above would stand without
        // their replacement.
        requireSuccess(obRec.InsertRec(obDB));
    });
}

}  // namespace pel
