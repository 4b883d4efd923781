#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/imports/FileImport.h"
#include "core/imports/FolderImport.h"
#include "core/imports/HijunImport.h"
#include "core/imports/HijunSelection.h"
#include "core/imports/MstImport.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "support/CaseFolder.h"
#include "support/HijunFixture.h"
#include "support/HostileSources.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"
#include "support/UpgradeFixtures.h"

#include <QDir>
#include <functional>

using namespace pel;
using test::Spoilt;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Every row of the database file as text, and whether it passes SQLite's integrity check.
QString contentsOf(const QString& file) {
    DatabasePtr db = Database::open(file);
    QString out = db->scalar(QStringLiteral("PRAGMA integrity_check")).toString() + QLatin1Char('\n');
    for (const QString& line : test::databaseContents(file))
        out += line + QLatin1Char('\n');
    return out;
}

// The one warning a refused source gives: it names the file and says what is wrong.
void expectOneWarning(test::TestApp& app, const QString& file, const char* part) {
    const QStringList texts = app.prompter().boxTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(texts.at(0).startsWith(file)) << texts.at(0).toStdString();
    EXPECT_TRUE(texts.at(0).contains(u(part))) << texts.at(0).toStdString();
}

// The temporary copies of older sources are gone once they have been read.
bool noSourceCopiesLeft(test::TestApp& app) {
    return QDir(app.context().tempFolder()).entryList({QStringLiteral("source-*")}, QDir::AllEntries).isEmpty();
}

// One import's table of hostile sources. For each kind a good source file is made (makeSource,
// numbered), spoilt in its table (in spoiltTable for a missing table) or column, then listed and
// imported: each gives one warning naming the file (after the import's question when it asks one);
// the source stays byte for byte as it was, and the target keeps its rows and its integrity.
struct HostileRun {
    std::function<QString(int)> makeSource;
    QString table;
    QString missingTable;
    QString column;
    std::function<bool(const QString& folder)> list;    // True when it listed
    std::function<bool(const QString& folder)> import;  // True when it was refused as a source
    bool asks = false;
};
void expectEachRefused(test::TestApp& app, const QString& targetFile, const HostileRun& run) {
    const QString targetBefore = contentsOf(targetFile);
    int n = 0;
    for (const test::HostileSource& c : test::hostileSources()) {
        SCOPED_TRACE(c.what);
        const QString file = run.makeSource(++n);
        const QString folder = QFileInfo(file).path();
        test::spoil(file, c.how, c.how == Spoilt::NoTable ? run.missingTable : run.table, run.column);
        const QByteArray before = test::fileBytes(file);

        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_FALSE(run.list(folder));
        expectOneWarning(app, file, c.warning);

        app.prompter().clear();
        if (run.asks)
            app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        EXPECT_TRUE(run.import(folder));
        QStringList texts = app.prompter().boxTexts();
        ASSERT_EQ(texts.size(), run.asks ? 2 : 1) << texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(texts.last().startsWith(file) && texts.last().contains(u(c.warning))) << texts.last().toStdString();

        EXPECT_EQ(test::fileBytes(file), before) << "the source is read, never written";
        EXPECT_EQ(contentsOf(targetFile), targetBefore);
    }
}

// ---- The comparables import from another folder -------------------------------------------------

// A target folder with one published point; each source is a folder of its own with the points
// 千代田 5-3 (one factor row) and 港 1-1.
class HostileFolderSourceTest : public test::AppTest {
protected:
    HostileFolderSourceTest() {
        target.addComparable(test::CaseFolder::kKouji, u("予備"), 9, 9, QStringLiteral("20200101"));
        target.close();
    }
    // A good source folder; answers its Hikaku.MDB.
    QString makeSource(const QString& name) {
        test::CaseFolder source(app.path(name));
        const qint32 chiyoda =
            source.addComparable(test::CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20240101"), 500000);
        source.addFactorRow<ClsTKoujiHyojun>(chiyoda, u("画地条件"), u("地積"), QStringLiteral("150"), u("劣る"), -5);
        source.addComparable(test::CaseFolder::kKouji, u("港"), 1, 1, QStringLiteral("20240101"), 900000);
        return source.file(QStringLiteral("Hikaku.MDB"));
    }
    FolderImport::RunEnd importAll(const QString& sourceFolder) {
        FolderImport import(1);
        return import.ImportFromFolder(sourceFolder, target.path(), {1, 2}, remembered,
                                       [](Database&, qint32) { return int(kOverwrite); }, {[](int) {}, [] {}, [] {}});
    }
    QString targetFile() const { return target.file(QStringLiteral("Hikaku.MDB")); }

    test::CaseFolder target{app.path(QStringLiteral("Target"))};
    qint32 remembered = 0;
};

// Each hostile source gets one warning naming it when listed and when imported, and nothing
// changes. The endless view is refused before anything reads it, so the listing ends.
TEST_F(HostileFolderSourceTest, EachIsRefusedWithOneWarningAndNothingChanges) {
    expectEachRefused(app, targetFile(),
                      {[&](int n) { return makeSource(QStringLiteral("Source%1").arg(n)); },
                       QStringLiteral("T_KOUJI"), QStringLiteral("T_KOUJI_HYOJUN"), QStringLiteral("F_KOUKI_KAKAKU"),
                       [&](const QString& folder) {
                           FolderImport import(1);
                           QList<FolderImport::Row> rows;
                           return import.ListFolderData(folder, rows, target.path()) || !rows.isEmpty();
                       },
                       [&](const QString& folder) { return importAll(folder) == FolderImport::RunEnd::SourceRefused; },
                       true});
    EXPECT_TRUE(noSourceCopiesLeft(app));
}

// The target's own Hikaku.MDB, held open as the wizard holds it, is refused as a source with one
// warning (before, the exclusive open failed with error 3356).
TEST_F(HostileFolderSourceTest, TheTargetItselfIsRefused) {
    DatabasePtr held = Database::open(targetFile());
    const QString targetBefore = contentsOf(targetFile());
    app.prompter().answer(vbOK);
    FolderImport import(1);
    QList<FolderImport::Row> rows;
    EXPECT_FALSE(import.ListFolderData(target.path() + QStringLiteral("/"), rows, target.path()));
    expectOneWarning(app, targetFile(), "このﾌｧｲﾙは取込先のﾌｧｲﾙです。");

    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(importAll(target.path()), FolderImport::RunEnd::SourceRefused);
    EXPECT_TRUE(app.prompter().boxTexts().last().contains(u("このﾌｧｲﾙは取込先のﾌｧｲﾙです。")));
    EXPECT_EQ(contentsOf(targetFile()), targetBefore);
}

// A source of an older version with triggers that empty its points whenever T_VER or the points
// are written: listing and importing read a converted copy without its triggers, so every point
// is listed and imported, and the source stays byte for byte as it was.
TEST_F(HostileFolderSourceTest, AnOlderSourceWithTriggersIsLeftAsItWas) {
    const QString file = makeSource(QStringLiteral("Triggered"));
    {
        DatabasePtr db = Database::open(file);
        test::setStamp(*db, QStringLiteral("000100010045"));
    }
    test::addEmptyingTriggers(file, QStringLiteral("T_KOUJI"));
    const QByteArray before = test::fileBytes(file);

    FolderImport import(1);
    QList<FolderImport::Row> rows;
    ASSERT_TRUE(import.ListFolderData(QFileInfo(file).path(), rows, target.path()));
    EXPECT_EQ(rows.size(), 2);
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(importAll(QFileInfo(file).path()), FolderImport::RunEnd::Finished);
    DatabasePtr db = Database::open(targetFile());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI")).toInt(), 3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI_HYOJUN")).toInt(), 4)
        << "the target's one factor row and the source's three";
    EXPECT_EQ(test::fileBytes(file), before);
    EXPECT_TRUE(noSourceCopiesLeft(app));
}

// A folder of the oldest version is listed and imported as the running version reads it (its
// missing columns added, its old item renamed), and none of its files is changed.
TEST_F(HostileFolderSourceTest, AnOldestFolderIsReadThroughAConvertedCopy) {
    const QString folder = app.path(QStringLiteral("Oldest"));
    test::makeOldestFolder(folder);
    const auto files = [&] {
        QList<QByteArray> out;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            out << name.toUtf8() << test::fileBytes(folder + QLatin1Char('/') + name);
        return out;
    };
    const QList<QByteArray> before = files();

    FolderImport import(1);
    QList<FolderImport::Row> rows;
    ASSERT_TRUE(import.ListFolderData(folder, rows, target.path()));
    ASSERT_EQ(rows.size(), 1);
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    FolderImport::RunEnd end =
        import.ImportFromFolder(folder, target.path(), {rows.at(0).code}, remembered, {}, {[](int) {}, [] {}, [] {}});
    EXPECT_EQ(end, FolderImport::RunEnd::Finished);
    DatabasePtr db = Database::open(targetFile());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI_HYOJUN WHERE F_KOMOKU_NAME = ?"), {test::kOldItem})
                  .toInt(),
              0);
    EXPECT_GT(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI_HYOJUN")).toInt(), 0);

    EXPECT_TRUE(files() == before) << "the folder's files are read, never written";
    EXPECT_TRUE(noSourceCopiesLeft(app));
}

// ---- The master import ------------------------------------------------------------------------

class HostileMstSourceTest : public test::AppTest {
protected:
    HostileMstSourceTest() { test::makeMstDatabase(target); }
    QString targetFile() const { return target + QStringLiteral("/Mst.MDB"); }
    const QString target = app.path(QStringLiteral("Target"));
};

// Each hostile source of eras gets one warning when listed and when imported (where the list was
// silently empty before), and nothing changes.
TEST_F(HostileMstSourceTest, EachIsRefusedWithOneWarningAndNothingChanges) {
    expectEachRefused(app, targetFile(),
                      {[&](int n) {
                           const QString folder = app.path(QStringLiteral("Source%1").arg(n));
                           test::makeMstDatabase(folder);
                           return folder + QStringLiteral("/Mst.MDB");
                       },
                       QStringLiteral("T_ERA"), QStringLiteral("T_ERA"), QStringLiteral("F_NAME"),
                       [&](const QString& folder) {
                           QList<MstListRow> rows;
                           return ListMasterRows(folder, target, QStringLiteral("T_ERA"), 0, rows) || !rows.isEmpty();
                       },
                       [&](const QString& folder) {
                           return ImportMasterRows(folder, target, QStringLiteral("T_ERA"), QString(), {1, 2, 3},
                                                   {[](int) {}, [] {}, [] {}}) == MstImportEnd::SourceRefused;
                       }});
}

// The target's own masters: one warning at each read (before, the prefectures failed silently
// and the import showed the unexpected-error box).
TEST_F(HostileMstSourceTest, TheTargetItselfIsRefused) {
    DatabasePtr held = Database::open(targetFile());
    app.prompter().answer(vbOK);
    QList<ListEntry> kens;
    EXPECT_FALSE(ReadSourcePrefectures(target, kens, target + QStringLiteral("/")));
    expectOneWarning(app, targetFile(), "このﾌｧｲﾙは取込先のﾌｧｲﾙです。");
    app.prompter().clear();
    app.prompter().answer(vbOK);
    EXPECT_EQ(ImportMasterRows(target, target, QStringLiteral("T_ERA"), QString(), {1}, {[](int) {}, [] {}, [] {}}),
              MstImportEnd::SourceRefused);
    expectOneWarning(app, targetFile(), "このﾌｧｲﾙは取込先のﾌｧｲﾙです。");
}

// An older source with triggers on its eras: listed and imported whole through a converted copy
// (which adds 令和), and left byte for byte as it was.
TEST_F(HostileMstSourceTest, AnOlderSourceWithTriggersIsLeftAsItWas) {
    const QString folder = app.path(QStringLiteral("Triggered"));
    const QString file = folder + QStringLiteral("/Mst.MDB");
    {
        DatabasePtr db = test::makeMstDatabase(folder);
        db->execute(QStringLiteral("DELETE FROM T_ERA WHERE F_CODE = 3"));
        test::setStamp(*db, QStringLiteral("201900010001"));
    }
    test::addEmptyingTriggers(file, QStringLiteral("T_ERA"));
    const QByteArray before = test::fileBytes(file);
    QList<MstListRow> rows;
    ASSERT_TRUE(ListMasterRows(folder, target, QStringLiteral("T_ERA"), 0, rows));
    EXPECT_EQ(rows.size(), 3) << "昭和, 平成 and the 令和 of the conversion";
    app.prompter().answer(vbOK);
    EXPECT_EQ(ImportMasterRows(folder, target, QStringLiteral("T_ERA"), QString(), {1, 2, 3}, {[](int) {}, [] {}, [] {}}),
              MstImportEnd::Done);
    EXPECT_EQ(test::fileBytes(file), before);
    EXPECT_TRUE(noSourceCopiesLeft(app));
}

// ---- The comparison-table import --------------------------------------------------------------

// A card-type target with an empty Hijun.MDB; each source a card-type folder with the items of
// region kind 1 and its first use.
class HostileHijunSourceTest : public test::AppTest {
protected:
    HostileHijunSourceTest() {
        QDir().mkpath(target);
        test::HijunFixture fixture(targetFile(), u("七次改訂"));
    }
    QString makeSource(const QString& name) {
        const QString folder = app.path(name);
        QDir().mkpath(folder);
        test::HijunFixture source(folder + QStringLiteral("/Hijun.MDB"), u("七次改訂"));
        source.addTables(1, GetYoutoName(1, 1));
        return folder + QStringLiteral("/Hijun.MDB");
    }
    HijunImport::End importAll(const QString& folder) {
        HijunImport::Options options;
        options.source = folder;
        options.target = target;
        HijunImport import(remembered, [](Database&, qint32) { return int(kOverwrite); }, {[](int) {}, [] {}, [] {}});
        return import.ImportTables(options, {1, 2, 3}, {HijunImport::Target()});
    }
    QString targetFile() const { return target + QStringLiteral("/Hijun.MDB"); }
    const QString target = app.path(QStringLiteral("Target"));
    qint32 remembered = 0;
};

// Each hostile source gets one warning when the wizard checks its folders and when it imports
// (an item table without F_HIJUN_NAME brought its items in under an empty name before), and
// nothing changes.
TEST_F(HostileHijunSourceTest, EachIsRefusedWithOneWarningAndNothingChanges) {
    expectEachRefused(app, targetFile(),
                      {[&](int n) { return makeSource(QStringLiteral("Source%1").arg(n)); }, QStringLiteral("T_MAIN"),
                       QStringLiteral("T_JYOKEN"), QStringLiteral("F_HIJUN_NAME"),
                       [&](const QString& folder) {
                           HijunFolders folders;
                           return CheckHijunFolders(folder, target, folders);
                       },
                       [&](const QString& folder) { return importAll(folder) == HijunImport::End::SourceRefused; },
                       true});
}

// A case-folder source whose neighbourhood areas are an endless view is refused when the wizard
// checks the folders, before any list reads the areas.
TEST_F(HostileHijunSourceTest, ACaseFolderSourceWithAnEndlessAreaViewIsRefused) {
    const QString folder = app.path(QStringLiteral("Case"));
    {
        test::CaseFolder areas(folder);
        test::HijunFixture hijun(areas.hijun(), u("七次改訂"));
        hijun.addTables(1, GetYoutoName(1, 1));
        areas.addArea(1, 1, GetYoutoName(1, 1));
    }
    test::spoil(folder + QStringLiteral("/Osmira.MDB"), Spoilt::EndlessView, QStringLiteral("T_JYOKYO"));
    app.prompter().answer(vbOK);
    HijunFolders folders;
    EXPECT_FALSE(CheckHijunFolders(folder, target, folders));
    expectOneWarning(app, folder + QStringLiteral("/Osmira.MDB"), "このﾌｧｲﾙのT_JYOKYOはﾃｰﾌﾞﾙではありません。");
}

}  // namespace

namespace {

// A case folder from a colleague is the comparables import's target: its own Osmira.MDB, spoilt
// each way, is read as a file from elsewhere, and what is wrong is said once, naming it; the
// endless view is refused before anything reads it, so the check ends. The file stays as it was.
TEST(HostileImportTargetTest, EachSpoiltCaseFileIsSaidOnceAndLeftAsItWas) {
    test::TestApp app;
    SetCardMDBPath(app.path(QStringLiteral("Card")));
    test::CaseFolder(app.path(QStringLiteral("Card"))).close();
    Database::create(app.path(QStringLiteral("Card/Mst.MDB")))->close();
    int n = 0;
    for (const test::HostileSource& c : test::hostileSources()) {
        SCOPED_TRACE(c.what);
        test::CaseFolder folder(app.path(QStringLiteral("Case%1").arg(++n)));
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        folder.close();
        const QString file = folder.file(QStringLiteral("Osmira.MDB"));
        test::spoil(file, c.how, QStringLiteral("T_TITLE"), QStringLiteral("F_JITEN_ERA"));
        const QByteArray before = test::fileBytes(file);
        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_FALSE(CheckImportTarget(folder.path()));
        expectOneWarning(app, file, c.warning);
        EXPECT_EQ(test::fileBytes(file), before);
    }
}

}  // namespace
