#pragma once

#include <QString>

namespace pel {

// Conversions of StrConv; they combine with "|" (one case, one width, one kana choice).
constexpr int vbUpperCase = 1;
constexpr int vbLowerCase = 2;
constexpr int vbWide = 4;
constexpr int vbNarrow = 8;
constexpr int vbKatakana = 16;
constexpr int vbHiragana = 32;

// vbWide: ASCII 0x21-0x7E becomes its full-width form (U+FF01-FF5E: "-" -> "－" U+FF0D,
// "\" -> "＼", "~" -> "～" U+FF5E), a blank becomes U+3000, and half-width katakana become
// full-width ones, a following ﾞ or ﾟ joined into the letter (ｶﾞ -> ガ, ﾊﾟ -> パ, ｳﾞ -> ヴ).
// vbNarrow does the reverse, a voiced letter giving the letter and a separate ﾞ or ﾟ.
// vbKatakana / vbHiragana turn hiragana into katakana and back; vbUpperCase / vbLowerCase
// change the letter case. Kana are converted first, then the width, then the case.
// Characters without a counterpart stay as they are. Proper case and contradictory or unknown
// conversions raise error 5.
QString StrConv(const QString& text, int conversion);

QString toWide(const QString& text);
QString toNarrow(const QString& text);

}  // namespace pel
