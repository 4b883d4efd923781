#pragma once

#include "core/platform/db/Database.h"

#include <QString>

namespace pel {

class TableRecord;

// Starts the write of one row that a screen keeps by its key (a subject parcel, a similar-area
// slot): the row of lnCode is opened for editing and read into obRec; when lnCode is 0 or its row
// has gone, a new row is added from the cleared record under the next free F_CODE of the table,
// which lnCode receives, and the owner column takes lnOwner. The caller sets its columns, then
// ObjToRs and update on the answer. Raises.
RecordsetPtr EditOrAddOwnedRow(Database& obDB, TableRecord& obRec, qint32& lnCode, const QString& szOwnerColumn,
                               qint32 lnOwner);

}  // namespace pel
