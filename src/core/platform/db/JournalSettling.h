#pragma once

#include <QString>

namespace pel {

// Settles what writes cut off by a kill left in the folder (its own files, not its sub-folders):
// each database that has a journal beside it is opened as the program opens it, so that a hot
// journal is played back when a copy proves it the file's own, and set aside otherwise (a file
// another connection is writing, or that cannot be opened, is left as it is: what cannot be opened
// is said when the folder is checked); then each super-journal that no journal needs is removed
// (removeUnneededSuperJournals, Journals.h). A journal never played back (its header still zero)
// stays: SQLite leaves it, and it does no harm. Never raises.
void settleJournals(const QString& folder);
// The same for the folder and every folder beneath it (links are not followed): before the folder
// is renamed, moved, deleted, copied or packed, so that what it holds is settled where its
// journals say it is.
void settleJournalsBeneath(const QString& folder);

}  // namespace pel
