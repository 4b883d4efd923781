/*
 * Checks the reader for land price files, from the header to the columns of a point. Opening a
 * file with ReadOpenText takes the price date and the kind from the header; each FileReadEx then
 * loads one line into the typed columns until it returns kEndOfFile. The header values outlive the
 * file they came from, so a test that needs a clean start makes a new reader. The last test turns
 * to the database side, where a missing table ends in an error box.
 */
#include "core/records/reference/ClsBrenvikKouki.h"

#include "core/records/ClsTextFile.h"
#include "support/LandPriceFiles.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

using namespace pel;

namespace {

class ClsBrenvikKoukiTest : public pel::test::AppTest {
protected:
    // Writes the file into the folder of the test and returns its path, ready for ReadOpenText.
    // Without lines the file has a header but no points.
    QString landPriceFile(const QString& name, const QString& header, const QStringList& lines = {}) {
        return test::writeLandPriceFile(app.path(name), header, lines);
    }
};

TEST_F(ClsBrenvikKoukiTest, TheHeaderGivesThePriceDateAndTheKind) {
    struct Case {
        const char* name;
        QString header;
        QString kakakuJiten;
        QString kind;
    };
    // The third field gives the year and the fourth the day: H30 is 1988 + 30 = 2018 and R2 is
    // 2018 + 2 = 2020, followed by 0101 for 公示 or 0701 for 基準. H31 and R1 both come out as 2019. A
    // year that is not understood is kept as text and still gets the day, so h30 becomes
    // "h300101". A kind in quotes matches neither word, so nothing is added to "R2" in quotes.
    const Case cases[] = {
        {"Heisei, published", QStringLiteral("地価公示,東京都,H30,公示"), QStringLiteral("20180101"),
         QStringLiteral("公示")},
        {"Reiwa, benchmark", QStringLiteral("地価調査,東京都,R2,基準"), QStringLiteral("20200701"),
         QStringLiteral("基準")},
        {"first Reiwa year", QStringLiteral("a,b,R1,公示"), QStringLiteral("20190101"), QStringLiteral("公示")},
        {"last Heisei year", QStringLiteral("a,b,H31,基準"), QStringLiteral("20190701"), QStringLiteral("基準")},
        {"the first year written 元", QStringLiteral("a,b,R元,公示"), QStringLiteral("20190101"),
         QStringLiteral("公示")},
        {"a Western year is taken as it stands", QStringLiteral("a,b,2019,公示"), QStringLiteral("20190101"),
         QStringLiteral("公示")},
        {"full-width commas separate fields", QStringLiteral("地価公示，東京都，H30，公示"), QStringLiteral("20180101"),
         QStringLiteral("公示")},
        {"fields after the fourth are not read", QStringLiteral("a,b,R3,基準,x,y"), QStringLiteral("20210701"),
         QStringLiteral("基準")},
        {"another kind: the year only", QStringLiteral("a,b,R2,林地"), QStringLiteral("2020"), QStringLiteral("林地")},
        {"no kind: the year only", QStringLiteral("a,b,H30"), QStringLiteral("2018"), QString()},
        {"the era letter as written", QStringLiteral("a,b,h30,公示"), QStringLiteral("h300101"),
         QStringLiteral("公示")},
        {"quotes are not removed", QStringLiteral("\"a\",\"b\",\"R2\",\"公示\""), QStringLiteral("\"R2\""),
         QStringLiteral("\"公示\"")},
        {"two fields: nothing", QStringLiteral("a,b"), QString(), QString()},
        {"an empty header", QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, because one that is used again keeps the old date and kind
        // when a header lacks them.
        ClsBrenvikKouki r;
        ASSERT_TRUE(r.ReadOpenText(landPriceFile(QStringLiteral("kouji.csv"), c.header)));
        EXPECT_EQ(r.KakakuJiten(), c.kakakuJiten);
        EXPECT_EQ(r.KoujiKijunKbn(), c.kind);
        // Closed before the next case writes a file of the same name.
        r.CloseText();
    }
}

TEST_F(ClsBrenvikKoukiTest, AFileWithoutItsHeaderLinesOpensWithNothingToRead) {
    const QString path = app.path(QStringLiteral("empty.csv"));
    // Not even a header line is there, and opening still succeeds; the caller learns from EOFText
    // or FileReadEx that there is nothing to read.
    test::writeFile(path, QByteArray());
    ClsBrenvikKouki r;
    ASSERT_TRUE(r.ReadOpenText(path));
    EXPECT_EQ(r.KakakuJiten(), QString());
    EXPECT_TRUE(r.EOFText());
    EXPECT_EQ(r.FileReadEx(false), ClsTextFile::kEndOfFile);
}

TEST_F(ClsBrenvikKoukiTest, ASecondHeaderReplacesOnlyWhatItHas) {
    // The same reader opens file after file without a CloseText in between, so what is left from
    // one header meets the next.
    ClsBrenvikKouki r;
    ASSERT_TRUE(r.ReadOpenText(landPriceFile(QStringLiteral("a.csv"), QStringLiteral("a,b,H30,公示"))));
    ASSERT_EQ(r.KakakuJiten(), QStringLiteral("20180101"));

    // Two fields hold neither year nor kind. The old date stays whole; adding the day once more
    // would give "201801010101".
    ASSERT_TRUE(r.ReadOpenText(landPriceFile(QStringLiteral("b.csv"), QStringLiteral("a,b"))));
    EXPECT_EQ(r.KakakuJiten(), QStringLiteral("20180101")) << "kept, not suffixed again";
    EXPECT_EQ(r.KoujiKijunKbn(), QStringLiteral("公示"));

    // The year is new but the kind is missing, so the 公示 kept from the first file supplies the
    // 0101. A new reader would stop at the year, as the case without a kind above does with
    // "2018".
    ASSERT_TRUE(r.ReadOpenText(landPriceFile(QStringLiteral("c.csv"), QStringLiteral("a,b,R2"))));
    EXPECT_EQ(r.KakakuJiten(), QStringLiteral("20200101")) << "the new year, the kind kept from before";
    EXPECT_EQ(r.KoujiKijunKbn(), QStringLiteral("公示"));

    // A failed open leaves the header values alone but reports the end of the text, so a loop that
    // reads until EOFText has nothing to do.
    EXPECT_FALSE(r.ReadOpenText(app.path(QStringLiteral("missing.csv"))));
    EXPECT_EQ(r.KakakuJiten(), QStringLiteral("20200101"));
    EXPECT_EQ(r.KoujiKijunKbn(), QStringLiteral("公示"));
    EXPECT_TRUE(r.EOFText());
}

// A full point: every field lands in its column, converted to the column's type.
TEST_F(ClsBrenvikKoukiTest, APointFillsTheColumnsInFileOrder) {
    struct Field {
        const char* column;
        QString text;
        // The expected type counts as well as the value: 4 stands for a whole-number column and
        // 4.0 for a floating-point one.
        QVariant value;
    };
    // The rows are in file order, since the line is built from them and the reader assigns fields
    // by position. Quotes hold a field with commas together and are dropped, unlike in the header:
    // the price "2,280,000" arrives as 2280000.0. The date in F_JITEN remains text, and an empty
    // field in a text column reads as an empty text.
    const Field fields[] = {
        {"F_KEN_CODE", "13", 13},
        {"F_KEN_NAME", "東京都", "東京都"},
        {"F_SHI_CODE", "13101", 13101},
        {"F_SHI_NAME", "千代田区", "千代田区"},
        {"F_NUMBER1", "千代田", "千代田"},
        {"F_NUMBER2", "5", 5},
        {"F_NUMBER3", "2", 2},
        {"F_SHOZAI1", "\"三番町,6番25\"", "三番町,6番25"},
        {"F_SHOZAI2", "外", "外"},
        {"F_JYUKYO", "三番町６－２５", "三番町６－２５"},
        {"F_CHISEKI", "671.25", 671.25},
        {"F_SHIDO", "12.5", 12.5},
        {"F_KEIJYO", "1:1.5", "1:1.5"},
        {"F_MAGUCHI_RITSU", "1.0", 1.0},
        {"F_OKUYUKI_RITSU", "1.5", 1.5},
        {"F_RIYO_GENKYO", "住宅", "住宅"},
        {"F_KOZO", "RC", "RC"},
        {"F_F", "4", 4},
        {"F_B", "1", 1},
        {"F_SHUHEN_GENKYO1", "中層の共同住宅", "中層の共同住宅"},
        {"F_SHUHEN_GENKYO2", "が多い住宅地域", "が多い住宅地域"},
        {"F_HOUI", "南", "南"},
        {"F_EKIMAE", "", ""},
        {"F_FUKUIN", "8.0", 8.0},
        {"F_HOSO_JYOKYO", "未舗装", "未舗装"},
        {"F_DOURO_SHURUI", "区道", "区道"},
        {"F_SOKUDO_HOUI", "西", "西"},
        {"F_SOKUDO_SETSUMEN", "側道", "側道"},
        {"F_JYOSUI", "水道", "水道"},
        {"F_GESUI", "下水", "下水"},
        {"F_GAS", "ガス", "ガス"},
        {"F_EKI_NAME", "九段下", "九段下"},
        {"F_EKI_KYORI", "600", 600.0},
        {"F_KINSETSU", "近接", "近接"},
        {"F_TOSHIKEIKAKU", "市街化", "市街化"},
        {"F_YOUTO", "１住居", "１住居"},
        {"F_KENPEI", "60", 60.0},
        {"F_SHITEI_YOUSEKI", "400", 400.0},
        {"F_KIJUN_YOUSEKI", "320", 320.0},
        {"F_BOUKA", "準防", "準防"},
        {"F_TOKUSEI", "住宅地", "住宅地"},
        {"F_JITEN", "2018/01/01", "2018/01/01"},
        {"F_KAKAKU", "\"2,280,000\"", 2280000.0},
        {"F_SENTEI", "選定替", "選定替"},
        {"F_BAS_SEKKIN", "150", 150.0},
        {"F_SHURAKU_SEKKIN", "不明", 0},  // what is no number reads the empty value
        {"F_HANSHUTSU", "車両", "車両"},
        {"F_HANSHUTSU_KYORI", "30", 30.0},
        {"F_SHURAKU_NAME", "上の集落", "上の集落"},
    };
    QStringList line;
    for (const Field& f : fields)
        line << f.text;
    // One field more than there are columns: the line still has to read normally, with the surplus
    // ignored.
    line << QStringLiteral("a field beyond the last column");

    ClsBrenvikKouki r;
    // Ties the table above to the record: a column added to one but not the other stops the test
    // here, before fields are compared.
    ASSERT_EQ(r.ItemCount(), qint32(std::size(fields)));
    // The second line has two fields, for the check of missing ones below.
    ASSERT_TRUE(r.ReadOpenText(landPriceFile(QStringLiteral("kouji.csv"), QStringLiteral("a,b,H30,公示"),
                                             {line.join(QLatin1Char(',')), QStringLiteral("14,神奈川県")})));
    ASSERT_EQ(r.FileReadEx(false), ClsTextFile::kRead);
    for (const Field& f : fields) {
        SCOPED_TRACE(f.column);
        const QVariant v = r.COLDATA(QString::fromLatin1(f.column));
        EXPECT_EQ(v, f.value);
        // Needed besides the comparison of values, because QVariant treats an int and a double of
        // the same value as equal.
        EXPECT_EQ(v.typeId(), f.value.typeId());
    }

    // The short line follows a full one on purpose: the columns it lacks must be emptied and not
    // keep the values of the point before, such as 13101 in F_SHI_CODE.
    ASSERT_EQ(r.FileReadEx(false), ClsTextFile::kRead);
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_KEN_CODE")), QVariant(14));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_SHI_CODE")), QVariant(0)) << "a missing number field reads 0";
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_KAKAKU")), QVariant(0.0));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_SHURAKU_NAME")), QVariant(QString())) << "a missing text field is empty";
    EXPECT_EQ(r.FileReadEx(false), ClsTextFile::kEndOfFile);
}

TEST_F(ClsBrenvikKoukiTest, WithoutATableSynchroTableShowsTheErrorBoxAndFails) {
    // No definitions are passed, so the database exists but has no table for the reader to work
    // with.
    DatabasePtr db = test::makeRecordDatabase(app.path(QStringLiteral("Hikaku.MDB")), {});
    ClsBrenvikKouki r;
    // The answer is prepared before the call, because the box opens inside SynchroTable.
    app.prompter().answer(vbOK);
    EXPECT_FALSE(r.SynchroTable(*db));
    // Exactly one box: the failure is reported to the user once and also returned to the caller as
    // false.
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().first().title, QStringLiteral("原因不明ｴﾗｰ"));
}

}  // namespace
