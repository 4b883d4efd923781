/*
 * Builds the small master database once in a temporary folder and hands each caller a copy of that
 * file. The first call to makeMstDatabase creates the tables and rows; later calls only copy and
 * open. The two loaders make such a copy, close it, reopen it through OpenMstDB, fill the caches
 * and close it again, so the caches are what outlives them. Each target folder must not hold an
 * Mst.MDB yet.
 */
#include "support/MstFixtures.h"

#include "support/DbFixtures.h"
#include "support/TestFiles.h"

#include "core/records/MduTBL.h"

#include "core/records/reference/ClsTBunsho.h"
#include "core/records/reference/ClsTEra.h"
#include "core/records/reference/ClsTKen.h"
#include "core/records/reference/ClsTShi.h"
#include "core/records/reference/ClsTTochiYouto.h"
#include "core/records/reference/ClsTYoutoChiiki.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pel::test {

namespace {

// Writes one "?" per value, so three values give "VALUES (?,?,?)". No columns are named, so the
// values must cover all the table's columns in their defined order.
void insert(Database& db, const QString& table, const QVariantList& values) {
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    db.execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))), values);
}

// Built once per test program, then copied: creating the tables costs far more than the copy.
DatabasePtr buildMstDatabase(const QString& path) {
    DatabasePtr db = makeOwnedDatabase(path);
    // Tables and rows go into one transaction, which the commit at the end closes.
    Transaction rows(*db);
    for (const TableDef* def : {&ClsTEra::definition(), &ClsTYoutoChiiki::definition(), &ClsTTochiYouto::definition(),
                                &ClsTKen::definition(), &ClsTShi::definition(), &ClsTBunsho::definition()})
        def->createTable(*db);
    insert(*db, QStringLiteral("T_ERA"), {2, 19890107, QStringLiteral("平成")});
    insert(*db, QStringLiteral("T_ERA"), {3, 20190430, QStringLiteral("令和")});
    insert(*db, QStringLiteral("T_ERA"), {1, 19261224, QStringLiteral("昭和")});

    const char16_t* const zoning[] = {
        u"第１種低層住居専用地域", u"第２種低層住居専用地域", u"第１種中高層住居専用地域", u"第２種中高層住居専用地域",
        u"第１種住居地域",         u"第２種住居地域",         u"準住居地域",               u"近隣商業地域",
        u"商業地域",               u"準工業地域",             u"工業地域",                 u"工業専用地域",
        u"用途地域の指定はない",
    };
    // Codes count from 1 and the array from 0: code 13 takes zoning[12], the last name. A name
    // added to the array needs this start raised too.
    for (int code = 13; code >= 1; --code)
        insert(*db, QStringLiteral("T_YOUTOCHIIKI"), {code, code, QString::fromUtf16(zoning[code - 1])});

    const struct {
        int code;
        int dispCode;
        const char16_t* name;
    } uses[] = {
        {8, 20, u"林地"},   {1, 0, u"住宅地"},          {2, 3, u"宅地見込地"}, {3, 5, u"商業地"},
        {4, 7, u"準工業地"}, {5, 9, u"工業地"}, {6, 10, u"調整区域内宅地"}, {7, 13, u"現況林地"},
    };
    for (const auto& use : uses)
        insert(*db, QStringLiteral("T_TOCHIYOUTO"), {use.code, use.dispCode, QString::fromUtf16(use.name)});

    insert(*db, QStringLiteral("T_KEN"), {13, 27, QStringLiteral("大阪府")});
    insert(*db, QStringLiteral("T_KEN"), {2, 14, QStringLiteral("神奈川県")});
    insert(*db, QStringLiteral("T_KEN"), {1, 13, QStringLiteral("東京都")});

    const QString none;
    insert(*db, QStringLiteral("T_SHI"),
           {2, 1, 102, QStringLiteral("中央区"), QStringLiteral("中央区"), QStringLiteral("中央"), none});
    insert(*db, QStringLiteral("T_SHI"),
           {1, 1, 101, QStringLiteral("千代田区"), QStringLiteral("千代田区"), QStringLiteral("千代田"),
            QStringLiteral("千代田")});
    insert(*db, QStringLiteral("T_SHI"),
           {3, 2, 101, QStringLiteral("横浜市鶴見区"), QStringLiteral("横浜市鶴見区"), none, QStringLiteral("横浜鶴見")});
    // The parent 13 is the F_CODE of 大阪府, not the display code 13 of 東京都; a lookup by the wrong
    // column names the wrong prefecture.
    insert(*db, QStringLiteral("T_SHI"),
           {4, 13, 102, QStringLiteral("大阪市都島区"), QStringLiteral("大阪市都島区"), QStringLiteral("都島"),
            QStringLiteral("都島")});
    rows.commit();
    return db;
}

}  // namespace

DatabasePtr makeMstDatabase(const QString& folder) {
    static ProcessTemporaryDir templateFolder;
    // Runs on the first call only. The database is closed before the path is handed out, so the
    // copies are taken from a file that is no longer open.
    static const QString templatePath = [] {
        const QString path = templateFolder.filePath(QStringLiteral("Mst.MDB"));
        buildMstDatabase(path)->close();
        return path;
    }();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("Mst.MDB"));
    // QFile::copy does not overwrite: a second call for the same folder records a test failure,
    // and the file already there is opened.
    if (!QFile::copy(templatePath, path))
        ADD_FAILURE() << "cannot copy the master database to " << path.toStdString();
    return Database::open(path);
}

void loadMstCaches(const QString& folder) {
    makeMstDatabase(folder)->close();
    OpenMstDB(folder);
    LoadMstCache();
    CloseMstDB();
}

// Makes the database itself, so it replaces loadMstCaches for a folder and cannot follow it there.
void loadMstAndPlaceCaches(const QString& folder) {
    makeMstDatabase(folder)->close();
    OpenMstDB(folder);
    LoadMstCache();
    LoadKenCache();
    LoadShiCache();
    CloseMstDB();
}

}  // namespace pel::test
