#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_YOUTOCHIIKI of the master database: the zoning districts of city planning, offered by the
// title page, the comparable screens and the factor grid. F_DISPCODE orders the list and is what
// the screens store as an entry's code; F_NAME is the name shown. The master caches read it in
// display-code order and the master editor writes rows itself: the class has no database members.
class ClsTYoutoChiiki : public TableRecord {
public:
    ClsTYoutoChiiki();
    static const TableDef& definition();
};

}  // namespace pel
