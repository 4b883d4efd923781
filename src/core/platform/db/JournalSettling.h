#pragma once

#include <QString>

namespace pel {

// Settles what writes cut off by a kill left in the folder (its own files, not its sub-folders):
// each database that has a journal or a write-ahead log beside it is opened as the program opens
// it, so that a hot journal (or a log) is played back when a copy proves it the file's own, and set
// aside otherwise (a file another connection is writing, or that cannot be opened, is left as it
// is: what cannot be opened is said when the folder is checked); then each super-journal that no
// journal needs is removed (removeUnneededSuperJournals, Journals.h). A journal never played back
// (its header still zero) stays: SQLite leaves it, and it does no harm. Never raises.
void settleJournals(const QString& folder);
// The same for the folder and every folder beneath it (links are not followed): before the folder
// is renamed, moved, deleted, copied or packed, so that what it holds is settled where its
// journals say it is.
void settleJournalsBeneath(const QString& folder);

// Whether the journal beside the database is known to be one SQLite deletes without playing it
// back (its super-journal gone: the write across files it belongs to finished), for a reader that
// must not write and was kept from the file by it. Asked while the file is held shared, so that no
// write can commit meanwhile, and only while no connection holds the file for writing, before and
// after the journal is looked at: a journal being written (a writer saving now, whose journal
// stands only while it holds the file so) is never taken for one. False too when the file cannot
// be held or looked at.
bool journalDeletedUnplayed(const QString& databasePath);

}  // namespace pel
