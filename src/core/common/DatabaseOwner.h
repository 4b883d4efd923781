#pragma once

#include "core/platform/db/Database.h"

#include <QString>

#include <exception>

namespace pel {

// Whether a database file belongs to this program: its T_VER row names the program.

// True when the first T_VER row of the open database names this program (F_APPNAME, letter case
// ignored). Otherwise, with bShowMsg, the warning that the file szPath is not this program's:
// "(ｱﾌﾟﾘｹｰｼｮﾝが違います)", or "(T_VERなし)" for a T_VER without rows. Raises when T_VER cannot be
// read.
bool CheckOwnership(Database& obDB, const QString& szPath, bool bShowMsg);
// The warning for a file without T_VER; nothing without bShowMsg.
void WarnNoVersion(const QString& szPath, bool bShowMsg);
// CheckOwnership's warning for the open database, naming szPath; "" when it is this program's.
// Raises when T_VER cannot be read.
QString OwnershipProblem(Database& obDB, const QString& szPath);

// Opens the file shared with the ownership check, as OpenCheckedDatabase does, for a caller that
// needs the file further on, and says nothing of why it did not: False with that kept in
// `failure`, for the caller to raise where it needs the file, so that the handler of the user's
// act says it once. The failure is a known cause naming the file (KnownErrors.h): the problem
// noted for a file found damaged (the file is not opened), the ownership warning of a file that
// is not this program's (CannotOpen and UnrecognisedFormat, said as they are), or the open's own
// error. A handle opened stays in obDB for the caller to close. A journal of another file set
// aside on the way is told, as every opening tells it.
bool OpenOwnedDatabase(DatabasePtr& obDB, const QString& szPath, std::exception_ptr& failure);

}  // namespace pel
