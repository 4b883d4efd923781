/*
 * Checks how an import file is judged and staged before its contents are read. The first line's
 * field count decides whether a case file fits a layout, so counting must split a line just as the
 * exchange reader does. A chosen file is then copied into a temporary folder that is emptied at
 * each call. The tests share a fixture that puts both the source files and that temporary folder
 * inside the test's own tree.
 */
#include "core/common/MduMain.h"
#include "core/exchange/UniFmtBase.h"
#include "core/imports/ImportFiles.h"
#include "core/platform/text/Cp932.h"
#include "support/ExchangeLines.h"
#include "support/TempDirScope.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>

using namespace pel;

namespace {

class ImportFilesTest : public pel::test::AppTest {
protected:
    // The program's temporary folder inside this test's own tree.
    test::TempDirScope tmp{app.path(QStringLiteral("tmp"))};

    // Encodes to CP932, so the full-width characters in the tests reach the counter as multi-byte
    // sequences, and returns the full path.
    QString write(const QString& name, const QString& text) {
        const QString path = app.path(name);
        test::writeFile(path, cp932::encode(text));
        return path;
    }
};

TEST_F(ImportFilesTest, CountFileFieldsCountsTheFirstLineAsTheExchangeReaderSplitsIt) {
    struct Case {
        const char* what;
        const char* text;
        qint32 fields;
    };
    // Only ASCII commas outside a quoted text separate fields. In "a，b",1，2 just the comma after
    // the closing quote counts, which gives 2. In "a"b",1 there are three quotes, so simply
    // toggling at each one would leave the last comma inside a text and give 1 instead of 2.
    const Case cases[] = {
        {"plain", "\"a\",1,2\r\nx\r\n", 3},
        {"a quoted comma", "\"a,b\",1,2\r\n", 3},
        {"a full-width comma", "\"a，b\",1，2\r\n", 2},
        {"a full-width quote does not quote", "＂a,b＂,1\r\n", 3},
        {"a quote inside a text", "\"a\"b\",1\r\n", 2},
        {"an empty first line", "\r\n1,2\r\n", 0},
        {"an empty file", "", 0},
        {"no line end", "1,2,3,4", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CountFileFields(write(QStringLiteral("count.txt"), QString::fromUtf8(c.text))), c.fields);
    }
    // A missing file counts 0 like an empty one, so the count alone cannot tell them apart.
    EXPECT_EQ(CountFileFields(app.path(QStringLiteral("missing.txt"))), 0);
}

// A file fits the layout of its own generation only: one field too many is refused, even where
// the other generation has that many columns.
TEST_F(ImportFilesTest, ACaseFileFitsOnlyTheLayoutOfTheChosenGeneration) {
    EXPECT_EQ(CaseFileKindFor(3, true), CaseFileKind::ToriJirei2011);
    EXPECT_EQ(CaseFileKindFor(3, false), CaseFileKind::ToriJirei);
    EXPECT_EQ(CaseFileKindFor(4, true), CaseFileKind::Shueki) << "income cases have the first generation only";
    EXPECT_EQ(CaseFileName(3), QStringLiteral("JIREI10.TXT"));
    EXPECT_EQ(CaseFileName(4), QStringLiteral("JIREI31.TXT"));

    const QString path = app.path(QStringLiteral("data/JIREI10.TXT"));
    const auto first = MakeCaseFileRecord(CaseFileKind::ToriJirei, path);
    const auto second = MakeCaseFileRecord(CaseFileKind::ToriJirei2011, path);
    // The empty-file refusal further down relies on this: an empty file has 0 fields and must not
    // equal a layout's count.
    ASSERT_GT(first->DataCnt(), 0);
    ASSERT_GT(second->DataCnt(), 0);
    // With equal counts, the field count could not tell the generations apart.
    ASSERT_NE(first->DataCnt(), second->DataCnt());

    // The comma inside the address must not count as a separator, or this line would have one
    // field too many.
    test::writeExchangeFile(path, {test::exchangeLine(*first, {{"[所在及び地番]", "丸の内1,1"}})});
    EXPECT_TRUE(CaseFileFits(CaseFileKind::ToriJirei, path));
    EXPECT_FALSE(CaseFileFits(CaseFileKind::ToriJirei2011, path));

    test::writeExchangeFile(path, {test::exchangeLine(*second, {}) + QStringLiteral(",")});
    EXPECT_FALSE(CaseFileFits(CaseFileKind::ToriJirei2011, path)) << "one field too many";
    test::writeExchangeFile(path, {});
    EXPECT_FALSE(CaseFileFits(CaseFileKind::ToriJirei, path)) << "an empty file";

    const QString income = app.path(QStringLiteral("data/JIREI31.TXT"));
    test::writeExchangeFile(income, {test::exchangeLine(*MakeCaseFileRecord(CaseFileKind::Shueki, income), {})});
    EXPECT_TRUE(CaseFileFits(CaseFileKindFor(4, true), income));
}

TEST_F(ImportFilesTest, EveryListingEmptiesTempAndAFileInsideItSurvives) {
    const QString temp = ImportTempFolder();
    EXPECT_TRUE(temp.startsWith(app.path(QStringLiteral("tmp"))));
    EXPECT_TRUE(temp.endsWith(QStringLiteral("/Temp")));

    const QString kouji = write(QStringLiteral("data/kouji.csv"), QStringLiteral("公示"));
    // The returned path is the copy in Temp, under the same file name.
    const QString copy = PrepareImportCopy(kouji);
    EXPECT_EQ(copy, temp + QStringLiteral("/kouji.csv"));
    EXPECT_TRUE(FileExists(copy));
    EXPECT_TRUE(FileExists(kouji)) << "the chosen file stays where it is";

    test::writeFile(temp + QStringLiteral("/other.txt"), "x");
    const QString kijun = write(QStringLiteral("data/kijun.csv"), QStringLiteral("基準"));
    EXPECT_EQ(PrepareImportCopy(kijun), temp + QStringLiteral("/kijun.csv"));
    EXPECT_EQ(QDir(temp).entryList(QDir::Files), QStringList{QStringLiteral("kijun.csv")});

    // A file chosen inside Temp is listed where it lies; the rest still goes.
    test::writeFile(temp + QStringLiteral("/other.txt"), "x");
    // Here the source lies in the folder being emptied, so clearing everything first would destroy
    // the chosen file.
    const QString inside = temp + QStringLiteral("/kijun.csv");
    EXPECT_EQ(PrepareImportCopy(inside), inside);
    EXPECT_EQ(QDir(temp).entryList(QDir::Files), QStringList{QStringLiteral("kijun.csv")});
    EXPECT_TRUE(FileExists(inside));

    // A null and an empty QString compare equal, so this accepts either as the failure result.
    EXPECT_EQ(PrepareImportCopy(app.path(QStringLiteral("data/missing.csv"))), QString());
}

}  // namespace
