/*
 * Checks conversion between QString and the bytes of Windows code page 932, together with the
 * functions that measure, cut and wrap text by those bytes. Most tests walk a table of cases, and
 * several run encode and byteLength on the same text, because a length must equal the number of
 * bytes that would be written. The cutting functions count in encoded bytes but hand back the
 * original characters. The last test compares decode with iconv, using a helper that applies the
 * replacement rules by hand wherever iconv stops.
 */
#include <gtest/gtest.h>
#include <iconv.h>
#include <QHash>
#include <random>

#include "core/platform/text/Cp932.h"

using namespace pel;

TEST(Cp932, ByteLengthsOfMixedWidths) {
    struct Case {
        QString text;
        int bytes;
        // Length once half-width blanks at the end are left out: "土 " has 2 + 1 bytes and keeps 2.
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
        {QStringLiteral("〜月ｹ"), 5, 5},  // the JIS wave dash is the code page's 0x8160
        {QStringLiteral("a\u200Bb\uFEFF"), 4, 4},  // zero-width characters are written as "?"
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
    // Holds only characters that decode itself yields. A JIS wave dash would not fit here, since
    // it comes back as the full-width tilde.
    const QString text = QStringLiteral("高低 　等高～－①髙ｶﾞ");
    EXPECT_EQ(cp932::decode(cp932::encode(text)), text);
}

// Several characters can share one code: wave dash and full-width tilde both become 81 60, which
// reads as the tilde. Text that went through bytes may therefore differ from its source.
TEST(Cp932, JisFormsAreWrittenAsTheCodePagesOwnCharacters) {
    struct Case {
        const char* name;
        QString text;
        QByteArray bytes;
        QString readBack;  // what the bytes read as
    };
    const Case cases[] = {
        {"JIS wave dash", QStringLiteral("〜"), "\x81\x60", QStringLiteral("～")},
        {"full-width tilde", QStringLiteral("～"), "\x81\x60", QStringLiteral("～")},
        {"minus sign", QStringLiteral("−"), "\x81\x7C", QStringLiteral("－")},
        {"full-width hyphen-minus", QStringLiteral("－"), "\x81\x7C", QStringLiteral("－")},
        {"double vertical line", QStringLiteral("‖"), "\x81\x61", QStringLiteral("∥")},
        {"cent", QStringLiteral("¢"), "\x81\x91", QStringLiteral("￠")},
        {"pound", QStringLiteral("£"), "\x81\x92", QStringLiteral("￡")},
        {"not", QStringLiteral("¬"), "\x81\xCA", QStringLiteral("￢")},
        {"NEC circled digit", QStringLiteral("①"), "\x87\x40", QStringLiteral("①")},
        {"IBM extension", QStringLiteral("髙"), "\xFB\xFC", QStringLiteral("髙")},
        {"user-defined area", QStringLiteral("\uE000"), "\xF0\x40", QStringLiteral("\uE000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::encode(c.text), c.bytes);
        EXPECT_EQ(cp932::byteLength(c.text), 2);
        EXPECT_EQ(cp932::decode(c.bytes), c.readBack);
    }
}

TEST(Cp932, EverySingleByteSurvivesAReadAndAWrite) {
    // Controls are ASCII's (0x1A, 0x1C and 0x7F stay themselves), and the unassigned bytes read
    // as characters that are written back as the same bytes, so a file passes through unchanged.
    QByteArray all;
    for (int b = 0; b < 0x100; ++b) {
        // A lead byte would join with the byte after it, so these 60 are left out and the
        // remaining 196 stand alone.
        if (!((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)))  // lead bytes
            all.append(char(b));
    }
    const QString text = cp932::decode(all);
    // Stops the test on a mismatch, because the loop below uses one index for both text and bytes.
    ASSERT_EQ(text.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const uchar b = uchar(all.at(i));
        SCOPED_TRACE(testing::Message() << "byte " << int(b));
        // Only ASCII bytes equal their character's code. Higher bytes are covered by the
        // write-back and, for those listed further down, by their exact characters.
        if (b < 0x80) {
            EXPECT_EQ(text.at(i).unicode(), b);
        }
    }
    EXPECT_EQ(cp932::encode(text), all);
    EXPECT_EQ(cp932::byteLength(text), all.size());

    struct Case {
        QByteArray bytes;
        char16_t ch;
    };
    // A1 and DF are the two ends of the half-width katakana range; the bytes between them are
    // covered by the write-back above.
    const Case strays[] = {
        {"\x80", u'\u0080'}, {"\xA0", u'\uF8F0'}, {"\xFD", u'\uF8F1'}, {"\xFE", u'\uF8F2'},
        {"\xFF", u'\uF8F3'}, {"\xA1", u'｡'},      {"\xDF", u'ﾟ'},
    };
    for (const Case& c : strays) {
        SCOPED_TRACE(testing::Message() << "byte " << int(uchar(c.bytes.at(0))));
        EXPECT_EQ(cp932::decode(c.bytes), QString(QChar(c.ch)));
    }
}

// The dot stands for the lead byte, and the next byte goes with it only if it could be a trail
// byte. In 85 40 both become one dot, while in 93 2C the comma stays, so a broken character does
// not swallow a separator or line end.
TEST(Cp932, BrokenDoubleByteSequencesReadAsAMiddleDot) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    // The first literal is split before "b" because a hex escape takes all the hex digits that
    // follow: "\x40b" would be a single escape.
    const Case cases[] = {
        {"unassigned code", "a\x85\x40" "b", QStringLiteral("a・b")},
        {"unassigned lead row", "\xEB\x40", QStringLiteral("・")},
        {"lead byte before a line end", "\x81\r\nx", QStringLiteral("・\r\nx")},
        {"lead byte before a comma", "\x93,\x92\x6E", QStringLiteral("・,地")},
        {"lead byte before DEL", "\x93\x7F", QStringLiteral("・\x7F")},
        {"lead byte at the end", "\x93\x79\x93", QStringLiteral("土・")},
        {"two stray bytes", "\x80\xA0", QStringLiteral("\u0080\uF8F0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::decode(c.bytes), c.text);
    }
}

TEST(Cp932, AnUnmappableCharacterIsOneQuestionMarkWrittenAndCounted) {
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE42));
    struct Case {
        const char* name;
        QString middle;
        int marks;  // characters written as "?"
    };
    // A proper pair is one character and gives one mark; the same halves in reverse order form no
    // pair and give two.
    const Case cases[] = {
        {"Latin letter", QStringLiteral("ö"), 1},
        {"zero-width space", QStringLiteral("\u200B"), 1},
        {"byte order mark", QStringLiteral("\uFEFF"), 1},
        {"emoji (a surrogate pair)", QString::fromUtf16(u"\U0001F642"), 1},
        {"unpaired high surrogate", QString(high), 1},
        {"unpaired low surrogate", QString(low), 1},
        {"low before high", QString(low) + high, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("土") + c.middle + QStringLiteral("b");
        EXPECT_EQ(cp932::encode(text), QByteArray("\x93\x79") + QByteArray(c.marks, '?') + "b");
        // 土 takes 2 bytes and b takes 1, so the marks lie between them, starting at byte 3.
        EXPECT_EQ(cp932::byteLength(text), 3 + c.marks);
        // The cut is measured as if the marks were written, but returns the source characters: for
        // the emoji, 3 bytes give 土 plus both surrogates.
        EXPECT_EQ(cp932::leftBytes(text, 2 + c.marks), QStringLiteral("土") + c.middle);
        EXPECT_EQ(cp932::midBytes(text, 3, c.marks), c.middle);
    }
    // A high surrogate that ends the text.
    EXPECT_EQ(cp932::encode(QStringLiteral("ab") + high), QByteArray("ab?"));
    EXPECT_EQ(cp932::byteLength(QStringLiteral("ab") + high), 3);
}

TEST(Cp932, CharactersOutsideTheCodePageBecomeAQuestionMark) {
    EXPECT_EQ(cp932::encode(QStringLiteral("土ö地")), QByteArray("\x93\x79?\x92\x6E"));
    EXPECT_EQ(cp932::encode(QString::fromUtf16(u"a\U0001F642b")), QByteArray("a?b"));
    EXPECT_EQ(cp932::byteLength(QStringLiteral("öö")), 2);
    // The letter counts as the one byte of its question mark, so a limit of 1 admits the first and
    // leaves out the second.
    EXPECT_EQ(cp932::leftBytes(QStringLiteral("öö"), 1), QStringLiteral("ö"));
}

// The limit is a number of bytes, and a character that would cross it is dropped whole. With
// "土地abc" and 3, 土 ends at byte 2 and 地 would end at 4, so only 土 is kept. A limit beyond the text
// gives all of it; zero or a negative limit gives an empty string.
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
        // Byte position counted from 1; a start past the last byte, such as 8 here, gives an empty
        // string.
        int start;
        // Number of bytes in the range, where -1 means up to the end of the text. A count that
        // runs past the end is cut there.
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

// Lines are filled up to 54 bytes, and a two-byte character that does not fit moves whole to the
// next line: 53 letters and one kanji would need 55 bytes, so they take two lines. CR LF is one
// break, and a lone CR or LF also is one.
TEST(Cp932, CountWrappedLinesAtAByteWidth) {
    const QString a = QStringLiteral("a");
    const QString kanji = QStringLiteral("評");
    struct Case {
        const char* name;
        QString text;
        int lines;
    };
    // Empty text has no lines, yet a break at the very end opens one more, so "abc\r\n" has 2. In
    // "wrapped then broken", 60 letters take 2 lines and 30 kanji, also 60 bytes, take 2 more.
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

namespace {

// The converter's reading of the bytes, byte by byte where it refuses one (the reading decode
// promises, done the slow way): a refused byte reads as its stray character or "・", taking the
// next byte along when that can end a sequence.
QString readByConverter(const QByteArray& bytes) {
    // Names the host's byte order so that the output can be read directly as char16_t, with no
    // byte order mark in front.
    iconv_t cd = iconv_open(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE", "CP932");
    QString text;
    const char* in = bytes.constData();
    const char* const end = in + bytes.size();
    while (in < end) {
        // Must hold the converted input in one go, because the loop takes any stop of iconv for a
        // refused byte. The inputs here have at most 39 bytes.
        char16_t buffer[2048];
        char* out = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof(buffer);
        size_t inLeft = size_t(end - in);
        // Puts the converter back in its initial state, so that nothing from a refused sequence
        // carries over into this pass.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Moves in and out forward as it converts. On failure, in is left at the start of the
        // refused sequence, which the code below then inspects.
        const bool whole = iconv(cd, const_cast<char**>(&in), &inLeft, &out, &outLeft) != size_t(-1);
        // Appended even after a failure, so that the characters converted before the refused byte
        // are kept in order.
        text += QStringView(buffer, (reinterpret_cast<char16_t*>(out) - buffer));
        if (whole || in >= end)
            break;
        const uchar b = uchar(*in);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        const uchar next = in + 1 < end ? uchar(in[1]) : 0;
        // 0x7F lies inside the trail range but cannot end a sequence, so a lead byte before it is
        // replaced alone.
        const bool trail = in + 1 < end && next >= 0x40 && next <= 0xFC && next != 0x7F;
        const QHash<uchar, char16_t> stray{{0x80, u'\u0080'}, {0xA0, u'\uF8F0'}, {0xFD, u'\uF8F1'}, {0xFE, u'\uF8F2'},
                                           {0xFF, u'\uF8F3'}};
        // Lead bytes are missing from the table and so fall back to the middle dot. The step after
        // it skips two bytes for 85 40, but one for 93 2C or for a stray 0x80, whatever follows.
        text += QChar(stray.value(b, u'\u30FB'));
        in += lead && trail ? 2 : 1;
    }
    iconv_close(cd);
    return text;
}

}  // namespace

// Every byte, every pair of bytes and random runs of them (broken ones included) read exactly
// as the converter reads them.
TEST(Cp932, ReadsEveryByteAndPairAsTheConverterDoes) {
    // Covers 256 single bytes and 65536 pairs. The first difference ends the test and prints the
    // byte values in decimal.
    for (int a = 0; a < 256; ++a) {
        const QByteArray one(1, char(a));
        ASSERT_EQ(cp932::decode(one), readByConverter(one)) << a;
        for (int b = 0; b < 256; ++b) {
            const QByteArray two = one + char(b);
            ASSERT_EQ(cp932::decode(two), readByConverter(two)) << a << " " << b;
        }
    }
    // The fixed seed gives the same runs each time, so a failure can be repeated.
    std::mt19937 random(932);
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes;
        // Lengths run from 0 to 39, so empty input is compared as well.
        const int n = int(random() % 40);
        for (int k = 0; k < n; ++k) {
            // Mostly lead bytes, trail bytes and ASCII, so that sequences form and break.
            const unsigned r = random() % 4;
            // The branches give 0x81 to 0x9F, 0x40 to 0xFC, 0x00 to 0x7F, and any byte. Only the
            // second and last can yield the upper lead bytes from 0xE0, and the second also
            // includes 0x7F, which breaks a sequence.
            bytes += char(r == 0 ? 0x81 + random() % 0x1F : r == 1 ? 0x40 + random() % 0xBD : r == 2 ? random() % 0x80 : random() % 256);
        }
        ASSERT_EQ(cp932::decode(bytes), readByConverter(bytes)) << bytes.toHex().constData();
    }
}
