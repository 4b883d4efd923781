/*
 * Cuts the time up to the valuation date into yearly stretches by three independent functions. The
 * first steps back through parsed calendar dates; the two series build their texts from the year
 * digits and run oldest first.
 */
#include "core/timeadjust/TimeAdjustPeriods.h"

#include <QDate>

namespace pel {

namespace {

const QString kFormat = QStringLiteral("yyyyMMdd");

QString year(int y) {
    return QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
}

}  // namespace

std::vector<DatePeriod> YearlyPeriodsBack(const QString& szKakakuJiten, const QString& szEarliest, bool bFullFirstYear) {
    std::vector<DatePeriod> periods;
    const QDate v = QDate::fromString(szKakakuJiten, kFormat);
    const QDate e = QDate::fromString(szEarliest, kFormat);
    if (!v.isValid() || !e.isValid())
        return periods;
    for (QDate cur = v;;) {
        // Stepping from the previous boundary keeps neighbours joined: from 20240229 the
        // boundaries are 20230228, 20220228, and 20200228 even in a leap year.
        const QDate lower = cur.addYears(-1);  // 29 February → 28 February
        const bool last = lower <= e;
        periods.push_back({(last && !bFullFirstYear ? e : lower).toString(kFormat), cur.toString(kFormat)});
        if (last)
            return periods;
        cur = lower;
    }
}

std::vector<DatePeriod> KoujiSeries(const QString& szEarliest, const QString& szKakakuJiten) {
    std::vector<DatePeriod> series;
    if (szEarliest.isEmpty())
        return series;
    const int last = szKakakuJiten.left(4).toInt();
    int y = szEarliest.left(4).toInt();
    // The body runs before the test, so back() below always has an entry.
    do {
        series.push_back({year(y) + QStringLiteral("0101"), year(y) + QStringLiteral("1231")});
    } while (++y <= last);
    series.back().end = szKakakuJiten;
    return series;
}

std::vector<DatePeriod> KijunSeries(const QString& szEarliest, const QString& szKakakuJiten) {
    std::vector<DatePeriod> series;
    if (szEarliest.isEmpty())
        return series;
    int y = szEarliest.left(4).toInt() - 1;
    do {
        series.push_back({year(y) + QStringLiteral("0701"), year(y + 1) + QStringLiteral("0630")});
        // The next start is tested as text, which fixed-width dates allow: for 20210915 and
        // 20240401, starts run from 20200701 to 20230701, since 20240701 is past.
        ++y;
    } while (!(year(y) + QStringLiteral("0701") > szKakakuJiten));
    series.back().end = szKakakuJiten;
    return series;
}

}  // namespace pel
