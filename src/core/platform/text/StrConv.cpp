/*
 * Converts text between full-width and half-width characters, hiragana and katakana, and upper and
 * lower case, as a set of flags asks. StrConv checks the flags first, then passes the text through
 * one step for each flag set; toWide and toNarrow reach the width helpers directly, with no flags
 * to check. Both width directions rest on one katakana table: widening indexes it, narrowing looks
 * up a hash built from it, so a change to the table reaches both.
 */
#include "core/platform/text/StrConv.h"

#include <QHash>

#include <iterator>

#include "core/platform/vb/VbValue.h"
#include "core/platform/VbError.h"

namespace pel {

namespace {

constexpr char16_t kVoicedMark = 0xFF9E;      // ﾞ
constexpr char16_t kSemiVoicedMark = 0xFF9F;  // ﾟ
constexpr char16_t kFullSpace = 0x3000;

// Full-width forms of the half-width katakana block U+FF61 .. U+FF9F, in order.
constexpr char16_t kFullOfHalfKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};
// Ties the table to the block's 63 characters, so that c - 0xFF61 is a valid index for whatever
// isHalfKana accepts. The order is not checked: ｶ U+FF76 gives index 21, which must hold カ U+30AB.
static_assert(std::size(kFullOfHalfKana) == 0xFF9F - 0xFF61 + 1);

bool isHalfKana(char16_t c) {
    return c >= 0xFF61 && c <= 0xFF9F;
}

// Letters of the カ, サ, タ and ハ rows take the voiced mark (their code + 1), ウ becomes ヴ,
// and the ハ row takes the semi-voiced mark (code + 2).
bool takesVoiced(char16_t full) {
    // The range runs from カ to ト; the small ッ U+30C3 lies inside it but takes no mark. Letters
    // already voiced, such as ガ, do not come up, since the callers pass entries of
    // kFullOfHalfKana.
    return (full >= 0x30AB && full <= 0x30C8 && full != 0x30C3) || full == 0x30CF || full == 0x30D2 || full == 0x30D5 ||
           full == 0x30D8 || full == 0x30DB || full == 0x30A6;
}
bool takesSemiVoiced(char16_t full) {
    return full == 0x30CF || full == 0x30D2 || full == 0x30D5 || full == 0x30D8 || full == 0x30DB;
}
// Call it only for letters takesVoiced accepts. ウ needs its own case because the code after it,
// U+30A7, is the small ェ.
char16_t voiced(char16_t full) {
    return full == 0x30A6 ? char16_t(0x30F4) : char16_t(full + 1);
}

// Full-width character -> its half-width spelling (one letter, or a letter and a mark).
const QHash<char16_t, QString>& narrowTable() {
    // Built on the first call and shared from then on; C++ makes the initialisation of a local
    // static thread-safe.
    static const QHash<char16_t, QString> table = [] {
        QHash<char16_t, QString> t;
        // One half-width letter can give several entries: ﾊ U+FF8A yields ハ -> ﾊ, バ -> ﾊﾞ and パ ->
        // ﾊﾟ.
        for (char16_t half = 0xFF61; half <= 0xFF9F; ++half) {
            const char16_t full = kFullOfHalfKana[half - 0xFF61];
            t.insert(full, QString(QChar(half)));
            if (takesVoiced(full))
                t.insert(voiced(full), QString(QChar(half)) + QChar(kVoicedMark));
            if (takesSemiVoiced(full))
                t.insert(char16_t(full + 2), QString(QChar(half)) + QChar(kSemiVoicedMark));
        }
        return t;
    }();
    return table;
}

QString widen(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x21 && c <= 0x7E) {
            out += QChar(char16_t(c + 0xFEE0));
        } else if (c == 0x20) {
            out += QChar(kFullSpace);
        } else if (isHalfKana(c)) {
            const char16_t full = kFullOfHalfKana[c - 0xFF61];
            // 0 stands for the end of the text and matches neither mark. A mark that cannot join
            // its letter, as in ｱﾞ, is left for the next turn, which widens it by itself to
            // U+309B.
            const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : 0;
            if (next == kVoicedMark && takesVoiced(full)) {
                out += QChar(voiced(full));
                ++i;
            } else if (next == kSemiVoicedMark && takesSemiVoiced(full)) {
                out += QChar(char16_t(full + 2));
                ++i;
            } else {
                out += QChar(full);
            }
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString narrow(const QString& text) {
    const QHash<char16_t, QString>& table = narrowTable();
    QString out;
    // Only a first guess at the length, since a voiced letter grows to two characters.
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(char16_t(c - 0xFEE0));
        } else if (c == kFullSpace) {
            out += QLatin1Char(' ');
        } else if (const auto it = table.constFind(c); it != table.constEnd()) {
            out += it.value();
        } else {
            out += ch;
        }
    }
    return out;
}

// Hiragana U+3041-3096 and the iteration marks ゝゞ sit 0x60 below their katakana.
QString shiftKana(const QString& text, bool toKatakana) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        if (toKatakana && ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E))
            ch = QChar(char16_t(c + 0x60));
        else if (!toKatakana && ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE))
            ch = QChar(char16_t(c - 0x60));
    }
    return out;
}

}  // namespace

QString StrConv(const QString& text, int conversion) {
    const int known = vbUpperCase | vbLowerCase | vbWide | vbNarrow | vbKatakana | vbHiragana;
    // Each pair of opposites is refused, 3 being both cases at once. A conversion of 0 passes and
    // gives the text back unchanged.
    if ((conversion & ~known) != 0 || (conversion & (vbUpperCase | vbLowerCase)) == 3 ||
        (conversion & (vbWide | vbNarrow)) == (vbWide | vbNarrow) ||
        (conversion & (vbKatakana | vbHiragana)) == (vbKatakana | vbHiragana))
        raiseVbError(vberr::InvalidProcedureCall);

    // Kana go first so that narrowing finds katakana: with vbKatakana | vbNarrow か becomes カ and
    // then ｶ, while narrow alone leaves か as it is.
    QString out = text;
    if (conversion & vbKatakana)
        out = shiftKana(out, true);
    if (conversion & vbHiragana)
        out = shiftKana(out, false);
    if (conversion & vbWide)
        out = widen(out);
    if (conversion & vbNarrow)
        out = narrow(out);
    if (conversion & vbUpperCase)
        out = out.toUpper();
    if (conversion & vbLowerCase)
        out = out.toLower();
    return out;
}

QString toWide(const QString& text) {
    return widen(text);
}
QString toNarrow(const QString& text) {
    return narrow(text);
}

}  // namespace pel
