#pragma once

#include "core/records/TableRecord.h"

#include <functional>

namespace pel {

// T_KOBETSUSETTEI of a case database (Osmira.MDB): the settings of each page of the factor-survey
// report (form 6): the survey date (調査年月日) as an era date (F_CHOUSA_ERA, the era's name as
// T_ERA has it, and F_CHOUSA_YY, _MM, _DD), the person in charge and the extension number, with a
// description of the page as the settings screen lists it. The table has no owner: the n-th row in
// F_PAGE order belongs to the n-th page of the report's page list, and the whole table is saved at
// once (replaceAll).
class ClsTKobetsuSettei : public TableRecord {
public:
    ClsTKobetsuSettei();
    static const TableDef& definition();

    // ReadPrimary without an answer, raising any error to the caller.
    void GetRecFromCode(Database& obDB) { readFirstOrRaise(obDB, {QStringLiteral("F_CODE")}); }
    using TableRecord::InsertRec;
    using TableRecord::ReadPrimary;
    using TableRecord::UpdateRec;

    // Saves the settings of every page by replacement: every row is deleted, then lnCount rows are
    // added, row i filled by fillRow(i, row) on this record cleared and given F_PAGE i + 1. All in
    // one transaction: when anything fails the table stays as it was and the answer is False.
    bool replaceAll(Database& obDB, qint32 lnCount,
                    const std::function<void(qint32 lnRow, ClsTKobetsuSettei& row)>& fillRow);
};

}  // namespace pel
