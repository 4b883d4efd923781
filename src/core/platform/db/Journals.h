#pragma once

#include <QString>

namespace pel {

// The files SQLite keeps beside a database while it writes: the rollback journal
// ("Osmira.MDB-journal"), and, for a write across files, the super-journal beside the first file
// ("Osmira.MDB-mj" and nine hexadecimal digits) listing the journals of that write. They belong
// to a write in progress, or to one a kill cut off, and are never data of their own: the next
// open of the database plays a journal back, and the super-journal decides whether it must.
//
// A kill while a write across files commits may leave a super-journal that no journal needs any
// more; nothing in SQLite removes it. settleJournals does, when a folder is opened.
//
// A journal names its super-journal by the full path the folder had when the write ran. SQLite
// takes a journal whose super-journal is missing for one whose write was committed, and deletes it
// without playing it back; so once the folder is renamed, moved or opened at another path (a stick
// on another machine), each half of a pair cut off mid-commit would stand as the kill left it.
// journalFileSystemFor tells the connection to open such a database on instead: one that finds the
// super-journal, and the journals it lists, under their own names where the folder is now, so
// that the pair is rolled back whole whichever file is opened first. A name read from a journal is
// outside input: only names shaped as SQLite's super-journals are looked for, opened or deleted
// there, and only names shaped as rollback journals among those a super-journal lists; a database
// (or any other file) named by a journal is never reached.

// True for the name of a rollback journal or a super-journal, spelt as SQLite spells them.
bool isJournalFileName(const QString& fileName);

// Settles what writes cut off by a kill left in the folder (its own files, not its sub-folders):
// each database that has a journal beside it is opened as the program opens it, so that a hot
// journal is played back when a copy proves it the file's own, and set aside otherwise (a file
// another connection is writing, or that cannot be opened, is left as it is); then each super-journal that no journal needs is removed. A journal needs it when it would
// be played back and names it, or when its database is being written now (a write committing
// across files names its super-journal only once that is whole); a super-journal cut off before
// its list was whole counts every journal of the folder as its own. A journal never played back
// (its header still zero) stays: SQLite leaves it, and it does no harm. Never raises.
void settleJournals(const QString& folder);
// The same for the folder and every folder beneath it (links are not followed): before the folder
// is renamed, moved, deleted, copied or packed, so that what it holds is settled where its
// journals say it is.
void settleJournalsBeneath(const QString& folder);

// The file system (sqlite3_open_v2's zVfs) a connection that may play back the database's journal
// is to be opened on: null for SQLite's own, unless the journal names a super-journal that is
// missing at its recorded path but stands under its own name in the database's folder.
const char* journalFileSystemFor(const QString& databasePath);

// Whether a connection holds the database for writing now (its write may be committing), asked of
// the file's locks alone (nothing is read or written).
bool beingWritten(const QString& databasePath);

// What stands of the super-journal a journal (its bytes given) names, for the database beside it.
enum class SuperJournalState {
    None,     // the journal names none
    Missing,  // named, and neither where the journal says nor in the database's folder: SQLite
              // takes the write for committed and deletes the journal without playing it back
    Stands,   // named, and there (where the journal says, or in the folder that has moved)
    Unsound,  // named by a name not shaped as a super-journal's, or listing anything but journals
};
SuperJournalState superJournalState(const QString& databasePath, const QByteArray& journal);

// A database file replaced by a copy must not meet the rollback journal its predecessor left
// behind after an interrupted write: the next open would play the old pages back into the new
// file. Removes that journal; true when none is left. Only for a file no connection has open.
bool removeStaleJournal(const QString& databasePath);

}  // namespace pel
