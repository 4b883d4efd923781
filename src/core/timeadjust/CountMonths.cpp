#include "core/timeadjust/CountMonths.h"

#include <QDate>
#include <optional>

namespace pel {

namespace {

// The date's month as a running month number (year × 12 + month − 1), moved on by one for the
// second half of the month in mode 1; nothing when the text is no date "yyyymmdd" of the calendar.
std::optional<qint32> monthNumber(const QString& szDate, int nMode) {
    if (szDate.size() != 8)
        return std::nullopt;
    for (QChar c : szDate) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int year = szDate.left(4).toInt();
    const int month = szDate.mid(4, 2).toInt();
    const int day = szDate.mid(6, 2).toInt();
    if (!QDate(year, month, day).isValid())
        return std::nullopt;
    qint32 n = year * 12 + month - 1;
    if (nMode == 1 && day >= (month == 2 ? 15 : 16))
        ++n;
    return n;
}

}  // namespace

qint32 CountMonths(const QString& szFrom, const QString& szTo, int nMode) {
    if (szTo.isEmpty())
        return 0;
    const std::optional<qint32> from = monthNumber(szFrom, nMode);
    const std::optional<qint32> to = monthNumber(szTo, nMode);
    if (!from || !to)
        return 0;
    return *to - *from;
}

}  // namespace pel
