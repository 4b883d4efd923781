/*
 * Checks how lines of the two format generations are split, converted and stored in an object's
 * columns. A layout comes first, through InitClass or BuildLayout, then a file is opened and read
 * line by line until the end. The result is 0 for a line that fits, -1 without a file or for an
 * unreadable number, -2 at the end and -3 for a field count that does not fit. Columns a line does
 * not reach keep what they held before, so many expectations depend on the lines read earlier
 * through the same object. FormatVer and OldFormat tell which version a line was taken for.
 */
#include "core/exchange/clsUniFmt.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/platform/vb/VbValue.h"

#include "ExchangeTestSupport.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pel;
using pel::test::goldenFile;
using pel::test::ScopedBuilder;
using pel::test::TestLayout;

namespace {

// Collects the columns from 1 to DataCnt, the numbering COLDATA uses, so one comparison covers the
// whole line, including columns left over from the line before.
QVariantList values(const UniFmtBase& obj) {
    QVariantList out;
    for (qint32 k = 1; k <= obj.DataCnt(); ++k)
        out << obj.COLDATA(k);
    return out;
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Two texts, a whole number and a number with a decimal.
class QuotingTest : public ::testing::Test {
protected:
    // Both generations get the same layout, so a difference in the values comes from the way they
    // read.
    void SetUp() override {
        layout.text(20).text(20).number("Long").number("Currency", 0, 1);
        first.BuildLayout(layout.rows());
        second.BuildLayout(layout.rows());
    }
    TestLayout layout;
    clsUniFmt first;
    clsUniFmt2011 second;
};

// The golden lines, read by both generations with "," between fields.
TEST_F(QuotingTest, QuotesSeparatorsAndProtectedCharactersOfTheGoldenLines) {
    struct Line {
        qint16 result;
        QVariantList first;
        QVariantList second;  // when it differs
    };
    // The entries follow the order of the lines in the file and cannot be reordered, as a short
    // line shows values from the one before. In the first entry 12.5abc gives 12.5: the number
    // ends where the letters begin, and the decimal is kept although the column is declared Long.
    // The empty field at the end of that line becomes 0.
    const Line lines[] = {
        // "a,b","",12.5abc,
        {0, {text("a,b"), QString(), 12.5, 0.0}, {}},
        // "ab"cd","ab""cd",1,2: an inner quote not before a separator is text
        {0, {text("ab\"cd"), text("ab\"\"cd"), 1.0, 2.0}, {}},
        // a"b,c",d: a quote in an unquoted field opens quotes; the rest keep the previous line's
        {-3, {text("ab,c"), text("d"), 1.0, 2.0}, {}},
        // an empty line changes nothing
        {-3, {text("ab,c"), text("d"), 1.0, 2.0}, {}},
        // "東京，都",“中”，”,3,4: ， ” “ never separate nor quote
        {0, {text("東京，都"), text("“中”，”"), 3.0, 4.0}, {}},
        // "＂幅＂",＂幅＂,5,6: the first generation takes the full-width quote for a quote
        {0, {text("幅"), text("幅"), 5.0, 6.0}, {text("＂幅＂"), text("＂幅＂"), 5.0, 6.0}},
        // 1,2,3,4,5 ended by a lone CR: the fifth field is dropped
        {-3, {text("1"), text("2"), 3.0, 4.0}, {}},
        // x!!@@@@@!!y,"a<LF>b",7,8: a marker text in a field, a line feed inside the line
        {0, {text("x，y"), text("a\nb"), 7.0, 8.0}, {}},
    };
    // The list names its element type because the two addresses have different pointer types and
    // none could be deduced.
    for (UniFmtBase* obj : std::initializer_list<UniFmtBase*>{&first, &second}) {
        const bool isFirst = obj == &first;
        SCOPED_TRACE(isFirst ? "first generation" : "second generation");
        // Without an open file the end counts as reached, and the same holds again after closing.
        EXPECT_TRUE(obj->FileEOFText());
        ASSERT_TRUE(obj->FileReadOpenText(goldenFile(QStringLiteral("QUOTING.TXT"))));  // found ignoring case
        EXPECT_NE(obj->TextFileNo(), 0);
        int n = 0;
        for (const Line& line : lines) {
            SCOPED_TRACE(++n);
            EXPECT_FALSE(obj->FileEOFText());
            // The second generation reads commas with FileReadExJIREI; its FileReadEx splits at
            // bars and would take these lines apart differently.
            const qint16 result = isFirst ? first.FileReadEx(false) : second.FileReadExJIREI(false);
            EXPECT_EQ(result, line.result);
            // The condition is the whole of isFirst || isEmpty: the second list is used for the
            // second generation and just where it is filled in.
            EXPECT_EQ(values(*obj), isFirst || line.second.isEmpty() ? line.first : line.second);
        }
        EXPECT_TRUE(obj->FileEOFText());
        const qint16 atEnd = isFirst ? first.FileReadEx(false) : second.FileReadExJIREI(false);
        EXPECT_EQ(atEnd, -2);
        // Reading on past the end gives -2 again and not -1, as the file is still open.
        EXPECT_EQ(isFirst ? first.FileReadEx(false) : second.FileReadExJIREI(false), -2);
        obj->FileCloseText();
        EXPECT_EQ(obj->TextFileNo(), 0);
        EXPECT_TRUE(obj->FileEOFText());
    }
}

// With the bar as separator a comma is plain text, so x,y stays one field; a bar inside quotes
// does not split either.
TEST_F(QuotingTest, TheSecondGenerationsOtherFilesSplitAtTheBar) {
    ASSERT_TRUE(second.FileReadOpenText(goldenFile(QStringLiteral("bars.txt"))));
    EXPECT_EQ(second.FileReadEx(false), 0);
    EXPECT_EQ(values(second), (QVariantList{text("a|b"), QString(), 12.5, 0.0}));
    EXPECT_EQ(second.FileReadEx(false), 0);
    EXPECT_EQ(values(second), (QVariantList{text("x,y"), text("z,w"), 1.0, 2.0}));
    EXPECT_EQ(second.FileReadEx(false), -2);
}

TEST_F(QuotingTest, LinesEndedByALineFeedAloneAreOneLine) {
    ASSERT_TRUE(first.FileReadOpenText(goldenFile(QStringLiteral("lf_only.txt"))));
    // A line feed does not end a line, though a lone CR does in the quoting file. Seven fields
    // against four columns give -3, and the first four are stored all the same.
    EXPECT_EQ(first.FileReadEx(false), -3);  // seven fields
    EXPECT_EQ(values(first), (QVariantList{text("a"), text("b"), 1.0, 2.0}));
    EXPECT_EQ(first.FileReadEx(false), -2);
}

TEST_F(QuotingTest, ReadingWithoutAFileFailsAndOpeningAnotherClosesTheFirst) {
    EXPECT_EQ(first.FileReadEx(false), -1);
    EXPECT_EQ(second.FileReadExJIREI(false), -1);

    QTemporaryDir dir;
    EXPECT_FALSE(first.FileReadOpenText(dir.filePath(QStringLiteral("missing.txt"))));
    // A failed open leaves the object without a file, so reading gives the same -1 as before.
    EXPECT_EQ(first.FileReadEx(false), -1);
    EXPECT_TRUE(first.FileEOFText());

    // Opening through an object that holds a file lets that file go: its number is free again.
    ASSERT_TRUE(first.FileReadOpenText(goldenFile(QStringLiteral("quoting.txt"))));
    // Remembered to show that the number is given back: while first holds it, second has to get
    // another one, and the next open through first gets it again.
    const qint16 number = first.TextFileNo();
    ASSERT_TRUE(second.FileReadOpenText(goldenFile(QStringLiteral("quoting.txt"))));
    EXPECT_NE(second.TextFileNo(), number);
    ASSERT_TRUE(first.FileReadOpenText(goldenFile(QStringLiteral("bars.txt"))));
    EXPECT_EQ(first.TextFileNo(), number);
    EXPECT_EQ(first.FileReadEx(false), -3);  // bars.txt has no comma outside quotes
    // The whole line is one field. The opening quote is removed, but the next quote stands before
    // a bar and not a comma, so it is text and the quoted part runs on to the end of the line.
    EXPECT_EQ(first.COLDATA(1), QVariant(text("a|b\"|\"\"|12.5abc|")));
}

// A number beyond any double cannot be held: the line is unreadable (-1), its other fields are
// stored and that column is left without a value; the lines after it read as ever.
TEST(UniFmtRead, ANumberBeyondAnyDoubleMakesTheLineUnreadable) {
    TestLayout layout;
    layout.text(10).number("Currency", 1).number("Long");
    QTemporaryDir dir;
    for (const char separator : {',', '|'}) {
        SCOPED_TRACE(separator);
        // The values hold no commas themselves, so replacing the commas changes the separators and
        // nothing else.
        QByteArray bytes("\"a\",1e400,7\r\n\"b\",-1e400\r\n\"c\",1e300,8\r\n");
        bytes.replace(',', separator);
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        test::writeFile(path, bytes);
        // New objects for each separator, so that no values are left over from the previous round.
        clsUniFmt first;
        clsUniFmt2011 second;
        for (UniFmtBase* obj : std::initializer_list<UniFmtBase*>{&first, &second}) {
            // The first generation is tried with commas alone.
            if (separator == '|' && obj == &first)
                continue;
            obj->BuildLayout(layout.rows());
            ASSERT_TRUE(obj->FileReadOpenText(path));
            auto read = [&] {
                return obj == &first      ? first.FileReadEx(false)
                       : separator == '|' ? second.FileReadEx(false)
                                          : second.FileReadExJIREI(false);
            };
            EXPECT_EQ(read(), -1);
            // The middle column has no value at all, which differs from the 0 an empty number
            // field gives. The 7 behind it is stored, so the rest of the line is still read.
            EXPECT_EQ(values(*obj), (QVariantList{QStringLiteral("a"), QVariant(), 7.0}));
            EXPECT_EQ(read(), -1);  // short as well: that it cannot be read comes first
            // The line ends after two fields, so the 7 is the one from the line before.
            EXPECT_EQ(values(*obj), (QVariantList{QStringLiteral("b"), QVariant(), 7.0}));
            EXPECT_EQ(read(), 0);
            // 1e300 is still within the range of a double, and the empty column is filled again.
            EXPECT_EQ(values(*obj), (QVariantList{QStringLiteral("c"), 1e300, 8.0}));
            EXPECT_EQ(read(), -2);
        }
    }
}

// The transaction-case files of both generations, against the layouts the imports use.
TEST(UniFmtRead, FirstGenerationTransactionCasesOfTheCurrentAndTheOldestVersion) {
    clsUniFmt obj;
    // The same object reads three files below without being set up again, so values and version
    // pass from one to the next unless a line replaces them.
    ASSERT_TRUE(obj.InitClass(2, QStringLiteral("JIREI10.TXT")));
    ASSERT_TRUE(obj.FileReadOpenText(goldenFile(QStringLiteral("h18_jirei10.txt"))));
    EXPECT_EQ(obj.FileReadEx(false), 0);
    EXPECT_EQ(obj.FormatVer(), QStringLiteral("H18"));
    EXPECT_FALSE(obj.OldFormat());
    // Columns can be asked for by their bracketed group and item names as well as by number.
    EXPECT_EQ(obj.COLDATA(QStringLiteral("[取引事例番号][取引事例番号1]")), QVariant(text("駅前通り")));
    EXPECT_EQ(obj.COLDATA(QStringLiteral("[取引価格][土地単価]")), QVariant(0.0));
    EXPECT_EQ(obj.COLDATA(QStringLiteral("[行政的条件][自然公園法]")), QVariant(text("96")));
    EXPECT_EQ(obj.COLDATA(186), QVariant(text("東京都千代田区霞が関一丁目")));

    // The 185 fields of the oldest version: field 185 goes into column 186, column 185 keeps its value.
    ASSERT_TRUE(obj.FileReadOpenText(goldenFile(QStringLiteral("h18_jirei10_185.txt"))));
    EXPECT_EQ(obj.FileReadEx(false), 0);
    EXPECT_EQ(obj.FormatVer(), QStringLiteral("H11"));
    EXPECT_TRUE(obj.OldFormat());
    // This 96 is left from the file read before; the line itself has no field for the column.
    EXPECT_EQ(obj.COLDATA(185), QVariant(text("96")));
    // Field 185 is empty, and it has replaced the address the first file put here.
    EXPECT_EQ(obj.COLDATA(186), QVariant(QString()));
    EXPECT_EQ(obj.COLDATA(184), QVariant(text("1")));

    // One field more than the layout: the extra field is dropped.
    QTemporaryDir dir;
    const QString longer = dir.filePath(QStringLiteral("JIREI10.TXT"));
    QByteArray line = test::readFile(goldenFile(QStringLiteral("h18_jirei10.txt")));
    // Keeps the first line without its CR LF, so the field added below becomes number 187.
    line.truncate(line.indexOf("\r\n"));
    test::writeFile(longer, line + ",\"extra\"\r\n");
    ASSERT_TRUE(obj.FileReadOpenText(longer));
    EXPECT_EQ(obj.FileReadEx(false), -3);
    // The extra field makes the result -3, but the version is that of the current format and the
    // 186 known fields are stored.
    EXPECT_EQ(obj.FormatVer(), QStringLiteral("H18"));
    EXPECT_FALSE(obj.OldFormat());
    EXPECT_EQ(obj.COLDATA(186), QVariant(text("東京都千代田区霞が関一丁目")));
}

TEST(UniFmtRead, SecondGenerationTransactionCasesAreH23KOUnderBasisTwoAlone) {
    // The same file is read under four bases: the values do not change, and FormatVer is the one
    // thing that depends on the basis.
    for (qint32 basis : {1, 2, 3, 4}) {
        SCOPED_TRACE(basis);
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(basis, QStringLiteral("JIREI10.TXT")));
        ASSERT_TRUE(obj.FileReadOpenText(goldenFile(QStringLiteral("h23_jirei10.txt"))));
        EXPECT_EQ(obj.FileReadExJIREI(false), 0);
        EXPECT_EQ(obj.FormatVer(), basis == 2 ? QStringLiteral("H23KO") : QStringLiteral("H18"));
        EXPECT_FALSE(obj.OldFormat());
        EXPECT_EQ(obj.COLDATA(QStringLiteral("[取引時点][契約日]")), QVariant(56.0));
        EXPECT_EQ(obj.COLDATA(QStringLiteral("[座標][座標コード]")), QVariant(text("7")));
        EXPECT_EQ(obj.COLDATA(QStringLiteral("[座標][位置座標][Ｙ]")), QVariant(56.0));
        EXPECT_EQ(obj.COLDATA(4), QVariant(text("A-12")));
    }
}

// Lines of older versions under basis 2, on layouts of the test's own registered under the
// builders' names: the fields move to the current columns and the columns passed over keep theirs.
TEST(UniFmtRead, OlderVersionsOfFirstGenerationFilesMoveTheirFields) {
    // One line of an older or current version: how many columns the layout has, how many fields
    // the line has, and where the fields must end up.
    struct Case {
        const char* fileName;
        const char* builder;
        qint32 columns;
        qint32 fields;
        qint16 result;
        const char* formatVer;
        bool oldFormat;
        // Columns that no field reaches, so they must still hold the text set before reading.
        std::vector<qint32> kept;
        // Samples from around the jumps. In the first case column 25 takes field 25 and column 26
        // takes field 28, so fields 26 and 27 are skipped; with nine columns kept, the other 92
        // take the remaining 92 of the 94 fields.
        std::vector<std::pair<qint32, qint32>> moved;  // column, field
    };
    // clang-format off
    const Case cases[] = {
        {"TAKUT111.TXT", "LayoutH18_TAKUT111_Hyojun", 101, 94, 0, "H11", true,
         {57, 85, 86, 87, 88, 90, 95, 96, 97}, {{25, 25}, {26, 28}, {56, 58}, {58, 59}, {89, 86}, {94, 90}, {101, 94}}},
        {"TAKUT111.TXT", "LayoutH18_TAKUT111_Hyojun", 101, 93, 0, "H16", true,
         {85, 86, 87, 88, 90, 95, 96, 97}, {{84, 84}, {89, 85}, {91, 86}, {98, 90}, {101, 93}}},
        {"TAKUT111.TXT", "LayoutH18_TAKUT111_Hyojun", 101, 101, 0, "H18", false, {}, {{57, 57}, {101, 101}}},
        {"TAKUT111.TXT", "LayoutH18_TAKUT111_Hyojun", 101, 100, -3, "", false, {101}, {{100, 100}}},
        {"MIKOM111.TXT", "LayoutH18_MIKOM111_Hyojun", 95, 88, 0, "H11", true,
         {51, 79, 80, 81, 82, 84, 89, 90, 91}, {{26, 28}, {50, 52}, {52, 53}, {83, 80}, {85, 81}, {95, 88}}},
        {"MIKOM111.TXT", "LayoutH18_MIKOM111_Hyojun", 95, 87, 0, "H16", true,
         {79, 80, 81, 82, 84, 89, 90, 91}, {{78, 78}, {83, 79}, {88, 83}, {92, 84}, {95, 87}}},
        {"MIKOM111.TXT", "LayoutH18_MIKOM111_Hyojun", 95, 90, -3, "", false, {91}, {{90, 90}}},
        {"TAKUTI2C.TXT", "LayoutH18_TAKUTI2A_2E_Hyojun", 142, 141, 0, "H11", true, {38}, {{37, 37}, {39, 38}, {142, 141}}},
        {"TAKUTI2C.TXT", "LayoutH18_TAKUTI2A_2E_Hyojun", 142, 140, -3, "H18", false, {141, 142}, {{38, 38}}},
        {"MIKOMI2E.TXT", "LayoutH18_MIKOMI2A_2E_Hyojun", 134, 133, 0, "H11", true, {35}, {{34, 34}, {36, 35}, {134, 133}}},
        {"MIKOMI31.TXT", "LayoutH18_MIKOMI31_Hyojun", 126, 125, 0, "H11", true, {27}, {{26, 26}, {28, 27}, {126, 125}}},
        {"RINCH111.TXT", "LayoutH18_RINCH111_Hyojun", 75, 74, 0, "", true,
         {67, 68, 69, 70, 71, 72}, {{25, 25}, {26, 28}, {66, 68}, {73, 72}, {75, 74}}},
        {"RINCH111.TXT", "LayoutH18_RINCH111_Hyojun", 75, 73, -3, "", true,
         {69, 70, 71, 72, 73, 74}, {{68, 68}, {75, 72}}},
        {"RINCH111.TXT", "LayoutH18_RINCH111_Hyojun", 75, 75, 0, "", false, {}, {{69, 69}, {75, 75}}},
        {"RINCHI31.TXT", "LayoutH18_RINCHI31_Hyojun", 125, 124, 0, "H11", true, {27}, {{26, 26}, {28, 27}, {125, 124}}},
        {"RINCHI4.TXT", "LayoutH18_RINCHI4_Hyojun", 28, 27, 0, "H11", true, {9}, {{8, 8}, {10, 9}, {28, 27}}},
        {"RINCHI4.TXT", "LayoutH18_RINCHI4_Hyojun", 28, 28, 0, "H18", false, {}, {{9, 9}}},
        {"JIREI33.TXT", "LayoutH18_JIREI33_Hyojun", 35, 34, -3, "H18", false, {35}, {{34, 34}}},
        {"TAKUTI12.TXT", "LayoutH18_TAKUTI12_Hyojun", 114, 114, 0, "H18", false, {}, {{114, 114}}},
    };
    // clang-format on
    QTemporaryDir dir;
    // The field count decides the mapping. For TAKUT111, 94 and 93 fields are two different older
    // versions and 101 the current one, while 100 matches none, so its fields go in order and the
    // result is -3. RINCH111 with 73 fields is both: its fields are moved as an old format, column
    // 75 taking field 72, yet the result is -3.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " with " << c.fields << " fields");
        TestLayout layout;
        layout.texts(c.columns);
        // Registered before InitClass, which finds the layout by a name made from the file name
        // and the basis; some files share one, as TAKUTI2C does with 2A to 2E.
        const ScopedBuilder builder(QString::fromLatin1(c.builder), layout.rows());
        clsUniFmt obj;
        ASSERT_TRUE(obj.InitClass(2, QString::fromLatin1(c.fileName)));
        // Marks the columns beforehand, so that one passed over differs from one that was given an
        // empty field.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, QStringLiteral("before"));
        QStringList fields;
        // Each field carries its own number, so a wrong column shows which field landed in it.
        for (qint32 f = 1; f <= c.fields; ++f)
            fields << QStringLiteral("f%1").arg(f);
        const QString path = dir.filePath(QStringLiteral("line.txt"));
        test::writeFile(path, fields.join(QLatin1Char(',')).toLatin1() + "\r\n");
        ASSERT_TRUE(obj.FileReadOpenText(path));
        EXPECT_EQ(obj.FileReadEx(false), c.result);
        EXPECT_EQ(obj.FormatVer(), QString::fromLatin1(c.formatVer));
        EXPECT_EQ(obj.OldFormat(), c.oldFormat);
        for (qint32 k : c.kept)
            EXPECT_EQ(obj.COLDATA(k), QVariant(QStringLiteral("before"))) << "column " << k;
        for (const auto& [column, field] : c.moved)
            EXPECT_EQ(obj.COLDATA(column), QVariant(QStringLiteral("f%1").arg(field))) << "column " << column;
        // Closed before the next case writes the same path anew.
        obj.FileCloseText();
    }
}

// Under basis 2 a line of 94 fields for this file name counts as an H11 line and column 94 takes
// field 90. Under basis 1 the count has no such meaning: the fields go straight across, the line
// is just too short, and no version is set.
TEST(UniFmtRead, BenchmarkLandLinesGoInOrderAndLeaveTheVersionAlone) {
    TestLayout layout;
    layout.texts(101);
    const ScopedBuilder builder(QStringLiteral("LayoutH18_TAKUT111_Kijun"), layout.rows());
    clsUniFmt obj;
    ASSERT_TRUE(obj.InitClass(1, QStringLiteral("TAKUT111.TXT")));
    QTemporaryDir dir;
    QStringList fields;
    for (qint32 f = 1; f <= 94; ++f)
        fields << QStringLiteral("f%1").arg(f);
    test::writeFile(dir.filePath(QStringLiteral("l.txt")), fields.join(QLatin1Char(',')).toLatin1() + "\r\n");
    ASSERT_TRUE(obj.FileReadOpenText(dir.filePath(QStringLiteral("l.txt"))));
    EXPECT_EQ(obj.FileReadEx(false), -3);
    EXPECT_EQ(obj.FormatVer(), QString());
    EXPECT_FALSE(obj.OldFormat());
    EXPECT_EQ(obj.COLDATA(94), QVariant(QStringLiteral("f94")));
}

TEST(UniFmtRead, SecondGenerationVersionsByNameAndFieldCount) {
    // Unlike the first generation's cases, these list no moved columns: fields of the second
    // generation stay in order, and the cases differ in the version reported.
    struct Case {
        const char* fileName;
        const char* builder;
        qint32 basis;
        qint32 columns;
        qint32 fields;
        char separator;
        // Independent of the version: TAKUTI4 with 168 of 175 fields gives -3 and is still H22,
        // while TAKUTI11 with 101 of 102 gives -3 and falls back to H18.
        qint16 result;
        const char* formatVer;
    };
    // clang-format off
    const Case cases[] = {
        {"TAKUTI11_k.TXT", "LayoutH23_TAKUTI11_Hyojun", 2, 102, 102, '|', 0, "H22"},
        {"TAKUTI11_l.TXT", "LayoutH23_TAKUTI11_Hyojun", 4, 102, 102, '|', 0, "H18"},
        {"TAKUTI11_k.TXT", "LayoutH23_TAKUTI11_Hyojun", 2, 102, 101, '|', -3, "H18"},
        {"TAKUTI4.TXT", "LayoutH23_TAKUTI4_Hyojun", 2, 175, 168, '|', -3, "H22"},
        {"TAKUTI5.TXT", "LayoutH23_TAKUTI5_Hyojun", 2, 56, 26, '|', -3, "H22"},
        {"kRINCHI32.TXT", "LayoutH23_RINCHI32_Hyojun", 2, 37, 37, '|', 0, "H22"},
        {"MIKOMI12_k.TXT", "LayoutH23_MIKOMI12_Hyojun", 2, 16, 16, '|', 0, "H22"},
        {"TAKUTI12_c.TXT", "LayoutH23_TAKUTI12_Kijun", 1, 16, 16, '|', 0, "H18"},
        {"JIREI50.TXT", "LayoutH23_JIREI50_Both", 2, 82, 82, ',', 0, "H23KO"},
        {"JIREI50.TXT", "LayoutH23_JIREI50_Both", 3, 82, 82, ',', 0, "H18"},
        {"JIREI31.TXT", "LayoutH23_JIREI31_Both", 2, 124, 124, ',', 0, "H18"},
    };
    // clang-format on
    QTemporaryDir dir;
    // The version depends on name, basis and field count together. TAKUTI11 with 102 fields is H22
    // under basis 2 and H18 under basis 4; JIREI50 is H23KO under basis 2 and H18 under basis 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis << ", " << c.fields << " fields");
        TestLayout layout;
        layout.texts(c.columns);
        // The layout name leaves out the k, l or c of the file name. In these cases bases 1 and 3
        // lead to a Kijun layout and 2 and 4 to a Hyojun one, while the JIREI files have one for
        // both.
        const ScopedBuilder builder(QString::fromLatin1(c.builder), layout.rows());
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        QStringList fields;
        for (qint32 f = 1; f <= c.fields; ++f)
            fields << QStringLiteral("\"%1\"").arg(f);
        const QString path = dir.filePath(QStringLiteral("line.txt"));
        test::writeFile(path, fields.join(QLatin1Char(c.separator)).toLatin1() + "\r\n");
        ASSERT_TRUE(obj.FileReadOpenText(path));
        // The separator decides the method: the comma lines go through the JIREI reader, the
        // others through the one that splits at bars.
        EXPECT_EQ(c.separator == ',' ? obj.FileReadExJIREI(false) : obj.FileReadEx(false), c.result);
        EXPECT_EQ(obj.FormatVer(), QString::fromLatin1(c.formatVer));
        // The last field sits in the column of its own number, which shows that nothing before it
        // was moved.
        EXPECT_EQ(obj.COLDATA(c.fields), QVariant(QString::number(c.fields)));
        obj.FileCloseText();
    }
}

TEST(UniFmtRead, EraseRinTakesTheForestMarkOutOfAreaNames) {
    // A file name and basis with the columns whose text EraseRin may change; an empty list means
    // the file has none, as with the TAKUTI and MIKOMI names.
    struct Case {
        bool firstGeneration;
        const char* fileName;
        const char* builder;
        qint32 basis;
        std::vector<qint32> areaNames;
    };
    // clang-format off
    const Case cases[] = {
        {true, "RINCH111.TXT", "LayoutH18_RINCH111_Hyojun", 2, {4, 9}},
        {true, "RINCHI12.TXT", "LayoutH18_RINCHI12_Kijun", 1, {4, 11}},
        {true, "RINCHI2D.TXT", "LayoutH18_RINCHI2A_2E_Hyojun", 2, {4}},
        {true, "RINCHI31.TXT", "LayoutH18_RINCHI31_Kijun", 1, {4, 73}},
        {true, "RINCHI31.TXT", "LayoutH18_RINCHI31_Hyojun", 2, {4, 74}},
        {true, "RINCHI4.TXT", "LayoutH18_RINCHI4_Hyojun", 2, {4}},
        {true, "TAKUTI20.TXT", "LayoutH18_TAKUTI20_Hyojun", 2, {}},
        {false, "kRINCHI11.TXT", "LayoutH23_RINCHI11_Hyojun", 2, {4, 9}},
        {false, "lRINCHI13.TXT", "LayoutH23_RINCHI13_Kijun", 3, {4, 11}},
        {false, "cRINCHI31.TXT", "LayoutH23_RINCHI31_Kijun", 1, {4, 74}},
        {false, "lRINCHI3B.TXT", "LayoutH23_RINCHI3A_3C_Hyojun", 4, {4}},
        {false, "MIKOMI31.TXT", "LayoutH23_MIKOMI31_Hyojun", 2, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        TestLayout layout;
        // Eighty columns reach past 74, the highest area-name column in the cases.
        layout.texts(80);
        const ScopedBuilder builder(QString::fromLatin1(c.builder), layout.rows());
        clsUniFmt first;
        clsUniFmt2011 second;
        // The calls below are made through the base, so the two generations share one loop; the
        // cast gives the conditional a common type.
        UniFmtBase& obj = c.firstGeneration ? static_cast<UniFmtBase&>(first) : second;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // The text has the mark in half-width and in full-width brackets, and the same character
        // once without brackets. In an area name both bracketed marks go and the bare character
        // stays, which leaves 山林地区.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, text("山林(林)地区（林）"));
        // Column 3 is in none of the lists and gets a number, to show that EraseRin leaves a
        // number elsewhere as a number.
        obj.setCOLDATA(3, 12.0);
        obj.EraseRin();
        for (qint32 k = 1; k <= obj.DataCnt(); ++k) {
            const bool area = std::find(c.areaNames.begin(), c.areaNames.end(), k) != c.areaNames.end();
            // Column 3 holds the number and is compared after the loop.
            if (k != 3) {
                EXPECT_EQ(obj.COLDATA(k), QVariant(area ? text("山林地区") : text("山林(林)地区（林）"))) << k;
            }
        }
        EXPECT_EQ(obj.COLDATA(3), QVariant(12.0));
    }

    // A number in an area-name column comes back as text.
    TestLayout layout;
    layout.texts(9);
    const ScopedBuilder builder(QStringLiteral("LayoutH18_RINCH111_Hyojun"), layout.rows());
    clsUniFmt obj;
    // The file name is in lower case here and still leads to the layout registered under the
    // upper-case name.
    ASSERT_TRUE(obj.InitClass(2, QStringLiteral("rinch111.txt")));
    obj.setCOLDATA(4, 12.5);
    obj.EraseRin();
    EXPECT_EQ(obj.COLDATA(4), QVariant(QStringLiteral("12.5")));
}

}  // namespace
