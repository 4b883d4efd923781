#pragma once

#include "core/records/reference/ComparableRecord.h"

namespace pel {

// T_SHUEKI of a comparables database: the income cases (収益事例), numbered and dated as the
// transaction cases, with 41 columns: those of the other comparables without the frontage road's
// particulars beyond its description and without the area's decimals flag. Such a column name
// resolves to ItemCount() + 1, so a card writing every comparable column stores only these. Its
// factor sheets are in T_SHUEKI_HYOJUN, its criteria rows in T_KIJUN_NINTEI under kind 4.
class ClsTShueki : public ComparableRecord {
public:
    ClsTShueki();
    static const TableDef& definition();

    using ComparableRecord::GetRecFromCode;
    using ComparableRecord::GetRecFromNo;
};

}  // namespace pel
