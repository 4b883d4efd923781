/*
 * Runs small land-price files through LandPriceImport against a new database and reads the stored
 * rows back with SQL. A test describes its points as maps of fields, pointLine lays a map out as
 * one line of the file, and importLines writes the file, reads it row by row into the importer's
 * own record and collects the results in a tally. A point goes into one table and its factor rows
 * into a second, tied by F_PARENT_CODE, so the checks look at both. Two tests bypass importLines:
 * one hands the rows over from the listing grid, the other runs them inside runUnits and stops the
 * run with an exception.
 */
#include "core/common/ClaSpread.h"
#include "core/imports/LandPriceImport.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsBrenvikKouki.h"
#include "core/records/reference/ClsSPDKouki.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "support/LandPriceFiles.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

#include <map>
#include <stdexcept>

using namespace pel;

namespace {

// One point of a public land-price file: the 49 fields, those given set, the rest empty.
QString pointLine(const std::map<QString, QString>& fields) {
    // The layout supplies the column names and their order, counted from 1, so a test names a
    // field without knowing its position. A name the layout does not have is dropped without
    // notice, because the loop looks up the layout's names and not the map's.
    ClsBrenvikKouki layout;
    QStringList line;
    for (qint32 c = 1; c <= layout.ItemCount(); ++c) {
        const auto it = fields.find(layout.ColName(c));
        line << (it != fields.end() ? it->second : QString());
    }
    // The values are joined unquoted: a comma inside one would push the fields after it one column
    // on.
    return line.join(QLatin1Char(','));
}

// A complete point whose serial number and price date vary. The tests tell points apart by
// F_NUMBER3, since the other number parts are the same in all of them.
std::map<QString, QString> point(const QString& number3, const QString& jiten = QStringLiteral("20200101")) {
    // Some values are stored under other names: F_KAKAKU is read back as F_KOUKI_KAKAKU, and
    // F_SHOZAI1 and F_SHOZAI2 are joined in F_SHOZAI as 丸の内1-1.
    return {{"F_KEN_CODE", "13"},        {"F_KEN_NAME", "東京都"},    {"F_SHI_CODE", "101"},
            {"F_SHI_NAME", "千代田区"},  {"F_NUMBER1", "千代田"},     {"F_NUMBER2", "5"},
            {"F_NUMBER3", number3},      {"F_SHOZAI1", "丸の内"},     {"F_SHOZAI2", "1-1"},
            {"F_JYUKYO", "丸の内一丁目"}, {"F_CHISEKI", "120.5"},      {"F_FUKUIN", "6"},
            {"F_HOSO_JYOKYO", "舗装"},   {"F_EKI_NAME", "東京"},      {"F_EKI_KYORI", "300"},
            {"F_YOUTO", "商業"},         {"F_KENPEI", "80"},          {"F_KIJUN_YOUSEKI", "600"},
            {"F_JITEN", jiten},          {"F_KAKAKU", "1500000"},     {"F_SHURAKU_NAME", ""}};
}

class LandPriceImportTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        // Both pairs of tables are made because kind 1 writes T_KOUJI and kind 2 T_KIJUN, and one
        // test checks that a run of kind 2 leaves T_KOUJI empty.
        db = test::makeRecordDatabase(app.path(QStringLiteral("Hikaku.MDB")),
                                      {&ClsTKouji::definition(), &ClsTKoujiHyojun::definition(),
                                       &ClsTKijun::definition(), &ClsTKijunHyojun::definition()});
    }

    // Imports every point of a file of the lines, as a run over every row ticked; answers the tally.
    ImportTally importLines(const QList<std::map<QString, QString>>& points, qint32 kind = 1,
                            std::function<bool(int)> refused = {}) {
        QStringList lines;
        for (const auto& p : points)
            lines << pointLine(p);
        // A second call in a test writes the same file name again with its own points, while the
        // database still holds what the first call stored. That is how the tests play a repeated
        // import.
        const QString path =
            test::writeLandPriceFile(app.path(QStringLiteral("kouji.csv")), QStringLiteral("1,2,R2,公示"), lines);
        LandPriceImport import(*db, kind);
        ImportTally tally;
        // FileReadEx puts the next row into the importer's record and importRecord stores what
        // that record holds, so the two must alternate; an answer other than 0 ends the loop. The
        // function refused is asked with the row's index from 0, and without one no row is
        // refused. The check is an EXPECT because an ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(import.record().ReadOpenText(path));
        for (int n = 0; import.record().FileReadEx(false) == 0; ++n)
            tally.add(import.importRecord(refused && refused(n)));
        import.record().CloseText();
        return tally;
    }

    // Gives the first column of the first row. A query without a row gives an invalid QVariant,
    // which toInt reads as 0 and toString as empty text.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        RecordsetPtr rs = db->openSnapshot(sql, params);
        return rs->eof() ? QVariant() : rs->value(0);
    }
    // F_DATA and F_RANK of a factor row of the point with serial number3.
    QStringList factor(const QString& condition, const QString& item, int number3 = 1,
                       const QString& table = QStringLiteral("T_KOUJI")) {
        // The table name cannot be bound, so arg puts it in both places: T_KOUJI gives
        // T_KOUJI_HYOJUN joined to T_KOUJI. The three values are bound in the order of the
        // question marks.
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT h.F_DATA, h.F_RANK FROM %1_HYOJUN h JOIN %1 p ON h.F_PARENT_CODE = p.F_CODE "
                           "WHERE p.F_NUMBER3 = ? AND h.F_JYOKEN_NAME = ? AND h.F_KOMOKU_NAME = ?")
                .arg(table),
            {number3, condition, item});
        // No row gives an empty list and a row gives two texts, so a missing factor row differs
        // from one whose data and rank are empty.
        if (rs->eof())
            return {};
        return {rs->value(0).toString(), rs->value(1).toString()};
    }

    // Stays open for the whole test, so a later import meets the rows of an earlier one.
    DatabasePtr db;
};

TEST_F(LandPriceImportTest, ASecondRunUpdatesEveryPointAndKeepsTheUsersRanks) {
    auto first = point(QStringLiteral("1"));
    EXPECT_EQ(importLines({first, point(QStringLiteral("2"))}).failed(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI")).toInt(), 2);
    // A point brings 22 factor rows. The count is the same after the second run, which shows that
    // the rows are updated in place; adding them again would give 88.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI_HYOJUN")).toInt(), 2 * 22);

    // Plays the user rating the area by hand. Without a condition on the point, the statement
    // changes the 地積 row of both points.
    db->execute(QStringLiteral("UPDATE T_KOUJI_HYOJUN SET F_RANK = 'やや劣る', F_SHUSEI_KAKUSA = -3 "
                               "WHERE F_KOMOKU_NAME = '地積'"));
    // The area and the price change while the numbers and the date stay, so the file still finds
    // the stored point. The new area must reach F_DATA of the 地積 row, beside the rank and the
    // differential set above.
    first[QStringLiteral("F_CHISEKI")] = QStringLiteral("130");
    first[QStringLiteral("F_KAKAKU")] = QStringLiteral("1600000");
    const ImportTally second = importLines({first, point(QStringLiteral("2"))});
    EXPECT_FALSE(second.endsWithWarning());
    // An updated point counts as imported just as a new one does, hence 2.
    EXPECT_EQ(second.endMessage(), QStringLiteral("取込が完了しました！\r\n2件のﾃﾞｰﾀを取り込みました。"));

    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI_HYOJUN")).toInt(), 2 * 22);
    EXPECT_EQ(factor(QStringLiteral("画地条件"), QStringLiteral("地積")),
              (QStringList{QStringLiteral("130"), QStringLiteral("やや劣る")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_SHUSEI_KAKUSA FROM T_KOUJI_HYOJUN h JOIN T_KOUJI p "
                                    "ON h.F_PARENT_CODE = p.F_CODE WHERE p.F_NUMBER3 = 1 AND F_KOMOKU_NAME = '地積'"))
                  .toInt(),
              -3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_KOUKI_KAKAKU FROM T_KOUJI WHERE F_NUMBER3 = 1")).toDouble(), 1600000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_SHOZAI FROM T_KOUJI WHERE F_NUMBER3 = 1")).toString(),
              QStringLiteral("丸の内1-1"));
}

TEST_F(LandPriceImportTest, ASlashDateIsStoredAsEightDigitsAndFindsThePointStoredUnderThem) {
    importLines({point(QStringLiteral("1"), QStringLiteral("20200101"))});
    // The date has to be brought to 20200101 before the stored point is looked for. Searching with
    // 2020/1/1 as it stands would miss it and store the point a second time.
    importLines({point(QStringLiteral("1"), QStringLiteral("2020/1/1"))});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_JITEN FROM T_KOUJI")).toString(), QStringLiteral("20200101"));

    // A row without a price date is passed over: no row, and no failure to report.
    const ImportTally tally = importLines({point(QStringLiteral("9"), QString())});
    EXPECT_EQ(tally.failed(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI WHERE F_NUMBER3 = 9")).toInt(), 0);
}

// The short forms as they stand in the files: the zoning compared exactly, full-width digits
// only; the pavement "未舗装" or, whatever else, "完全舗装".
TEST_F(LandPriceImportTest, ZoningAndPavementGoThroughTheirTables) {
    // The first two texts go into the file, the last two are expected in the factor rows.
    struct Case {
        const char* youto;
        const char* hoso;
        const char* zoning;
        const char* pavement;
    };
    // The second zoning differs from the first by its half-width 1 alone and already falls back to
    // 用途地域の指定はない, the same text an empty zoning gets.
    const Case cases[] = {
        {"１住居", "未舗装", "第１種住居地域", "未舗装"},
        {"1住居", "", "用途地域の指定はない", "完全舗装"},
        {"準工", "簡易舗装", "準工業地域", "完全舗装"},
        {"", "舗装", "用途地域の指定はない", "完全舗装"},
    };
    QList<std::map<QString, QString>> points;
    // Serves as the serial number of the case's point, so both loops must go through the cases in
    // the same order.
    int n = 0;
    for (const Case& c : cases) {
        auto p = point(QString::number(++n));
        p[QStringLiteral("F_YOUTO")] = QString::fromUtf8(c.youto);
        p[QStringLiteral("F_HOSO_JYOKYO")] = QString::fromUtf8(c.hoso);
        points << p;
    }
    // All cases go through one importer, so a zoning carried over from the row before would show:
    // the fourth point, with none, follows 準工.
    importLines(points);
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.youto);
        ++n;
        EXPECT_EQ(factor(QStringLiteral("行政的条件"), QStringLiteral("用途地域等の地域・地区等"), n).value(0),
                  QString::fromUtf8(c.zoning));
        EXPECT_EQ(factor(QStringLiteral("街路条件"), QStringLiteral("舗装"), n).value(0), QString::fromUtf8(c.pavement));
        // The one pavement field feeds two factor rows, 舗装 under the street conditions and 構造
        // under the access conditions.
        EXPECT_EQ(factor(QStringLiteral("交通・接近条件"), QStringLiteral("構造"), n).value(0),
                  QString::fromUtf8(c.pavement));
    }
}

TEST_F(LandPriceImportTest, NewFactorRowsAreRatedNormalButThePlaceNames) {
    importLines({point(QStringLiteral("1"))}, 2);
    RecordsetPtr rs = db->openSnapshot(QStringLiteral(
        "SELECT F_KOMOKU_NAME, F_RANK, F_PRINT_KBN, F_SHUSEI_KAKUSA, F_CALC_KAKUSA FROM T_KIJUN_HYOJUN ORDER BY F_CODE"));
    int rows = 0;
    for (; !rs->eof(); rs->moveNext(), ++rows) {
        const QString item = rs->value(0).toString();
        SCOPED_TRACE(item.toStdString());
        // An item ending in -場所 holds the name of a place, such as 東京 for the nearest station, and
        // gets no rank.
        EXPECT_EQ(rs->value(1).toString(), item.endsWith(QStringLiteral("-場所")) ? QString() : QStringLiteral("普通"));
        EXPECT_EQ(rs->value(2).toInt(), 1);
        EXPECT_EQ(rs->value(3).toDouble(), 0);
        EXPECT_EQ(rs->value(4).toDouble(), 0);
    }
    // Without this count an empty table would pass, since the loop would check nothing.
    EXPECT_EQ(rows, 22);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI")).toInt(), 0) << "kind 2 writes benchmark points";
    EXPECT_EQ(factor(QStringLiteral("交通・接近条件"), QStringLiteral("最寄駅への接近性-場所"), 1,
                     QStringLiteral("T_KIJUN")),
              (QStringList{QStringLiteral("東京"), QString()}));
}

// A point found keeps its own values outside the mapping; a new point after it takes none of them.
TEST_F(LandPriceImportTest, ANewPointAfterAFoundOneStartsCleared) {
    // Stored with the numbers 千代田, 5 and 1 and the date 20200101, as point() gives them, so that
    // the import finds it. The remark and the era are what must neither be lost nor spread.
    ClsTKouji stored;
    stored.Clear();
    stored.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("千代田"));
    stored.setCOLDATA(QStringLiteral("F_NUMBER2"), 5);
    stored.setCOLDATA(QStringLiteral("F_NUMBER3"), 1);
    stored.setCOLDATA(QStringLiteral("F_JITEN"), QStringLiteral("20200101"));
    stored.setCOLDATA(QStringLiteral("F_BIKO"), QStringLiteral("利用者の備考"));
    stored.setCOLDATA(QStringLiteral("F_JIREI_JITEN_ERA"), QStringLiteral("令和"));
    ASSERT_TRUE(stored.InsertRec(*db));

    // The order matters: the found point comes first, so that its remark and era could be left
    // over when the new point is handled.
    importLines({point(QStringLiteral("1")), point(QStringLiteral("2"))});
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_BIKO FROM T_KOUJI WHERE F_NUMBER3 = 1")).toString(),
              QStringLiteral("利用者の備考"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_BIKO FROM T_KOUJI WHERE F_NUMBER3 = 2")).toString(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_JIREI_JITEN_ERA FROM T_KOUJI WHERE F_NUMBER3 = 2")).toString(), QString());
}

// A point the database refuses half way (its station name too long for a factor row) is rolled
// back whole, its point row included; the points around it are written and the end warns.
TEST_F(LandPriceImportTest, AFailingPointIsRolledBackSkippedAndCounted) {
    auto bad = point(QStringLiteral("2"));
    bad[QStringLiteral("F_EKI_NAME")] = QString(300, QChar(u'駅'));
    // The function refuses index 3, the fourth point. With the bad second point that makes 2
    // failures in 4 rows and leaves points 1 and 3 written.
    const ImportTally tally = importLines({point(QStringLiteral("1")), bad, point(QStringLiteral("3")),
                                          point(QStringLiteral("4"))},
                                         1, [](int n) { return n == 3; });
    EXPECT_EQ(tally.failed(), 2);
    EXPECT_TRUE(tally.endsWithWarning());
    EXPECT_EQ(tally.endMessage(), QStringLiteral("取込が完了しました！\r\n2件のﾃﾞｰﾀを取り込みました。\r\n書き込めなかったﾃﾞｰﾀが2件あります。"));
    // The inner query sorts the numbers first, because GROUP_CONCAT by itself promises no order.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(F_NUMBER3) FROM (SELECT F_NUMBER3 FROM T_KOUJI ORDER BY F_NUMBER3)"))
                  .toString(),
              QStringLiteral("1,3"));
    // These 44 rows belong to points 1 and 3; factor rows left behind by the point rolled back
    // would raise the count.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI_HYOJUN")).toInt(), 2 * 22);
}

// Through the listing grid, as the wizard reads its rows: a number the grid refused (a serial
// beyond its 999999) leaves its cell empty; that row fails instead of arriving as serial 0.
TEST_F(LandPriceImportTest, ARowWhoseValueTheGridRefusedFailsInsteadOfTakingZero) {
    auto tooLarge = point(QStringLiteral("1000000"));
    const QString path = test::writeLandPriceFile(app.path(QStringLiteral("kouji.csv")), QStringLiteral("1,2,R2,公示"),
                                                  {pointLine(point(QStringLiteral("1"), QStringLiteral("2020/1/1"))),
                                                   pointLine(tooLarge)});
    GridModel grid;
    ClaSpread spd;
    spd.StartObject(grid);
    ClsSPDKouki listing;
    listing.StartObject(spd);
    ASSERT_TRUE(listing.InitSpread());
    ASSERT_TRUE(listing.File2SpreadEx(path, 1));
    // The row with the refused number is still listed, with that one cell empty, so the import
    // does come to it.
    ASSERT_EQ(grid.MaxRows(), 2);

    LandPriceImport import(*db, 1);
    ImportTally tally;
    for (qint32 row = 1; row <= grid.MaxRows(); ++row) {
        // The answer is false when a value of the row was refused, and importRecord wants the
        // opposite, true for a row to be counted as failed and not written. Passing it on without
        // the negation would turn the two rows round.
        const bool whole = import.setRecordFromGrid(spd, row);
        tally.add(import.importRecord(!whole));
    }
    EXPECT_EQ(tally.failed(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(F_NUMBER3) FROM T_KOUJI")).toString(), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_JITEN FROM T_KOUJI")).toString(), QStringLiteral("20200101"));
    // Factor data are the texts the cells show, the area with the grid's two decimals.
    EXPECT_EQ(factor(QStringLiteral("画地条件"), QStringLiteral("地積")).value(0), QStringLiteral("120.50"));
}

// Inside one run the units keep their own transactions: a failing point goes alone, and a run
// stopped by an unexpected error keeps the points written before it.
TEST_F(LandPriceImportTest, ARunCommitsItsUnitsOnceAndKeepsThemWhenItStops) {
    auto bad = point(QStringLiteral("2"));
    bad[QStringLiteral("F_EKI_NAME")] = QString(300, QChar(u'駅'));
    QStringList lines;
    for (const auto& p : {point(QStringLiteral("1")), bad, point(QStringLiteral("3"))})
        lines << pointLine(p);
    const QString path =
        test::writeLandPriceFile(app.path(QStringLiteral("kouji.csv")), QStringLiteral("1,2,R2,公示"), lines);
    LandPriceImport import(*db, 1);
    ImportTally tally;
    ASSERT_TRUE(import.record().ReadOpenText(path));
    // The exception comes out of runUnits to the caller. The tally is captured by reference and
    // keeps what was counted before the stop.
    EXPECT_THROW(runUnits(*db,
                          [&] {
                              while (import.record().FileReadEx(false) == 0)
                                  tally.add(import.importRecord());
                              // Thrown after the last row, when points 1 and 3 are written and
                              // point 2 has failed, so the checks below show what an aborted run
                              // leaves behind.
                              throw std::runtime_error("stopped");
                          }),
                 std::runtime_error);
    import.record().CloseText();
    EXPECT_EQ(tally.failed(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(F_NUMBER3) FROM (SELECT F_NUMBER3 FROM T_KOUJI ORDER BY 1)"))
                  .toString(),
              QStringLiteral("1,3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI_HYOJUN")).toInt(), 2 * 22);
}

}  // namespace
