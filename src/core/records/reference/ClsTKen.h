#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_KEN of the master database: the prefectures. F_DISPCODE is the code shown and entered (the
// first two digits of a five-digit municipality code), by which lists are ordered; municipalities
// refer to a prefecture by its F_CODE. Its users read and write the table themselves and move
// rows with RsToObj and ObjToRs: the class has no database members.
class ClsTKen : public TableRecord {
public:
    ClsTKen();
    static const TableDef& definition();
};

}  // namespace pel
