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

// True for the name of a rollback journal or a super-journal, spelt as SQLite spells them.
bool isJournalFileName(const QString& fileName);

// Settles what writes cut off by a kill left in the folder (its own files, not its sub-folders):
// each database that has a journal beside it is opened and read, so that SQLite plays a hot
// journal back (a file another connection is writing, or that cannot be opened, is left as it
// is); then each super-journal that no journal needs is removed. A journal needs it when it would
// be played back and names it, or when its database is being written now (a write committing
// across files names its super-journal only once that is whole); a super-journal cut off before
// its list was whole counts every journal of the folder as its own. A journal never played back
// (its header still zero) stays: SQLite leaves it, and it does no harm. Never raises.
void settleJournals(const QString& folder);

}  // namespace pel
