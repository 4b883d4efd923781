/*
 * Opens a keyed row for editing, or starts a new one, and leaves the record filled for the caller
 * to finish and write.
 */
#include "core/areas/OwnedRowEdit.h"

#include "core/common/MduDBCom.h"
#include "core/platform/db/Recordset.h"
#include "core/records/TableRecord.h"

namespace pel {

RecordsetPtr EditOrAddOwnedRow(Database& obDB, TableRecord& obRec, qint32& lnCode, const QString& szOwnerColumn,
                               qint32 lnOwner) {
    RecordsetPtr rs = obDB.openDynaset(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(obRec.TableName()), {lnCode});
    if (lnCode != 0 && !rs->eof()) {
        rs->edit();
        obRec.RsToObj(*rs);
        return rs;
    }
    rs->addNew();
    // Cleared before the code and owner are set, so nothing from an earlier row reaches the new
    // one.
    obRec.Clear();
    lnCode = NextFreeCode(obDB, obRec.TableName());
    obRec.setCOLDATA(QStringLiteral("F_CODE"), lnCode);
    obRec.setCOLDATA(szOwnerColumn, lnOwner);
    return rs;
}

}  // namespace pel
