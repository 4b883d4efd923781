/*
 * Builds the lines and files of exchange tests: a layout decides the order and quoting of the
 * values, and the finished lines become one encoded file.
 */
#include "support/ExchangeLines.h"

#include "core/exchange/UniFmtBase.h"
#include "core/platform/text/Cp932.h"
#include "support/TestFiles.h"

namespace pel::test {

QString exchangeLine(const UniFmtBase& layout, const QHash<QString, QString>& values) {
    QStringList fields;
    // Columns count from 1; one without a value gives "" for text and nothing for a number.
    for (qint32 k = 1; k <= layout.DataCnt(); ++k) {
        const QString value = values.value(layout.columnDef(k).LongName);
        fields << (layout.columnDef(k).isText() ? u'"' + value + u'"' : value);
    }
    return fields.join(QLatin1Char(','));
}

QString writeExchangeFile(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    writeFile(path, cp932::encode(text));
    return path;
}

}  // namespace pel::test
