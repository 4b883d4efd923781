#pragma once

#include <QByteArray>
#include <QString>

namespace pel::cp932 {

// Windows' Japanese code page 932 (Shift_JIS with the vendor extensions): INI files, exchange
// files and every fixed-width field are measured and stored in it. Controls are those of ASCII;
// the JIS forms other systems write are taken to the code page's own characters (〜 U+301C and
// ～ U+FF5E both to 0x8160, − U+2212 to 0x817C, ‖ U+2016 to 0x8161, ¢ £ ¬ to their full-width
// forms), and reading gives the code page's own characters back (0x8160 reads as ～ U+FF5E).

// The text's bytes, built in one pass. A character the code page lacks, an unpaired surrogate
// or a zero-width character included, is written as one "?", as the system's ANSI conversion
// does.
QByteArray encode(const QString& text);

// The bytes' text. The unassigned single bytes 0x80, 0xA0 and 0xFD-0xFF read as U+0080, U+F8F0
// and U+F8F1-U+F8F3, which encode writes back as the same bytes. A double-byte code the code page
// does not hold, or a lead byte with no valid second byte, reads as "・"; a following byte that
// cannot be a second byte (a line end, a delimiter) is read on its own.
QString decode(const QByteArray& bytes);

// Bytes of the text in the code page, always the size of encode(text): ASCII and half-width
// katakana 1, the rest 2, a character written as "?" 1.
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
