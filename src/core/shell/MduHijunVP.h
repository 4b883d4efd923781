#pragma once

#include <QString>

namespace pel {

class Database;

// The errata of the built-in comparison table "六次改訂" in a Hijun.MDB (the card folder's, a case
// folder's or the program's "Kihon"): fixed differential cells (T_KAKUSA.F_KAKUSA by row and column
// rank) and row headings (T_MIDASHI.F_ROW_TITLE by row), in seven groups, one per region kind 1
// to 7. A correction names its T_MAIN row by factor kind, region kind, use, condition and item
// under F_HIJUN_NAME "六次改訂" and applies to every such row. The corrections are plain
// assignments to rows that exist: nothing is added, a missing row, cell or heading is passed
// over, and applying them twice leaves the same values.

// Corrects the "六次改訂" table of the folder's Hijun.MDB. With bAsk the user is asked first
// ("比準表（六次改訂3版）のデータを修正します。" / "よろしいですか？"; dVersion 6.16 names the 16th
// edition instead) and No leaves the file alone. A missing file is passed over. Without bAsk, so is
// one that cannot be opened or one of another program; with it, such a file is said once, naming
// it (CheckDatabaseFile's problem, the ownership warning, the open's error), and nothing is asked;
// and a file that refuses the corrections once they are asked for (it cannot be written, the disk
// is full) is said once, after the question, and left as it was. Nothing is raised.
void CorrectHijun6Kaitei(const QString& szFolder, bool bAsk, double dVersion);

// The corrections on an open Hijun.MDB, in one transaction (nested in the caller's when there is
// one). A correction that fails is undone and the next one runs; raises when the database cannot
// begin or end the transaction, or when a correction fails for a known cause of the file
// (isKnownCause: it cannot be written, the disk is full, another program holds it), which would
// fail every other correction alike.
void ApplyHijun6Corrections(Database& obDB);

}  // namespace pel
