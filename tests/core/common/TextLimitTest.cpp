/*
 * Checks the limits put on entered text, the trimming of its ends, and the copying of files into a
 * case folder. CheckTextLimit is given a text with a byte limit, a line width in bytes and a line
 * limit, and answers with a message or, when the text fits, an empty string. The copy tests build
 * real folders under the test application's path. CopyCardHijun reports trouble through message
 * boxes, whose answers are queued in the prompter before the call, while ShellCopyFile is judged
 * by its result and the files left behind.
 */
#include "core/common/AppContext.h"
#include "core/records/MduPelvaro.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

using namespace pel;
using pel::test::readFile;
using pel::test::writeFile;

namespace {

const QString kTooManyBytes = QStringLiteral("文字数がオーバーしています。");
const QString kTooManyLines = QStringLiteral("行数がオーバーしています。");

// The break stands between lines and not after the last, so lines(7) holds six breaks and a count
// of breaks alone would be one short.
QString lines(int count, const QString& each = QStringLiteral("行")) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << each;
    return out.join(QStringLiteral("\r\n"));
}

// The three limits agree: 6 lines of 54 bytes are 324 bytes, or 162 full-width characters at two
// bytes each. The 163rd would break both limits, with 326 bytes on seven lines, and the byte
// message is the one returned.
TEST(TextLimit, CommentBoxOf324BytesIn6LinesOf54) {
    struct Case {
        const char* what;
        QString text;
        QString answer;
    };
    const QString wide162 = QString(162, QChar(u'あ'));
    // Text is wrapped at the line width before its lines are counted. 28 full-width characters
    // take 56 bytes, 2 more than a line holds, so with the five short lines they make seven. 28
    // half-width letters come to the same, since widening doubles them to 56.
    const Case cases[] = {
        {"162 full-width characters fit", wide162, QString()},
        {"163 full-width characters are too many", wide162 + QStringLiteral("あ"), kTooManyBytes},
        {"trailing blanks are not counted", wide162 + QStringLiteral("   "), QString()},
        {"leading blanks are counted", QStringLiteral(" ") + wide162, kTooManyBytes},
        {"blanks only", QStringLiteral("    "), QString()},
        {"empty", QString(), QString()},
        {"six lines", lines(6), QString()},
        {"seven lines", lines(7), kTooManyLines},
        {"a blank line between two is not counted", lines(3) + QStringLiteral("\r\n\r\n") + lines(3), QString()},
        {"a line break at the start is not counted", QStringLiteral("\r\n") + lines(6), QString()},
        {"28 full-width characters take two lines", QString(28, QChar(u'あ')) + QStringLiteral("\r\n") + lines(5),
         kTooManyLines},
        {"half-width characters are widened for the line count",
         lines(5) + QStringLiteral("\r\n") + QString(28, QLatin1Char('a')), kTooManyLines},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckTextLimit(c.text, 324, 54, 6), c.answer) << c.what;
}

TEST(TextLimit, BytesCountAsStoredAndLinesAsPrinted) {
    struct Case {
        const char* what;
        QString text;
        double maxBytes;
        qint16 bytesPerLine, maxLines;
        QString answer;
    };
    const QString half28 = QString(28, QLatin1Char('a'));
    // A line limit of 0 means no limit, and a line width of 0 raises no complaint either. Because
    // the count stops at ten, a limit of ten cannot be exceeded and twenty lines pass, while a
    // limit of nine still refuses eleven. 27 full-width characters fill 54 bytes exactly, and the
    // break after them adds no empty line.
    const Case cases[] = {
        // 28 bytes stored, but 56 once widened: two lines of 54.
        {"28 half-width in 28 bytes, 2 lines", half28, 28, 54, 2, QString()},
        {"28 half-width in 1 line", half28, 28, 54, 1, kTooManyLines},
        {"28 half-width in 27 bytes", half28, 27, 54, 2, kTooManyBytes},
        {"half-width katakana count one byte", QString(10, QChar(u'ｱ')), 10, 20, 1, QString()},
        {"full lines ended by line breaks", lines(6, QString(27, QChar(u'あ'))), 1000, 54, 6, QString()},
        {"one full line too many", lines(7, QString(27, QChar(u'あ'))), 1000, 54, 6, kTooManyLines},
        {"no line limit", lines(30), 1000, 54, 0, QString()},
        // No more than 10 lines are ever counted.
        {"twenty lines against ten", lines(20), 1000, 54, 10, QString()},
        {"eleven lines against nine", lines(11), 1000, 54, 9, kTooManyLines},
        {"no room on a line", QStringLiteral("あ"), 10, 0, 1, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckTextLimit(c.text, c.maxBytes, c.bytesPerLine, c.maxLines), c.answer) << c.what;
}

TEST(TextEnds, DelimitersAndTrailingLineBreaks) {
    // An empty text stays empty, so joining parts leaves no delimiter standing alone.
    EXPECT_EQ(AddDelimiter(QString(), QStringLiteral("\r\n")), QString());
    EXPECT_EQ(AddDelimiter(QStringLiteral("a"), QStringLiteral("\r\n")), QStringLiteral("a\r\n"));
    EXPECT_EQ(AddDelimiter(QStringLiteral("街路"), QStringLiteral("、")), QStringLiteral("街路、"));

    struct Case {
        QString text, trimmed;
    };
    // At most two characters are taken from the end, be they CR, LF or tab: three tabs leave one,
    // and of two line breaks one stays. A blank is kept, even when a CR after it was removed.
    const Case cases[] = {
        {QStringLiteral("a\r\n\r\n"), QStringLiteral("a\r\n")}, {QStringLiteral("a\t\r\n"), QStringLiteral("a\t")},
        {QStringLiteral("a\n"), QStringLiteral("a")},           {QStringLiteral("a\t\t\t"), QStringLiteral("a\t")},
        {QStringLiteral("a \r"), QStringLiteral("a ")},         {QStringLiteral("\r"), QString()},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},   {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimEndCrLf(c.text), c.trimmed) << c.text.toStdString();
}

class CardCopy : public pel::test::AppTest {
protected:
    QString card = app.path(QStringLiteral("CardData"));
    QString cases = app.path(QStringLiteral("Cases"));
};

TEST_F(CardCopy, CopyCardHijunReportsEachFailureInABox) {
    const QString missing = QStringLiteral("が存在しません！再インストールしてください！");
    enum Setup { NoCard, CardWithoutHijun, CardWithHijun };
    struct Case {
        const char* what;
        Setup setup;
        QString caseFolder;
        bool prepareOldCopy;  // the case folder exists and holds an old Hijun.MDB
        bool hijunIsFolder;   // the case's Hijun.MDB cannot be replaced
        // Tells whether the case folder stands afterwards, not whether the tables were copied: a
        // missing Hijun.MDB or a failed copy still gives true, with a box.
        bool result;
        QString boxText;  // "" when no box is shown
        MsgIcon icon;
        // What readFile gives for the case's Hijun.MDB afterwards; "<unreadable>" is expected
        // where nothing stands there, or a folder does.
        QByteArray caseHijun;
    };
    const QString caseFolder = cases + QStringLiteral("/Case1");
    const Case table[] = {
        {"no card folder", NoCard, caseFolder, false, false, false, card + missing, MsgIcon::Critical, "<unreadable>"},
        {"new case folder", CardWithHijun, caseFolder, false, false, true, QString(), MsgIcon::None, "card tables"},
        {"old copy replaced", CardWithHijun, caseFolder, true, false, true, QString(), MsgIcon::None, "card tables"},
        {"card folder without Hijun.MDB", CardWithoutHijun, caseFolder, true, false, true,
         card + QStringLiteral("/Hijun.MDB") + missing, MsgIcon::Critical, "old tables"},
        // The box names the file and why.
        {"copy fails", CardWithHijun, caseFolder, false, true, true,
         QStringLiteral("ｶｰﾄﾞﾌｧｲﾙのｺﾋﾟｰに失敗しました。\r\n") + caseFolder +
             QStringLiteral("/Hijun.MDB\r\nﾌｧｲﾙを書き込めませんでした。"),
         MsgIcon::Critical, "<unreadable>"},
        {"case folder cannot be made", CardWithHijun, cases + QStringLiteral("/No/Case1"), false, false, false,
         QStringLiteral("指定したﾌｫﾙﾀﾞを作成することができませんでした。指定し直してください。"), MsgIcon::Exclamation,
         "<unreadable>"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        QDir(card).removeRecursively();
        QDir(cases).removeRecursively();
        // The parent must exist, because CopyCardHijun makes only the last folder of the path: the
        // row with /No/Case1 fails on the absent No.
        QDir().mkpath(cases);
        SetCardMDBPath(card);
        if (c.setup != NoCard)
            QDir().mkpath(card);
        if (c.setup == CardWithHijun)
            writeFile(card + QStringLiteral("/Hijun.MDB"), "card tables");
        if (c.prepareOldCopy) {
            QDir().mkpath(c.caseFolder);
            writeFile(c.caseFolder + QStringLiteral("/Hijun.MDB"), "old tables");
            // Left by an interrupted write to the old copy: it must not outlive it.
            writeFile(c.caseFolder + QStringLiteral("/Hijun.MDB-journal"), "old pages");
        }
        if (c.hijunIsFolder)
            QDir().mkpath(c.caseFolder + QStringLiteral("/Hijun.MDB"));
        if (!c.boxText.isEmpty())
            app.prompter().answer(vbOK);

        EXPECT_EQ(CopyCardHijun(c.caseFolder), c.result);

        if (c.boxText.isEmpty()) {
            EXPECT_TRUE(app.prompter().boxes().isEmpty());
        } else {
            ASSERT_EQ(app.prompter().boxes().size(), 1);
            const auto& box = app.prompter().boxes().first();
            EXPECT_EQ(box.text, c.boxText);
            EXPECT_EQ(box.icon, c.icon);
            EXPECT_EQ(box.buttons, MsgButtons::Ok);
            EXPECT_EQ(box.title, AppContext::appTitle());
        }
        EXPECT_EQ(QFileInfo(c.caseFolder).isDir(), c.result);
        EXPECT_EQ(readFile(c.caseFolder + QStringLiteral("/Hijun.MDB")), c.caseHijun);
        // The journal may stay only where the old file did. Beside a new copy, SQLite could play
        // its old pages back into the new tables.
        EXPECT_EQ(QFile::exists(c.caseFolder + QStringLiteral("/Hijun.MDB-journal")),
                  c.prepareOldCopy && c.caseHijun == "old tables");
    }
}

TEST_F(CardCopy, ShellCopyFileCopiesWithoutAsking) {
    QDir().mkpath(cases);
    writeFile(app.path(QStringLiteral("Map.bmp")), "BMmap");
    writeFile(cases + QStringLiteral("/Sketch.bmp"), "old");
    struct Case {
        const char* what;
        QString source, target;
        bool ok;
        QString copy;
    };
    // A folder as target receives the file under its own name. An empty path is refused even when
    // the other path is good.
    const Case table[] = {
        {"replaces a file", app.path(QStringLiteral("Map.bmp")), cases + QStringLiteral("/Sketch.bmp"), true,
         cases + QStringLiteral("/Sketch.bmp")},
        {"into a folder", app.path(QStringLiteral("Map.bmp")), cases, true, cases + QStringLiteral("/Map.bmp")},
        {"missing source", app.path(QStringLiteral("None.bmp")), cases + QStringLiteral("/None.bmp"), false, QString()},
        {"empty source", QString(), cases, false, QString()},
        {"empty target", app.path(QStringLiteral("Map.bmp")), QString(), false, QString()},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShellCopyFile(c.source, c.target), c.ok);
        if (!c.copy.isEmpty()) {
            EXPECT_EQ(readFile(c.copy), QByteArray("BMmap"));
        }
    }
    // A failed copy must not leave an empty file at the target.
    EXPECT_FALSE(QFile::exists(cases + QStringLiteral("/None.bmp")));
}

}  // namespace
