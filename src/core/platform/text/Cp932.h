#pragma once

#include <QByteArray>
#include <QString>

namespace pel::cp932 {

// Windows' Japanese code page (Shift_JIS with the vendor extensions): INI files, exchange
// files and every fixed-width field are measured and stored in it.

// Characters the code page lacks become "?", as the system's ANSI conversion does.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// Bytes of the text in the code page: ASCII and half-width katakana 1, the rest 2.
int byteLength(const QString& text);
// The same, trailing half-width blanks left out.
int byteLengthTrimmed(const QString& text);

// The longest start of the text that fits in n bytes, in whole characters: a double-byte
// character that would straddle the limit is left out. n <= 0 gives "".
QString leftBytes(const QString& text, int n);

// The characters lying wholly within bytes start1 .. start1 + count - 1 (1-based) of the text's
// encoded form: characters before start1 are skipped, one straddling start1 is dropped, and
// characters are taken until the next would cross the end. A negative count takes the rest;
// start1 below 1 counts as 1.
QString midBytes(const QString& text, int start1, int count = -1);

// Lines the text takes when wrapped at bytesPerLine bytes: CR LF, LF and a lone CR end a line
// (an empty line still takes one), a double-byte character that would cross the edge moves
// to the next line whole. "" takes 0 lines; "abc\r\n" takes 2.
int countWrappedLines(const QString& text, int bytesPerLine);

}  // namespace pel::cp932
