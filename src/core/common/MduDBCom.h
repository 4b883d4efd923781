#pragma once

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <exception>
#include <vector>

namespace pel {

// Opening, closing and keying the program's databases.

// Opens the database file and checks that it belongs to this program (T_VER.F_APPNAME, letter
// case ignored). True only when it opened and belongs here. The handle receives the database as
// soon as it opens, so after a refusal (a foreign file, an empty T_VER) or a later failure it is
// still open and the caller decides. A file held exclusively elsewhere when asking for exclusive
// use gives False silently and leaves the handle as it was; a file noted as damaged
// (NotedDatabaseProblem) is not opened, and says so when bShowMsg; any other failure shows
// ShowUnknownError's box with the open's message: a missing, damaged or unrecognised file, or
// one another program holds, plainly with the file and what to do. bUnused has no effect.
bool OpenCheckedDatabase(DatabasePtr& obDB, const QString& szPath, bool bExclusive, bool bUnused, bool bShowMsg);

// Close and forget the handle; never report anything.
void CloseDatabase(DatabasePtr& obDB, bool bUnused = false);
void CloseRecordset(RecordsetPtr& obRs);

// The largest key there is; the key after it is 1.
inline constexpr qint64 kLargestCode = 2147483647;
// The first free F_CODE of the table: after its largest key when lnStart is 0, else from
// lnStart + 2; after 2147483647 the search goes on from 1. The result is stored in lnStart too.
// A missing table, or one without the index "PrimaryKey", raises the error to the caller.
qint32 NextFreeCode(Database& obDB, const QString& szTable, qint32& lnStart);
inline qint32 NextFreeCode(Database& obDB, const QString& szTable) {
    qint32 start = 0;
    return NextFreeCode(obDB, szTable, start);
}
// The keys `count` rows added one after another take, NextFreeCode (start 0) finding each as its
// row goes in: on from the largest key, and once 2147483647 is taken, the lowest free keys from 1
// on. In the order they are handed out; one aggregate query, and index seeks only once the keys
// start again from below. Raises as NextFreeCode; none for a count of 0 or less.
std::vector<qint32> NextFreeCodes(Database& obDB, const QString& szTable, qint32 count);

// Closes every open database whose file lies directly in the folder, however its path was spelt.
void CloseFolderDatabases(const QString& szFolder);

// Checks the file's integrity, rebuilds its indexes when only they are damaged, and compacts it;
// answers whether the file came out whole and compacted. The file must not be in use. It never
// loses what it was given: a journal beside the file is played back only when a copy proves it
// the file's own (whole by the full check); otherwise the file is repaired as it stands, on a copy
// in the user's own folder (RunLeftovers.h), compacted there, and put in the file's place only once
// it is whole (RepairPlacement.h: at every moment either the file with its journal or the repaired
// file stands); the file as it was (and the journal, unplayed) are kept beside it under names told
// once (TakeDatabaseNotices). Where the file as it stands is damaged and its journal does not mend
// it, the damage is the file's: the copy is the file with its journal played back, so that no
// half-written row is kept. The file is held from the check until the copy has taken its place. A
// file repaired so is no longer taken for a damaged one (NotedDatabaseProblem). A file of 0 bytes,
// one that is not a database and one whose rows are damaged are left as they were, with their
// journal, byte for byte; `why` receives, for the user, why a file was not done ("空のファイル(0バイト)
// で、データがありません。", "書き込みできない場所にあります。" …).
bool CompactDB(const QString& szPath, QString* why = nullptr);
// Finishes in the folder what repairs of runs that died (killed, or the machine stopped) left
// beside its files: a repaired file put in place has its kept names told (TakeDatabaseNotices), a
// file not yet replaced keeps its journal, and the copies go (plain files of the names a repair
// gives them only), with the work folders in the user's private folder; never what a repair still
// running uses. CompactDB does so beside its file, and the opening of a folder before its journals
// are judged.
void RemoveLeftRepairCopies(const QString& szFolder);
// Removes what runs that died left in the user's private folders: the folders a journal's trial
// keeps its copies in and the folders repairs work in (each a whole copy of a case), and the runs'
// own files; never what a run alive uses (runIsAlive, RunFolders.h). The program does so as it
// starts, so that a run killed while it settled or opened a case leaves no copy of it behind for
// longer than until the next start. Where nothing is left it only lists those folders.
void RemoveWhatDeadRunsLeft();

// ---- Files found damaged ----------------------------------------------------------------------

// Checks a database file of the user's as a folder is opened: it must not be empty, must open (a
// journal a kill left played back when a copy proves it the file's own, else set aside) and must
// pass PRAGMA quick_check. Answers what is wrong, as a message naming the file for the user; empty when nothing is. What
// it finds is noted for the file (a file found whole again is no longer noted), except that
// another program holding the file is no fault of the file. The answer is remembered for the run
// while neither the file nor the journal beside it changes (device, inode, size, modification
// time): the hub checks a folder on every click of its tree.
QString CheckDatabaseFile(const QString& szPath);

// What CheckDatabaseFile says of a file of 0 bytes, and of a file an opening or read failed on
// (damaged, not a database, held by another program, or the failure's own description), each
// naming the file.
QString EmptyDatabaseText(const QString& szPath);
QString DescribeDatabaseFailure(const QString& szPath, const std::exception& e);

// What the openings and repairs since the last call have to tell the user once: each journal
// found beside a database that was not shown to be its own and was set aside, and each file a
// repair replaced with where the file as it was is kept, naming the files. Given to `tell` (empty
// when there is nothing), and only then taken for told: a run killed before it has told what a
// repair of a run that died kept leaves it to be told by the next.
void TellDatabaseNotices(const std::function<void(const QStringList&)>& tell);
// The same, taken for told as they are returned.
QStringList TakeDatabaseNotices();
// Shows them in one box (exclamation), when there are any. OpenCheckedDatabase does so after
// every opening, whether or not its caller asked for messages.
void ShowDatabaseNotices();
// The problem noted for the file (however its path is spelt), while the file stands as it was found
// (another file put in its place, or the file written since, is checked anew); empty when none.
// OpenCheckedDatabase does not open such a file: no screen reads or writes it until a later check
// finds it whole or CompactDB repairs it.
QString NotedDatabaseProblem(const QString& szPath);

// Creates an empty database file; on failure shows why and answers False.
bool CreateJetDatabase(DatabasePtr& obDB, const QString& szPath);

}  // namespace pel
