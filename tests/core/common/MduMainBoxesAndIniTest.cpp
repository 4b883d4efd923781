/*
 * Checks the error boxes, the INI helpers and the per-user settings against a test application
 * that stands in for the user. A box test queues an answer on the prompter, calls the function,
 * then reads the recorded box back; the answer has to be there before the call, because the box is
 * asked for inside it. The INI tests write files under the application's own folder and read them
 * back, and one also looks at the raw bytes on disk.
 */
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/text/Cp932.h"
#include "support/TestApp.h"

#include <QFile>

using namespace pel;
using pel::test::crlf;

namespace {

class MduMainBoxes : public pel::test::AppTest {};

// The number alone decides whether a box appears: 0 stays silent even with a description, while a
// negative number or an empty description still gets the full box.
TEST_F(MduMainBoxes, UnexpectedErrorBoxShowsNumberDescriptionAndContact) {
    struct Case {
        long number;
        QString description;
        bool shown;
    };
    // A number and a description alone are shown as they are, whatever the number: the plain
    // box of a known cause is for the exception that carries it.
    const Case cases[] = {
        {3024, QStringLiteral("ファイルが見つかりません。"), true},
        {-2147467259, QStringLiteral("失敗"), true},
        {13, QString(), true},
        {0, QStringLiteral("no error"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // One prompter serves all the cases, so the boxes of the case before must go or the count
        // of 1 below would fail.
        app.prompter().clear();
        if (c.shown)
            app.prompter().answer(vbOK);
        ShowUnknownError(c.number, c.description, kContactText);
        if (!c.shown) {
            EXPECT_TRUE(app.prompter().boxes().isEmpty());
            continue;
        }
        // An assertion that ends the test, because first() on an empty list is undefined.
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        const auto& box = app.prompter().boxes().first();
        EXPECT_EQ(box.title, QStringLiteral("原因不明ｴﾗｰ"));
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        // The empty string in the list makes the blank line between the contact text and the
        // number. For number 13 the last line ends right after its colon.
        EXPECT_EQ(box.text,
                  crlf({QStringLiteral("原因不明のｴﾗｰが発生しました。"),
                        QStringLiteral("続行しても同じｴﾗｰが出るようでしたら"), QStringLiteral("このﾒｯｾｰｼﾞの内容を"),
                        QStringLiteral("ﾌﾞﾚﾝﾋﾞｸｿﾌﾄｳｪｱ迄ご連絡ください。"), QString(),
                        QStringLiteral("ｴﾗｰ番号：") + QString::number(c.number),
                        QStringLiteral("ｴﾗｰ原因：") + c.description}));
    }
}

// Unlike ShowUnknownError, which shows nothing for 0, the fatal box has no silent number.
TEST_F(MduMainBoxes, FatalErrorBoxIsShownEvenForNumberZero) {
    app.prompter().answer(vbOK);
    ShowFatalError(0, QString(), kContactText);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    const auto& box = app.prompter().boxes().first();
    EXPECT_EQ(box.title, QStringLiteral("致命的ｴﾗｰ"));
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    EXPECT_EQ(box.text, crlf({QStringLiteral("このﾒｯｾｰｼﾞの内容を"), QStringLiteral("ﾌﾞﾚﾝﾋﾞｸｿﾌﾄｳｪｱ迄ご連絡ください。"),
                              QString(), QStringLiteral("ｴﾗｰ番号：0"), QStringLiteral("ｴﾗｰ原因：")}));
}

// errorReport picks the number by the exception's type: a VbError keeps its own, bad_alloc becomes
// 7, and a plain runtime_error becomes 51 with its what() text inside the description.
TEST_F(MduMainBoxes, CaughtExceptionsReportTheirOwnNumbers) {
    EXPECT_EQ(errorReport(VbError(9, QStringLiteral("範囲外"))).number, 9);
    EXPECT_EQ(errorReport(std::bad_alloc()).number, 7);
    const ErrorReport other = errorReport(std::runtime_error("boom"));
    EXPECT_EQ(other.number, 51);
    EXPECT_TRUE(other.description.contains(QStringLiteral("boom")));
    app.prompter().answer(vbOK);
    ShowUnknownError(VbError(3078, QStringLiteral("テーブルがありません。")), kContactText);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    // The end of the text is enough here: it proves that the overload taking an exception passes
    // on both the number and the description.
    EXPECT_TRUE(app.prompter().boxes().first().text.endsWith(
        crlf({QStringLiteral("ｴﾗｰ番号：3078"), QStringLiteral("ｴﾗｰ原因：テーブルがありません。")})));
}

class MduMainIni : public pel::test::AppTest {
protected:
    // The base class is built before this member, so app can be used here. GoogleTest builds a new
    // fixture for each test, which works the path out afresh.
    QString ini = app.path(QStringLiteral("QjSystem.ini"));
};

// The limit counts CP932 bytes, not characters: 127 kanji make 254 bytes and come back whole, the
// 256-byte value loses its "ab", and 253 letters plus one kanji come back as the 253 letters.
TEST_F(MduMainIni, ValuesReadBackCutTo254Bytes) {
    const QString exact = QString(127, QChar(u'漢'));                                  // 254 bytes
    const QString longer = exact + QStringLiteral("ab");                               // 256 bytes
    const QString straddling = QString(253, QLatin1Char('a')) + QStringLiteral("漢");  // 255 bytes
    EXPECT_NE(WriteIni(QStringLiteral("CardMDBPath"), QStringLiteral("Path"), ini, exact), 0);
    EXPECT_NE(WriteIni(QStringLiteral("長い値"), QStringLiteral("キー"), ini, longer), 0);
    EXPECT_NE(WriteIni(QStringLiteral("長い値"), QStringLiteral("半端"), ini, straddling), 0);
    EXPECT_EQ(ReadIni(QStringLiteral("CardMDBPath"), QStringLiteral("Path"), ini), exact);
    EXPECT_EQ(ReadIni(QStringLiteral("長い値"), QStringLiteral("キー"), ini), exact);
    // A double-byte character is never split: the cut drops it whole.
    EXPECT_EQ(ReadIni(QStringLiteral("長い値"), QStringLiteral("半端"), ini), QString(253, QLatin1Char('a')));
    // A missing key and a missing file both read as empty text, so a caller can't tell them apart
    // by the value.
    EXPECT_EQ(ReadIni(QStringLiteral("CardMDBPath"), QStringLiteral("None"), ini), QString());
    EXPECT_EQ(ReadIni(QStringLiteral("x"), QStringLiteral("y"), app.path(QStringLiteral("missing.ini"))), QString());
}

TEST_F(MduMainIni, SectionsRoundTripAsTheCodeListsUseThem) {
    const QString codeIni = app.path(QStringLiteral("Code.Ini"));
    EXPECT_NE(WriteIniSection(QStringLiteral("取引事例区分"), codeIni, QStringLiteral("1,売買\r\n2,交換\r\n3,ｾﾙﾌ")), 0);
    EXPECT_NE(WriteIniSection(QStringLiteral("Second"), codeIni, QStringLiteral("a=1")), 0);
    // Lines go in separated by CR LF and come out separated by a NUL, with none after the last.
    // They need no "=" to survive.
    EXPECT_EQ(
        ReadIniSection(QStringLiteral("取引事例区分"), codeIni),
        QStringLiteral("1,売買") + QChar(u'\0') + QStringLiteral("2,交換") + QChar(u'\0') + QStringLiteral("3,ｾﾙﾌ"));
    EXPECT_EQ(ReadIniSection(QStringLiteral("Missing"), codeIni), QString());
    QStringList names;
    // The result is the highest index, not the count: two names give 1, and a missing file gives
    // -1.
    EXPECT_EQ(ReadIniSectionNames(names, codeIni), 1);
    EXPECT_EQ(names, (QStringList{QStringLiteral("取引事例区分"), QStringLiteral("Second")}));
    EXPECT_EQ(ReadIniSectionNames(names, app.path(QStringLiteral("none.ini"))), -1);
    // The list still held two names from the call before, so this shows that a failed read empties
    // it.
    EXPECT_TRUE(names.isEmpty());

    // On disk the file is CP932: half-width katakana take one byte.
    QFile f(codeIni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The last line was written without a line break, yet one follows it on disk.
    EXPECT_TRUE(bytes.contains(cp932::encode(QStringLiteral("3,ｾﾙﾌ\r\n"))));
    // Spelled out in bytes, so that a mistake in cp932::encode can't hide by appearing on both
    // sides of the check above.
    EXPECT_TRUE(bytes.contains(QByteArray("3,\xBE\xD9\xCC")));
}

TEST_F(MduMainIni, PerUserSettingsFallBackToTheDefault) {
    EXPECT_EQ(GetAppSetting(QStringLiteral("Update"), QStringLiteral("ExeOpen"), QStringLiteral("1")),
              QStringLiteral("1"));
    SaveAppSetting(QStringLiteral("Update"), QStringLiteral("ExeOpen"), QStringLiteral("0"));
    // The default passed is still "1", so "0" can only come from the saved value.
    EXPECT_EQ(GetAppSetting(QStringLiteral("Update"), QStringLiteral("ExeOpen"), QStringLiteral("1")),
              QStringLiteral("0"));
}

}  // namespace
