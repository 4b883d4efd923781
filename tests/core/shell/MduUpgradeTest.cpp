/*
 * Checks how database files stamped by older versions are brought to the running version: which
 * steps a stamp makes due, what those steps write, and what happens when a step fails or a file
 * must be left alone. The first test asks UpgradeStepsDue alone; the others build old files in a
 * fresh folder, run an Upgrade function on it and read the files back through new connections.
 * Setup connections are let go before the conversion runs, and answers for expected message boxes
 * are queued before the call that shows them. The item-split tests share one prepared case file
 * and one set of expectations, so a normal run and a retry after a failure are held to the same
 * result.
 */
#include "core/shell/MduUpgrade.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/records/reference/ClsTBunsho.h"
#include "core/records/reference/ClsTEra.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunSettei.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/records/reference/ClsTZanchiRituKakusa.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "support/CaseFolder.h"
#include "support/RecordFixtures.h"
#include "support/ReadOnlyPlace.h"
#include "support/TestFiles.h"
#include "support/TestApp.h"
#include "support/UpgradeFixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace pel {
namespace {
using namespace test;

// Stamps are twelve digits in three groups of four, so 1.1.44 is written 000100010044. With that
// fixed width, comparing them as text gives the same order as comparing the versions. Converted
// files must end at this value.
const QString kRunning = QStringLiteral("202600010000");
// Name that the item kOldItem must carry after the conversion; the tests count both names, so a
// copy in place of a rename would show.
const QString kNewItem = QStringLiteral("道路の位置・規模・系統等-接面のとき");
const QString kNewUse = QStringLiteral("小規模開発地域（農家集落地域）");

// Both ends are included: steps(33, 35) gives 33, 34, 35. The order matters, because the list is
// compared with the due steps element by element.
QList<int> steps(int from, int to) {
    QList<int> list;
    for (int i = from; i <= to; ++i)
        list << i;
    return list;
}

// Rows come largely in neighbouring stamps on the two sides of a threshold. For a case file,
// 000100000003 still runs step 1 and 000100000004 starts at step 2, while a master file stamped
// 000100000004 does run its step 1. Each target has its own numbering and its own thresholds, and
// they differ in whether the threshold itself counts, so a changed comparison operator shows up
// here.
TEST(UpgradeStepsDue, AFileRunsEveryStepWhoseThresholdItsStampMeets) {
    struct Case {
        UpgradeTarget target;
        const char* stamp;
        QList<int> due;
    };
    const Case cases[] = {
        {UpgradeTarget::Case, "000000000000", steps(1, 35)},
        {UpgradeTarget::Case, "000100000003", steps(1, 35)},
        {UpgradeTarget::Case, "000100000004", steps(2, 35)},
        {UpgradeTarget::Case, "000100010044", steps(12, 35)},
        {UpgradeTarget::Case, "000100010045", steps(13, 35)},
        {UpgradeTarget::Case, "000100020004", steps(14, 35)},  // "<": the threshold itself skips step 13
        {UpgradeTarget::Case, "201500060026", steps(15, 35)},
        {UpgradeTarget::Case, "201500080003", steps(17, 35)},
        {UpgradeTarget::Case, "201500080007", steps(17, 35)},  // "<=": the threshold itself runs step 17
        {UpgradeTarget::Case, "201700110017", steps(30, 35)},
        {UpgradeTarget::Case, "202300090027", {35}},
        {UpgradeTarget::Case, "202300090028", {}},
        {UpgradeTarget::Case, "202600010001", {}},
        {UpgradeTarget::Mst, "000100000004", {1, 2}},
        {UpgradeTarget::Mst, "000100000005", {2}},
        {UpgradeTarget::Mst, "201900040001", {2}},
        {UpgradeTarget::Mst, "201900040002", {}},
        {UpgradeTarget::Hijun, "000100000002", {1, 2, 3}},
        {UpgradeTarget::Hijun, "000100010031", {2, 3}},
        {UpgradeTarget::Hijun, "201700120020", {3}},
        {UpgradeTarget::Hijun, "201700120021", {}},
        {UpgradeTarget::ZanchiRitu, "000000000000", {}},
        {UpgradeTarget::Hikaku, "000100000004", steps(1, 12)},
        {UpgradeTarget::Hikaku, "000100010044", steps(6, 12)},
        {UpgradeTarget::Hikaku, "000100010047", steps(8, 12)},
        {UpgradeTarget::Hikaku, "201700080031", {12}},
        {UpgradeTarget::Hikaku, "201700080032", {}},
        {UpgradeTarget::KihonHijun, "000100010083", {1}},
        {UpgradeTarget::KihonHijun, "000100010084", {}},
    };
    // Target and stamp are printed with a failure because the loop would otherwise not tell which
    // row of the table was wrong.
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeStepsDue(c.target, QString::fromLatin1(c.stamp)), c.due) << int(c.target) << " " << c.stamp;
}

// A factor sheet's rows of one item, as "data|rank|decided|table" lines; none when absent.
QStringList factorRows(Database& db, const QString& table, qint32 owner, const QString& condition,
                       const QString& item) {
    // The table name is put into the text because SQL cannot bind an identifier; owner, condition
    // and item are bound. Sorting by F_CODE keeps the lines comparable when an item has several
    // rows.
    RecordsetPtr rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_PARENT_CODE = ? AND F_JYOKEN_NAME = ? "
                                                     "AND F_KOMOKU_NAME = ? ORDER BY F_CODE")
                                          .arg(table),
                                      {owner, condition, item});
    // Numbers are formatted in their shortest form, so -5.0 becomes "-5" and a row with an empty
    // rank and zero figures reads "X1||0|0". A null text and an empty one look the same here.
    QStringList rows;
    for (; !rs->eof(); rs->moveNext())
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(rs->value(QStringLiteral("F_DATA")).toString(), rs->value(QStringLiteral("F_RANK")).toString())
                    .arg(rs->value(QStringLiteral("F_SHUSEI_KAKUSA")).toDouble())
                    .arg(rs->value(QStringLiteral("F_CALC_KAKUSA")).toDouble());
    return rows;
}

// The condition goes into the statement as written, and its question marks take the values of
// params in order.
qint64 count(Database& db, const QString& table, const QString& where, const QVariantList& params = {}) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params).toLongLong();
}

// The text is compared exactly, including its half-width kana, so a change of wording in the
// conversion has to be made here as well.
QString conversionError() {
    return crlf({QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ変換中にｴﾗｰが発生しました。"), QStringLiteral("何度実行しても同様の場合は"),
                 QStringLiteral("ブレンビクソフトウェアまで御連絡ください。")});
}

class UpgradeTest : public AppTest {
protected:
    // The returned path ends in a slash because callers append the file name directly. An existing
    // folder is no error, as mkpath accepts one.
    QString folder(const QString& name) {
        QDir().mkpath(app.path(name));
        return app.path(name) + QLatin1Char('/');
    }
};

// The order is relied on: the test of untouched files takes the first three entries as the ones to
// compare, and snapshots are matched to files by index.
const QStringList kFiles = {QStringLiteral("Osmira.MDB"), QStringLiteral("Mst.MDB"), QStringLiteral("Hijun.MDB"),
                            QStringLiteral("ZanchiRitu.MDB"), QStringLiteral("Hikaku.MDB")};

// The steps are judged by their traces in the data: columns added, items renamed and split, rows
// inserted. Afterwards the converted folder is upgraded again, which must find nothing due.
TEST_F(UpgradeTest, TheOldestFolderRunsEveryStepEndsAtTheRunningStampAndASecondRunChangesNothing) {
    const QString dir = folder(QStringLiteral("Card"));
    // The later checks look for two matching rows per table and for owners 1 and 2, in line with
    // the 2 passed here; the numbers have to change together.
    makeOldestFolder(dir, 2);
    UpgradeFolder(dir);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    for (const QString& file : kFiles)
        EXPECT_EQ(stampOf(dir + file), kRunning) << file.toStdString();

    // The split keeps the old item name for one half and gives the other half this suffixed name.
    const QString splitNew = kSplitItem + QStringLiteral("-区分");
    {
        // Each block holds its own connection and drops it at the closing brace, so none of them
        // is still open when the folder is upgraded a second time.
        DatabasePtr db = Database::open(dir + QStringLiteral("Osmira.MDB"));
        for (const TableDef* def : CaseFolder::caseTables())
            EXPECT_TRUE(hasEveryColumn(*db, *def)) << def->name().toStdString();
        // Adds one condition per print flag, from F_JITENSHUSEI_PRINT01 to F_JITENSHUSEI_PRINT08.
        // A row counts only if all eight are 1, so a single forgotten flag lowers the count below
        // 2.
        QString printed;
        for (int i = 1; i <= 8; ++i)
            printed += QStringLiteral(" AND F_JITENSHUSEI_PRINT0%1 = 1").arg(i);
        EXPECT_EQ(count(*db, QStringLiteral("T_JYOKYO"), QStringLiteral("F_FIRSTROW_KBN = 1") + printed), 2);
        EXPECT_EQ(count(*db, QStringLiteral("T_JYOKYO"), QStringLiteral("F_YOUTO_NAME = ?"), {kNewUse}), 2);
        for (const char* table : {"T_JYOKYO_HYOJUN", "T_TAISHO_HYOJUN", "T_RUIJI_HYOJUN"}) {
            // New name twice and old name not at all: together the two counts prove a rename that
            // neither lost a row nor left one behind.
            EXPECT_EQ(count(*db, QLatin1String(table), QStringLiteral("F_KOMOKU_NAME = ?"), {kNewItem}), 2) << table;
            EXPECT_EQ(count(*db, QLatin1String(table), QStringLiteral("F_KOMOKU_NAME = ?"), {kOldItem}), 0) << table;
        }
        // Similar areas and parcels are split under their area's region kind.
        for (const char* table :
             {"T_JYOKYO_HYOJUN", "T_RUIJI_HYOJUN", "T_TAISHO_HYOJUN", "T_JYOKYO_CHIIKI", "T_RUIJI_CHIIKI"}) {
            for (qint32 owner = 1; owner <= 2; ++owner) {
                // The suffixed item takes over the old item's data with an empty rank and zero
                // figures.
                EXPECT_EQ(factorRows(*db, QLatin1String(table), owner, kSplitCondition, splitNew),
                          QStringList{QStringLiteral("規制X||0|0")})
                    << table;
                // The old item keeps its rank and figures of -5 but now shows the data of its
                // partner. The total of the sheet therefore stays the same, since the new row adds
                // 0.
                EXPECT_EQ(factorRows(*db, QLatin1String(table), owner, kSplitCondition, kSplitItem),
                          QStringList{QStringLiteral("規制Y|劣る|-5|-5")})
                    << table;
            }
        }
    }
    {
        DatabasePtr db = Database::open(dir + QStringLiteral("Mst.MDB"));
        EXPECT_TRUE(db->tableExists(QStringLiteral("T_BUNSHO")));
        EXPECT_EQ(
            count(*db, QStringLiteral("T_ERA"), QStringLiteral("F_CODE = 3 AND F_DISPCODE = 20190430 AND F_NAME = ?"),
                  {QStringLiteral("令和")}),
            1);
    }
    {
        DatabasePtr db = Database::open(dir + QStringLiteral("Hijun.MDB"));
        EXPECT_TRUE(hasEveryColumn(*db, ClsTHijunMain::definition()));
        EXPECT_TRUE(hasEveryColumn(*db, ClsTHijunSettei::definition()));
        EXPECT_EQ(count(*db, QStringLiteral("T_MAIN"), QStringLiteral("F_YOUTO_NAME = ?"), {kNewUse}), 2);
    }
    {
        DatabasePtr db = Database::open(dir + QStringLiteral("Hikaku.MDB"));
        for (const TableDef* def :
             {&ClsTKouji::definition(), &ClsTKijun::definition(), &ClsTToriJirei::definition(),
              &ClsTShueki::definition(), &ClsTShuekiHyojun::definition(), &ClsTKijunNintei::definition()})
            EXPECT_TRUE(hasEveryColumn(*db, *def)) << def->name().toStdString();
        EXPECT_EQ(count(*db, QStringLiteral("T_KOUJI_HYOJUN"), QStringLiteral("F_KOMOKU_NAME = ?"), {kNewItem}), 2);
        EXPECT_EQ(factorRows(*db, QStringLiteral("T_KOUJI_HYOJUN"), 2, kSplitCondition, splitNew),
                  QStringList{QStringLiteral("規制X||0|0")});
        EXPECT_EQ(factorRows(*db, QStringLiteral("T_KOUJI_HYOJUN"), 2, kSplitCondition, kSplitItem),
                  QStringList{QStringLiteral("規制Y|劣る|-5|-5")});
        EXPECT_EQ(count(*db, QStringLiteral("T_TORIJIREI"), QStringLiteral("F_JIREI_JIJYO_NAIYO = ?"),
                        {QStringLiteral("売急ぎ")}),
                  2);
    }

    // Taken after the first run, so the comparison below is between converted and converted again.
    // A step that ran twice, for example a second split, would change these lines.
    QList<QStringList> converted;
    for (const QString& file : kFiles)
        converted << databaseContents(dir + file);
    UpgradeFolder(dir);
    for (qsizetype i = 0; i < kFiles.size(); ++i)
        EXPECT_EQ(databaseContents(dir + kFiles[i]), converted[i]) << kFiles[i].toStdString();
}

// A current case database stamped as older versions: the updates of steps 4, 10, 20 and 33 show
// which steps ran.
TEST_F(UpgradeTest, ACaseDatabaseRunsTheUpdatesOfTheStepsItsStampMeetsOnly) {
    // The flags say whether the update of the named step is expected to have run for that stamp.
    struct Case {
        const char* stamp;
        bool print;     // step 4
        bool firstRow;  // step 10
        bool nendo;     // step 20
        bool use;       // step 33
    };
    // The first eight rows form four pairs around a threshold, and within a pair exactly one flag
    // changes. 000100010041 still sets the first-row flag of step 10 and 000100010042 does not,
    // with the other three results equal.
    const Case cases[] = {
        {"000100010018", true, true, true, true},     {"000100010019", false, true, true, true},
        {"000100010041", false, true, true, true},    {"000100010042", false, false, true, true},
        {"201500090002", false, false, true, true},   {"201500090003", false, false, false, true},
        {"201700120020", false, false, false, true},  {"201700120021", false, false, false, false},
        {"202600010001", false, false, false, false},  // written by a newer program
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        // A folder for each case keeps the file of one stamp from being seen by the next.
        const QString dir = folder(QStringLiteral("Case%1").arg(++n));
        {
            // The tables already have the current columns, so what the updates write is the only
            // visible difference between the stamps. The block ends the connection before the
            // conversion opens the file.
            DatabasePtr db = makeOldDatabase(dir + QStringLiteral("Osmira.MDB"), QString::fromLatin1(c.stamp),
                                             CaseFolder::caseTables());
            db->execute(QStringLiteral("INSERT INTO T_JYOKYO (F_CODE, F_YOUTO_NAME) VALUES (1, ?)"), {kOldUse});
            db->execute(QStringLiteral("INSERT INTO T_KIJUN_NINTEI_KAKUCHI (F_CODE, F_YOUTO_NAME) VALUES (1, ?)"),
                        {kOldUse});
            db->execute(QStringLiteral("INSERT INTO T_ZANCHIHOSHO (F_CODE, F_YOUTO_NAME) VALUES (1, ?)"), {kOldUse});
            // Three lengths of F_FROM test how the year is cut: a full date, a text shorter than
            // four characters and an empty one. The value x shows whether the update ran at all.
            db->execute(
                QStringLiteral("INSERT INTO T_HENDO (F_CODE, F_FROM, F_NENDO) VALUES (1, '20150401', 'x'), "
                               "(2, '201', 'x'), (3, '', 'x')"));
        }
        UpgradeCaseDatabase(dir);
        // Holds for the last case too: 202600010001 has no step due, yet its stamp is set back to
        // the running 202600010000.
        EXPECT_EQ(stampOf(dir + QStringLiteral("Osmira.MDB")), kRunning);

        DatabasePtr db = Database::open(dir + QStringLiteral("Osmira.MDB"));
        // The first and the last of the eight flags stand for the group. The sum is 2 only if both
        // were set, so an update that reached just one of them gives 1 and fails either way.
        EXPECT_EQ(
            db->scalar(QStringLiteral("SELECT F_JITENSHUSEI_PRINT01 + F_JITENSHUSEI_PRINT08 FROM T_JYOKYO")).toInt(),
            c.print ? 2 : 0);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_FIRSTROW_KBN FROM T_JYOKYO")).toInt(), c.firstRow ? 1 : 0);
        QStringList nendo;
        RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT F_NENDO FROM T_HENDO ORDER BY F_CODE"));
        for (; !rs->eof(); rs->moveNext())
            nendo << rs->value(0).toString();
        // The year is the first four characters of F_FROM: 20150401 gives 2015, 201 stays 201 and
        // the empty text stays empty. Without step 20 the three x remain.
        EXPECT_EQ(nendo, c.nendo ? QStringList({"2015", "201", ""}) : QStringList({"x", "x", "x"}));
        // The use name is stored in three tables, and step 33 has to rename it in each of them.
        for (const char* table : {"T_JYOKYO", "T_KIJUN_NINTEI_KAKUCHI", "T_ZANCHIHOSHO"})
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_YOUTO_NAME FROM %1").arg(QLatin1String(table))).toString(),
                      c.use ? kNewUse : kOldUse)
                << table;
    }
}

// A case database of the version before the second group of splits (1.1.44), with owners that
// show every path of a split of X = "水害の危険性" with Y = "水害の危険性-有" (region kind 7).
class ItemSplitTest : public UpgradeTest {
protected:
    // The stamp is the highest one in the tests for which step 12, the split, is still due;
    // 000100010045 would start at step 13. The connection stays open in db so that a test can add
    // rows of its own, and the test must reset it before converting.
    void SetUp() override {
        dir = folder(QStringLiteral("Case"));
        db = makeOldDatabase(file(), QStringLiteral("000100010044"), CaseFolder::caseTables());
        Transaction t(*db);
        // Areas 1 to 4 get region kind 7, for which this pair is split. Area 5 gets kind 1 and
        // serves as the control that must not change.
        for (qint32 area = 1; area <= 5; ++area)
            db->execute(QStringLiteral("INSERT INTO T_JYOKYO (F_CODE, F_CHIIKI_KBN) VALUES (?, ?)"),
                        {area, area == 5 ? 1 : 7});
        // Similar area 1 and parcel 1 have no region kind here; they point to area 1 through
        // F_JYOKYO_CODE, and the split has to look the kind up there.
        db->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_JYOKYO_CODE) VALUES (1, 1)"));
        db->execute(QStringLiteral("INSERT INTO T_TAISHO (F_CODE, F_JYOKYO_CODE) VALUES (1, 1)"));
        // Area 1: X and Y, in both sheets; its similar area and its parcel likewise.
        for (const char* table : {"T_JYOKYO_HYOJUN", "T_JYOKYO_CHIIKI", "T_RUIJI_HYOJUN", "T_TAISHO_HYOJUN"}) {
            // X and Y differ in every column, and the two figures within a row differ as well. The
            // expected rows can then tell which row, and which column, each value was taken from.
            add(table, 1, kNature, kX, "X1", "劣る", -5, -4);
            add(table, 1, kNature, kY, "Y1", "優る", 3, 2);
        }
        // Area 1 and its parcel: a pair split for individual factors only.
        for (const char* table : {"T_JYOKYO_HYOJUN", "T_JYOKYO_CHIIKI", "T_TAISHO_HYOJUN"}) {
            // The pair is also put into T_JYOKYO_CHIIKI, where it must stay unsplit; without those
            // rows a split applied too widely would go unnoticed.
            add(table, 1, kAdmin, kObstacle, "O1", "劣る", -3, -3);
            add(table, 1, kAdmin, kObstacleYes, "OY", "普通", 0, 0);
        }
        // Area 2: X and an X-区分 of its own, no Y.
        add("T_JYOKYO_HYOJUN", 2, kNature, kX, "X2", "やや劣る", -2, -2);
        // The code is remembered to show later that this very row was updated, not deleted and
        // inserted anew under another code.
        kubunOfArea2 = add("T_JYOKYO_HYOJUN", 2, kNature, kXKubun, "old", "普通", 1, 1);
        // Area 3: Y only. Area 4: neither. Area 5 (region kind 1): X and Y.
        add("T_JYOKYO_HYOJUN", 3, kNature, kY, "Y3", "優る", 3, 3);
        // An owner with neither X nor Y must not be given new rows.
        add("T_JYOKYO_HYOJUN", 4, kNature, QStringLiteral("他の項目"), "z", "普通", 0, 0);
        add("T_JYOKYO_HYOJUN", 5, kNature, kX, "X5", "劣る", -5, -5);
        add("T_JYOKYO_HYOJUN", 5, kNature, kY, "Y5", "優る", 5, 5);
        t.commit();
    }

    // Takes the next free F_CODE of the table, 1 when the table is empty because MAX is then null,
    // and returns it. The numbers are counted per table. Data and rank are read as UTF-8 since
    // they may be Japanese, while table names are plain ASCII.
    qint32 add(const char* table, qint32 owner, const QString& condition, const QString& item, const char* data,
               const char* rank, double shusei, double calc) {
        const qint32 code =
            db->scalar(QStringLiteral("SELECT IFNULL(MAX(F_CODE), 0) + 1 FROM %1").arg(QLatin1String(table))).toInt();
        db->execute(
            QStringLiteral("INSERT INTO %1 (F_CODE, F_PARENT_CODE, F_JYOKEN_NAME, F_KOMOKU_NAME, F_DATA, F_RANK, "
                           "F_SHUSEI_KAKUSA, F_CALC_KAKUSA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QLatin1String(table)),
            {code, owner, condition, item, QString::fromUtf8(data), QString::fromUtf8(rank), shusei, calc});
        return code;
    }
    // Opens the file anew on each call because db has been reset by the time results are read.
    QStringList rows(const char* table, qint32 owner, const QString& condition, const QString& item) {
        DatabasePtr read = Database::open(file());
        return factorRows(*read, QLatin1String(table), owner, condition, item);
    }
    // Built on each call from dir, which gets its value only in SetUp.
    QString file() const { return dir + QStringLiteral("Osmira.MDB"); }

    // Also tells one split from two. After one split X-区分 holds X1 and X holds Y1; splitting again
    // would carry Y1 on into X-区分, and the first check would fail.
    void expectSplitOnce() {
        for (const char* table : {"T_JYOKYO_HYOJUN", "T_JYOKYO_CHIIKI", "T_RUIJI_HYOJUN", "T_TAISHO_HYOJUN"}) {
            SCOPED_TRACE(table);
            EXPECT_EQ(rows(table, 1, kNature, kXKubun), QStringList{"X1||0|0"});
            // X keeps its rank and figures, -5 and -4, and takes only the data of Y. Y itself
            // stays as it was.
            EXPECT_EQ(rows(table, 1, kNature, kX), QStringList{"Y1|劣る|-5|-4"});
            EXPECT_EQ(rows(table, 1, kNature, kY), QStringList{"Y1|優る|3|2"});
        }
        // In the individual-factor sheet the obstacle pair is split by the same rule: O1 moves to
        // the new row, and the old item shows OY with its figures of -3.
        EXPECT_EQ(rows("T_JYOKYO_HYOJUN", 1, kAdmin, kObstacleKubun), QStringList{"O1||0|0"});
        EXPECT_EQ(rows("T_TAISHO_HYOJUN", 1, kAdmin, kObstacle), QStringList{"OY|劣る|-3|-3"});
        EXPECT_EQ(rows("T_JYOKYO_CHIIKI", 1, kAdmin, kObstacleKubun), QStringList()) << "individual factors only";
        EXPECT_EQ(rows("T_JYOKYO_CHIIKI", 1, kAdmin, kObstacle), QStringList{"O1|劣る|-3|-3"});

        // The earlier contents of the existing row, data old with rank and figures 1 and 1, are
        // replaced by X's data, an empty rank and zeros.
        EXPECT_EQ(rows("T_JYOKYO_HYOJUN", 2, kNature, kXKubun), QStringList{"X2||0|0"});
        // With no Y to take data from, X stays entirely as it was.
        EXPECT_EQ(rows("T_JYOKYO_HYOJUN", 2, kNature, kX), QStringList{"X2|やや劣る|-2|-2"});
        EXPECT_EQ(rows("T_JYOKYO_HYOJUN", 3, kNature, kX), QStringList{"Y3|優る|3|3"}) << "a whole copy of Y";
        EXPECT_EQ(rows("T_JYOKYO_HYOJUN", 3, kNature, kXKubun), QStringList());
        DatabasePtr read = Database::open(file());
        // Still the one unrelated row that SetUp added.
        EXPECT_EQ(count(*read, QStringLiteral("T_JYOKYO_HYOJUN"), QStringLiteral("F_PARENT_CODE = 4")), 1);
        // X and Y alone: region kind 1 adds no X-区分 row.
        EXPECT_EQ(count(*read, QStringLiteral("T_JYOKYO_HYOJUN"), QStringLiteral("F_PARENT_CODE = 5")), 2);
        EXPECT_EQ(read->scalar(QStringLiteral("SELECT F_CODE FROM T_JYOKYO_HYOJUN WHERE F_KOMOKU_NAME = ? AND "
                                              "F_PARENT_CODE = 2"),
                               {kXKubun})
                      .toInt(),
                  kubunOfArea2)
            << "an existing X-区分 row is updated in place";
    }

    // These are initialised when the fixture object is constructed, before SetUp runs, so SetUp
    // and add can already use them.
    const QString kNature = QStringLiteral("自然的条件");
    const QString kAdmin = QStringLiteral("行政的条件");
    const QString kX = QStringLiteral("水害の危険性");
    const QString kY = QStringLiteral("水害の危険性-有");
    const QString kXKubun = QStringLiteral("水害の危険性-区分");
    const QString kObstacle = QStringLiteral("障害物による障害度");
    const QString kObstacleYes = QStringLiteral("障害物による障害度-有");
    const QString kObstacleKubun = QStringLiteral("障害物による障害度-区分");
    QString dir;
    DatabasePtr db;
    // F_CODE of the X-区分 row that area 2 has before the conversion.
    qint32 kubunOfArea2 = 0;
};

TEST_F(ItemSplitTest, SplitsEachOwnersItemsUnderItsAreasRegionKind) {
    // Lets go of the fixture's connection so that the conversion is the only user of the file.
    db.reset();
    UpgradeCaseDatabase(dir);
    expectSplitOnce();
}

// Step 20 is made to fail after step 12 has already split the items. If the splits survived that
// failure, the retry would split them again, since the stamp would still be the old one.
TEST_F(ItemSplitTest, AFailedConversionLeavesTheFileAsItWasAndTheNextRunSplitsOnce) {
    // The row is needed for the failure: an SQLite trigger fires once per updated row, so with an
    // empty T_HENDO the update of step 20 would pass without raising anything.
    db->execute(QStringLiteral("INSERT INTO T_HENDO (F_CODE, F_FROM) VALUES (1, '20150401')"));
    db->execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON T_HENDO BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // A second old file later in the folder's order shows that a failure in the case file does not
    // end the run for the rest.
    makeOldDatabase(dir + QStringLiteral("ZanchiRitu.MDB"), QStringLiteral("000100010044"),
                    QList<const TableDef*>{&ClsTZanchiRitu::definition(), &ClsTZanchiRituKakusa::definition()});
    db.reset();
    // Read after the trigger and the extra row are in place, so the comparison covers only what
    // the conversion did.
    const QStringList before = databaseContents(file());

    app.prompter().answer(vbOK);
    UpgradeFolder(dir);  // step 20 fails after the splits of step 12
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, conversionError());
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(databaseContents(file()), before);
    EXPECT_EQ(stampOf(dir + QStringLiteral("ZanchiRitu.MDB")), kRunning) << "the folder's next file is converted";

    // With the cause removed, the file still has its stamp of 1.1.44 and starts again from step
    // 12. No answer is queued because no box is expected this time.
    Database::open(file())->execute(QStringLiteral("DROP TRIGGER refuse"));
    UpgradeFolder(dir);
    EXPECT_EQ(stampOf(file()), kRunning);
    expectSplitOnce();
}

TEST_F(UpgradeTest, AFailingSynchronisationUndoesTheEarlierStepsAndShowsTheMessage) {
    const QString dir = folder(QStringLiteral("Case"));
    makeOldestFolder(dir);
    // The missing table makes the conversion fail only when it reaches the synchronisation of
    // T_RUIJI, by which time earlier steps have changed the file.
    Database::open(dir + QStringLiteral("Osmira.MDB"))->execute(QStringLiteral("DROP TABLE T_RUIJI"));
    const QStringList before = databaseContents(dir + QStringLiteral("Osmira.MDB"));

    app.prompter().answer(vbOK);  // SynchroTable's own box for the missing table
    app.prompter().answer(vbOK);
    UpgradeCaseDatabase(dir);
    // The order matters: the box about the table comes first, so the general conversion message is
    // at index 1.
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(app.prompter().boxes()[1].text, conversionError());
    EXPECT_EQ(databaseContents(dir + QStringLiteral("Osmira.MDB")), before) << "step 1's column is not kept";
}

// An old folder on a place that cannot be written: one message naming the folder, however many
// of its files are old, and every file as it was.
TEST_F(UpgradeTest, AnOldFolderThatCannotBeWrittenIsSaidOnceWithItsName) {
    const QString dir = folder(QStringLiteral("Case"));
    makeOldestFolder(dir);
    // Whole files are compared byte by byte here, which is stricter than comparing rows and needs
    // no database connection to a folder that is locked.
    QList<QByteArray> before;
    for (const QString& file : kFiles)
        before << readFile(dir + file);
    ReadOnlyPlace place(dir);
    // Where the write protection has no effect, the conversion would simply succeed and the checks
    // would mean nothing, so the test is skipped with the reason.
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    app.prompter().answer(vbOK);
    UpgradeFolder(dir);
    // Five old files are in the folder but one answer is queued and one box expected.
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text,
              crlf({QStringLiteral("ﾌｫﾙﾀﾞ"), dir,
                    QStringLiteral("は書き込みできない場所にあるため、ﾃﾞｰﾀﾍﾞｰｽを現在のﾊﾞｰｼﾞｮﾝに変換できません。"),
                    QStringLiteral("書き込みできる場所にｺﾋﾟｰしてから開いてください。")}));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
    // The protection is lifted before the files are read back and compared.
    place.release();
    for (qsizetype i = 0; i < kFiles.size(); ++i)
        EXPECT_EQ(readFile(dir + kFiles[i]), before[i]) << kFiles[i].toStdString();
}

TEST_F(UpgradeTest, LeavesAnotherProgramsFileAndAFileWithoutOwnershipUntouched) {
    const QString dir = folder(QStringLiteral("Case"));
    makeOldestFolder(dir);
    // The stamp is an old one, so steps would be due; the foreign owner name alone must keep the
    // file from being converted.
    setStamp(*Database::open(dir + QStringLiteral("Osmira.MDB")), QStringLiteral("000100000001"),
             QStringLiteral("OtherApp"));
    // Two ways of having no owner: the version table is there but empty, or it does not exist.
    Database::open(dir + QStringLiteral("Mst.MDB"))->execute(QStringLiteral("DELETE FROM T_VER"));
    Database::open(dir + QStringLiteral("Hijun.MDB"))->execute(QStringLiteral("DROP TABLE T_VER"));
    setStamp(*Database::open(dir + QStringLiteral("Hikaku.MDB")), QStringLiteral("000100000001"),
             QStringLiteral("PELVARO_09"));
    // Replaced by 4096 letters x, which do not begin with an SQLite header and so cannot be opened
    // as a database.
    QFile::remove(dir + QStringLiteral("ZanchiRitu.MDB"));
    {
        QFile garbage(dir + QStringLiteral("ZanchiRitu.MDB"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    // Only the first three files can be compared this way: the garbage file has no readable
    // contents, and Hikaku.MDB is expected to be converted.
    QList<QStringList> before;
    for (const QString& file : kFiles.mid(0, 3))
        before << databaseContents(dir + file);

    // A file without T_VER and a file that is not a database are passed over without a word: the
    // conversion asks its open for no message, and the screen that opens such a file says why.
    UpgradeFolder(dir);
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(QStringLiteral(" | ")).toStdString();
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_EQ(databaseContents(dir + kFiles[i]), before[i]) << kFiles[i].toStdString();
    EXPECT_EQ(stampOf(dir + QStringLiteral("Hikaku.MDB")), kRunning) << "the owner's name in other letter case";
}

TEST_F(UpgradeTest, TheMasterConversionAddsTheReiwaEraToOldFilesWithoutOne) {
    struct Case {
        const char* stamp;
        bool withEraTable;
        const char* existingEra3;  // nullptr: no row of key 3
        const char* era3After;     // nullptr: no row of key 3
    };
    // The era row is added only if its step is due and key 3 is free. 201900040001 gets it,
    // 201900040002 is past the threshold, and an existing row 1|R is kept as it is.
    const Case cases[] = {
        {"000100000004", true, nullptr, "20190430|令和"}, {"201900040001", true, nullptr, "20190430|令和"},
        {"201900040002", true, nullptr, nullptr},         {"201900040001", true, "R", "1|R"},
        {"201900040001", false, nullptr, nullptr},  // the era step fails; the stamp is written all the same
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        const QString dir = folder(QStringLiteral("Card%1").arg(++n));
        {
            // Leaving the era table out gives the step nothing to insert into, which is how its
            // failure is produced.
            QList<const TableDef*> tables;
            if (c.withEraTable)
                tables << &ClsTEra::definition();
            DatabasePtr db = makeOldDatabase(dir + QStringLiteral("Mst.MDB"), QString::fromLatin1(c.stamp), tables);
            if (c.existingEra3)
                db->execute(QStringLiteral("INSERT INTO T_ERA (F_CODE, F_DISPCODE, F_NAME) VALUES (3, 1, ?)"),
                            {QString::fromUtf8(c.existingEra3)});
        }
        UpgradeMstDatabase(dir);
        EXPECT_EQ(stampOf(dir + QStringLiteral("Mst.MDB")), kRunning);
        DatabasePtr db = Database::open(dir + QStringLiteral("Mst.MDB"));
        // T_BUNSHO is created by step 1, which only the oldest of these stamps still runs; the
        // others start at step 2 or have nothing due.
        EXPECT_EQ(db->tableExists(QStringLiteral("T_BUNSHO")), QLatin1String(c.stamp) == QLatin1String("000100000004"));
        // Stays null both without the table and without the row, and so equals the empty
        // expectation in either case.
        QString era3;
        if (c.withEraTable) {
            RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT F_DISPCODE, F_NAME FROM T_ERA WHERE F_CODE = 3"));
            if (!rs->eof())
                era3 = rs->value(0).toString() + QLatin1Char('|') + rs->value(1).toString();
        }
        EXPECT_EQ(era3, c.era3After ? QString::fromUtf8(c.era3After) : QString());
    }
    // Covers the case with the missing era table as well: that failure is passed over without a
    // message.
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(UpgradeTest, TheComparisonTablesAndComparablesRunTheirUpdatesAtTheirThresholds) {
    struct Case {
        UpgradeTarget target;
        const char* stamp;
        bool changed;
    };
    // Hijun.MDB: step 2 resets F_CALC_KIJUN; Hikaku.MDB: step 7 renames the circumstances.
    const Case cases[] = {
        {UpgradeTarget::Hijun, "000100010031", true},
        {UpgradeTarget::Hijun, "000100010032", false},
        {UpgradeTarget::Hikaku, "000100010046", true},
        {UpgradeTarget::Hikaku, "000100010047", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        const QString dir = folder(QStringLiteral("Folder%1").arg(++n));
        const QString stamp = QString::fromLatin1(c.stamp);
        if (c.target == UpgradeTarget::Hijun) {
            // The two rows hold 1 and 0, so the sum is 1 before the update and 0 after it. The
            // connection is a temporary and ends with this statement, before the conversion
            // starts.
            makeOldDatabase(dir + QStringLiteral("Hijun.MDB"), stamp,
                            QList<const TableDef*>{&ClsTHijunMain::definition(), &ClsTHijunSettei::definition()})
                ->execute(QStringLiteral("INSERT INTO T_HIJUNSETTEI (F_CODE, F_CALC_KIJUN) VALUES (1, 1), (2, 0)"));
            UpgradeHijunDatabase(dir);
            EXPECT_EQ(Database::open(dir + QStringLiteral("Hijun.MDB"))
                          ->scalar(QStringLiteral("SELECT SUM(F_CALC_KIJUN) FROM T_HIJUNSETTEI"))
                          .toInt(),
                      c.changed ? 0 : 1);
            EXPECT_EQ(stampOf(dir + QStringLiteral("Hijun.MDB")), kRunning);
        } else {
            makeOldDatabase(
                dir + QStringLiteral("Hikaku.MDB"), stamp,
                QList<const TableDef*>{&ClsTKouji::definition(), &ClsTKijun::definition(), &ClsTToriJirei::definition(),
                                       &ClsTShueki::definition(), &ClsTKijunNintei::definition()})
                ->execute(QStringLiteral("INSERT INTO T_TORIJIREI (F_CODE, F_JIREI_JIJYO_NAIYO) VALUES (1, ?), (2, ?)"),
                          {QStringLiteral("売り進み"), QStringLiteral("売り進み以外")});
            UpgradeHikakuDatabase(dir);
            DatabasePtr db = Database::open(dir + QStringLiteral("Hikaku.MDB"));
            EXPECT_EQ(
                db->scalar(QStringLiteral("SELECT F_JIREI_JIJYO_NAIYO FROM T_TORIJIREI WHERE F_CODE = 1")).toString(),
                c.changed ? QStringLiteral("売急ぎ") : QStringLiteral("売り進み"));
            // This name begins with the one being replaced, so it stays intact only if the update
            // compares the whole value and not a part of it.
            EXPECT_EQ(
                db->scalar(QStringLiteral("SELECT F_JIREI_JIJYO_NAIYO FROM T_TORIJIREI WHERE F_CODE = 2")).toString(),
                QStringLiteral("売り進み以外"));
            EXPECT_EQ(stampOf(dir + QStringLiteral("Hikaku.MDB")), kRunning);
        }
    }
}

TEST_F(UpgradeTest, ARemainingLandRateFileChangesOnlyInItsStamp) {
    const QString file = folder(QStringLiteral("Case")) + QStringLiteral("ZanchiRitu.MDB");
    makeOldDatabase(file, QStringLiteral("000100000001"),
                    QList<const TableDef*>{&ClsTZanchiRitu::definition(), &ClsTZanchiRituKakusa::definition()})
        ->execute(QStringLiteral("INSERT INTO T_ZANCHIRITU (F_CODE, F_KBN) VALUES (1, 2)"));
    const QStringList before = databaseContents(file);
    // The folder is passed without a closing slash here, unlike in the other tests, so both forms
    // have to work.
    UpgradeZanchiRituDatabase(app.path(QStringLiteral("Case")));
    EXPECT_EQ(stampOf(file), kRunning);
    // Puts the old stamp back. If the contents then equal the first snapshot, the stamp was the
    // only thing the conversion changed.
    setStamp(*Database::open(file), QStringLiteral("000100000001"));
    EXPECT_EQ(databaseContents(file), before);
}

// The program's "Kihon" comparison tables: the errata of "六次改訂" up to 1.1.83, and a read-only
// file made writable each time.
TEST_F(UpgradeTest, KihonGetsTheErrataUpToItsThresholdAndIsMadeWritable) {
    struct Case {
        const char* stamp;
        double paddyCell;
    };
    // The cell starts at 0. Stamp 000100010083 is the last one corrected, to 9.5; 000100010084
    // leaves the 0. The third file already has the running stamp and shows that the file is made
    // writable even with no step due.
    const Case cases[] = {{"000100010083", 9.5}, {"000100010084", 0}, {"202600010000", 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        const QString dir = folder(QStringLiteral("Kihon%1").arg(++n));
        const QString file = dir + QStringLiteral("Hijun.MDB");
        {
            DatabasePtr db =
                makeOldDatabase(file, QString::fromLatin1(c.stamp),
                                QList<const TableDef*>{&ClsTHijunMain::definition(), &ClsTHijunKakusa::definition()});
            // The errata find their table by these names and kinds, so the row has to match them
            // exactly for the cell to be corrected.
            db->execute(
                QStringLiteral("INSERT INTO T_MAIN (F_CODE, F_KBN, F_CHIIKI_KBN, F_HIJUN_NAME, F_YOUTO_NAME, "
                               "F_JYOKEN_NAME, F_KOMOKU_NAME) VALUES (1, 2, 7, '六次改訂', '田地地域', "
                               "'交通・接近条件', '幅員')"));
            // The cell at row 5, column 2 belongs to the row above through F_PARENT_CODE 1.
            db->execute(
                QStringLiteral("INSERT INTO T_KAKUSA (F_CODE, F_PARENT_CODE, F_ROW, F_COL, F_KAKUSA) "
                               "VALUES (1, 1, 5, 2, 0)"));
        }
        // Write permission is taken from owner, user, group and others alike; the read permissions
        // stay. The connection is closed by now, so the conversion meets a file that is already
        // read-only.
        QFile::setPermissions(file, QFile::permissions(file) & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                                 QFileDevice::WriteGroup | QFileDevice::WriteOther));
        UpgradeKihonHijunDatabase(dir);
        EXPECT_TRUE(QFile::permissions(file).testFlag(QFileDevice::WriteOwner));
        EXPECT_EQ(stampOf(file), kRunning);
        // The table holds just the one cell, so no condition is needed to read it.
        EXPECT_EQ(Database::open(file)->scalar(QStringLiteral("SELECT F_KAKUSA FROM T_KAKUSA")).toDouble(),
                  c.paddyCell);
    }
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

}  // namespace
}  // namespace pel
