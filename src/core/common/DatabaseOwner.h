#pragma once

#include <QString>

namespace pel {

class Database;

// Whether a database file belongs to this program: its T_VER row names the program.

// True when the first T_VER row of the open database names this program (F_APPNAME, letter case
// ignored). Otherwise, with bShowMsg, the warning that the file szPath is not this program's:
// "(ｱﾌﾟﾘｹｰｼｮﾝが違います)", or "(T_VERなし)" for a T_VER without rows. Raises when T_VER cannot be
// read.
bool CheckOwnership(Database& obDB, const QString& szPath, bool bShowMsg);
// The warning for a file without T_VER; nothing without bShowMsg.
void WarnNoVersion(const QString& szPath, bool bShowMsg);

}  // namespace pel
