#pragma once

#include "core/records/reference/ComparableRecord.h"

namespace pel {

// T_KIJUN of a comparables database: the prefectural benchmark points (基準地), one row per point
// and price date (ComparableRecord has the columns and the rules). Its factor sheets are in
// T_KIJUN_HYOJUN, its criteria rows in T_KIJUN_NINTEI under kind 2.
class ClsTKijun : public ComparableRecord {
public:
    ClsTKijun();
    static const TableDef& definition();

    using ComparableRecord::ReadNoOnly;
    using ComparableRecord::DeleteOtherKey;
};

}  // namespace pel
