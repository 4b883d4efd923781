#pragma once

#include "support/CaseFolder.h"

#include <QString>

namespace pel::test {

// A case folder for the price-series time adjustment, valued on 1 April 2020 (令和2年4月1日):
//   area 1 (F_FUGOU 1) adopts published points, its similar areas priced on 1 January 2018 and
//     10 September 2017: published years 2017 to 2020, benchmark years from 1 July 2016,
//     appraiser periods 2017-04-01 (a full first year) to 2020-04-01, three of them;
//   area 2 (F_FUGOU 2) without comparables: no series at all.
// Area 1 holds its fluctuation texts as stored ("保存済み" formula texts, rates 9.9) and the
// stored prices 100000 (2018) and 103000 (2019). The master caches are loaded from the card
// folder given.
class PriceSeriesFolder : public CaseFolder {
public:
    PriceSeriesFolder(const QString& path, const QString& cardFolder);

    qint32 area1() const { return m_area1; }
    qint32 area2() const { return m_area2; }
    qint32 ruiji2018() const { return m_ruiji2018; }

private:
    qint32 m_area1 = 0;
    qint32 m_area2 = 0;
    qint32 m_ruiji2018 = 0;
};

}  // namespace pel::test
