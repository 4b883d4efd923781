/*
 * Creates small database files with known content and turns a database into text for comparison.
 * The two makers answer the file still open, with its rows committed, so it can go straight to
 * databaseRows.
 */
#include "support/DbFixtures.h"

#include "core/platform/db/Recordset.h"
#include "core/records/reference/ClsTVer.h"

#include <QStringList>

namespace pel::test {

DatabasePtr makeOwnedDatabase(const QString& path, const QString& appName, bool withRow) {
    DatabasePtr db = Database::create(path);
    ClsTVer::definition().createTable(*db);
    if (withRow)
        db->execute(QStringLiteral("INSERT INTO T_VER (F_CODE, F_MAJOR, F_MINOR, F_REVISION, F_APPNAME) "
                                   "VALUES (1, 2026, 1, 0, ?)"),
                    {appName});
    return db;
}

DatabasePtr makeRuijiRows(const QString& path, int rows, const QString& stem, int repeat) {
    DatabasePtr db = Database::create(path);
    db->createTable(QStringLiteral("T_RUIJI"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                FieldDef::make(QStringLiteral("F_NAME"), FieldType::Memo)});
    // One transaction around the loop keeps all rows in a single commit.
    Transaction t(*db);
    for (int i = 1; i <= rows; ++i)
        db->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (?, ?)"),
                    {i, QStringLiteral("%1 %2 ").arg(stem).arg(i).repeated(repeat)});
    t.commit();
    return db;
}

QString databaseRows(Database& db) {
    QStringList tables = db.tableNames();
    tables.sort();
    QString out;
    for (const QString& table : tables) {
        out += table + QLatin1Char('\n');
        // Without the explicit order SQL promises none, and equal data could give different text.
        RecordsetPtr rs = db.openSnapshot(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            // Null and empty text both come out empty, so the comparison cannot tell them apart.
            for (int i = 0; i < rs->fieldCount(); ++i)
                values << rs->value(i).toString();
            out += values.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

}  // namespace pel::test
