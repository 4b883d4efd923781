#include "core/exchange/ExchangeLine.h"

#include "core/records/ClsTextFile.h"

#include <QVarLengthArray>

namespace pel {

namespace {

constexpr QChar kWideQuoteChar(0xFF02);  // ＂

// splitTextLine hides a quote or separator inside quotes, and the characters ” “ ， , behind
// stand-in texts made of these characters and "@", and puts them back once the line is split.
// A line holding "@" may hold a stand-in text itself; a separator among these characters would
// split the stand-ins.
bool standInsCanMatter(const QString& line, QChar separator) {
    return QStringView(u"()?$#!@").contains(separator) || line.contains(QLatin1Char('@'));
}

}  // namespace

QStringList splitExchangeLine(const QString& line, QChar separator, bool widthBlind) {
    if (standInsCanMatter(line, separator))
        return splitTextLine(line, separator, widthBlind);
    QStringList fields;
    QVarLengthArray<QChar, 256> field;
    const QChar* p = line.constData();
    const qsizetype n = line.size();
    bool inQuotes = false;
    bool split = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('"')) {
            // A quote inside quotes is text unless a separator follows it or it ends the line;
            // any other quote opens or closes the quotes and goes.
            if (inQuotes && i != n - 1 && p[i + 1] != separator)
                field.append(c);
            else
                inQuotes = !inQuotes;
        } else if (c == separator && !inQuotes) {
            fields.append(QString(field.constData(), field.size()));
            field.clear();
            split = true;
        } else if (!(widthBlind && c == kWideQuoteChar)) {
            field.append(c);
        }
    }
    // A line left empty once its quotes are gone has no field.
    if (!split && field.isEmpty())
        return {};
    fields.append(QString(field.constData(), field.size()));
    return fields;
}

}  // namespace pel
