#include "core/exchange/UniFmtLine.h"

namespace pel {

namespace {

// What stands for a protected character while the line is split, in the order they come back.
const QString kQuoteMark = QStringLiteral("()@@@@@()");
const QString kSeparatorMark = QStringLiteral("??@@@@@??");
const QString kRightQuoteMark = QStringLiteral("$$@@@@@$$");
const QString kLeftQuoteMark = QStringLiteral("##@@@@@##");
const QString kWideCommaMark = QStringLiteral("!!@@@@@!!");

constexpr char16_t kQuote = u'"';
constexpr char16_t kRightQuote = u'\u201D';  // ” (0x8168)
constexpr char16_t kLeftQuote = u'\u201C';   // “ (0x8167)
constexpr char16_t kWideComma = u'\uFF0C';   // ， (0x8143)
constexpr char16_t kWideQuote = u'\uFF02';   // ＂

}  // namespace

QStringList SplitUniFmtLine(const QString& line, QChar separator, bool widthBlind) {
    // Protect what must survive the removal of quotes and the split.
    QString text;
    text.reserve(line.size());
    bool inQuotes = false;
    const qsizetype last = line.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = line.at(i);
        if (c == kQuote) {
            if (inQuotes && i < last && line.at(i + 1) != separator) {
                text += kQuoteMark;
            } else {
                inQuotes = !inQuotes;
                text += c;
            }
        } else if (c == separator) {
            if (inQuotes) {
                text += kSeparatorMark;
            } else {
                text += c;
            }
        } else if (c == kRightQuote) {
            text += kRightQuoteMark;
        } else if (c == kLeftQuote) {
            text += kLeftQuoteMark;
        } else if (c == kWideComma) {
            text += kWideCommaMark;
        } else {
            text += c;
        }
    }

    text.remove(kQuote);
    // Ignoring width, "＂" is a quote as well. The full-width comma, the only full-width separator
    // a line may hold, is protected by now.
    if (widthBlind)
        text.remove(QChar(kWideQuote));
    if (text.isEmpty())
        return {};

    QStringList fields = text.split(separator);
    for (QString& field : fields) {
        if (!field.contains(QLatin1Char('@')))  // every marker holds one
            continue;
        field.replace(kQuoteMark, QString(QChar(kQuote)));
        field.replace(kSeparatorMark, QString(separator));
        field.replace(kRightQuoteMark, QString(QChar(kRightQuote)));
        field.replace(kLeftQuoteMark, QString(QChar(kLeftQuote)));
        field.replace(kWideCommaMark, QString(QChar(kWideComma)));
    }
    return fields;
}

}  // namespace pel
