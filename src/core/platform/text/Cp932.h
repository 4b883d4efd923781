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

}  // namespace pel::cp932
