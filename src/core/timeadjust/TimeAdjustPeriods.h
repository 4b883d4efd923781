#pragma once

#include <QString>
#include <vector>

namespace pel {

// The date stretches of the time adjustment, all as "yyyymmdd" texts between the earliest case
// date E of an area (or folder) and the valuation date V. Nothing here reads a database.

struct DatePeriod {
    QString start;
    QString end;
};

// The yearly periods counted back from V, newest first: period 1 from V one year back to V, each
// next one a year further (29 February one year back is 28 February), until a year back reaches
// E; that oldest period starts a full year back when bFullFirstYear, else on E. Neighbours share
// their boundary. None when V or E is no calendar date.
// V 1 April 2024, E 15 September 2021: 2023-04-01–2024-04-01, 2022-04-01–2023-04-01 and
// 2021-04-01 (or 2021-09-15)–2022-04-01.
std::vector<DatePeriod> YearlyPeriodsBack(const QString& szKakakuJiten, const QString& szEarliest, bool bFullFirstYear);

// The published-point series: one entry a calendar year from E's year to V's (at least one), from
// 1 January to 31 December, the last one ending on V. None when E is "".
std::vector<DatePeriod> KoujiSeries(const QString& szEarliest, const QString& szKakakuJiten);

// The benchmark series: one entry a year from 1 July of the year before E's to 30 June, the next
// entries as long as their 1 July is not after V (at least one), the last one ending on V. None
// when E is "".
std::vector<DatePeriod> KijunSeries(const QString& szEarliest, const QString& szKakakuJiten);

}  // namespace pel
