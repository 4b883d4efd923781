#pragma once

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"

#include <QString>

namespace pel {

// Opening, closing and keying the program's databases.

// Opens the database file and checks that it belongs to this program (T_VER.F_APPNAME, letter
// case ignored). True only when it opened and belongs here. The handle receives the database as
// soon as it opens, so after a refusal (a foreign file, an empty T_VER) or a later failure it is
// still open and the caller decides. A file held exclusively elsewhere when asking for exclusive
// use gives False silently and leaves the handle as it was; any other failure (a missing,
// damaged or unrecognised file among them) shows the unexpected-error box with the open's
// message. bUnused has no effect.
bool OpenCheckedDatabase(DatabasePtr& obDB, const QString& szPath, bool bExclusive, bool bUnused, bool bShowMsg);

// Close and forget the handle; never report anything.
void CloseDatabase(DatabasePtr& obDB, bool bUnused = false);
void CloseRecordset(RecordsetPtr& obRs);

// The first free F_CODE of the table: after its largest key when lnStart is 0, else from
// lnStart + 2; after 2147483647 the search goes on from 1. The result is stored in lnStart too.
// A missing table, or one without the index "PrimaryKey", raises the error to the caller.
qint32 NextFreeCode(Database& obDB, const QString& szTable, qint32& lnStart);
inline qint32 NextFreeCode(Database& obDB, const QString& szTable) {
    qint32 start = 0;
    return NextFreeCode(obDB, szTable, start);
}

// Closes every open database whose file lies directly in the folder, however its path was spelt.
void CloseFolderDatabases(const QString& szFolder);

// Checks the file's integrity and compacts it; answers whether both succeeded. The file must
// not be in use.
bool CompactDB(const QString& szPath);

// Creates an empty database file; on failure shows why and answers False.
bool CreateJetDatabase(DatabasePtr& obDB, const QString& szPath);

}  // namespace pel
