#pragma once

#include "core/records/reference/ComparableRecord.h"

namespace pel {

// T_KOUJI of a comparables database: the published land-price points (公示地), one row per point
// and price date (ComparableRecord has the columns and the rules). Its factor sheets are in
// T_KOUJI_HYOJUN, its criteria rows in T_KIJUN_NINTEI under kind 1.
class ClsTKouji : public ComparableRecord {
public:
    ClsTKouji();
    static const TableDef& definition();

    using ComparableRecord::ReadNoOnly;
    using ComparableRecord::DeleteOtherKey;
};

}  // namespace pel
