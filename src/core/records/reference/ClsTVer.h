#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_VER, the ownership table every database of the program holds: one row, key 1, naming the
// program file the database belongs to (F_APPNAME, without folder and extension) and the program
// version that last stamped it (F_MAJOR, F_MINOR, F_REVISION). Opening a database checks
// F_APPNAME; creating and upgrading a database write the row.
class ClsTVer : public TableRecord {
public:
    ClsTVer();
    static const TableDef& definition();

    // The version upgrades read the row with F_CODE 1 and write the new version back; a new
    // database receives the row.
    using TableRecord::ReadPrimary;
    using TableRecord::UpdateRec;
    using TableRecord::InsertRec;
};

}  // namespace pel
