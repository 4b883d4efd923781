/*
 * Checks the exact bytes that records become in a text file, and that the matching reader gets the
 * same values back. Most tests go through written(), which fills a new object, writes one record
 * to out.txt, notes the result and any refusal, and returns the file's bytes. readBack() parses
 * that same file, so it has to follow the written() call it checks. A write that succeeds gives 0;
 * one that fails gives -1 and leaves the fields before the failing one in the file.
 */
#include "core/exchange/clsUniFmt.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/vb/VbValue.h"

#include "ExchangeTestSupport.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

using namespace pel;
using pel::test::TestLayout;

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The bytes the three writers make of one record: the first generation's FileWrite, the second's
// FileWrite ("|") and its FileWrite_JireiH23 (",").
class UniFmtWriteTest : public ::testing::Test {
protected:
    enum Writer { First, Second, SecondJirei };

    QByteArray written(Writer writer, const TestLayout& layout, const QVariantList& values, bool end = true) {
        clsUniFmt first;
        clsUniFmt2011 second;
        // The cast gives both arms of the conditional one common type, the base. Layout, values
        // and file handling go through it; only the write call below names the concrete object.
        UniFmtBase& obj = writer == First ? static_cast<UniFmtBase&>(first) : second;
        obj.BuildLayout(layout.rows());
        // values counts from 0 and columns from 1. Columns beyond the end of values stay as
        // BuildLayout left them.
        for (qsizetype k = 0; k < values.size(); ++k)
            obj.setCOLDATA(qint32(k + 1), values[k]);
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        EXPECT_TRUE(obj.FileWriteOpenText(path, true));
        lastResult = writer == First    ? first.FileWrite(end)
                     : writer == Second ? second.FileWrite(end)
                                        : second.FileWrite_JireiH23(end);
        // The object ends with this call, so what it says about a refusal is copied into the
        // fixture first.
        lastRefusedColumn = obj.RefusedColumn();
        lastRefusal = obj.Refusal();
        // Closed before the file is read, so that the bytes compared are complete.
        obj.FileCloseText();
        return test::readFile(path);
    }
    // The first line of what written() wrote, read back by the reader of the same files.
    QVariantList readBack(Writer writer, const TestLayout& layout) {
        // New objects, so the values returned can only have come from the file.
        clsUniFmt first;
        clsUniFmt2011 second;
        UniFmtBase& obj = writer == First ? static_cast<UniFmtBase&>(first) : second;
        obj.BuildLayout(layout.rows());
        EXPECT_TRUE(obj.FileReadOpenText(dir.filePath(QStringLiteral("out.txt"))));
        // The reader has to match the writer, because the second generation separates fields with
        // "|" in one format and with "," in the other.
        const qint16 read = writer == First    ? first.FileReadEx(false)
                            : writer == Second ? second.FileReadEx(false)
                                               : second.FileReadExJIREI(false);
        EXPECT_EQ(read, 0);
        QVariantList values;
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            values << obj.COLDATA(k);
        return values;
    }
    // Each writer's bytes, from the expected line written in UTF-8.
    void expectLines(const TestLayout& layout, const QVariantList& values, const char* first, const char* second,
                     const char* secondJirei) {
        // The expected text is encoded to code page 932 as well, so the comparison is byte for
        // byte.
        EXPECT_EQ(written(First, layout, values), cp932::encode(text(first)));
        EXPECT_EQ(lastResult, 0);
        EXPECT_EQ(written(Second, layout, values), cp932::encode(text(second)));
        EXPECT_EQ(written(SecondJirei, layout, values), cp932::encode(text(secondJirei)));
    }

    QTemporaryDir dir;
    // Outcome of the latest written() call; the next call overwrites it, so check it before
    // writing again.
    qint16 lastResult = 0;
    qint32 lastRefusedColumn = 0;
    QString lastRefusal;
};

TEST_F(UniFmtWriteTest, NumbersTextsAndCodesEachTheirWay) {
    TestLayout layout;
    // Numbers go out bare, texts and codes in quotes. A code is padded with zeros to its length, 7
    // becoming 007 at length 3, but a text is not padded to its 10.
    layout.number("Currency", 0, 1).text(10).code(3);
    expectLines(layout, {12.5, text("東京都"), 7}, "12.5,\"東京都\",\"007\"\r\n", "12.5|\"東京都\"|\"007\"\r\n",
                "12.5,\"東京都\",\"007\"\r\n");
}

TEST_F(UniFmtWriteTest, BlanksAreEmptyInTheFirstGenerationAndQuotedInTheSecond) {
    TestLayout layout;
    // Sign mode 2 is used for the number because there a 0 is written as an empty field by all
    // three writers. Blank fields keep their separators, so four columns always give three of
    // them.
    layout.text(5).code(3).number("Integer", 2).text(5);
    expectLines(layout, {QStringLiteral("   "), QString(), 0, QStringLiteral("x")}, ",,,\"x\"\r\n",
                "\"\"|\"\"||\"x\"\r\n", "\"\",\"\",,\"x\"\r\n");
    // Null and no value at all are blank codes too.
    expectLines(layout, {QString(), Null(), QVariant(), QVariant()}, ",,,\r\n", "\"\"|\"\"||\"\"\r\n",
                "\"\",\"\",,\"\"\r\n");
}

TEST_F(UniFmtWriteTest, FieldsByKind) {
    struct Case {
        const char* kind;  // "number", "text" or "code"
        // The sign mode for a number, the length for a text or code.
        qint32 lengthOrSignMode;
        QVariant value;
        const char* field;  // as the first generation writes it, UTF-8
    };
    // A text's length counts double-byte characters, so length 2 allows 4 bytes: "abcde" is cut to
    // "abcd", and 東京都, 6 bytes, to 東京. Trailing spaces go but leading ones stay, line breaks and
    // tabs are removed, inner quotes are not doubled, and a character outside the code page
    // becomes "?". A code made of digits is read as a number before padding, so 0012 gives 012 at
    // length 3, while A1 is left alone.
    const Case cases[] = {
        {"number", 1, -5, "-5"},
        {"number", 2, 5, "5"},
        {"number", 2, 0, ""},
        {"number", 3, -5, "-5"},  // another mode writes as 1
        {"number", 1, 0.25, "0.25"},
        {"number", 0, 999999999999.0, "999999999999"},
        {"number", 1, QStringLiteral("-12.50"), "-12.5"},  // a grid's text of a number
        {"number", 0, QVariant(), "0"},
        {"text", 2, QStringLiteral("abcde"), "\"abcd\""},
        {"text", 2, text("東京都"), "\"東京\""},
        {"text", 2, text("a東京"), "\"a東\""},  // the cut falls inside 京: it is dropped whole
        {"text", 2, text("ｶﾀｶﾅ"), "\"ｶﾀｶﾅ\""},  // half-width katakana take one byte each
        {"text", 2, QStringLiteral("abc"), "\"abc\""},
        {"text", 2, QStringLiteral(" a  "), "\" a\""},
        {"text", 5, QStringLiteral("A\r\nB\t"), "\"AB\""},
        {"text", 5, QStringLiteral("\r\n"), "\"\""},  // not blank before the breaks go
        {"text", 5, QStringLiteral("a\"b"), "\"a\"b\""},
        {"text", 5, text("한국"), "\"??\""},
        {"text", 5, 12.5, "\"12.5\""},
        {"code", 3, QStringLiteral("0012"), "\"012\""},
        {"code", 3, QStringLiteral("1234"), "\"1234\""},
        {"code", 3, QStringLiteral("A1"), "\"A1\""},
        {"code", 3, 7, "\"007\""},
        {"code", 2, QStringLiteral("abcdef"), "\"abcdef\""},  // codes are never cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.lengthOrSignMode << " "
                                        << c.value.toString().toStdString());
        TestLayout layout;
        const QLatin1String kind(c.kind);
        if (kind == QLatin1String("number"))
            layout.number("Currency", c.lengthOrSignMode, 2);
        else if (kind == QLatin1String("text"))
            layout.text(c.lengthOrSignMode);
        else
            layout.code(c.lengthOrSignMode);
        // The line end is appended after encoding, as plain bytes.
        EXPECT_EQ(written(First, layout, {c.value}), cp932::encode(text(c.field)) + "\r\n");
        EXPECT_EQ(lastResult, 0);
    }
}

// A value is written only as its reader will read it back; one it would read as another value is
// refused, as a text in a number column is: the fields before it stay, and the column is named.
TEST_F(UniFmtWriteTest, AValueTheReaderWouldReadOtherwiseIsRefused) {
    enum Kind { Number, Text, Code };
    struct Case {
        Kind kind;
        qint32 lengthOrSignMode;
        const char* minValue;  // of a number column; "" for none
        const char* maxValue;
        QVariant value;
        // Empty when all three writers accept the value.
        std::vector<Writer> refusedBy;
        QVariant readBack;  // by the writers that accept it
    };
    const std::vector<Writer> all{First, Second, SecondJirei};
    // The writers that separate with a comma, and so the ones that trip over a quote followed by a
    // comma.
    const std::vector<Writer> commas{First, SecondJirei};
    // Limits are inclusive and compared as numbers, also for a grid's text: with 0 to 999, 999
    // passes and "1000" does not. Quotes are judged on the text as it goes out, after breaks are
    // removed and the length is cut. So ab" CR LF ,cd is refused by the comma writers, because the
    // quote then meets the comma, while abc",d at length 2 keeps only abc" and passes.
    const Case cases[] = {
        // No sign: a negative number is refused rather than written as 0.
        {Number, 0, "", "", -5, all, {}},
        {Number, 0, "", "", -0.0, {}, 0.0},
        {Number, 0, "0", "999", 999, {}, 999.0},
        {Number, 0, "0", "999", 1000, all, {}},
        {Number, 0, "0", "999", QStringLiteral("1000"), all, {}},  // a grid's text
        {Number, 0, "0", "999999999", 1e9, all, {}},
        {Number, 1, "-999.9", "999.9", -999.9, {}, -999.9},
        {Number, 1, "-999.9", "999.9", -999.95, all, {}},
        {Number, 1, "-999.9", "999.9", 999.95, all, {}},
        {Number, 0, "0", ".99", 0.99, {}, 0.99},
        // A double quote before the separator would end the field there.
        {Text, 10, "", "", QStringLiteral("ab\",cd"), commas, QStringLiteral("ab\",cd")},
        {Text, 10, "", "", QStringLiteral("ab\"|cd"), {Second}, QStringLiteral("ab\"|cd")},
        {Text, 10, "", "", QStringLiteral("ab\"\r\n,cd"), commas, QStringLiteral("ab\",cd")},  // as the line goes out
        {Text, 10, "", "", QStringLiteral("a\"b"), {}, QStringLiteral("a\"b")},
        {Text, 10, "", "", QStringLiteral("\"ab"), {}, QStringLiteral("\"ab")},
        {Text, 10, "", "", QStringLiteral("ab\""), {}, QStringLiteral("ab\"")},
        {Text, 10, "", "", QStringLiteral("\""), {}, QStringLiteral("\"")},
        {Text, 10, "", "", QStringLiteral("a,b|c"), {}, QStringLiteral("a,b|c")},
        {Text, 2, "", "", QStringLiteral("abc\",d"), {}, QStringLiteral("abc\"")},  // cut before the comma
        // The first generation reads a full-width double quote as a quote and drops it.
        {Text, 10, "", "", text("＂幅＂"), {First}, text("＂幅＂")},
        {Text, 10, "", "", text("“中”，"), {}, text("“中”，")},
        // The reader's own placeholders come back as the characters they stand for.
        {Text, 20, "", "", QStringLiteral("x()@@@@@()y"), all, {}},
        {Text, 20, "", "", QStringLiteral("x!!@@@@@!!y"), all, {}},
        {Text, 20, "", "", QStringLiteral("a@b"), {}, QStringLiteral("a@b")},
        {Code, 3, "", "", QStringLiteral("1\",2"), commas, QStringLiteral("1\",2")},
        {Code, 3, "", "", QStringLiteral("1\"2"), {}, QStringLiteral("1\"2")},
    };
    for (const Case& c : cases) {
        TestLayout layout;
        layout.text(5);
        if (c.kind == Number)
            layout.number("Currency", c.lengthOrSignMode, 2).range(c.minValue, c.maxValue);
        else if (c.kind == Text)
            layout.text(c.lengthOrSignMode);
        else
            layout.code(c.lengthOrSignMode);
        // The value under test is column 2, between two plain texts. If the reader ended it too
        // early, the "z" after it would come back wrong as well.
        layout.text(5);
        for (Writer writer : all) {
            SCOPED_TRACE(testing::Message() << c.value.toString().toStdString() << " writer " << writer);
            const bool refused = std::find(c.refusedBy.begin(), c.refusedBy.end(), writer) != c.refusedBy.end();
            const QByteArray bytes = written(writer, layout, {QStringLiteral("a"), c.value, QStringLiteral("z")});
            if (refused) {
                EXPECT_EQ(lastResult, -1);
                // The separator after "a" is already out when column 2 is refused, and no line end
                // follows it.
                EXPECT_EQ(bytes, writer == Second ? QByteArray("\"a\"|") : QByteArray("\"a\","));
                EXPECT_EQ(lastRefusedColumn, 2);
                EXPECT_FALSE(lastRefusal.isEmpty());
            } else {
                EXPECT_EQ(lastResult, 0) << bytes.toStdString();
                // Columns count from 1, so 0 can mean that none was refused.
                EXPECT_EQ(lastRefusedColumn, 0);
                // All three values are compared, not just the middle one, so a shift into the next
                // column shows too.
                EXPECT_EQ(readBack(writer, layout),
                          (QVariantList{QStringLiteral("a"), c.readBack, QStringLiteral("z")}));
            }
        }
    }
}

TEST_F(UniFmtWriteTest, TheRefusalSaysWhy) {
    TestLayout layout;
    // Each column can be refused for a reason of its own: a missing sign, the range, the quotes, a
    // Null. The cases put acceptable values before the failing column, because the first refusal
    // ends the line.
    layout.number("Long", 0).number("Currency", 1, 1).range("-999.9", "999.9").text(10).text(5);
    const struct {
        QVariantList values;
        qint32 column;
        QString why;
    } cases[] = {
        {{-5, 0, QString(), QString()}, 1, text("-5 は負の数です（符号のない列）。")},
        {{QStringLiteral("x"), 0, QString(), QString()}, 1, text("数値ではありません。")},
        {{0, 1000.5, QString(), QString()}, 2, text("1000.5 は範囲（-999.9～999.9）の外です。")},
        {{0, 0, QStringLiteral("a\",b"), QString()},
         3,
         text("「a\",b」は引用符などのため読み返すと別の値になります。")},
        {{0, 0, QString(), Null()}, 4, text("値がありません。")},
    };
    for (const auto& c : cases) {
        written(First, layout, c.values);
        EXPECT_EQ(lastResult, -1);
        EXPECT_EQ(lastRefusedColumn, c.column);
        EXPECT_EQ(lastRefusal, c.why);
    }
    // A record that is accepted reports column 0 and no reason.
    written(First, layout, {0, 0, QString(), QString()});
    EXPECT_EQ(lastRefusedColumn, 0);
    EXPECT_EQ(lastRefusal, QString());
}

TEST_F(UniFmtWriteTest, ALineLeftOpenGoesOnWithTheNextRecord) {
    TestLayout layout;
    layout.number().text(5);
    // Uses its own object rather than written(), since two records have to go into one open file.
    clsUniFmt obj;
    obj.BuildLayout(layout.rows());
    const QString path = dir.filePath(QStringLiteral("open.txt"));
    ASSERT_TRUE(obj.FileWriteOpenText(path, true));
    obj.setCOLDATA(1, 1);
    obj.setCOLDATA(2, QStringLiteral("a"));
    // With false no line end is written, yet a comma still parts this record from the next.
    EXPECT_EQ(obj.FileWrite(false), 0);
    // Only column 1 is set again; column 2 still holds "a" from the first record and is written a
    // second time.
    obj.setCOLDATA(1, 2);
    EXPECT_EQ(obj.FileWrite(true), 0);
    obj.FileCloseText();
    EXPECT_EQ(test::readFile(path), QByteArray("1,\"a\",2,\"a\"\r\n"));
    EXPECT_EQ(obj.COLDATA(2), QVariant(QStringLiteral("a")));  // writing leaves the values

    // Appending writes after what the file holds; output empties it first.
    ASSERT_TRUE(obj.FileWriteOpenText(path, false));
    EXPECT_EQ(obj.FileWrite(true), 0);
    obj.FileCloseText();
    EXPECT_EQ(test::readFile(path), QByteArray("1,\"a\",2,\"a\"\r\n2,\"a\"\r\n"));
    // Opening for output and closing again is enough to leave the file empty, even with no write
    // between.
    ASSERT_TRUE(obj.FileWriteOpenText(path, true));
    obj.FileCloseText();
    EXPECT_EQ(test::readFile(path), QByteArray());
}

TEST_F(UniFmtWriteTest, ALayoutWithoutColumnsWritesNothing) {
    const TestLayout none;
    // Without columns not even the line end is written, though it is asked for, and the result is
    // still success.
    EXPECT_EQ(written(First, none, {}), QByteArray());
    EXPECT_EQ(lastResult, 0);
    EXPECT_EQ(written(Second, none, {}), QByteArray());
}

TEST_F(UniFmtWriteTest, AValueThatCannotBeWrittenStopsTheLineThere) {
    TestLayout layout;
    layout.text(5).number().text(5);
    struct Case {
        QVariantList values;
        const char* kept;
    };
    // The middle column is a number, the outer two are texts. Null is refused in both kinds,
    // unlike in a code column, where it is a blank. In the last case the very first column fails,
    // so nothing at all is written.
    const Case cases[] = {
        {{QStringLiteral("a"), QStringLiteral("abc"), QStringLiteral("b")}, "\"a\","},
        {{QStringLiteral("a"), QString(), QStringLiteral("b")}, "\"a\","},  // an empty text is no number
        {{QStringLiteral("a"), Null(), QStringLiteral("b")}, "\"a\","},
        {{Null(), 1, QStringLiteral("b")}, ""},  // a text column holding Null
    };
    for (const Case& c : cases) {
        for (Writer writer : {First, Second}) {
            QByteArray kept(c.kept);
            // The second generation keeps the same fields with its own separator. No kept text
            // contains a comma, so replacing them all is exact.
            if (writer == Second)
                kept.replace(',', '|');
            EXPECT_EQ(written(writer, layout, c.values), kept);
            EXPECT_EQ(lastResult, -1);
        }
    }

    clsUniFmt obj;
    obj.BuildLayout(layout.rows());
    EXPECT_EQ(obj.FileWrite(true), -1);  // no file open
    // The file's content does not matter here; it only has to open, so that the object holds a
    // file that is not for writing.
    ASSERT_TRUE(obj.FileReadOpenText(test::goldenFile(QStringLiteral("bars.txt"))));
    EXPECT_EQ(obj.FileWrite(true), -1);  // a file open for reading
    // The folder does not exist, so opening fails, and the write after it fails too although the
    // object was never closed in between.
    EXPECT_FALSE(obj.FileWriteOpenText(dir.filePath(QStringLiteral("no/such/folder/out.txt")), true));
    EXPECT_EQ(obj.FileWrite(true), -1);
}

}  // namespace
