/*
 * Follows text from a CP932 file into the columns of a record: a line is read, split into fields,
 * and each field is converted to the type its column declares. The splitting and the conversion
 * are also tested alone, without a file. FileReadEx maps one line to the columns by position,
 * whereas FileRead takes one item per column and runs on over line ends. Both move the same
 * position in the one file a reader holds, and opening another file drops the first. A field that
 * cannot be converted leaves its column's empty value and does not stop the read.
 */
#include "core/platform/text/Cp932.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/ClsTextFile.h"
#include "core/records/MduClsTSub.h"
#include "core/records/reference/ClsTShi.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDateTime>

using namespace pel;
using pel::test::readFile;
using pel::test::writeFile;

namespace {

// One column of every type the reader converts to.
class ClsTTyped : public TableRecord {
public:
    ClsTTyped() : TableRecord(definition()) {}
    static const TableDef& definition() {
        // The order matters: columns are numbered from 1, so F_CODE is 1 and F_MEMO is 10, and the
        // conversion test uses 11 as the first number without a column.
        static const TableDef def("T_TYPED", {
            {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
            {"F_BYTE", "ﾊﾞｲﾄ", "Byte", 0, 0},
            {"F_FLAG", "ﾌﾗｸﾞ", "Boolean", 0, 0},
            {"F_SHORT", "整数", "Integer", 0, 0},
            {"F_SINGLE", "単精度", "Single", 0, 0},
            {"F_DOUBLE", "倍精度", "Double", 0, 0},
            {"F_MONEY", "金額", "Currency", 0, 0},
            {"F_DATE", "日付", "Date", 0, 0},
            {"F_NAME", "名称", "String", 250, 255},
            {"F_MEMO", "文章", "Memo", 0, 0},
        });
        return def;
    }
};

class ClsTextFileTest : public pel::test::AppTest {
protected:
    QString file(const QString& name, const QString& text) {
        const QString path = app.path(name);
        // The readers expect CP932 bytes, so the Japanese text is encoded before it is written.
        writeFile(path, cp932::encode(text));
        return path;
    }
    static QStringList values(const TableRecord& r) {
        QStringList out;
        // Column numbers run from 1 to ItemCount inclusive. Turning every value into text lets
        // numbers and names be compared in one list, but hides their types.
        for (qint32 i = 1; i <= r.ItemCount(); ++i)
            out << r.COLDATA(i).toString();
        return out;
    }
};

TEST(SplitTextLine, QuotesAndFullWidthCharactersNeverSplitAField) {
    struct Case {
        const char* name;
        QString line;
        QStringList fields;
    };
    // A quote opens a stretch in which commas are text, wherever it stands: in a,b"c,d it opens
    // after b, so the rest becomes the single field bc,d. A trailing comma adds an empty field, so
    // a,,b, has four, while a line that is empty or holds just a pair of quotes has none.
    const Case cases[] = {
        {"plain", QStringLiteral("a,b,c"), {"a", "b", "c"}},
        {"a quoted comma", QStringLiteral("a,\"b,c\",d"), {"a", "b,c", "d"}},
        {"a doubled quote keeps both quotes", QStringLiteral("a,\"x\"\"y\",b"), {"a", "x\"\"y", "b"}},
        {"a stray quote joins the rest of the line", QStringLiteral("a,b\"c,d"), {"a", "bc,d"}},
        {"a quoted field at the end", QStringLiteral("a,\"b\""), {"a", "b"}},
        {"an unclosed quote", QStringLiteral("\"ab,c"), {"ab,c"}},
        {"full-width comma", QStringLiteral("大阪，京都,奈良"), {"大阪，京都", "奈良"}},
        {"full-width quotation marks", QStringLiteral("“引用”,x"), {"“引用”", "x"}},
        {"empty fields", QStringLiteral("a,,b,"), {"a", "", "b", ""}},
        {"blanks are kept", QStringLiteral(" a , b"), {" a ", " b"}},
        {"an empty line has no field", QString(), {}},
        {"a line of quotes only", QStringLiteral("\"\""), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitTextLine(c.line), c.fields) << c.name;
}

TEST(SplitTextLine, AnotherSeparatorAndQuotesIgnoringWidth) {
    // Here the closing pair of quotes does count as an empty field, because separators come before
    // it.
    EXPECT_EQ(splitTextLine(QStringLiteral("\"a|b\"|a,b|\"\""), QLatin1Char('|')),
              (QStringList{"a|b", "a,b", ""}));
    // A quote before a comma is text when the separator is another, so the quotes stay open.
    EXPECT_EQ(splitTextLine(QStringLiteral("\"x\",y|z"), QLatin1Char('|')), (QStringList{"x\",y|z"}));
    // The first field has full-width quotes inside plain ones, the second has full-width quotes
    // only. By default the full-width ones are text and stay; with the last argument true they act
    // as quotes and vanish from both fields.
    const QString wide = QStringLiteral("\"＂幅＂\",＂幅＂");
    EXPECT_EQ(splitTextLine(wide), (QStringList{"＂幅＂", "＂幅＂"}));
    EXPECT_EQ(splitTextLine(wide, QLatin1Char(','), true), (QStringList{"幅", "幅"}));
}

TEST_F(ClsTextFileTest, FileReadExFillsColumnsByPositionConvertingEachField) {
    ClsTShi r;
    // The lone LF sits in the ninth field, beyond the seven columns, so its text is dropped; what
    // shows that it ends no line is that five reads reach the end of the file.
    const QString path = file(QStringLiteral("shi.csv"),
                              QStringLiteral("13,101,1,千代田区,千代田区,\"千代田,一\",ｶﾅ\r\n"
                                             "1,2\r"  // a lone CR ends a line too
                                             "x,2.5,,名\r\n"
                                             "\r\n"
                                             "1,2,3,4,5,6,7,8,9\n10\r\n"));
    ASSERT_TRUE(r.ReadOpenText(path));
    struct Expected {
        const char* name;
        QStringList values;
    };
    // In the third line x is no number and gives 0, 2.5 rounds to the even 2, and the empty third
    // field gives 0. Columns without a field are emptied too, so nothing remains from the line
    // before.
    const Expected lines[] = {
        {"every column", {"13", "101", "1", "千代田区", "千代田区", "千代田,一", "ｶﾅ"}},
        {"fewer fields leave the rest empty", {"1", "2", "0", "", "", "", ""}},
        {"what is no number reads 0, halves go to the even", {"0", "2", "0", "名", "", "", ""}},
        {"an empty line empties every column", {"0", "0", "0", "", "", "", ""}},
        {"fields beyond the columns are dropped; a lone LF is text", {"1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const Expected& line : lines) {
        SCOPED_TRACE(line.name);
        // The end must not be reported while a line is still unread, not even when that line is
        // empty.
        EXPECT_FALSE(r.EOFText());
        ASSERT_EQ(r.FileReadEx(false), ClsTextFile::kRead);
        EXPECT_EQ(values(r), line.values);
    }
    EXPECT_EQ(r.COLDATA(1).typeId(), QMetaType::Int) << "numbers are stored as numbers";
    EXPECT_TRUE(r.EOFText());
    EXPECT_EQ(r.FileReadEx(false), ClsTextFile::kEndOfFile);
    EXPECT_EQ(r.FileRead(), ClsTextFile::kEndOfFile);
}

TEST_F(ClsTextFileTest, SkippingConsumesALineAndLeavesTheRecord) {
    ClsTShi r;
    // A marker value, to show that the skipped line does not touch the record.
    r.setCOLDATA(QStringLiteral("F_NAME"), QStringLiteral("before"));
    ASSERT_TRUE(r.ReadOpenText(file(QStringLiteral("skip.csv"), QStringLiteral("1,2,3,skipped\r\n4,5,6,read\r\n"))));
    // A skipped line still answers kRead, so a caller cannot tell it from a filled record by the
    // result.
    EXPECT_EQ(r.FileReadEx(true), ClsTextFile::kRead);
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_NAME")), QVariant(QStringLiteral("before")));
    EXPECT_EQ(r.FileReadEx(false), ClsTextFile::kRead);
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_NAME")), QVariant(QStringLiteral("read")));
}

TEST_F(ClsTextFileTest, FileReadTakesAListOfItemsOverLineEnds) {
    ClsTShi r;
    ASSERT_TRUE(r.ReadOpenText(file(QStringLiteral("list.csv"),
                                    QStringLiteral("1, 2 ,\"3\"\r\n\"名,前\",b\r\nc,d,e\r\n"))));
    ASSERT_EQ(r.FileRead(), ClsTextFile::kRead);
    // Seven columns take three items from the first line, two from the second, and c and d from
    // the third, which leaves e.
    EXPECT_EQ(values(r), (QStringList{"1", "2", "3", "名,前", "b", "c", "d"}));
    EXPECT_FALSE(r.EOFText()) << "the rest of the line is still to read";
    // The file ends after one more item: an error, the column read keeps its new value.
    EXPECT_EQ(r.FileRead(), ClsTextFile::kError);
    // The leftover e went into this column and is no number, so the 1 from the first read has
    // become 0; the name was never reached and keeps its value.
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_CODE")), QVariant(0));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_NAME")), QVariant(QStringLiteral("名,前")));
}

TEST_F(ClsTextFileTest, WithoutAFileEveryReaderAnswersTheEnd) {
    ClsTextFile reader;
    ClsTShi r;
    // Answering the end without a file lets a loop that reads until EOFText stop at once.
    EXPECT_TRUE(reader.EOFText());
    EXPECT_EQ(reader.FileReadEx(r, false), ClsTextFile::kEndOfFile);
    EXPECT_EQ(reader.FileRead(r), ClsTextFile::kEndOfFile);
    EXPECT_EQ(reader.FileReadGetLine(), QString());
    EXPECT_TRUE(reader.FileWrite(r));
}

TEST_F(ClsTextFileTest, OpeningAnotherFileClosesTheFirstEvenWhenRefused) {
    ClsTextFile reader;
    ASSERT_TRUE(reader.ReadOpenText(file(QStringLiteral("a.csv"), QStringLiteral("a1\r\na2\r\n"))));
    // The second line, a2, stays unread, so b1 below proves that nothing is carried over from the
    // first file.
    EXPECT_EQ(reader.FileReadGetLine(), QStringLiteral("a1"));
    ASSERT_TRUE(reader.ReadOpenText(file(QStringLiteral("b.csv"), QStringLiteral("b1\r\n"))));
    EXPECT_EQ(reader.FileReadGetLine(), QStringLiteral("b1"));
    EXPECT_TRUE(reader.EOFText());

    ASSERT_TRUE(reader.ReadOpenText(app.path(QStringLiteral("a.csv"))));
    // The file opened just before still has both lines to read, so the end reported next can only
    // come from its having been closed.
    EXPECT_FALSE(reader.ReadOpenText(app.path(QStringLiteral("missing.csv"))));
    EXPECT_TRUE(reader.EOFText()) << "no file is left open";
    EXPECT_EQ(reader.FileReadGetLine(), QString());
}

TEST_F(ClsTextFileTest, WriteOpenTextEmptiesOrAppendsAndFileWriteWritesNothing) {
    const QString path = file(QStringLiteral("out.txt"), QStringLiteral("kept\r\n"));
    ClsTShi r;
    // With false the existing content stays, with true the file is emptied on opening; a file that
    // does not exist is created even with false.
    ASSERT_TRUE(r.WriteOpenText(path, false));
    EXPECT_TRUE(r.FileWrite());
    // A file open for writing has nothing to read, so it counts as being at its end.
    EXPECT_TRUE(r.EOFText());
    r.CloseText();
    EXPECT_EQ(readFile(path), QByteArray("kept\r\n"));

    ASSERT_TRUE(r.WriteOpenText(path, true));
    r.CloseText();
    EXPECT_EQ(readFile(path), QByteArray());

    ASSERT_TRUE(r.WriteOpenText(app.path(QStringLiteral("new.txt")), false));
    r.CloseText();
    EXPECT_TRUE(QFile::exists(app.path(QStringLiteral("new.txt"))));
    // A missing folder is not created: the open is refused, even where emptying was asked for.
    EXPECT_FALSE(r.WriteOpenText(app.path(QStringLiteral("no/such/folder/x.txt")), true));
}

TEST(TextToColValueSub, ConvertsToTheColumnTypeOrGivesItsEmptyValue) {
    ClsTTyped r;
    struct Case {
        const char* column;
        const char* text;
        QVariant expected;
        bool failed;
    };
    // Numbers are rounded to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values just
    // outside a type, such as 256 for Byte, 32768 for Integer and 2147483648 for Long, fail and
    // give 0 instead of wrapping or being capped. An empty text fails for number columns but is a
    // valid value for a String column, where blanks are also kept.
    const Case cases[] = {
        {"F_CODE", "12", 12, false},
        {"F_CODE", " 12 ", 12, false},
        {"F_CODE", "2.5", 2, false},
        {"F_CODE", "3.5", 4, false},
        {"F_CODE", "1,234", 1234, false},
        {"F_CODE", "abc", 0, true},
        {"F_CODE", "", 0, true},
        {"F_CODE", "2147483648", 0, true},
        {"F_BYTE", "255", 255, false},
        {"F_BYTE", "256", 0, true},
        {"F_BYTE", "-1", 0, true},
        {"F_SHORT", "32768", 0, true},
        {"F_FLAG", "True", true, false},
        {"F_FLAG", "0", false, false},
        {"F_FLAG", "-1", true, false},
        {"F_FLAG", "yes", false, true},
        {"F_SINGLE", "1.5", 1.5f, false},
        {"F_DOUBLE", "87.25", 87.25, false},
        {"F_DOUBLE", "1e3", 1000.0, false},
        {"F_DOUBLE", "x", 0, true},
        {"F_MONEY", "12.3456", QVariant::fromValue(Currency::fromScaled(123456)), false},
        {"F_MONEY", "", 0, true},
        {"F_DATE", "2020/04/01", QDateTime(QDate(2020, 4, 1), QTime(0, 0)), false},
        {"F_DATE", "今日", 0, true},
        {"F_NAME", "", QStringLiteral(""), false},
        {"F_NAME", " 名 ", QStringLiteral(" 名 "), false},
        {"F_MEMO", "12", QStringLiteral("12"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        // Starts as the opposite of the expected flag, so the case passes only if the function
        // sets it, on success as well as on failure.
        bool failed = !c.failed;
        const QVariant v = TextToColValueSub(r, QString::fromUtf8(c.text), r.ColIndex(QString::fromLatin1(c.column)), failed);
        EXPECT_EQ(v, c.expected) << v.toString().toStdString();
        EXPECT_EQ(failed, c.failed);
    }
    // Starts true for the same reason: a column number out of range gives an invalid value, yet
    // must clear the flag.
    bool failed = true;
    EXPECT_FALSE(TextToColValueSub(r, QStringLiteral("1"), 11, failed).isValid()) << "no such column";
    EXPECT_FALSE(failed);
}

}  // namespace
