#pragma once

#include "core/records/reference/ComparableRecord.h"

namespace pel {

// T_TORIJIREI of a comparables database: the transaction cases (取引事例), numbered F_NUMBER1 and
// F_NUMBER3 with F_NUMBER2 0 and F_JITEN "", dated in era form (ComparableRecord has the columns
// and the rules). Its factor sheets are in T_TORIJIREI_HYOJUN, its criteria rows in
// T_KIJUN_NINTEI under kind 3.
class ClsTToriJirei : public ComparableRecord {
public:
    ClsTToriJirei();
    static const TableDef& definition();

    using ComparableRecord::GetRecFromCode;
    using ComparableRecord::GetRecFromNo;
    using ComparableRecord::ReadNoOnly;
    using ComparableRecord::DeleteOtherKey;
};

}  // namespace pel
