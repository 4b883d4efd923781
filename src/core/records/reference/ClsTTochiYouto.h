#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_TOCHIYOUTO of the master database: the land uses. F_DISPCODE orders the list and is the code
// the screens store; the codes are not consecutive and "住宅地" has 0. Like ClsTYoutoChiiki, the
// class has no database members.
class ClsTTochiYouto : public TableRecord {
public:
    ClsTTochiYouto();
    static const TableDef& definition();
};

}  // namespace pel
