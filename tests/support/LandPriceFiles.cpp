/*
 * Joins header, captions and lines into one string before encoding it to CP932, so a file without
 * lines still has its two opening rows.
 */
#include "support/LandPriceFiles.h"

#include "core/platform/text/Cp932.h"
#include "support/TestFiles.h"

namespace pel::test {

QString writeLandPriceFile(const QString& path, const QString& header, const QStringList& lines) {
    QString text = header + QStringLiteral("\r\n県コード,県名,市区町村コード,市区町村名\r\n");
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    writeFile(path, cp932::encode(text));
    return path;
}

}  // namespace pel::test
