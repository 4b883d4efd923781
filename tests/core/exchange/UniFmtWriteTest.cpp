#include "core/exchange/clsUniFmt.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/vb/VbValue.h"

#include "ExchangeTestSupport.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <functional>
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
        UniFmtBase& obj = writer == First ? static_cast<UniFmtBase&>(first) : second;
        obj.BuildLayout(layout.rows());
        for (qsizetype k = 0; k < values.size(); ++k)
            obj.setCOLDATA(qint32(k + 1), values[k]);
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        EXPECT_TRUE(obj.FileWriteOpenText(path, true));
        lastResult = writer == First    ? first.FileWrite(end)
                     : writer == Second ? second.FileWrite(end)
                                        : second.FileWrite_JireiH23(end);
        obj.FileCloseText();
        return test::readFile(path);
    }
    // Each writer's bytes, from the expected line written in UTF-8.
    void expectLines(const TestLayout& layout, const QVariantList& values, const char* first, const char* second,
                     const char* secondJirei) {
        EXPECT_EQ(written(First, layout, values), cp932::encode(text(first)));
        EXPECT_EQ(lastResult, 0);
        EXPECT_EQ(written(Second, layout, values), cp932::encode(text(second)));
        EXPECT_EQ(written(SecondJirei, layout, values), cp932::encode(text(secondJirei)));
    }

    QTemporaryDir dir;
    qint16 lastResult = 0;
};

TEST_F(UniFmtWriteTest, NumbersTextsAndCodesEachTheirWay) {
    TestLayout layout;
    layout.number("Currency", 0, 1).text(10).code(3);
    expectLines(layout, {12.5, text("東京都"), 7}, "12.5,\"東京都\",\"007\"\r\n", "12.5|\"東京都\"|\"007\"\r\n",
                "12.5,\"東京都\",\"007\"\r\n");
}

TEST_F(UniFmtWriteTest, BlanksAreEmptyInTheFirstGenerationAndQuotedInTheSecond) {
    TestLayout layout;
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
        qint32 lengthOrSignMode;
        QVariant value;
        const char* field;  // as the first generation writes it, UTF-8
    };
    const Case cases[] = {
        {"number", 0, -5, "0"},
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
        EXPECT_EQ(written(First, layout, {c.value}), cp932::encode(text(c.field)) + "\r\n");
        EXPECT_EQ(lastResult, 0);
    }
}

TEST_F(UniFmtWriteTest, ALineLeftOpenGoesOnWithTheNextRecord) {
    TestLayout layout;
    layout.number().text(5);
    clsUniFmt obj;
    obj.BuildLayout(layout.rows());
    const QString path = dir.filePath(QStringLiteral("open.txt"));
    ASSERT_TRUE(obj.FileWriteOpenText(path, true));
    obj.setCOLDATA(1, 1);
    obj.setCOLDATA(2, QStringLiteral("a"));
    EXPECT_EQ(obj.FileWrite(false), 0);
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
    ASSERT_TRUE(obj.FileWriteOpenText(path, true));
    obj.FileCloseText();
    EXPECT_EQ(test::readFile(path), QByteArray());
}

TEST_F(UniFmtWriteTest, ALayoutWithoutColumnsWritesNothing) {
    const TestLayout none;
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
    const Case cases[] = {
        {{QStringLiteral("a"), QStringLiteral("abc"), QStringLiteral("b")}, "\"a\","},
        {{QStringLiteral("a"), QString(), QStringLiteral("b")}, "\"a\","},  // an empty text is no number
        {{QStringLiteral("a"), Null(), QStringLiteral("b")}, "\"a\","},
        {{Null(), 1, QStringLiteral("b")}, ""},  // a text column holding Null
    };
    for (const Case& c : cases) {
        for (Writer writer : {First, Second}) {
            QByteArray kept(c.kept);
            if (writer == Second)
                kept.replace(',', '|');
            EXPECT_EQ(written(writer, layout, c.values), kept);
            EXPECT_EQ(lastResult, -1);
        }
    }

    clsUniFmt obj;
    obj.BuildLayout(layout.rows());
    EXPECT_EQ(obj.FileWrite(true), -1);  // no file open
    ASSERT_TRUE(obj.FileReadOpenText(test::goldenFile(QStringLiteral("bars.txt"))));
    EXPECT_EQ(obj.FileWrite(true), -1);  // a file open for reading
    EXPECT_FALSE(obj.FileWriteOpenText(dir.filePath(QStringLiteral("no/such/folder/out.txt")), true));
    EXPECT_EQ(obj.FileWrite(true), -1);
}

}  // namespace
