#include "core/timeadjust/CountMonths.h"

#include "core/common/MduMain.h"

#include <QDate>
#include <optional>

namespace pel {

namespace {

// The date's month as a running month number (year × 12 + month − 1), moved on by one for the
// second half of the month in mode 1; nothing when year and month are no month of the calendar.
std::optional<qint32> monthNumber(const QString& szDate, int nMode) {
    bool yearOk = false;
    bool monthOk = false;
    const int year = szDate.left(4).toInt(&yearOk);
    const int month = szDate.mid(4, 2).toInt(&monthOk);
    if (!yearOk || !monthOk || szDate.size() < 6 || !QDate(year, month, 1).isValid())
        return std::nullopt;
    qint32 n = year * 12 + month - 1;
    if (nMode == 1) {
        const double day = datePartValue(szDate.mid(6, 2));
        if (day >= (month == 2 ? 15 : 16))
            ++n;
    }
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
