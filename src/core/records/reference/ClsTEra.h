#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_ERA of the master database: the Japanese eras the screens convert dates through (MduTBL
// caches the table). F_DISPCODE is the last day of the preceding era as the number YYYYMMDD: the
// era begins the next day, and its first year is the calendar year of that day. The program's
// own rows are 昭和 (19261224), 平成 (19890107) and 令和 (20190430); earlier dates have no era
// here.
//
// Rows are added and changed by their users on a table recordset through ObjToRs (the seeding,
// the master editor, the master import): the class reads by key only. Out of range, ColTitle,
// ColType and ColName answer the empty text rather than raising; the other readers raise as
// every record's do. Its text members are every record's: a line's fields fill the columns in
// order, the era name in the last one included.
class ClsTEra : public TableRecord {
public:
    ClsTEra();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;

    QString ColTitle(const QVariant& vIndexOrString) const override;
    QString ColType(const QVariant& vIndexOrString) const override;
    QString ColName(qint32 lnIndex) const override;
};

}  // namespace pel
