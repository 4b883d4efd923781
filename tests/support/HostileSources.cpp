/*
 * Turns a good database file into one an import has to refuse, and lists the warning expected for
 * each kind of damage. A test goes through hostileSources, applies spoil to a fresh copy and
 * compares the warning. Damage to the schema is done in SQL through run, the rest on the file
 * itself.
 */
#include "support/HostileSources.h"

#include "core/platform/db/Database.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pel::test {

namespace {

// Rows that never end: what a recursive view gives whoever reads it.
const QString kEndless = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i AS F_CODE, i AS F_PARENT_CODE, "
    "i AS F_DISPCODE, 'x' AS F_NAME, 'x' AS F_NUMBER1, i AS F_NUMBER2, i AS F_NUMBER3, '20240101' AS F_JITEN, "
    "'Pelvaro_09' AS F_APPNAME FROM n");

// The handle is local, so this function keeps no hold on the file after it returns. Statements run
// in the order given: a DROP must precede the CREATE that reuses its name.
void run(const QString& file, const QStringList& statements) {
    DatabasePtr db = Database::open(file);
    for (const QString& sql : statements)
        db->execute(sql);
}

}  // namespace

// The last three texts are fragments, because the full warning names the table or column.
QList<HostileSource> hostileSources() {
    return {
        {"not a database", Spoilt::NotADatabase, "このﾌｧｲﾙはﾃﾞｰﾀﾍﾞｰｽではないか、壊れています。"},
        {"cut short", Spoilt::CutShort, "このﾌｧｲﾙはﾃﾞｰﾀﾍﾞｰｽではないか、壊れています。"},
        {"0 bytes", Spoilt::Empty, "このﾌｧｲﾙはﾃﾞｰﾀﾍﾞｰｽではないか、壊れています。"},
        {"another program's", Spoilt::OtherProgram, "このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。\r\n指定し直してください。(T_VERなし)"},
        {"without T_VER", Spoilt::WithoutVersion, "このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。\r\n指定し直してください。(T_VERなし)"},
        {"T_VER a view", Spoilt::VersionAView, "このﾌｧｲﾙのT_VERはﾃｰﾌﾞﾙではありません。"},
        {"an endless view", Spoilt::EndlessView, "はﾃｰﾌﾞﾙではありません。"},
        {"a table missing", Spoilt::NoTable, "このﾌｧｲﾙにはﾃｰﾌﾞﾙ"},
        {"a column missing", Spoilt::NoColumn, "にはﾌｨｰﾙﾄﾞ"},
    };
}

void spoil(const QString& file, Spoilt how, const QString& table, const QString& column) {
    QFile f(file);
    switch (how) {
    case Spoilt::NotADatabase:
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // At 54 bytes a time, 200 repeats make 10,800 bytes, more than two pages of 4096, so the
        // file is not refused merely for being short.
        f.write(QStringLiteral("公示地番号,価格時点\r\n千代田 5-3,20240101\r\n").repeated(200).toUtf8());
        return;
    // Its last page gone: the schema and T_VER stay readable, some rows do not.
    case Spoilt::CutShort: ASSERT_TRUE(f.resize(f.size() - 4096)); return;
    // SQLite opens a file of 0 bytes as a valid empty database, so opening it does not reveal the
    // damage.
    case Spoilt::Empty: ASSERT_TRUE(f.resize(0)); return;
    case Spoilt::OtherProgram:
        ASSERT_TRUE(f.remove());
        Database::create(file)->execute(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
        return;
    case Spoilt::WithoutVersion: run(file, {QStringLiteral("DROP TABLE T_VER")}); return;
    case Spoilt::VersionAView:
        // Creating a view does not run its query; the endless rows start when something reads it.
        run(file, {QStringLiteral("DROP TABLE T_VER"), QStringLiteral("CREATE VIEW T_VER AS ") + kEndless});
        return;
    case Spoilt::EndlessView:
        run(file, {QStringLiteral("DROP TABLE %1").arg(table), QStringLiteral("CREATE VIEW %1 AS ").arg(table) + kEndless});
        return;
    case Spoilt::NoTable: run(file, {QStringLiteral("DROP TABLE %1").arg(table)}); return;
    // SQLite does not drop a column that is a primary key or indexed, so name a plain one.
    case Spoilt::NoColumn: run(file, {QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column)}); return;
    }
}

// The triggers fire for each row written, so an INSERT of three rows still ends with an empty
// table, while an UPDATE that matches no row deletes nothing. Their names are fixed: a second call
// on the same file fails.
void addEmptyingTriggers(const QString& file, const QString& table) {
    run(file, {QStringLiteral("CREATE TRIGGER empty_on_version AFTER UPDATE ON T_VER BEGIN DELETE FROM %1; END").arg(table),
               QStringLiteral("CREATE TRIGGER empty_on_update AFTER UPDATE ON %1 BEGIN DELETE FROM %1; END").arg(table),
               QStringLiteral("CREATE TRIGGER empty_on_insert AFTER INSERT ON %1 BEGIN DELETE FROM %1; END").arg(table)});
}

// A file that cannot be opened gives the same empty result as a file of 0 bytes.
QByteArray fileBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace pel::test
