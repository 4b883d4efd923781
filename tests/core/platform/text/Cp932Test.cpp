#include <gtest/gtest.h>

#include "core/platform/text/Cp932.h"

using namespace pel;

TEST(Cp932, ByteLengthsOfMixedWidths) {
    struct Case {
        QString text;
        int bytes;
        int trimmed;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), 3, 3},
        {QStringLiteral("土地価"), 6, 6},
        {QStringLiteral("ｶﾀｶﾅｰﾞ"), 6, 6},
        {QStringLiteral("高低 　等高～"), 13, 13},
        {QStringLiteral("ab  "), 4, 2},
        {QStringLiteral("土 "), 3, 2},
        {QStringLiteral("　"), 2, 2},  // a full-width blank is not trimmed
        {QString(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(cp932::byteLength(c.text), c.bytes);
        EXPECT_EQ(cp932::byteLengthTrimmed(c.text), c.trimmed);
    }
}

TEST(Cp932, VendorCharactersRoundTrip) {
    // The wave dash and minus of the Windows code page, not those of plain Shift_JIS.
    EXPECT_EQ(cp932::encode(QStringLiteral("～")), QByteArray("\x81\x60"));
    EXPECT_EQ(cp932::encode(QStringLiteral("－")), QByteArray("\x81\x7C"));
    const QString text = QStringLiteral("高低 　等高～－①髙ｶﾞ");
    EXPECT_EQ(cp932::decode(cp932::encode(text)), text);
}

TEST(Cp932, CharactersOutsideTheCodePageBecomeAQuestionMark) {
    EXPECT_EQ(cp932::encode(QStringLiteral("土ö地")), QByteArray("\x93\x79?\x92\x6E"));
    EXPECT_EQ(cp932::encode(QString::fromUtf16(u"a\U0001F642b")), QByteArray("a?b"));
    EXPECT_EQ(cp932::byteLength(QStringLiteral("öö")), 2);
    EXPECT_EQ(cp932::leftBytes(QStringLiteral("öö"), 1), QStringLiteral("ö"));
}

TEST(Cp932, LeftBytesNeverSplitsACharacter) {
    struct Case {
        QString text;
        int n;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("土地abc"), 3, QStringLiteral("土")},
        {QStringLiteral("土地abc"), 4, QStringLiteral("土地")},
        {QStringLiteral("a土地"), 2, QStringLiteral("a")},
        {QStringLiteral("a土地"), 3, QStringLiteral("a土")},
        {QStringLiteral("ｶﾞ土"), 3, QStringLiteral("ｶﾞ")},
        {QStringLiteral("abc"), 10, QStringLiteral("abc")},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("abc"), -1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.toStdString() << " " << c.n);
        EXPECT_EQ(cp932::leftBytes(c.text, c.n), c.expected);
    }
}

TEST(Cp932, MidBytesKeepsWholeCharactersInsideTheRange) {
    // Bytes: a = 1, 土 = 2-3, 地 = 4-5, b = 6, c = 7.
    const QString text = QStringLiteral("a土地bc");
    struct Case {
        int start;
        int count;
        QString expected;
    };
    const Case cases[] = {
        {1, 1, QStringLiteral("a")},
        {2, 2, QStringLiteral("土")},
        {2, 3, QStringLiteral("土")},  // 地 would cross the end
        {3, 2, QString()},             // 土 straddles the start, 地 the end
        {3, 3, QStringLiteral("地")},
        {4, -1, QStringLiteral("地bc")},
        {0, 2, QStringLiteral("a")},
        {6, 10, QStringLiteral("bc")},
        {8, 5, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.count);
        EXPECT_EQ(cp932::midBytes(text, c.start, c.count), c.expected);
    }
}

TEST(Cp932, CountWrappedLinesAtAByteWidth) {
    const QString a = QStringLiteral("a");
    const QString kanji = QStringLiteral("評");
    struct Case {
        const char* name;
        QString text;
        int lines;
    };
    const Case cases[] = {
        {"empty", QString(), 0},
        {"short", QStringLiteral("abc"), 1},
        {"exactly 54", a.repeated(54), 1},
        {"55", a.repeated(55), 2},
        {"kanji would straddle", a.repeated(53) + kanji, 2},
        {"kanji fits", a.repeated(52) + kanji, 1},
        {"27 kanji", kanji.repeated(27), 1},
        {"28 kanji", kanji.repeated(28), 2},
        {"324 bytes", kanji.repeated(162), 6},
        {"CR LF", QStringLiteral("abc\r\ndef"), 2},
        {"trailing CR LF", QStringLiteral("abc\r\n"), 2},
        {"LF and empty line", QStringLiteral("a\n\nb"), 3},
        {"lone CR", QStringLiteral("a\rb"), 2},
        {"wrapped then broken", a.repeated(60) + QStringLiteral("\r\n") + kanji.repeated(30), 4},
        {"half-width kana", QStringLiteral("ｱ").repeated(54), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::countWrappedLines(c.text, 54), c.lines);
    }
}
